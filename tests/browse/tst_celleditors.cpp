// The editors of field values inside table cells.
#include "fieldfixture.h"

#include "fields/celleditorset.h"
#include "fields/ztcombocell.h"
#include "fields/ztlinecell.h"
#include "fields/zttextcell.h"
#include "fields/ztvascell.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/fielddata.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>

class TestCellEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingCodeGetsNoEditor();
    void codedValuesListCodeAndLabel_data();
    void codedValuesListCodeAndLabel();
    void readOnlyComboSnapsBack();
    void lineCellWritesTheValue();
    void fixedFieldsTakeNoTyping();
    void cellsRefuseBarAndDisplayBlank_data();
    void cellsRefuseBarAndDisplayBlank();
    void textCellSizes_data();
    void textCellSizes();
    void returnInTextCell_data();
    void returnInTextCell();
    void plainTextScaleIsALine();
    void scaleCellSteps();
};

void TestCellEditors::missingCodeGetsNoEditor()
{
    OneFieldStudy one(Field::Number, [](Field *f) { f->setStore(3); });
    FieldData data(FieldData::NumberType, 7, 0);
    data.field = one.field;
    data.missingCode = QStringLiteral("-1");
    CellEditorSet set;
    QWidget parent;
    QCOMPARE(createCellEditor(set, &parent, FieldWidget::NumberLine, &data), nullptr);
    QCOMPARE(set.widgetType, -1);
    QCOMPARE(createCellEditor(set, &parent, FieldWidget::NumberLine, nullptr), nullptr);
}

void TestCellEditors::codedValuesListCodeAndLabel_data()
{
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<int>("widgetType");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("check") << int(Field::Check) << 6 << QStringList{"0: No", "1: Yes"};
    QTest::newRow("choice without a label") << int(Field::Choice) << 5 << QStringList{"0: 0", "7: Seven", "9: 9"};
}

void TestCellEditors::codedValuesListCodeAndLabel()
{
    QFETCH(int, fieldType);
    QFETCH(int, widgetType);
    QFETCH(QStringList, items);

    OneFieldStudy one(fieldType, [&](Field *f) {
        if (fieldType == Field::Check)
            setCodes(f, {{0, QStringLiteral("No")}, {1, QStringLiteral("Yes")}});
        else
            setCodes(f, {{0, QString()}, {7, QStringLiteral("Seven")}, {9, QString()}});
    });
    FieldData data(widgetType, 7, 0);
    data.field = one.field;
    CellEditorSet set;
    QWidget parent;
    QWidget *editor = createCellEditor(set, &parent, widgetType, &data);
    QVERIFY(set.comboCell);
    QCOMPARE(editor, set.comboCell);
    QStringList shown;
    for (int i = 0; i < set.comboCell->count(); ++i)
        shown << set.comboCell->itemText(i);
    QCOMPARE(shown, items);
    QSignalSpy changes(&data, &FieldData::FieldDataChanged);
    set.comboCell->setCurrentIndex(1);
    QCOMPARE(data.value, items.at(1).section(QLatin1Char(':'), 0, 0));
    QCOMPARE(changes.count(), 1);
    QVERIFY(set.setValue(widgetType, items.at(0).section(QLatin1Char(':'), 0, 0)));
    QCOMPARE(set.comboCell->currentIndex(), 0);
}

void TestCellEditors::readOnlyComboSnapsBack()
{
    OneFieldStudy one(Field::Check, [](Field *f) { setCodes(f, {{0, QStringLiteral("No")}, {1, QStringLiteral("Yes")}}); });
    FieldData data(FieldData::CheckType, 7, 0);
    data.field = one.field;
    CellEditorSet set;
    set.readOnly = true;
    QWidget parent;
    createCellEditor(set, &parent, FieldWidget::CheckBox, &data);
    QVERIFY(data.readOnly);
    QVERIFY(set.setValue(FieldWidget::CheckBox, QStringLiteral("1")));
    set.comboCell->setCurrentIndex(0);
    QCOMPARE(set.comboCell->currentIndex(), 1);
}

