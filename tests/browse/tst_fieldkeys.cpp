// Keys and the mouse in the field editors: which keys move to which field,
// which change the value, and what the scale makes of its marker.
#include "fieldfixture.h"

#include "fields/choicegroup.h"
#include "fields/fieldfocus.h"
#include "fields/ztcheckwidget.h"
#include "fields/ztcombowidget.h"
#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "fields/ztvaswidget.h"
#include "model/field.h"
#include "records/record.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

int fieldTypeOf(int widgetType)
{
    switch (widgetType) {
    case FieldWidget::Scale:
        return Field::VAS;
    case FieldWidget::ChoiceBoxes:
    case FieldWidget::ComboBox:
        return Field::Choice;
    case FieldWidget::CheckBox:
        return Field::Check;
    case FieldWidget::TextBox:
        return Field::String;
    default:
        return Field::Number;
    }
}

} // namespace

class TestFieldKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetFieldModule(); }
    void moveKeys_data();
    void moveKeys();
    void refusedExitKeepsTheFocus();
    void returnInLongTextInsertsNothing();
    void choiceBoxKeys();
    void checkBoxKeys();
    void comboIgnoresTheWheel();
    void displayModeZeroBeepsButTakesKeys();
    void scaleValueToPosition_data();
    void scaleValueToPosition();
    void scaleArrowKeysStartInTheMiddle();
    void scaleEndsAndZero();
    void scaleShapeAndRange();
};

void TestFieldKeys::moveKeys_data()
{
    QTest::addColumn<int>("widgetType");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("direction");

    const int none = int(Qt::NoModifier);
    const int shift = int(Qt::ShiftModifier);
    const int control = int(Qt::ControlModifier);
    const int both = int(Qt::ShiftModifier | Qt::ControlModifier);
    for (int type : {1, 4, 5, 6, 7, 8}) {
        const QByteArray name = QByteArray("type ") + QByteArray::number(type);
        QTest::newRow(name + ": Tab") << type << int(Qt::Key_Tab) << none << 1;
        QTest::newRow(name + ": Shift+Tab") << type << int(Qt::Key_Backtab) << shift << -1;
        QTest::newRow(name + ": Ctrl+Tab") << type << int(Qt::Key_Tab) << control << 2;
        QTest::newRow(name + ": Ctrl+Shift+Tab") << type << int(Qt::Key_Backtab) << both << -2;
        QTest::newRow(name + ": Return") << type << int(Qt::Key_Return) << none << 1;
        QTest::newRow(name + ": Shift+Return") << type << int(Qt::Key_Return) << shift << -1;
        QTest::newRow(name + ": Ctrl+Return") << type << int(Qt::Key_Return) << control << 2;
        QTest::newRow(name + ": Enter") << type << int(Qt::Key_Enter) << none << 1;
        QTest::newRow(name + ": Backtab with Ctrl only") << type << int(Qt::Key_Backtab) << control << -1;
    }
}

void TestFieldKeys::moveKeys()
{
    QFETCH(int, widgetType);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, direction);

    OneFieldStudy one(fieldTypeOf(widgetType), defineForEveryType);
    TestPage page;
    FieldWidget *widget = page.addField(one.field, widgetType, QRect(20, 20, 216, 28));
    page.show();
    QVERIFY(changeCurrentField(widget, 1, false));
    QWidget *editor = widget->editorWidget();
    QVERIFY(editor);
    QSignalSpy moves(widget, &FieldWidget::MoveFocus);
    QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(moves.count(), 1);
    QCOMPARE(moves.first().first().toInt(), direction);
    QCOMPARE(fieldWidgetsPendingState(), direction);
}

