#include "records/watermarklist.h"

#include <QTextStream>
#include <QtTest>

class TestWatermark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsColumns_data();
    void readsColumns();
    void nameOnlyDefaults();
    void fileRules();
    void substitutions();
};

void TestWatermark::readsColumns_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("size");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("frame");

    QTest::newRow("colour 0,128,empty") << "W|d|t|12|0,128,|20|1|1" << 12 << QColor(0, 128, 0, 204) << 1 << true;
    QTest::newRow("colour empty,empty,255") << "W|d|t|12|,,255|0|2|0" << 12 << QColor(255, 0, 255, 255) << 2 << false;
    QTest::newRow("transparency 150") << "W|d|t|12|1,2,3|150" << 12 << QColor(1, 2, 3, 127) << 0 << false;
    QTest::newRow("position 3 and size -4") << "W|d|t|-4|1,2,3|50|3|x" << 10 << QColor(1, 2, 3, 127) << 0 << false;
    QTest::newRow("size not a number") << "W|d|t|big" << 10 << QColor(255, 0, 0, 127) << 0 << false;
    QTest::newRow("colour parts above 255") << "W|d|t|9|300,300,300|100" << 9 << QColor(255, 0, 0, 0) << 0 << false;
}

void TestWatermark::readsColumns()
{
    QFETCH(QString, line);
    QFETCH(int, size);
    QFETCH(QColor, colour);
    QFETCH(int, position);
    QFETCH(bool, frame);

    Watermark w;
    QVERIFY(w.readLine(line));
    QCOMPARE(w.fontSize(), size);
    QCOMPARE(w.color(), colour);
    QCOMPARE(w.position(), position);
    QCOMPARE(w.hasFrame(), frame);
}

void TestWatermark::nameOnlyDefaults()
{
    Watermark w;
    QVERIFY(w.readLine(QStringLiteral("Draft")));
    QCOMPARE(w.name(), QStringLiteral("Draft"));
    QCOMPARE(w.fontSize(), 10);
    QCOMPARE(w.color(), QColor(255, 0, 0, 127));
    QCOMPARE(w.position(), int(Watermark::Top));
    QVERIFY(w.definedText().isEmpty());
    QVERIFY(w.text().isEmpty());
    QVERIFY(!w.hasFrame());
}

void TestWatermark::fileRules()
{
    QString file = QStringLiteral(
        "# watermarks of the study\n"
        "\n"
        "|no name|skipped\n"
        "Monitor|first|MONITOR COPY|||||| Monitor ,,Data Entry\n"
        "Monitor|second|OTHER||||||Auditor\n"
        "Audit|third|AUDIT||||||Auditor,Data Entry|extra column\n");
    QTextStream stream(&file);
    WatermarkList list;
    readWatermarks(list, stream);

    QCOMPARE(list.count(), 2);
    QCOMPARE(list.at(0)->description(), QStringLiteral("first"));
    QCOMPARE(list.at(0)->roles(), (QStringList{QStringLiteral("Monitor"), QStringLiteral("Data Entry")}));
    QCOMPARE(list.indexOf(QStringLiteral("Audit")), 1);
    QCOMPARE(list.indexOf(QStringLiteral("audit")), -1);
    QCOMPARE(list.findForRole(QStringLiteral("Data Entry")), list.at(0));
    QCOMPARE(list.findForRole(QStringLiteral("Auditor")), list.at(1));
    QVERIFY(!list.findForRole(QStringLiteral("Nobody")));
    list.clear();
    QCOMPARE(list.count(), 0);
}

void TestWatermark::substitutions()
{
    Watermark w;
    QVERIFY(w.readLine(QStringLiteral("C||CONFIDENTIAL\\n%ZTUSER %ZTDATE %ZTTIME")));
    w.applySubstitutions(QStringLiteral("jdoe"), QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)));
    QCOMPARE(w.text(), QStringLiteral("CONFIDENTIAL\njdoe 2026/03/04 07:08:09"));
    QCOMPARE(w.definedText(), QStringLiteral("CONFIDENTIAL\\n%ZTUSER %ZTDATE %ZTTIME"));
}

QTEST_APPLESS_MAIN(TestWatermark)
#include "tst_watermark.moc"
