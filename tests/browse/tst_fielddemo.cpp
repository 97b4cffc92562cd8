// Every widget type of the demo study, on a real (virtual) display: the study
// is loaded from the local study server, its eCRF plates are laid out as
// web-style pages (the drop-down list of a choice field over its form box, as
// on a form image), each editor is typed into or clicked and read back, and a
// picture per widget type is kept in the build folder.
#include "fieldfixture.h"
#include "webpagefixture.h"

#include "fields/choicegroup.h"
#include "fields/ztcheckwidget.h"
#include "fields/ztcombowidget.h"
#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "fields/ztvaswidget.h"
#include "model/study.h"
#include "net/db.h"
#include "records/displaycolors.h"
#include "replycatcher.h"
#include "studyserverfixture.h"

#include <QClipboard>
#include <QDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const char *typeName(int widgetType)
{
    switch (widgetType) {
    case FieldWidget::NumberLine:
        return "number";
    case FieldWidget::StringLine:
        return "text";
    case FieldWidget::DateLine:
        return "date";
    case FieldWidget::Scale:
        return "scale";
    case FieldWidget::ChoiceBoxes:
        return "choice-boxes";
    case FieldWidget::CheckBox:
        return "check-box";
    case FieldWidget::TextBox:
        return "multi-line-text";
    case FieldWidget::ComboBox:
        return "drop-down-list";
    case FieldWidget::TimeLine:
        return "time";
    default:
        return "other";
    }
}

} // namespace

class TestFieldDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void everyWidgetTypeTakesInput_data();
    void everyWidgetTypeTakesInput();
    void dropDownListOverItsFormBox();
    void everyTypeWasShown();

private:
    // The plate's page shown, its fields editable as for a user with write rights.
    WebTestPage *showPlate(int number);
    FieldWidget *widgetNamed(WebTestPage *page, const QString &name) const;
    void keep(QWidget *widget, const QRect &area, const QString &name);

    StudyServerFixture server {StudyServerFixture::Stateful};
    std::unique_ptr<DB> db;
    std::unique_ptr<Study> study;
    std::unique_ptr<WebTestPage> page;
    QSet<int> shownTypes;
};

void TestFieldDemo::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    db = std::make_unique<DB>();
    QVERIFY(signInToFixture(*db, server));
    study = std::make_unique<Study>(db.get());
    study->setStudy(server.demoStudyNumber(), QString());
    QTimer::singleShot(60000, study.get(), [this] { study->slotQuit(-1); });
    QVERIFY2(study->loadStudyFiles(true), qPrintable(study->lastError() + Study::lastSetupError()));
    QVERIFY(study->getPlate(1) && study->getPlate(1)->isECRF());
    QDir().mkpath(QStringLiteral(ZT_ARTEFACT_DIR));
}

void TestFieldDemo::init()
{
    resetFieldModule();
    displayColors() = DisplayColors();
    displayColors().scheme = 1;
    setCurrentStudy(study.get());
}

void TestFieldDemo::cleanup()
{
    page.reset();
    resetFieldModule();
}

void TestFieldDemo::cleanupTestCase()
{
    study.reset();
    db.reset();
}

WebTestPage *TestFieldDemo::showPlate(int number)
{
    Plate *plate = study->getPlate(number);
    if (!plate || !plate->isECRF())
        return nullptr;
    page = std::make_unique<WebTestPage>(plate);
    setCurrentFieldOwner(nullptr, page.get(), 1);
    for (FieldWidget *widget : std::as_const(page->fields)) {
        // The record view unmasks masked fields for a user allowed to see them.
        widget->setUnblinded(true);
        widget->setAccessLevel(2);
        widget->resetValue(false, true);
    }
    page->setWindowTitle(QStringLiteral("Plate %1").arg(number));
    page->show();
    page->renumber();
    return QTest::qWaitForWindowExposed(page.get()) ? page.get() : nullptr;
}

FieldWidget *TestFieldDemo::widgetNamed(WebTestPage *shown, const QString &name) const
{
    for (FieldWidget *widget : std::as_const(shown->fields)) {
        if (widget->field && widget->field->getName() == name)
            return widget;
    }
    return nullptr;
}

void TestFieldDemo::keep(QWidget *widget, const QRect &area, const QString &name)
{
    const QString path = QStringLiteral(ZT_ARTEFACT_DIR "/%1.png").arg(name);
    QVERIFY2(widget->grab(area).save(path), qPrintable(path));
    qInfo("picture: %s", qPrintable(path));
}

