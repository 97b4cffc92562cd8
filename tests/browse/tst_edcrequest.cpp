// Blocking server requests: every reply status and kind ends the wait with a
// found, absent or failed answer, and record keys reach the server as given.
#include "fields/edcrequest.h"
#include "model/study.h"
#include "net/db.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "replycatcher.h"
#include "studyserverfixture.h"

#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(RecordLookup)
Q_DECLARE_METATYPE(ScriptedReply)

namespace {

// Subject 1001, visit 10, plate 2: visit and plate differ, so a swap shows.
const RecordKey kKey {1001, 10, 2};

const QByteArray kRecordReply = "d|1|2|0000/0000000|254|2|10|1001|2026/03/16|10:05|73.1|1|*|*|\n"
                                "q|2|1|0000/0000000|254|2|10|1001|7|1||||Weight|73.1|30|1|Confirm.||s|s||1\n"
                                "q|0|1|0000/0000000|254|2|10|1001|7|1||||Weight|73.1|31|1|Again.||s|s||3\n"
                                "r|1|1|0000/0000000|254|2|10|1001|8|TYPO|Typing error.|s|s\n";

} // namespace

class TestEdcRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void lookupsByReply_data();
    void lookupsByReply();
    void recordKeysReachTheServerInOrder();
    void hiddenRecordIsFoundWithoutPermission();
    void missedRecordIsNoRecord();
    void lostConnectionDuringTheWaitIsAFailure();
    void withoutConnection();
    void fieldQueriesAndReason();
    void textReplies();
    void incomingReceipt();
    void demoStudyRecords();

private:
    RecordLookup runLookup(const QString &operation);

    StudyServerFixture scripted;
    StudyServerFixture demo {StudyServerFixture::Stateful};
    std::unique_ptr<DB> db;
    std::unique_ptr<EdcRequest> request;
};

void TestEdcRequest::initTestCase()
{
    QVERIFY2(scripted.start(), qPrintable(scripted.errorString()));
    QVERIFY2(demo.start(), qPrintable(demo.errorString()));
}

void TestEdcRequest::init()
{
    scripted.server()->clearScripts();
    scripted.clearRequests();
    db = std::make_unique<DB>();
    connectToFixture(*db, scripted);
    db->setConnected(true);
    request = std::make_unique<EdcRequest>(db.get());
}

void TestEdcRequest::cleanup()
{
    request.reset();
    db.reset();
}

RecordLookup TestEdcRequest::runLookup(const QString &operation)
{
    int level = -1;
    if (operation == QLatin1String("recordExists"))
        return request->recordExists(kKey);
    if (operation == QLatin1String("readRecord"))
        return request->readRecord(kKey, &level);
    if (operation == QLatin1String("readQueries"))
        return request->readQueries(kKey, 9);
    if (operation == QLatin1String("readReason"))
        return request->readReason(kKey, 10);
    return request->recordListed(kKey);
}

void TestEdcRequest::lookupsByReply_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<RecordLookup>("outcome");

    const QByteArray list = "1001|0|1|1|1\n1001|10|2|1|1\n";
    const struct
    {
        const char *name;
        ScriptedReply record;
        ScriptedReply recordList;
        RecordLookup outcome;
    } cases[] = {
        {"found", ScriptedReply::nimbrel("record", kRecordReply), ScriptedReply::nimbrel("recordlist", list),
         RecordLookup::Found},
        {"absent (404)", ScriptedReply::error(404, "Record not found"), ScriptedReply::error(404, "No records"),
         RecordLookup::Absent},
        {"server error (500)", ScriptedReply::error(500, "Internal Server Error"),
         ScriptedReply::error(500, "Internal Server Error"), RecordLookup::Failed},
        {"refused (403)", ScriptedReply::error(403, "Forbidden"), ScriptedReply::error(403, "Forbidden"),
         RecordLookup::Failed},
        {"session gone (401)", ScriptedReply::sessionGone(), ScriptedReply::sessionGone(), RecordLookup::Failed},
        {"unknown reply kind", ScriptedReply::nimbrel("surprise", kRecordReply),
         ScriptedReply::nimbrel("surprise", list), RecordLookup::Failed},
        {"JSON instead of a record", ScriptedReply::json("{}"), ScriptedReply::json("{}"), RecordLookup::Failed},
        {"error with a record kind", ScriptedReply::nimbrel("record", "").delayed(0), ScriptedReply(),
         RecordLookup::Absent},
    };
    for (const auto &c : cases) {
        for (const char *operation : {"recordExists", "readRecord", "readQueries", "readReason", "recordListed"}) {
            ScriptedReply reply = QByteArray(operation) == "recordListed" ? c.recordList : c.record;
            if (QByteArray(c.name) == "error with a record kind") {
                if (QByteArray(operation) == "recordListed")
                    continue;
                reply = ScriptedReply::nimbrel("record", "");
                reply.status = 500;
            }
            QTest::newRow(QByteArray(c.name) + ", " + operation) << QString::fromLatin1(operation) << reply
                                                                 << (QByteArray(c.name) == "error with a record kind"
                                                                         ? RecordLookup::Failed
                                                                         : c.outcome);
        }
    }
}

