// Where the editors of boxes, lists and scales lie over the form's boxes, and
// the frame the field widget draws around them.
#include "fieldfixture.h"

#include "model/field.h"

#include <QtTest>

class TestFieldGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetFieldModule(); }
    void editorAndFrame_data();
    void editorAndFrame();
};

void TestFieldGeometry::editorAndFrame_data()
{
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<int>("widgetType");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QRect>("editor");
    QTest::addColumn<QRect>("frame");

    const int check = Field::Check;
    const int choice = Field::Choice;
    QTest::newRow("small check box fills its box") << check << 6 << QRect(20, 20, 12, 12) << QRect(20, 20, 12, 12)
                                                   << QRect(18, 18, 16, 16);
    QTest::newRow("odd check box rounds up") << check << 6 << QRect(20, 20, 13, 13) << QRect(20, 20, 14, 14)
                                             << QRect(18, 18, 18, 18);
    QTest::newRow("large check box capped at 20, centred")
        << check << 6 << QRect(20, 20, 30, 30) << QRect(25, 25, 20, 20) << QRect(18, 18, 34, 34);
    QTest::newRow("choice box centred in its box") << choice << 5 << QRect(20, 20, 20, 20) << QRect(23, 23, 14, 14)
                                                   << QRect(18, 18, 24, 24);
    QTest::newRow("low combo box grows to 22") << choice << 8 << QRect(20, 20, 160, 20) << QRect(20, 20, 166, 22)
                                               << QRect(17, 17, 172, 28);
    QTest::newRow("high combo box held at 26") << choice << 8 << QRect(20, 20, 10, 40) << QRect(20, 20, 30, 26)
                                               << QRect(17, 17, 36, 32);
    QTest::newRow("scale keeps its box") << int(Field::VAS) << 4 << QRect(20, 20, 200, 30) << QRect(20, 20, 200, 30)
                                         << QRect(17, 17, 206, 36);
}

void TestFieldGeometry::editorAndFrame()
{
    QFETCH(int, fieldType);
    QFETCH(int, widgetType);
    QFETCH(QRect, box);
    QFETCH(QRect, editor);
    QFETCH(QRect, frame);

    OneFieldStudy one(fieldType, defineForEveryType);
    TestPage page;
    FieldWidget *widget = page.addField(one.field, widgetType, box);
    QRect editorRect;
    QRect frameRect;
    widget->editorGeometry(box, editorRect, frameRect);
    QCOMPARE(editorRect, editor);
    QCOMPARE(frameRect, frame);
}

QTEST_MAIN(TestFieldGeometry)
#include "tst_fieldgeometry.moc"
