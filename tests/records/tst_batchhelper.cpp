// The batch run data block: key selection bodies, key and record replies, the
// edit-check plate test and the kept queries of one field.
#include "../model/modelbuilder.h"
#include "model/qcproblemmap.h"
#include "records/batchhelper.h"
#include "records/lost_record.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QTextStream>
#include <QtTest>

namespace {

void readKeys(BatchHelper &helper, const QByteArray &body)
{
    QTextStream stream(body);
    helper.readKeys(stream);
}

void readRecord(BatchHelper &helper, const QByteArray &body)
{
    QTextStream stream(body);
    helper.readRecord(stream);
}

// A query line (without "q|") on line field `field` of category `code`.
QByteArray queryLine(int field, int code, const QByteArray &text)
{
    return "1|1|0000/0000000|254|2|1|1001|" + QByteArray::number(field) + "|1||||Weight|72|"
        + QByteArray::number(code) + "|1|" + text + "||26/03/10 11:00:00|26/03/10 11:00:00||1";
}

} // namespace

class tst_BatchHelper : public QObject
{
    Q_OBJECT
private slots:
    void criteriaBody_data();
    void criteriaBody();
    void keyLines_data();
    void keyLines();
    void keysFollowRetrievalKeys();
    void plateTestCachesItsAnswers();
    void recordReply();
    void keptQueries();
    void resetKeepsStudyAndRecord();
};

void tst_BatchHelper::criteriaBody_data()
{
    QTest::addColumn<QStringList>("criteria"); // subjects, visits, plates, levels, statuses, creations, modifications, centers
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("nothing") << QStringList{"", "*", "", "*", "", "", "", "*"} << QByteArray("type data\r\n");
    QTest::newRow("subjects win over centers") << QStringList{"1-5", "", "", "", "", "", "", "3"}
                                               << QByteArray("pids 1-5\r\ntype data\r\n");
    QTest::newRow("centers without subjects") << QStringList{"*", "", "", "", "", "", "", "3"}
                                              << QByteArray("centers 3\r\ntype data\r\n");
    QTest::newRow("every keyword in order")
            << QStringList{"1", "2", "3", "4", "5", "26/01/01-26/02/01", "26/03/01-", ""}
            << QByteArray("pids 1\r\nvisits 2\r\nplates 3\r\nstatuses 5\r\nvalidations 4\r\n"
                          "creations 26/01/01-26/02/01\r\nmodifications 26/03/01-\r\ntype data\r\n");
    QTest::newRow("line feed in subjects") << QStringList{"1\nplates 9", "", "", "", "", "", "", ""} << QByteArray();
    QTest::newRow("carriage return in centers") << QStringList{"", "", "", "", "", "", "", "3\r\npids 7"}
                                                << QByteArray();
    QTest::newRow("line break in a date range") << QStringList{"", "", "", "", "", "26/01/01\n", "", ""}
                                                << QByteArray();
}

void tst_BatchHelper::criteriaBody()
{
    QFETCH(QStringList, criteria);
    QFETCH(QByteArray, body);
    QCOMPARE(BatchHelper::criteriaBody(criteria[0], criteria[1], criteria[2], criteria[3], criteria[4], criteria[5],
                                       criteria[6], criteria[7]),
             body);
}

void tst_BatchHelper::keyLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("text");
    QTest::newRow("two bars") << QByteArray("1001|1|5") << true << "";
    QTest::newRow("with text") << QByteArray(" 1001 | 1 | 5 | due soon |x") << true << "due soon";
    QTest::newRow("one bar") << QByteArray("1001|1") << false << "";
    QTest::newRow("subject not a number") << QByteArray("A1|1|5|") << false << "";
    QTest::newRow("comment") << QByteArray("#1001|1|5|") << false << "";
    QTest::newRow("64-bit subject") << QByteArray("281474976710655|3|5|") << true << "";
}

void tst_BatchHelper::keyLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, kept);
    QFETCH(QString, text);
    BatchHelper helper;
    readKeys(helper, line + "\n\n");
    QCOMPARE(helper.recordKeys.size(), kept ? 1 : 0);
    if (kept) {
        QCOMPARE(helper.recordKeys.first().plate, 5);
        QCOMPARE(helper.recordKeys.first().text, text);
        QCOMPARE(helper.subjectIds.size(), 1);
    }
}

void tst_BatchHelper::keysFollowRetrievalKeys()
{
    BatchHelper helper;
    helper.drfDriven = true;
    helper.drfKeys = {"1001|1|5", "1002|2|5"};
    readKeys(helper, "1001|1|5|\n1001|2|5|\n1002|2|5|\n1001|1|5|again\n");
    QCOMPARE(helper.recordKeys.size(), 3);
    QCOMPARE(helper.recordKeys.last().text, QStringLiteral("again"));
    QCOMPARE(helper.subjectIds, (QList<qint64>{1001, 1002}));
}