void TestEdcRequest::lookupsByReply()
{
    QFETCH(QString, operation);
    QFETCH(ScriptedReply, reply);
    QFETCH(RecordLookup, outcome);

    scripted.script(operation == QLatin1String("recordListed") ? "reclist" : "getrecord", reply);
    QCOMPARE(runLookup(operation), outcome);
    if (outcome == RecordLookup::Failed)
        QVERIFY2(!request->errorText().isEmpty(), "a failure says why");
}

void TestEdcRequest::recordKeysReachTheServerInOrder()
{
    scripted.script("getrecord", ScriptedReply::nimbrel("record", kRecordReply));
    scripted.script("putrecord", ScriptedReply::nimbrel("recordsaved", ""));
    scripted.script("lock", ScriptedReply::nimbrel("lock", ""));
    scripted.script("unlock", ScriptedReply::nimbrel("lock", ""));
    scripted.script("changekeys", ScriptedReply::nimbrel("keyschanged", ""));
    QCOMPARE(request->recordExists(kKey), RecordLookup::Found);
    int level = 0;
    QCOMPARE(request->readRecord(kKey, &level), RecordLookup::Found);
    QCOMPARE(request->record()->visitNumber(), 10u);
    QCOMPARE(request->record()->plateNumber(), 2u);
    QCOMPARE(level, 2);
    QVERIFY(request->putRecord(kKey, QStringLiteral("1|1|x|")));
    QVERIFY(request->lockRecord(kKey));
    QVERIFY(request->unlockRecord(kKey));
    QVERIFY(request->changeKeys(kKey, QStringLiteral("1001|11|2"), QStringLiteral("typo"), false, false));
    QVERIFY(!request->recordBody(kKey).isEmpty());
    for (const char *command : {"getrecord", "putrecord", "lock", "unlock", "changekeys"}) {
        for (const ReceivedRequest &sent : scripted.requests(QString::fromLatin1(command))) {
            QCOMPARE(sent.parameter(QStringLiteral("id")), QStringLiteral("1001"));
            QCOMPARE(sent.parameter(QStringLiteral("visit")), QStringLiteral("10"));
            QCOMPARE(sent.parameter(QStringLiteral("plate")), QStringLiteral("2"));
        }
    }
    QCOMPARE(scripted.requests("getrecord").size(), 3);
}

void TestEdcRequest::hiddenRecordIsFoundWithoutPermission()
{
    scripted.script("getrecord", ScriptedReply::nimbrel("record", "d|9|1|0000/0000000|254|2|10|1001|*|*|\n"));
    scripted.script("reclist", ScriptedReply::nimbrel("recordlist", "1001|10|2|9|1\n"));
    const QString text = QStringLiteral("No permission on this page [1001,10,2].");
    QCOMPARE(request->recordExists(kKey), RecordLookup::Found);
    QCOMPARE(request->errorText(), text);
    int level = 0;
    QCOMPARE(request->readRecord(kKey, &level), RecordLookup::Found);
    QCOMPARE(request->errorText(), text);
    QCOMPARE(request->recordListed(kKey), RecordLookup::Found);
    QCOMPARE(request->errorText(), text);
}

void TestEdcRequest::missedRecordIsNoRecord()
{
    scripted.script("getrecord", ScriptedReply::nimbrel("record", "d|0|1|0000/0000000|254|2|10|1001|1|missed|*|*|\n"));
    int level = -1;
    QCOMPARE(request->readRecord(kKey, &level), RecordLookup::Absent);
    QCOMPARE(request->record(), nullptr);
    QCOMPARE(level, -1);
    scripted.script("getrecord", ScriptedReply::nimbrel("record", "q|only a query\n"));
    QCOMPARE(request->recordExists(kKey), RecordLookup::Absent);
}

void TestEdcRequest::lostConnectionDuringTheWaitIsAFailure()
{
    scripted.script("getrecord", ScriptedReply::dropped(50));
    QCOMPARE(request->recordExists(kKey), RecordLookup::Failed);
    QVERIFY(!request->errorText().isEmpty());
}

void TestEdcRequest::withoutConnection()
{
    db->setConnected(false);
    QCOMPARE(request->recordExists(kKey), RecordLookup::Failed);
    QCOMPARE(request->errorText(), QStringLiteral("Not connected"));
    QVERIFY(!request->putRecord(kKey, QStringLiteral("x")));
    QVERIFY(request->unlockRecord(kKey));
    QCOMPARE(request->runEditCheck(QStringLiteral("check"), QString()), QString());
    QCOMPARE(request->errorText(), QStringLiteral("Not connected"));
    QVERIFY(scripted.requests().isEmpty());
    db.reset();
    QCOMPARE(request->readQueries(kKey, 9), RecordLookup::Failed);
}