void TestCellEditors::lineCellWritesTheValue()
{
    OneFieldStudy one(Field::String, [](Field *f) {
        f->setStore(10);
        f->setDisplay(10);
    });
    FieldData data(FieldData::StringType, 7, 0);
    data.field = one.field;
    data.colorState = 3;
    CellEditorSet set;
    QWidget parent;
    createCellEditor(set, &parent, FieldWidget::StringLine, &data);
    QVERIFY(set.lineCell);
    QCOMPARE(set.lineCell->maxLength(), 20);
    QCOMPARE(set.lineCell->palette().color(QPalette::Base), QColor(204, 0, 0));
    QSignalSpy changes(&data, &FieldData::FieldDataChanged);
    QTest::keyClicks(set.lineCell, QStringLiteral("ab|c"));
    QCOMPARE(data.value, QStringLiteral("abc"));
    QCOMPARE(changes.count(), 3);
}

void TestCellEditors::fixedFieldsTakeNoTyping()
{
    OneFieldStudy one(Field::Number, [](Field *f) {
        f->setStore(3);
        f->setConstant(true);
        f->setConstantValue(QStringLiteral("5"));
    });
    FieldData data(FieldData::NumberType, 7, 0);
    data.field = one.field;
    data.study = &one.study;
    CellEditorSet set;
    QWidget parent;
    createCellEditor(set, &parent, FieldWidget::NumberLine, &data);
    QTest::keyClicks(set.lineCell, QStringLiteral("12"));
    QCOMPARE(set.lineCell->text(), QString());
}

void TestCellEditors::cellsRefuseBarAndDisplayBlank_data()
{
    QTest::addColumn<int>("widgetType");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("how");

    const QString blank(QChar(0x00A0));
    for (const int type : {int(FieldWidget::StringLine), int(FieldWidget::TextBox)}) {
        const QByteArray cell = type == FieldWidget::TextBox ? "text cell, " : "line cell, ";
        QTest::newRow(cell + "typed bar") << type << "a|b" << "typed";
        QTest::newRow(cell + "typed display blank") << type << "a" + blank + "b" << "typed";
        QTest::newRow(cell + "pasted bar") << type << "x|y" << "pasted";
        QTest::newRow(cell + "pasted display blank") << type << "x" + blank + "y" << "pasted";
    }
    // A drop inserts into the line without a key press.
    QTest::newRow("line cell, dropped bar") << int(FieldWidget::StringLine) << "x|y" << "dropped";
}

// A "|" would split the record line the cell's value is written into.
void TestCellEditors::cellsRefuseBarAndDisplayBlank()
{
    QFETCH(int, widgetType);
    QFETCH(QString, text);
    QFETCH(QString, how);

    OneFieldStudy one(Field::String, [](Field *f) {
        f->setStore(40);
        f->setDisplay(10);
    });
    FieldData data(widgetType == FieldWidget::TextBox ? FieldData::LongStringType : FieldData::StringType, 7, 0);
    data.field = one.field;
    CellEditorSet set;
    QWidget parent;
    createCellEditor(set, &parent, widgetType, &data);
    QWidget *editor = widgetType == FieldWidget::TextBox ? static_cast<QWidget *>(set.textCell)
                                                          : static_cast<QWidget *>(set.lineCell);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("ok"));
    if (how == QLatin1String("dropped")) {
        set.lineCell->insert(text);
    } else if (how == QLatin1String("pasted")) {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(editor, QKeySequence::Paste);
    } else {
        QTest::keyClicks(editor, text);
    }
    QVERIFY2(!data.value.contains(QLatin1Char('|')) && !data.value.contains(QChar(0x00A0)), qPrintable(data.value));
    QVERIFY(data.value.startsWith(QStringLiteral("ok")));
}

