// The input restrictions the field formats give the editors, and what typing
// into a restricted editor leaves as the field's value.
#include "fieldfixture.h"

#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "model/field.h"

#include <QClipboard>
#include <QtTest>

namespace {

const QString kNbsp = QString(QChar(0x00A0));

} // namespace

class TestFieldMasks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetFieldModule(); }
    void masks_data();
    void masks();
    void typing_data();
    void typing();
    void typedValueNeverKeepsTheDisplayBlank();
    void pipeIsNeverTyped();
    void multiLineEditorRefusesBarAndDisplayBlank_data();
    void multiLineEditorRefusesBarAndDisplayBlank();
    void pastedLineBreaksOfLongTextsAreKept();
    void fixedVisitFieldOnlyExplains();
    void multiLineCapacityAndFixedBeginning();
};

void TestFieldMasks::masks_data()
{
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<int>("widgetType");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("store");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("mapping");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("blank");
    QTest::addColumn<int>("typeAfter");
    QTest::addColumn<QString>("fill");

    const int data = 3;
    QTest::newRow("number with decimals") << int(Field::Number) << 1 << "nnn.nn" << 6 << data << 0 << "999.99" << "."
                                          << 1 << "";
    QTest::newRow("signed number") << int(Field::Number) << 1 << "snnn" << 4 << data << 0 << "#999" << "" << 1 << "";
    QTest::newRow("mixed number becomes a string")
        << int(Field::Number) << 1 << "nn/nn/nnnn" << 10 << data << 0 << "99X99X9999;" + kNbsp << "" << 2 << "n";
    QTest::newRow("fixed digits are escaped") << int(Field::Number) << 1 << "19nn" << 4 << data << 0 << "1\\999"
                                              << "19" << 1 << "";
    QTest::newRow("subject ID without format") << int(Field::Number) << 1 << "" << 5 << 2 << 0 << "99999" << "" << 1
                                               << "";
    QTest::newRow("time scanned as number") << int(Field::Time) << 9 << "hh:mm" << 5 << data << 0
                                            << "99X99;" + kNbsp << "" << 9 << "n";
    QTest::newRow("string padded to the store") << int(Field::String) << 2 << "AB^" << 5 << data << 0
                                                << "\\A\\Bxxx;" + kNbsp << "AB" << 2 << "";
    QTest::newRow("string with fill") << int(Field::String) << 2 << "^^-^^" << 5 << data << 0 << "xxxxx;" + kNbsp
                                      << "" << 2 << "^";
    QTest::newRow("string of literals only") << int(Field::String) << 2 << "ABC" << 3 << data << 0
                                             << "\\A\\BC;" + kNbsp << "" << 2 << "";
    QTest::newRow("string in upper case") << int(Field::String) << 2 << "^^^" << 3 << data << 1 << ">xxx;" + kNbsp
                                          << "" << 2 << "";
    QTest::newRow("date with month name") << int(Field::Date) << 3 << "dd/mmm/yy" << 9 << data << 0 << "99/NNN/99"
                                          << "//" << 3 << "";
    QTest::newRow("date with month number") << int(Field::Date) << 3 << "yy/mm/dd" << 8 << data << 0 << "99/99/99"
                                            << "//" << 3 << "";
}

void TestFieldMasks::masks()
{
    QFETCH(int, fieldType);
    QFETCH(int, widgetType);
    QFETCH(QString, format);
    QFETCH(int, store);
    QFETCH(int, number);
    QFETCH(int, mapping);
    QFETCH(QString, mask);
    QFETCH(QString, blank);
    QFETCH(int, typeAfter);
    QFETCH(QString, fill);

    OneFieldStudy one(
        fieldType,
        [&](Field *f) {
            f->setFormat(format);
            f->setStore(uint(store));
            f->setDisplay(store);
            f->setMapping(uint(mapping));
        },
        number);
    TestPage page;
    FieldWidget *widget = page.addField(one.field, widgetType);
    QCOMPARE(widget->inputMask, mask);
    QCOMPARE(widget->lineEditor->inputMask(), mask);
    QCOMPARE(widget->blankText, blank);
    QCOMPARE(widget->widgetType, typeAfter);
    QCOMPARE(widget->lineEditor->fillMark, !fill.isEmpty());
    if (!fill.isEmpty())
        QCOMPARE(QString(widget->lineEditor->fillChar), fill);
    // A format of literals only leaves nothing to type: the field holds them.
    const bool typeable = mask.contains(QLatin1Char('9')) || mask.contains(QLatin1Char('x'))
        || mask.contains(QLatin1Char('X')) || mask.contains(QLatin1Char('N'));
    QCOMPARE(widget->isBlank(), typeable);
}