void TestEdcRequest::fieldQueriesAndReason()
{
    scripted.script("getrecord", ScriptedReply::nimbrel("record", kRecordReply));
    QCOMPARE(request->readQueries(kKey, 9), RecordLookup::Found);
    QCOMPARE(request->queryFieldValues(0), QStringLiteral("2|6"));
    QVERIFY(request->queryLine(false, 0).contains(QStringLiteral("Confirm.")));
    QVERIFY(request->queryLine(false, 31).contains(QStringLiteral("Again.")));
    QCOMPARE(request->queryLine(true, 0), QString());
    QCOMPARE(request->readQueries(kKey, 12), RecordLookup::Absent);
    QCOMPARE(request->readReason(kKey, 10), RecordLookup::Found);
    QVERIFY(request->resultText().contains(QStringLiteral("TYPO")));
    int level = 0;
    QCOMPARE(request->readRecord(kKey, &level), RecordLookup::Found);
    QString primary;
    const QString summary = request->recordSummary(nullptr, QString(), &primary);
    QCOMPARE(primary, QStringLiteral("0000/0000000"));
    QVERIFY2(summary.contains(QStringLiteral("final")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("1 outstanding, 1 pending")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("1 approved")), qPrintable(summary));
}

void TestEdcRequest::textReplies()
{
    scripted.script("sequence", ScriptedReply::nimbrel("sequence", "41\n42\n"));
    QVERIFY(request->requestSequence());
    QCOMPARE(request->sequenceText(), QStringLiteral("42"));
    scripted.script("getseqs", ScriptedReply::nimbrel("seqs", "1\n2\n3\n"));
    QCOMPARE(request->getSeqs(1001, 2), QStringLiteral("1,2,3"));
    scripted.script("run", ScriptedReply::nimbrel("runeditcheck", "\n\nfirst\nsecond\n"));
    QCOMPARE(request->runEditCheck(QStringLiteral("check"), QStringLiteral("a b")), QStringLiteral("first\nsecond"));
    scripted.script("metastatus", ScriptedReply::nimbrel("metastatus", "\n\n3|4\nlater\n"));
    QCOMPARE(request->metaStatus("1001", "1", "2", "data", "", "", ""), QStringLiteral("3|4"));
    const QByteArray keys = QByteArray("1001|10|2|k\n").repeated(20);
    scripted.script("keysinfobyfield", ScriptedReply::nimbrel("keysinfobyfield", keys));
    QCOMPARE(request->keysInfo(kKey), keys);
    QCOMPARE(scripted.requests("keysinfobyfield").last().parameter(QStringLiteral("visit")), QStringLiteral("10"));
    scripted.script("mail", ScriptedReply::error(500, "No mail server"));
    QVERIFY(!request->sendMail(QStringLiteral("a@example.org"), QString(), QStringLiteral("s"), QStringLiteral("m")));
    QCOMPARE(request->errorText(), QStringLiteral("No mail server"));
}

void TestEdcRequest::incomingReceipt()
{
    scripted.script("getincomingreceipt",
                    ScriptedReply::nimbrel("incomingreceipt", "old|x|y\n\"2601/0001\"|Mon Mar 2 09:15:00 2026|fax\n"));
    QCOMPARE(request->incomingReceipt(QStringLiteral("26010001")), QString());
    QVERIFY(scripted.requests("getincomingreceipt").isEmpty());
    QCOMPARE(request->incomingReceipt(QStringLiteral("2601/0001002")),
             QStringLiteral("2601/0001|2026/03/02 09:15:00|fax"));
    QCOMPARE(scripted.requests("getincomingreceipt").last().parameter(QStringLiteral("faxid")),
             QStringLiteral("2601/0001"));
}

void TestEdcRequest::demoStudyRecords()
{
    DB session;
    QVERIFY(signInToFixture(session, demo));
    Study study(&session);
    study.setStudy(demo.demoStudyNumber(), QString());
    QVERIFY(study.openStudyOnServer());

    EdcRequest demoRequest(&session);
    demoRequest.setRequester(&study);
    QCOMPARE(demoRequest.recordExists(kKey), RecordLookup::Found);
    QCOMPARE(demoRequest.recordExists(RecordKey {1001, 2, 10}), RecordLookup::Absent);
    QCOMPARE(demoRequest.recordListed(kKey), RecordLookup::Found);
    QCOMPARE(demoRequest.recordListed(RecordKey {1001, 2, 10}), RecordLookup::Absent);
    int level = 0;
    QCOMPARE(demoRequest.readRecord(RecordKey {1001, 1, 2}, &level), RecordLookup::Found);
    QCOMPARE(demoRequest.record()->field(9), QStringLiteral("72.5"));
    QCOMPARE(demoRequest.readQueries(RecordKey {1001, 1, 2}, 9), RecordLookup::Found);
    QVERIFY(demoRequest.queryLine(false, 0).contains(QStringLiteral("weight")));
    QCOMPARE(demoRequest.readReason(RecordKey {1002, 0, 1}, 8), RecordLookup::Found);
    QVERIFY(demoRequest.resultText().contains(QStringLiteral("TYPO")));
    QVERIFY(demoRequest.lockRecord(kKey));
    QVERIFY(demoRequest.unlockRecord(kKey));
}

QTEST_MAIN(TestEdcRequest)
#include "tst_edcrequest.moc"