void TestCellEditors::textCellSizes_data()
{
    QTest::addColumn<int>("plate");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("lines");

    QTest::newRow("query note, sized") << 511 << 12 << 0x200000 << 3;
    QTest::newRow("query detail, sized") << 511 << 16 << 0x200000 << 5;
    QTest::newRow("reason text, sized") << 510 << 9 << 0x200000 << 5;
    QTest::newRow("query note, not sized") << 511 << 12 << 0 << 0;
}

void TestCellEditors::textCellSizes()
{
    QFETCH(int, plate);
    QFETCH(int, number);
    QFETCH(int, options);
    QFETCH(int, lines);

    Study study;
    Plate pseudo(&study, plate);
    FieldData data(FieldData::LongStringType, number, 0);
    data.plate = &pseudo;
    CellEditorSet set;
    set.setOptions(options);
    QWidget parent;
    createCellEditor(set, &parent, FieldWidget::TextBox, &data);
    QVERIFY(set.textCell);
    if (lines == 0) {
        QCOMPARE(set.textCell->minimumSize(), QSize(40, 24));
        return;
    }
    const int characterWidth = QFontMetrics(set.textCell->font()).horizontalAdvance(QLatin1Char('D'));
    QCOMPARE(set.textCell->minimumSize(), QSize(40 * characterWidth, lines * 28));
}

void TestCellEditors::returnInTextCell_data()
{
    QTest::addColumn<bool>("plainText");
    QTest::newRow("a line break") << false;
    QTest::newRow("the delegate's Return") << true;
}

void TestCellEditors::returnInTextCell()
{
    QFETCH(bool, plainText);

    FieldData data(FieldData::LongStringType, 12, plainText ? 1 : 0);
    data.storeWidth = 100;
    CellEditorSet set;
    QWidget parent;
    createCellEditor(set, &parent, FieldWidget::TextBox, &data);
    QSignalSpy returns(set.textCell, &ZTtextCell::ReturnKeyPressed);
    QTest::keyClicks(set.textCell, QStringLiteral("ab"));
    QTest::keyClick(set.textCell, Qt::Key_Return);
    QTest::keyClicks(set.textCell, QStringLiteral("c"));
    QCOMPARE(returns.count(), plainText ? 1 : 0);
    QCOMPARE(data.value, plainText ? QStringLiteral("abc") : QStringLiteral("ab\nc"));
}

void TestCellEditors::plainTextScaleIsALine()
{
    FieldData data(FieldData::VasType, 7, 1);
    CellEditorSet set;
    QWidget parent;
    createCellEditor(set, &parent, FieldWidget::Scale, &data);
    QVERIFY(set.lineCell);
    QCOMPARE(set.widgetType, int(FieldWidget::NumberLine));
    QVERIFY(set.setValue(FieldWidget::NumberLine, QStringLiteral("42")));
}

void TestCellEditors::scaleCellSteps()
{
    FieldData data(FieldData::VasType, 7, 0);
    CellEditorSet set;
    QWidget parent;
    createCellEditor(set, &parent, FieldWidget::Scale, &data);
    ZTvasCell *cell = set.vasCell;
    QVERIFY(cell);
    cell->resize(216, 28);
    QVERIFY(cell->isParked());
    cell->setValueText(QStringLiteral("50"));
    QCOMPARE(cell->markerRect.x(), 50 * 200 / 101);
    QCOMPARE(data.value, QStringLiteral("50"));
    QTest::keyClick(cell, Qt::Key_Space);
    QVERIFY(cell->valueText.isEmpty());
    QTest::keyClick(cell, Qt::Key_Right);
    QCOMPARE(cell->markerRect.x(), 101);
    cell->setMarkerPosition(200);
    QCOMPARE(cell->valueText, QStringLiteral("100"));
}

QTEST_MAIN(TestCellEditors)
#include "tst_celleditors.moc"