void TestFieldKeys::refusedExitKeepsTheFocus()
{
    OneFieldStudy one(Field::Number, [](Field *f) {
        f->setStore(3);
        f->setFieldExit(QStringLiteral("close_study"));
    });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::NumberLine);
    Record record(QStringLiteral("1|1|0000/0000000|254|1|0|1001|5|1|*|*|"));
    ScriptedEcHost host;
    setInteractiveEcHost(&host);
    setCurrentFieldOwner(&record, &page, 1);
    resetFieldFocusState();
    QVERIFY(changeCurrentField(widget, 1, false));
    QSignalSpy moves(widget, &FieldWidget::MoveFocus);
    QTest::keyClick(widget->lineEditor, Qt::Key_Tab);
    QCOMPARE(moves.count(), 0);
    QCOMPARE(host.runs, QStringList{QStringLiteral("2:close_study")});
    QCOMPARE(host.contextField, widget);
    QCOMPARE(currentFieldWidget(), widget);
}

void TestFieldKeys::returnInLongTextInsertsNothing()
{
    OneFieldStudy one(Field::String, defineLongText);
    TestPage page;
    FieldWidget *widget = page.addFocusedTextField(one.field);
    QVERIFY(changeCurrentField(widget, 1, false));
    widget->textEditor->setFocus();
    QTest::keyClicks(widget->textEditor, QStringLiteral("note"));
    QSignalSpy moves(widget, &FieldWidget::MoveFocus);
    QTest::keyClick(widget->textEditor, Qt::Key_Return);
    QCOMPARE(moves.count(), 1);
    QCOMPARE(widget->value(), QStringLiteral("note"));
}

void TestFieldKeys::choiceBoxKeys()
{
    OneFieldStudy one(Field::Choice, defineForEveryType);
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::ChoiceBoxes);
    page.show();
    QApplication::setActiveWindow(&page);
    QCOMPARE(widget->choiceGroup->boxes.size(), 2);
    ZTcheckWidget *first = widget->choiceGroup->box(0);
    ZTcheckWidget *second = widget->choiceGroup->box(1);
    QVERIFY(changeCurrentField(widget, 1, false));
    first->setFocus();

    QTest::keyClick(first, Qt::Key_3);
    QCOMPARE(widget->value(), QStringLiteral("0"));
    QTest::keyClick(first, Qt::Key_2);
    QVERIFY(second->isChecked());
    QVERIFY(second->hasFocus());
    QCOMPARE(widget->value(), QStringLiteral("2"));

    QTest::keyClick(second, Qt::Key_Space);
    QVERIFY2(second->isChecked(), "Space on a checked choice box changes nothing");
    QSignalSpy deletes(second, &ZTcheckWidget::DeleteMissingValue);
    QTest::keyClick(second, Qt::Key_Delete);
    QVERIFY(!second->isChecked());
    QCOMPARE(deletes.count(), 1);
    QCOMPARE(widget->value(), QStringLiteral("0"));

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Left);
    QVERIFY2(second->hasFocus(), "Left on the first box goes round to the last");
    QTest::keyClick(second, Qt::Key_Space);
    QCOMPARE(widget->value(), QStringLiteral("2"));
    QTest::keyClick(second, Qt::Key_1);
    QVERIFY(first->isChecked());
    QVERIFY(!second->isChecked());
    QCOMPARE(widget->value(), QStringLiteral("1"));
}

void TestFieldKeys::checkBoxKeys()
{
    OneFieldStudy one(Field::Check, defineForEveryType);
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::CheckBox);
    page.show();
    QVERIFY(changeCurrentField(widget, 1, false));
    ZTcheckWidget *box = widget->checkEditor;
    QTest::keyClick(box, Qt::Key_1);
    QCOMPARE(widget->value(), QStringLiteral("1"));
    QTest::keyClick(box, Qt::Key_0);
    QCOMPARE(widget->value(), QStringLiteral("0"));
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(widget->value(), QStringLiteral("1"));
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(widget->value(), QStringLiteral("0"));
    QTest::keyClick(box, Qt::Key_Right);
    QCOMPARE(widget->value(), QStringLiteral("0"));
}

void TestFieldKeys::comboIgnoresTheWheel()
{
    OneFieldStudy one(Field::Choice, defineForEveryType);
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::ComboBox);
    page.show();
    QCOMPARE(widget->comboEditor->count(), 3);
    QCOMPARE(widget->assignValue(QStringLiteral("1")), QString());
    QWheelEvent wheel(QPointF(5, 5), widget->comboEditor->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget->comboEditor, &wheel);
    QCOMPARE(widget->value(), QStringLiteral("1"));
}