void TestFieldMasks::typing_data()
{
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<int>("widgetType");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("store");
    QTest::addColumn<int>("mapping");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("typeAfter");

    QTest::newRow("number: letters never enter") << int(Field::Number) << 1 << "nnn" << 3 << 0 << "1a2b3" << "123" << 1;
    QTest::newRow("number: a final point is no part of the value")
        << int(Field::Number) << 1 << "nnn.nn" << 6 << 0 << "12" << "12" << 1;
    QTest::newRow("number without format: digits, sign and one point")
        << int(Field::Number) << 1 << "" << 6 << 0 << "-12.5x." << "-12.5" << 1;
    QTest::newRow("mixed number: separators come by themselves")
        << int(Field::Number) << 1 << "nn/nn/nnnn" << 10 << 0 << "12052026" << "12/05/2026" << 2;
    QTest::newRow("mixed number: letters refused") << int(Field::Number) << 1 << "nn/nn/nnnn" << 10 << 0 << "1x2"
                                                   << "12/" << 2;
    QTest::newRow("time") << int(Field::Time) << 9 << "hh:mm" << 5 << 0 << "0930" << "09:30" << 9;
    QTest::newRow("time with seconds") << int(Field::Time) << 9 << "hh:mm:ss" << 8 << 0 << "093015" << "09:30:15"
                                       << 9;
    QTest::newRow("string fill takes its dash") << int(Field::String) << 2 << "^^-^^" << 5 << 0 << "abcd" << "ab-cd"
                                                << 2;
    QTest::newRow("string mapped to upper case") << int(Field::String) << 2 << "" << 3 << 1 << "abc" << "ABC" << 2;
    QTest::newRow("string held to its store") << int(Field::String) << 2 << "" << 4 << 0 << "abcdef" << "abcd" << 2;
    QTest::newRow("date") << int(Field::Date) << 3 << "yyyy/mm/dd" << 10 << 0 << "20260302" << "2026/03/02" << 3;
    QTest::newRow("date with month name") << int(Field::Date) << 3 << "dd/mmm/yyyy" << 11 << 0 << "02mar2026"
                                          << "02/mar/2026" << 3;
}

void TestFieldMasks::typing()
{
    QFETCH(int, fieldType);
    QFETCH(int, widgetType);
    QFETCH(QString, format);
    QFETCH(int, store);
    QFETCH(int, mapping);
    QFETCH(QString, keys);
    QFETCH(QString, value);
    QFETCH(int, typeAfter);

    OneFieldStudy one(fieldType, [&](Field *f) {
        f->setFormat(format);
        f->setStore(uint(store));
        f->setDisplay(store);
        f->setMapping(uint(mapping));
    });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, widgetType, QRect(20, 20, 260, 24));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    widget->lineEditor->setFocus();
    widget->lineEditor->home(false);
    QTest::keyClicks(widget->lineEditor, keys);
    QCOMPARE(widget->value(), value);
    QCOMPARE(widget->widgetType, typeAfter);
}

void TestFieldMasks::typedValueNeverKeepsTheDisplayBlank()
{
    OneFieldStudy one(Field::Time, [](Field *f) {
        f->setFormat(QStringLiteral("hh:mm"));
        f->setStore(5);
    });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::TimeLine);
    page.show();
    widget->lineEditor->setFocus();
    QTest::keyClicks(widget->lineEditor, QStringLiteral("0"));
    QTest::keyClick(widget->lineEditor, Qt::Key_Space);
    QTest::keyClicks(widget->lineEditor, QString(QChar(0x00A0)));
    QVERIFY2(!widget->value().contains(QChar(0x00A0)), qPrintable(widget->value()));
    QVERIFY(!widget->editorText().contains(QChar(0x00A0)));
}

