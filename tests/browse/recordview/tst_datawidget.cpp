// The page canvas alone on a page of the demo study (adverse events on paper,
// one record read from the demo's records): the field widgets it builds, the
// focus movement between them past hidden and read-only fields, the
// progress of a double data entry, and the form image painted under them.
#include "demostudysession.h"
#include "modalanswerer.h"
#include "studyserverfixture.h"
#include "testdata.h"

#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "model/field.h"
#include "model/study.h"
#include "recordview/datawidget.h"
#include "records/displaycolors.h"
#include "records/record.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class tst_DataWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void widgetsFollowTheFieldNumbers();
    void focusPassesOverHiddenAndReadOnlyFields();
    void focusLeavesThePageAtItsEnds();
    void problemFieldsAreFoundAcrossTheEnd();
    void doubleEntryProgress();
    void pageImageIsDrawnBehindTheFields_data();
    void pageImageIsDrawnBehindTheFields();

private:
    int indexOf(int fieldNumber) const
    {
        int index = -1;
        canvas->fieldWidgetForNumber(fieldNumber, &index);
        return index;
    }
    void moveFrom(int fieldNumber, int direction)
    {
        QVERIFY(canvas->focusFieldNumber(fieldNumber));
        canvas->slotMoveFocus(direction);
    }

    StudyServerFixture server {StudyServerFixture::Stateful};
    std::unique_ptr<DemoStudySession> session;
    std::unique_ptr<Record> record;
    std::unique_ptr<DataWidget> canvas;
};

