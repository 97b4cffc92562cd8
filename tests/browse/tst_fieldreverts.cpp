// Bringing back an earlier value of a field and marking a field missing:
// a revert restores exactly the record's or the last saved value without
// counting as a user edit, and the missing-value action refuses plainly.
#include "fieldfixture.h"

#include "fields/fieldwidgetstate.h"
#include "fields/ztlinewidget.h"
#include "model/field.h"
#include "modalanswerer.h"
#include "widgets/mesgform.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

class TestFieldReverts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetFieldModule(); }
    void reverts_data();
    void reverts();
    void revertToStoredBringsBackTheMissingCode();
    void lastMissingValue_data();
    void lastMissingValue();
};

namespace {

FieldWidget *stringField(TestPage &page, OneFieldStudy &one)
{
    FieldWidget *widget = page.addField(one.field, FieldWidget::StringLine);
    widget->setStoredValue(QStringLiteral("stored"), QString());
    return widget;
}

} // namespace

void TestFieldReverts::reverts_data()
{
    QTest::addColumn<bool>("toStored");
    QTest::addColumn<QString>("restored");
    QTest::addColumn<bool>("modifiedAfter");

    QTest::newRow("to the record's value") << true << "stored" << false;
    QTest::newRow("to the last saved value") << false << "saved" << true;
}

void TestFieldReverts::reverts()
{
    QFETCH(bool, toStored);
    QFETCH(QString, restored);
    QFETCH(bool, modifiedAfter);

    OneFieldStudy one(Field::String, [](Field *f) { f->setStore(20); });
    TestPage page;
    FieldWidget *widget = stringField(page, one);
    QCOMPARE(widget->assignValue(QStringLiteral("saved")), QString());
    widget->saveCurrentValue();
    QCOMPARE(widget->assignValue(QStringLiteral("typed")), QString());
    widget->setModified(true);
    widget->displayMode = 5;
    widget->setAccessLevel(3);
    const bool editable = widget->isEditable();

    if (toStored)
        widget->revertToStored();
    else
        widget->revertToSaved();

    QCOMPARE(widget->value(), restored);
    QCOMPARE(widget->modified, modifiedAfter);
    QCOMPARE(widget->displayMode, 5);
    QCOMPARE(widget->accessLevel, 3);
    QCOMPARE(widget->isEditable(), editable);
    if (toStored) {
        QCOMPARE(widget->savedValue, QStringLiteral("stored"));
        QVERIFY(!widget->reasonAsked);
    }
}

void TestFieldReverts::revertToStoredBringsBackTheMissingCode()
{
    OneFieldStudy one(Field::String, [](Field *f) { f->setStore(20); });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::StringLine);
    widget->setStoredValue(QString(), QStringLiteral("-1"));
    widget->setValueText(QString());
    QCOMPARE(widget->assignValue(QStringLiteral("typed")), QString());
    widget->revertToStored();
    QCOMPARE(widget->missingCode, QStringLiteral("-1"));
    QCOMPARE(widget->value(), QStringLiteral("-1"));
    QVERIFY2(!widget->editorText().contains(QStringLiteral("typed")), qPrintable(widget->editorText()));
    QVERIFY(!widget->modified);
}

void TestFieldReverts::lastMissingValue_data()
{
    QTest::addColumn<QString>("lastCode");
    QTest::addColumn<int>("required");
    QTest::addColumn<QString>("fieldCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("emitted");

    QTest::newRow("no code chosen, essential field")
        << "" << 2 << "" << "Missing value code not set.<br>Can not mark essential field missing." << "";
    QTest::newRow("no code chosen") << "" << 0 << "" << "Missing value code not set." << "";
    QTest::newRow("essential field") << "-1" << 2 << "" << "<br>Can not mark essential field missing." << "";
    QTest::newRow("the code the field carries") << "-1" << 0 << "-1" << "" << "";
    QTest::newRow("a new code") << "-1" << 0 << "" << "" << "-1";
}

void TestFieldReverts::lastMissingValue()
{
    QFETCH(QString, lastCode);
    QFETCH(int, required);
    QFETCH(QString, fieldCode);
    QFETCH(QString, message);
    QFETCH(QString, emitted);

    OneFieldStudy one(Field::String, [required](Field *f) {
        f->setStore(20);
        f->setRequired(required);
    });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::StringLine);
    setLastMissingValueCode(lastCode);
    widget->missingCode = fieldCode;
    QSignalSpy marks(widget, &FieldWidget::SetLastMissingValue);
    QString shown;
    ModalAnswerer answerer([&shown](QDialog *dialog) {
        if (qobject_cast<MesgForm *>(dialog)) {
            for (const QLabel *label : dialog->findChildren<QLabel *>()) {
                if (label->text().size() > shown.size())
                    shown = label->text();
            }
        }
        dialog->accept();
    });
    QVERIFY(QMetaObject::invokeMethod(widget, "slotSetLastMissingValue"));
    QCOMPARE(answerer.count(), message.isEmpty() ? 0 : 1);
    QCOMPARE(shown, message);
    QCOMPARE(marks.count(), emitted.isEmpty() ? 0 : 1);
    if (!emitted.isEmpty())
        QCOMPARE(marks.first().first().toString(), emitted);
}

QTEST_MAIN(TestFieldReverts)
#include "tst_fieldreverts.moc"