void tst_BatchHelper::plateTestCachesItsAnswers()
{
    Study study;
    Field *number = ModelBuilder::style(&study, "Number", 1);
    Module *root = ModelBuilder::module(&study, "VITALS");
    Field *weight = ModelBuilder::moduleField(root, number, "WEIGHT");
    weight->setFieldExit(QStringLiteral("checkRange(1, 300); WeightNote()"));
    Module *other = ModelBuilder::module(&study, "NOTES");
    ModelBuilder::moduleField(other, number, "NOTE");
    auto *vitals = new Plate(&study);
    vitals->setNumber(5);
    ModelBuilder::place(vitals, root, 8);
    auto *notes = new Plate(&study);
    notes->setNumber(7);
    ModelBuilder::place(notes, other, 8);

    BatchHelper helper;
    QVERIFY(helper.plateCarriesChecks(7)); // no edit-check names: every plate
    helper.studyModel = &study;
    helper.editCheckNames = {"WeightNote"};
    QVERIFY(helper.plateCarriesChecks(5));
    QVERIFY(!helper.plateCarriesChecks(7));
    QVERIFY(!helper.plateCarriesChecks(9));
    QCOMPARE(helper.platesWithChecks, QList<int>{5});
    QCOMPARE(helper.platesWithoutChecks, QList<int>{7}); // an unknown plate is not cached

    // Cached answers stand even after the study changed.
    weight->setFieldExit(QString());
    QVERIFY(helper.plateCarriesChecks(5));
    readKeys(helper, "1001|1|5|\n1001|1|7|\n");
    QCOMPARE(helper.recordKeys.size(), 1);

    helper.editCheckNames = {"weightnote"};
    helper.platesWithChecks.clear();
    weight->setFieldExit(QStringLiteral("WeightNote()"));
    QVERIFY(!helper.plateCarriesChecks(5)); // names are compared with their letter case
}

void tst_BatchHelper::recordReply()
{
    BatchHelper helper;
    helper.keepQueries = true;
    helper.keptField = 9;
    readRecord(helper, "# a comment\nq|" + queryLine(7, 30, "before the data") + "\n"
                       + "d|1|1|0000/0000000|254|2|1|1001|2026/03/09|72|\n"
                       + "q|" + queryLine(7, 31, "on the record") + "\n"
                       + "r|1|1|0000/0000000|254|2|1|1001|6|TYPO|Corrected.|a|b\n"
                       + "x|ignored\n");
    std::unique_ptr<Record> record(helper.takeRecord());
    QVERIFY(record);
    QVERIFY(!helper.currentRecord);
    QCOMPARE(record->field(7), QStringLiteral("2026/03/09"));
    QVERIFY(!record->isMissed());
    QList<QC_record *> queries;
    record->listQueries(queries);
    QCOMPARE(queries.size(), 1); // the query before the data line has no record to go to
    QVERIFY(record->findReason(8, true));
    // Both query lines of the field are kept, the first one without a record too.
    QCOMPARE(helper.keptQueries.size(), 2);

    readRecord(helper, "d|0|1|0000/0000000|254|2|1|2001|1|Missed visit|a|b\n");
    record.reset(helper.takeRecord());
    QVERIFY(record->isMissed());
    QVERIFY(record->lostRecord());

    readRecord(helper, "q|" + queryLine(7, 30, "only a query") + "\n");
    QVERIFY(!helper.currentRecord);
}

void tst_BatchHelper::keptQueries()
{
    Study study;
    BatchHelper helper;
    helper.studyModel = &study;
    helper.keepQueries = true;
    helper.keptField = 9;
    readRecord(helper, "q|" + queryLine(7, 3, "first three") + "\nq|" + queryLine(7, 22, "overdue") + "\n"
                       + "q|" + queryLine(7, 3, "second three") + "\nq|" + queryLine(8, 1, "other field") + "\n");
    QCOMPARE(helper.keptQueries.keys().size(), 2);
    QVERIFY(helper.keptQuery(false, 3).contains("second three"));
    QVERIFY(helper.keptQuery(true, 0).contains("overdue"));
    QVERIFY(helper.keptQuery(false, 5).isEmpty());

    const QList<qint32> order = study.qcProblemMap()->orderCodes({3, 22});
    const QString column = helper.keptQueryColumn(14);
    QCOMPARE(column, QStringLiteral("%1|%2").arg(order.at(0)).arg(order.at(1)));
    QVERIFY(helper.keptQuery(false, 0).contains(order.first() == 3 ? "second three" : "overdue"));
    // Status 0 reads as 6 in the first column.
    helper.keptQueries = {{3, "0|1|x"}};
    QCOMPARE(helper.keptQueryColumn(0), QStringLiteral("6"));
    QCOMPARE(helper.keptQueryColumn(9), QString());
}

void tst_BatchHelper::resetKeepsStudyAndRecord()
{
    Study study;
    BatchHelper helper;
    helper.studyModel = &study;
    readRecord(helper, "d|1|1|0000/0000000|254|2|1|1001|x|\n");
    readKeys(helper, "1|1|1|\n");
    helper.replyText = "text";
    helper.keysInfo = "keys";
    helper.batchListActive = true;
    helper.reset();
    QVERIFY(helper.recordKeys.isEmpty());
    QVERIFY(helper.subjectIds.isEmpty());
    QVERIFY(helper.replyText.isEmpty());
    QVERIFY(helper.keysInfo.isEmpty());
    QVERIFY(!helper.batchListActive);
    QCOMPARE(helper.studyModel.data(), &study);
    QVERIFY(helper.currentRecord);
}

QTEST_GUILESS_MAIN(tst_BatchHelper)
#include "tst_batchhelper.moc"