void tst_DataWidget::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    session = std::make_unique<DemoStudySession>();
    QVERIFY2(session->open(server, server.userName(), server.password()), qPrintable(session->errorString()));
    QFile file(TestData::sourcePath(QStringLiteral("studyserver/studies/demo/records/1111-1-4.rec")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    record = std::make_unique<Record>(QString::fromUtf8(file.readLine()).trimmed().mid(2));
}

void tst_DataWidget::init()
{
    setCurrentStudy(session->study());
    canvas = std::make_unique<DataWidget>(session->study());
    canvas->setPlate(4, record.get(), false);
    for (FieldWidget *widget : canvas->fieldWidgets())
        widget->setAccessLevel(2);
    canvas->show();
    QApplication::setActiveWindow(canvas.get());
    QVERIFY(QTest::qWaitForWindowActive(canvas.get()));
}

void tst_DataWidget::cleanup()
{
    canvas.reset();
    resetFieldFocusState();
}

void tst_DataWidget::widgetsFollowTheFieldNumbers()
{
    QCOMPARE(canvas->fieldWidgetCount(), 12);
    int previous = 0;
    for (FieldWidget *widget : canvas->fieldWidgets()) {
        QVERIFY(widget->field->getNumber(true) > previous);
        previous = widget->field->getNumber(true);
        QCOMPARE(widget->objectName(), QStringLiteral("plt004_%1").arg(previous, 3, 10, QLatin1Char('0')));
    }
    // Severity has three boxes (a group), the term a store wider than its display (a text box).
    QCOMPARE(canvas->fieldWidgetForNumber(8)->widgetType, int(FieldWidget::ChoiceBoxes));
    QCOMPARE(canvas->fieldWidgetForNumber(7)->widgetType, int(FieldWidget::TextBox));
    QCOMPARE(canvas->fieldWidgetForNumber(7)->value(), QStringLiteral("Headache"));
    QCOMPARE(canvas->sizeHint(), QSize(884, 1100));
    QCOMPARE(canvas->fieldWidgetAt(-1), nullptr);
    QCOMPARE(canvas->fieldWidgetAt(12), nullptr);
}

void tst_DataWidget::focusPassesOverHiddenAndReadOnlyFields()
{
    // Severity hidden by an edit check; the pain scale blinded for this user.
    canvas->fieldWidgetForNumber(8)->setDisplayMode(2);
    FieldWidget *blinded = canvas->fieldWidgetForNumber(9);
    blinded->setBlinded(true);
    blinded->setUnblinded(false);
    QVERIFY(!blinded->isInputEnabled());

    moveFrom(7, 1);
    QCOMPARE(canvas->currentFieldIndex(), indexOf(10));
    QCOMPARE(currentFieldWidget(), canvas->fieldWidgetForNumber(10));
    canvas->slotMoveFocus(-1);
    QCOMPARE(canvas->currentFieldIndex(), indexOf(7));
    // Asked for by index, a hidden field may still take the focus.
    QVERIFY(canvas->focusIndex(indexOf(8)));
    QCOMPARE(canvas->currentFieldIndex(), indexOf(8));
    // Asked for by number, a hidden field hands the focus to the field before it.
    QVERIFY(canvas->focusFieldNumber(8));
    QCOMPARE(canvas->currentFieldIndex(), indexOf(7));
}

void tst_DataWidget::focusLeavesThePageAtItsEnds()
{
    QSignalSpy last(canvas.get(), &DataWidget::FocusOutLastField);
    QSignalSpy first(canvas.get(), &DataWidget::FocusOutFirstField);
    moveFrom(16, 1);
    QCOMPARE(last.size(), 1);
    QCOMPARE(canvas->currentFieldIndex(), indexOf(16));
    QVERIFY(canvas->focusIndex(0));
    canvas->slotMoveFocus(-1);
    QCOMPARE(first.size(), 1);
    QCOMPARE(canvas->currentFieldIndex(), 0);
    // An edit check moving to a field the page lacks runs off its end.
    QCOMPARE(canvas->moveToField(40, 1), 40);
    QCOMPARE(last.size(), 2);
    DataWidget::setEcFocusMoved(false);
}

void tst_DataWidget::problemFieldsAreFoundAcrossTheEnd()
{
    canvas->fieldWidgetForNumber(7)->illegalMark = true;
    moveFrom(12, 2);
    QCOMPARE(canvas->currentFieldIndex(), indexOf(7));

    canvas->fieldWidgetForNumber(7)->illegalMark = false;
    QString text;
    ModalAnswerer answer([&text](QDialog *dialog) {
        text = dialog->windowTitle();
        dialog->accept();
    });
    canvas->slotMoveFocus(2);
    QCOMPARE(answer.count(), 1);
    QCOMPARE(text, QStringLiteral("ZTbrowse - Problem Field"));
    QCOMPARE(canvas->currentFieldIndex(), indexOf(7));
}

void tst_DataWidget::doubleEntryProgress()
{
    canvas->fieldWidgetForNumber(16)->setDisplayMode(2);
    canvas->prepareDoubleEntry();
    // Ten fields that are not keys, one of them hidden.
    QCOMPARE(canvas->remainingCount(), 9);
    QCOMPARE(canvas->fieldWidgetForNumber(16)->doubleEntryOutcome(), 6);
    QVERIFY(canvas->doubleEntryReport().startsWith(QStringLiteral("<b>9&nbsp;Fields remain to be processed:</b>")));
    QSignalSpy done(canvas.get(), &DataWidget::DdeProcessed);
    canvas->markSkipped(indexOf(7), false);
    canvas->markSkipped(indexOf(8), true);
    for (FieldWidget *widget : canvas->fieldWidgets()) {
        if (!widget->isKeyField() && widget->field->getNumber(true) > 8 && widget->field->getNumber(true) < 16) {
            widget->setDdeOutcome(1);
            canvas->fieldProcessed(widget);
        }
    }
    QCOMPARE(done.size(), 1);
    QCOMPARE(canvas->remainingCount(), 0);
    const QString report = canvas->doubleEntryReport();
    QVERIFY(report.startsWith(QStringLiteral("<b>All fields have been processed:</b><br><br>")));
    QVERIFY(report.contains(QStringLiteral("&nbsp;<b>7&nbsp;No changes:</b><br>")));
    QVERIFY(report.contains(QStringLiteral("&nbsp;<b>2&nbsp;Skipped:</b><br>")));
    QVERIFY(report.contains(QStringLiteral(" (by pattern)<br>")));
    QVERIFY(report.contains(QStringLiteral(" (by edit checks)<br>")));
    QVERIFY(!report.contains(QStringLiteral("already processed")));
    // Finished once: a further field says nothing more.
    canvas->fieldProcessed(canvas->fieldWidgetForNumber(9));
    QCOMPARE(done.size(), 1);
}

void tst_DataWidget::pageImageIsDrawnBehindTheFields_data()
{
    QTest::addColumn<int>("scheme");
    QTest::newRow("grey scheme, the form background tinted") << 1;
    QTest::newRow("colour scheme, the page image's own colours") << 2;
}

// A paper page of a visit without a background of its own shows the plate's
// form image: the canvas asks for it, and once it arrives it is painted under
// the field widgets, so the form's printing is there to read beside them.
void tst_DataWidget::pageImageIsDrawnBehindTheFields()
{
    QFETCH(int, scheme);
    DisplayColors &colours = displayColors();
    const auto restore = qScopeGuard([&colours, saved = colours] { colours = saved; });
    colours.scheme = scheme;
    colours.useTable = 0;
    cleanup(); // the canvas of init() took its background name from the scheme before
    canvas = std::make_unique<DataWidget>(session->study());
    canvas->setPlate(4, record.get(), false);
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));

    QTRY_VERIFY_WITH_TIMEOUT(!canvas->imageMissing, 10000);
    QImage page(TestData::sourcePath(QStringLiteral("studyserver/studies/demo/images/plt004.png")));
    QVERIFY(!page.isNull());
    page = page.convertToFormat(QImage::Format_Grayscale8);
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    QVERIFY(shown.width() >= page.width() && shown.height() >= page.height());
    // The form's ink away from the fields (their widgets and fill frames) shows on the canvas.
    QRegion covered;
    for (const QObject *child : canvas->children()) {
        if (const auto *widget = qobject_cast<const QWidget *>(child))
            covered += widget->geometry().adjusted(-4, -4, 4, 4);
    }
    for (const FieldWidget *widget : canvas->fieldWidgets()) {
        for (const QRect &box : widget->field->rects())
            covered += box.adjusted(-5, -5, 5, 5);
    }
    int ink = 0;
    int inkShown = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) >= 64 || covered.contains(QPoint(x, y)))
                continue;
            ++ink;
            if (qGray(shown.pixel(x, y)) < 128)
                ++inkShown;
        }
    }
    QVERIFY(ink > 500);
    QVERIFY2(inkShown > ink * 9 / 10, qPrintable(QStringLiteral("%1 of %2 ink pixels shown").arg(inkShown).arg(ink)));
}

QTEST_MAIN(tst_DataWidget)
#include "tst_datawidget.moc"