void TestFieldMasks::pipeIsNeverTyped()
{
    OneFieldStudy one(Field::String, [](Field *f) { f->setStore(10); });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::StringLine);
    page.show();
    widget->lineEditor->setFocus();
    QTest::keyClicks(widget->lineEditor, QStringLiteral("a|b"));
    QCOMPARE(widget->value(), QStringLiteral("ab"));
    QApplication::clipboard()->setText(QStringLiteral("x|y"));
    QTest::keySequence(widget->lineEditor, QKeySequence::Paste);
    QCOMPARE(widget->value(), QStringLiteral("ab"));
}

void TestFieldMasks::multiLineEditorRefusesBarAndDisplayBlank_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");

    QTest::newRow("typed bar") << "a|b" << false;
    QTest::newRow("typed display blank") << "a" + kNbsp + "b" << false;
    QTest::newRow("pasted bar") << "x|y" << true;
    QTest::newRow("pasted display blank") << "x" + kNbsp + "y" << true;
}

void TestFieldMasks::multiLineEditorRefusesBarAndDisplayBlank()
{
    QFETCH(QString, text);
    QFETCH(bool, pasted);

    OneFieldStudy one(Field::String, defineLongText);
    TestPage page;
    FieldWidget *widget = page.addFocusedTextField(one.field);
    QTest::keyClicks(widget->textEditor, QStringLiteral("ok"));
    if (pasted) {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(widget->textEditor, QKeySequence::Paste);
    } else {
        QTest::keyClicks(widget->textEditor, text);
    }
    const QString value = widget->value();
    QVERIFY2(!value.contains(QLatin1Char('|')) && !value.contains(QChar(0x00A0)), qPrintable(value));
    QVERIFY(value.startsWith(QStringLiteral("ok")));
}

void TestFieldMasks::pastedLineBreaksOfLongTextsAreKept()
{
    OneFieldStudy one(Field::String, defineLongText);
    TestPage page;
    FieldWidget *widget = page.addFocusedTextField(one.field);
    QApplication::clipboard()->setText(QStringLiteral("first\nsecond"));
    QTest::keySequence(widget->textEditor, QKeySequence::Paste);
    QCOMPARE(widget->value(), QStringLiteral("first\nsecond"));
}

void TestFieldMasks::fixedVisitFieldOnlyExplains()
{
    OneFieldStudy one(
        Field::Number,
        [](Field *f) {
            f->setFormat(QStringLiteral("nnn"));
            f->setStore(3);
        },
        1);
    one.plate->setFixedVisit(7);
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::NumberLine);
    QVERIFY(widget->hasFixedVisit());
    QCOMPARE(widget->lineEditor->inputMask(), QString());
    QCOMPARE(widget->lineEditor->toolTip(), QStringLiteral("Value must be 7"));
    widget->setAccessLevel(2);
    QVERIFY(widget->lineEditor->isReadOnly());
}

void TestFieldMasks::multiLineCapacityAndFixedBeginning()
{
    OneFieldStudy one(Field::String, [](Field *f) {
        f->setFormat(QStringLiteral("ABC^"));
        f->setStore(8);
        f->setDisplay(4);
    });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::TextBox, QRect(20, 20, 120, 24));
    QCOMPARE(widget->textEditor->maxLength, 8);
    QCOMPARE(widget->textEditor->formatTemplate, QStringLiteral("ABC^^^^^"));
    QCOMPARE(widget->blankText, QStringLiteral("ABC"));
    QVERIFY(widget->textEditor->expandedRect.height() > widget->textEditor->boxRect.height());
    page.show();
    widget->textEditor->setFocus();
    QTextCursor cursor = widget->textEditor->textCursor();
    cursor.movePosition(QTextCursor::End);
    widget->textEditor->setTextCursor(cursor);
    QTest::keyClicks(widget->textEditor, QStringLiteral("defghij"));
    QCOMPARE(widget->value(), QStringLiteral("ABCdefgh"));
    // Nothing of the fixed beginning can be deleted.
    widget->textEditor->setPlainText(QStringLiteral("AB"));
    QCOMPARE(widget->textEditor->toPlainText(), QStringLiteral("ABC"));
}

QTEST_MAIN(TestFieldMasks)
#include "tst_fieldmasks.moc"