void TestFieldKeys::displayModeZeroBeepsButTakesKeys()
{
    OneFieldStudy one(Field::Number, [](Field *f) { f->setStore(3); });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::NumberLine);
    page.show();
    QVERIFY(changeCurrentField(widget, 1, false));
    widget->displayMode = 0;
    QTest::keyClicks(widget->lineEditor, QStringLiteral("42"));
    QCOMPARE(widget->value(), QStringLiteral("42"));
    widget->setDisplayMode(0);
    QVERIFY(widget->lineEditor->isReadOnly());
}

void TestFieldKeys::scaleValueToPosition_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("position");

    QTest::newRow("minimum") << 0 << 100 << "0" << 0;
    QTest::newRow("maximum") << 0 << 100 << "100" << 200;
    QTest::newRow("middle") << 0 << 100 << "50" << 100;
    QTest::newRow("reversed minimum") << 100 << 0 << "0" << 198;
    QTest::newRow("reversed maximum") << 100 << 0 << "100" << 0;
}

void TestFieldKeys::scaleValueToPosition()
{
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(QString, value);
    QFETCH(int, position);

    ZTvasWidget scale(nullptr, false);
    scale.setScaleGeometry(QRect(0, 0, 216, 28));
    scale.setRange(left, right, 0);
    QCOMPARE(scale.marker.width(), 16);
    QVERIFY(scale.isParked());
    scale.setValueText(value);
    QCOMPARE(scale.markerRect.x(), position);
    QCOMPARE(scale.valueText, value);
    scale.setValueText(QStringLiteral("150"));
    QCOMPARE(scale.valueText, value);
    QCOMPARE(scale.markerRect.x(), position);
}

void TestFieldKeys::scaleArrowKeysStartInTheMiddle()
{
    OneFieldStudy one(Field::VAS, defineForEveryType);
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::Scale, QRect(20, 20, 216, 28));
    page.show();
    QVERIFY(changeCurrentField(widget, 1, false));
    ZTvasWidget *scale = widget->vasEditor;
    QVERIFY(scale->valueText.isEmpty());
    QTest::keyClick(scale, Qt::Key_Right);
    QCOMPARE(scale->markerRect.x(), 101);
    QVERIFY(!scale->valueText.isEmpty());
    QTest::keyClick(scale, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(scale->markerRect.x(), 111);
    QTest::keyClick(scale, Qt::Key_Delete);
    QVERIFY(scale->valueText.isEmpty());
    QVERIFY(scale->isParked());
}

void TestFieldKeys::scaleEndsAndZero()
{
    ZTvasWidget scale(nullptr, false);
    scale.setScaleGeometry(QRect(0, 0, 216, 28));
    scale.setRange(0, 100, 0);
    scale.setMarkerPosition(200);
    QCOMPARE(scale.valueText, QStringLiteral("100"));
    scale.setMarkerPosition(0);
    QCOMPARE(scale.valueText, QStringLiteral("0"));
    scale.setRange(-1, 1, 1);
    scale.setMarkerPosition(96);
    QCOMPARE(scale.valueText, QStringLiteral("0.0"));
}

void TestFieldKeys::scaleShapeAndRange()
{
    ZTvasWidget tall(nullptr, false);
    tall.setScaleGeometry(QRect(0, 0, 20, 40));
    QVERIFY(tall.vertical);
    QVERIFY(tall.isParked());
    ZTvasWidget wide(nullptr, false);
    wide.setScaleGeometry(QRect(0, 0, 20, 39));
    QVERIFY(!wide.vertical);
    wide.setRange(10, 0, 0);
    QCOMPARE(wide.toolTip(), QStringLiteral("Value range: 10 ~ 0"));
    QVERIFY(wide.reversed);
}

QTEST_MAIN(TestFieldKeys)
#include "tst_fieldkeys.moc"