void TestFieldDemo::everyWidgetTypeTakesInput_data()
{
    QTest::addColumn<int>("plate");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("widgetType");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("value");

    QTest::newRow("number") << 2 << "WEIGHT" << int(FieldWidget::NumberLine) << "0725" << "072.5";
    QTest::newRow("text mapped to upper case") << 1 << "INIT" << int(FieldWidget::StringLine) << "jqp" << "JQP";
    QTest::newRow("date") << 1 << "ENRDT" << int(FieldWidget::DateLine) << "20260302" << "2026/03/02";
    QTest::newRow("time") << 2 << "VSTIME" << int(FieldWidget::TimeLine) << "0930" << "09:30";
    QTest::newRow("multi-line text") << 2 << "COMMENT" << int(FieldWidget::TextBox) << "Line one\nLine two"
                                     << "Line one\nLine two";
    QTest::newRow("choice boxes") << 1 << "SEX" << int(FieldWidget::ChoiceBoxes) << "box 2" << "2";
    QTest::newRow("four choice boxes") << 5 << "TERMRSN" << int(FieldWidget::ChoiceBoxes) << "box 3" << "3";
    QTest::newRow("check box") << 1 << "CONSENT" << int(FieldWidget::CheckBox) << "click" << "1";
    QTest::newRow("scale") << 6 << "AEPAIN" << int(FieldWidget::Scale) << "right" << "";
}

void TestFieldDemo::everyWidgetTypeTakesInput()
{
    QFETCH(int, plate);
    QFETCH(QString, name);
    QFETCH(int, widgetType);
    QFETCH(QString, keys);
    QFETCH(QString, value);

    WebTestPage *shown = showPlate(plate);
    QVERIFY(shown);
    FieldWidget *widget = widgetNamed(shown, name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->widgetType, widgetType);
    QVERIFY(widget->isBlank());

    switch (widgetType) {
    case FieldWidget::TextBox: {
        // Return moves on: a line break comes in with pasted text, and stays.
        widget->textEditor->setFocus();
        QTest::keyClicks(widget->textEditor, keys.section(QLatin1Char('\n'), 0, 0));
        QApplication::clipboard()->setText(QLatin1Char('\n') + keys.section(QLatin1Char('\n'), 1));
        QTest::keySequence(widget->textEditor, QKeySequence::Paste);
        break;
    }
    case FieldWidget::ChoiceBoxes: {
        const int box = keys.section(QLatin1Char(' '), 1).toInt() - 1;
        QTest::mouseClick(widget->choiceGroup->box(box), Qt::LeftButton);
        break;
    }
    case FieldWidget::CheckBox:
        QTest::mouseClick(widget->checkEditor, Qt::LeftButton);
        break;
    case FieldWidget::Scale:
        widget->vasEditor->setFocus();
        QTest::keyClick(widget->vasEditor, Qt::Key_Right);
        break;
    default:
        widget->lineEditor->setFocus();
        widget->lineEditor->home(false);
        QTest::keyClicks(widget->lineEditor, keys);
        break;
    }

    if (widgetType == FieldWidget::Scale) {
        // One step right of the middle of the scale of 0 to 100.
        const int read = widget->value().toInt();
        QVERIFY2(read >= 45 && read <= 55, qPrintable(widget->value()));
    } else {
        QCOMPARE(widget->value(), value);
    }
    QVERIFY(!widget->isBlank());

    WebField *row = shown->rowOf(widget->field->getNumber(true));
    QVERIFY(row);
    const QRect area(row->mapTo(shown, QPoint(0, 0)) - QPoint(12, 8), row->size() + QSize(24, 16));
    keep(shown, area.intersected(shown->rect()), QStringLiteral("field-%1").arg(QLatin1String(typeName(widgetType))));
    shownTypes << widgetType;
    keep(shown, shown->rect(), QStringLiteral("page-plate-%1").arg(plate));
}

void TestFieldDemo::dropDownListOverItsFormBox()
{
    // Over a form image an eCRF choice field, one box in the demo's design, is a
    // drop-down list (the web-style page gave it boxes of its own meanwhile).
    Plate *plate = study->getPlate(1);
    Field *sex = nullptr;
    for (Field *field : plate->getFields()) {
        if (field->getName() == QLatin1String("SEX"))
            sex = field;
    }
    QVERIFY(sex);
    TestPage form;
    form.resize(420, 120);
    FieldWidget *widget = form.addField(sex, FieldWidget::ComboBox, QRect(20, 40, 160, 24));
    setCurrentFieldOwner(nullptr, &form, 1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(widget->isBlank());
    widget->comboEditor->setFocus();
    QTest::keyClick(widget->comboEditor, Qt::Key_Down);
    QTest::keyClick(widget->comboEditor, Qt::Key_Down);
    QCOMPARE(widget->value(), QStringLiteral("2"));
    QCOMPARE(widget->comboEditor->currentText(), QStringLiteral("Female"));
    keep(&form, form.rect(), QStringLiteral("field-%1").arg(QLatin1String(typeName(FieldWidget::ComboBox))));
    shownTypes << FieldWidget::ComboBox;
}

void TestFieldDemo::everyTypeWasShown()
{
    for (int type = FieldWidget::NumberLine; type <= FieldWidget::TimeLine; ++type)
        QVERIFY2(shownTypes.contains(type), typeName(type));
}

QTEST_MAIN(TestFieldDemo)
#include "tst_fielddemo.moc"
