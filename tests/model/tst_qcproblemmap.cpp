#include "model/qcproblemmap.h"
#include "testlocale.h"

#include <QTextStream>
#include <QtTest>

namespace {

void readText(QCProblemMap &map, const QString &text)
{
    QTextStream stream(text.toUtf8());
    map.read(stream);
}

const QString kIndent = QStringLiteral("\n       ");

} // namespace

class TestQCProblemMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void defaults();
    void readMessages_data();
    void readMessages();
    void userCategories();
    void sortCodesOrderLists();
    void predefinedLabelMismatch();
    void autoResolve();
    void orderCodes();
    void describeCodes_data();
    void describeCodes();
    void codesToText_data();
    void codesToText();
};

void TestQCProblemMap::defaults()
{
    QCProblemMap map;
    QCOMPARE(map.getCodes(false), (QList<qint32>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(map.getCodes(true), (QList<qint32>{1, 2, 3, 4, 5, 6, 21, 22, 23}));
    QCOMPARE(map.getCodesText(true), QStringLiteral("1~6,21~23"));
    QCOMPARE(map.getLabel(5), QStringLiteral("Fax Noise"));
    QCOMPARE(map.getLabel(40), QString());
    QCOMPARE(map.codeForLabel(QStringLiteral("overdue visit")), 22);
    QCOMPARE(map.codeForLabel(QStringLiteral("Late")), 0);
    QVERIFY(!map.hasUserCodes());
    QVERIFY(QCProblemMap::isUserCode(30));
    QVERIFY(!QCProblemMap::isUserCode(100));
}

void TestQCProblemMap::readMessages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("messages");

    QTest::newRow("comments and blanks") << "# any text\n\n   \n" << "";
    QTest::newRow("code 0") << "0|Zero" << "Error: invalid problem code '0', ignore line:" + kIndent + "0|Zero";
    QTest::newRow("code 7") << "7|Seven" << "Error: invalid problem code '7', ignore line:" + kIndent + "7|Seven";
    QTest::newRow("code 29") << "29|X" << "Error: invalid problem code '29', ignore line:" + kIndent + "29|X";
    QTest::newRow("code 100") << "100|X" << "Error: invalid problem code '100', ignore line:" + kIndent + "100|X";
    QTest::newRow("code not a number") << "3x|X" << "Error: invalid problem code '3x', ignore line:" + kIndent
                                                        + "3x|X";
    QTest::newRow("empty label") << "35|" << "Error: problem label is empty, ignore line:" + kIndent + "35|";
    QTest::newRow("label of a pre-defined") << "35|missing"
                                            << "Error: duplicate problem label 'missing', ignore line:" + kIndent
                                                   + "35|missing";
    QTest::newRow("label differs in case") << "35|Late\n36|LATE"
                                           << "Error: duplicate problem label 'LATE', ignore line:" + kIndent
                                                  + "36|LATE";
    QTest::newRow("duplicate code") << "35|Late\n35|Later"
                                    << "Error: duplicate problem code '35', ignore line:" + kIndent + "35|Later";
    QTest::newRow("two warnings") << "35|Late entry|2|x"
                                  << "Warning: invalid auto-resolve code '2', converted to '0'\n"
                                     "Warning: invalid sort code 'x', converted to '0'";
    QTest::newRow("extra field spoils sort code") << "35|Late|1|4|9"
                                                  << "Warning: invalid sort code '4|9', converted to '0'";
    QTest::newRow("two rejected lines") << "0|A\n7|B"
                                        << "Error: invalid problem code '0', ignore line:" + kIndent + "0|A\n"
                                           "Error: invalid problem code '7', ignore line:" + kIndent + "7|B";
}

void TestQCProblemMap::readMessages()
{
    QFETCH(QString, text);
    QFETCH(QString, messages);
    QCProblemMap map;
    readText(map, text);
    QCOMPARE(map.messages(), messages);
}

void TestQCProblemMap::userCategories()
{
    QCProblemMap map;
    readText(map, QStringLiteral("40|  Late    entry  |1\n35|A label that is far too long|0|\n"));
    QCOMPARE(map.getLabel(40), QStringLiteral("Late entry"));
    QCOMPARE(map.getLabel(35), QStringLiteral("A label that is far "));
    QCOMPARE(map.getCodesByCode(false), (QList<qint32>{1, 2, 3, 4, 5, 6, 35, 40}));
    QCOMPARE(map.getCodesByCodeText(true), QStringLiteral("1~6,21~23,35,40"));
    QCOMPARE(map.codeForLabel(QStringLiteral("late ENTRY")), 40);
    QVERIFY(map.hasUserCodes());
    QCOMPARE(map.getCodesExcept({3, 35, 99}), (QList<qint32>{1, 2, 4, 5, 6, 40}));
    QCOMPARE(map.getLabels(false).last(), QStringLiteral("Late entry"));

    QVERIFY(!map.addEntry(41, QStringLiteral("late  entry"), 0, 0));
    QVERIFY(!map.addEntry(41, QString(), 0, 0));
    QVERIFY(!map.addEntry(24, QStringLiteral("Other code"), 0, 0));
    QVERIFY(map.addEntry(41, QStringLiteral("Query|bar"), 0, 0));
    QCOMPARE(map.getLabel(41), QStringLiteral("Query|bar"));
}

void TestQCProblemMap::sortCodesOrderLists()
{
    QCProblemMap map;
    readText(map, QStringLiteral("1|Missing|0|5"));
    QVERIFY(map.messages().isEmpty());
    QCOMPARE(map.getCodes(false), (QList<qint32>{2, 3, 4, 5, 6, 1}));
    QVERIFY(map.isAutoResolve(1));

    readText(map, QStringLiteral("35|Late|0|-1\n36|Early|0|-1"));
    QCOMPARE(map.getCodes(false), (QList<qint32>{35, 36, 2, 3, 4, 5, 6, 1}));
    QCOMPARE(map.getCodesText(false), QStringLiteral("35~36,2~6,1"));

    map.resetToDefaults();
    QCOMPARE(map.getCodes(false), (QList<qint32>{1, 2, 3, 4, 5, 6}));
}

void TestQCProblemMap::predefinedLabelMismatch()
{
    QCProblemMap map;
    readText(map, QStringLiteral("1|Absent|1|2"));
    QCOMPARE(map.messages(),
             QStringLiteral("Warning: label 'Absent' does not match Quorvane problem code '1', use pre-defined label"));
    QCOMPARE(map.getLabel(1), QStringLiteral("Missing"));
    QCOMPARE(map.getCodes(false), (QList<qint32>{2, 3, 4, 5, 6, 1}));
}

void TestQCProblemMap::autoResolve()
{
    QCProblemMap map;
    readText(map, QStringLiteral("35|Late|0\n36|Early|1"));
    QVERIFY(map.isAutoResolve(22));
    QVERIFY(!map.isAutoResolve(35));
    QVERIFY(map.isAutoResolve(36));
    QVERIFY(!map.isAutoResolve(40));
    QVERIFY(!map.isAutoResolve(0));
    QVERIFY(!map.isAutoResolve(7));
}

void TestQCProblemMap::orderCodes()
{
    QCProblemMap map;
    readText(map, QStringLiteral("35|Late"));
    QCOMPARE(map.orderCodes({22, 1, 35, 21}), (QList<qint32>{21, 22, 1, 35}));
    QCOMPARE(map.orderCodes({35, 2}), (QList<qint32>{2, 35}));
    QCOMPARE(map.orderCodes({50}), QList<qint32>{50});
}

void TestQCProblemMap::describeCodes_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("description");

    QTest::newRow("known and unknown") << "1-3,40" << "Missing(1), Illegal(2), Inconsistent(3), Query Category Code(40)";
    QTest::newRow("star") << "*" << "";
    QTest::newRow("stops at 99") << "98-102" << "Query Category Code(98), Query Category Code(99)";
    QTest::newRow("user code") << "35" << "Late(35)";
    QTest::newRow("not a range") << "1-" << "";
    QTest::newRow("empty") << "" << "";
}

void TestQCProblemMap::describeCodes()
{
    QFETCH(QString, range);
    QFETCH(QString, description);
    QCProblemMap map;
    readText(map, QStringLiteral("35|Late"));
    QCOMPARE(map.describeCodes(range), description);
}

void TestQCProblemMap::codesToText_data()
{
    QTest::addColumn<QList<qint32>>("codes");
    QTest::addColumn<QString>("text");
    QTest::newRow("runs") << QList<qint32>{1, 2, 3, 5, 21, 22} << "1~3,5,21~22";
    QTest::newRow("repeated code") << QList<qint32>{4, 4, 5} << "4~5";
    QTest::newRow("descending") << QList<qint32>{3, 2, 1} << "3,2,1";
    QTest::newRow("empty") << QList<qint32>{} << "";
}

void TestQCProblemMap::codesToText()
{
    QFETCH(QList<qint32>, codes);
    QFETCH(QString, text);
    QCOMPARE(QCProblemMap::codesToText(codes), text);
}

QTEST_GUILESS_MAIN(TestQCProblemMap)
#include "tst_qcproblemmap.moc"
