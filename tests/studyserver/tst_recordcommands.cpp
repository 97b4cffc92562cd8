#include "replycatcher.h"
#include "testdata.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

constexpr int studyNumber = 41;
// Subject 1001, visit 2, plate 3: different numbers, so a swapped argument shows.
constexpr quint64 subject = 1001;
constexpr quint32 visit = 2;
constexpr quint32 plate = 3;

const QByteArray dataLine =
    "d|1|1|0000/0000000|41|3|2|1001|12.5|Grüße aus Köln|2026/12/01|0|26/12/01 10:00:00|26/12/01 10:00:00|\r\n";
const QByteArray queryLine =
    "q|1|1|0000/0000000|41|3|2|1001|9|1|R1|1|tester 26/12/01 10:00:00 Checked|Weight|12.5|3|0|Please confirm"
    "|note|26/12/01 10:00:00|26/12/01 10:00:00||1\r\n";
const QByteArray reasonLine =
    "r|1|1|0000/0000000|41|3|2|1001|10|C1|Typo corrected|26/12/01 10:00:00|26/12/01 10:00:00\r\n";
const QByteArray missedLine =
    "d|0|1|0000/0000000|41|3|2|1001|1|Subject travelled|26/12/01 10:00:00|26/12/01 10:00:00||\r\n";

// One logged-in client with the record study selected.
struct Session
{
    DB db;
    ReplyCatcher catcher;

    CaughtReply await(const std::function<int(DB &, QObject *)> &command)
    {
        return awaitReply(db, catcher, command);
    }

    int logIn(const QString &user, const QString &password)
    {
        const CaughtReply login = ::logIn(db, catcher, user, password);
        if (login.status != 200)
            return login.status;
        db.setConnected(true);
        return await([](DB &d, QObject *r) { return d.setStudy(r, studyNumber, false); }).status;
    }

    CaughtReply put(const QByteArray &body, quint64 id = subject, quint32 atPlate = plate, quint32 atVisit = visit)
    {
        return await([&](DB &d, QObject *r) { return d.putRecord(r, id, atPlate, atVisit, body); });
    }
    CaughtReply get(quint64 id = subject, quint32 atPlate = plate, quint32 atVisit = visit)
    {
        return await([&](DB &d, QObject *r) { return d.getRecord(r, id, atPlate, atVisit); });
    }
    int lockRecord(quint32 atVisit = visit, quint32 atPlate = plate)
    {
        return await([&](DB &d, QObject *r) { return d.lockRecord(r, subject, atVisit, atPlate); }).status;
    }
    int unlockRecord(quint32 atVisit = visit, quint32 atPlate = plate)
    {
        return await([&](DB &d, QObject *r) { return d.unlockRecord(r, subject, atVisit, atPlate); }).status;
    }
};

} // namespace

class tst_RecordCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void savedRecordReadsBackByteForByte_data();
    void savedRecordReadsBackByteForByte();
    void saveKeepsTheQueriesAndReasonsItDoesNotName();
    void queriesAloneAreAddedToTheStoredRecord();
    void serverFillsStarredStamps();
    void refusedSaveKeepsTheStoredRecord_data();
    void refusedSaveKeepsTheStoredRecord();
    void missingRecordIs404();
    void recordsNeedASelectedStudy();
    void locksHaveOneHolder();
    void onlyTheHolderUnlocks();
    void endedSessionReleasesItsLocks();
    void recordListAndSequencesFollowTheSaves();
    void lookupTables();
    void sequencePrefixesAreNew();

private:
    std::unique_ptr<Session> newSession(const QString &user, const QString &password);

    StudyServerFixture server{StudyServerFixture::Stateful, {TestData::path("recordserver/study")}};
    const QString secondUser = QStringLiteral("monitor");
    const QString secondPassword = QStringLiteral("monitor-Passw0rd");
    std::unique_ptr<Session> first;
    std::unique_ptr<Session> second;
};

std::unique_ptr<Session> tst_RecordCommands::newSession(const QString &user, const QString &password)
{
    auto session = std::make_unique<Session>();
    connectToFixture(session->db, server);
    const int status = session->logIn(user, password);
    if (status != 200) {
        qWarning("login of %s ended with %d", qPrintable(user), status);
        return {};
    }
    return session;
}

void tst_RecordCommands::initTestCase()
{
    server.addUser(secondUser, secondPassword);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
}

// Every test starts from two fresh sessions, so no lock outlives its test.
void tst_RecordCommands::init()
{
    first = newSession(server.userName(), server.password());
    second = newSession(secondUser, secondPassword);
    QVERIFY(first && second);
}

void tst_RecordCommands::cleanup()
{
    first.reset();
    second.reset();
    server.server()->endAllSessions();
}

void tst_RecordCommands::savedRecordReadsBackByteForByte_data()
{
    // Each row saves a record of its own subject: a save keeps the queries and
    // reasons of the stored record it does not name.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<quint64>("id");
    QTest::newRow("data line with UTF-8 text") << dataLine << quint64(1001);
    QTest::newRow("data, query and reason lines") << dataLine + queryLine + reasonLine << quint64(1002);
    QTest::newRow("missed page") << missedLine << quint64(1003);
    QTest::newRow("line feeds only")
        << QByteArray(dataLine).replace("\r\n", "\n") + QByteArray(queryLine).replace("\r\n", "\n") << quint64(1004);
}

void tst_RecordCommands::savedRecordReadsBackByteForByte()
{
    QFETCH(QByteArray, body);
    QFETCH(quint64, id);
    body.replace("|1001|", "|" + QByteArray::number(id) + '|');
    const CaughtReply saved = first->put(body, id);
    QCOMPARE(saved.status, 200);
    QCOMPARE(saved.kind, QStringLiteral("nimbrel/recordsaved"));
    QVERIFY(saved.path.endsWith("cmd=putrecord&id=" + QByteArray::number(id) + "&visit=2&plate=3"));

    const CaughtReply read = second->get(id);
    QCOMPARE(read.status, 200);
    QCOMPARE(read.kind, QStringLiteral("nimbrel/record"));
    QCOMPARE(read.body, body);

    // The keys stand where the record readers take them: plate, visit, subject.
    const QStringList values = QString::fromUtf8(read.body).section(QLatin1Char('\n'), 0, 0).mid(2).split('|');
    QCOMPARE(values.mid(4, 3), QStringList({"3", "2", QString::number(id)}));
}

void tst_RecordCommands::saveKeepsTheQueriesAndReasonsItDoesNotName()
{
    const quint64 id = 1005;
    const auto keyed = [id](QByteArray line) { return line.replace("|1001|", "|" + QByteArray::number(id) + '|'); };
    QCOMPARE(first->put(keyed(dataLine + queryLine + reasonLine), id).status, 200);
    const QByteArray changedData = keyed(QByteArray(dataLine).replace("12.5", "13.5"));
    QCOMPARE(first->put(changedData, id).status, 200);
    QCOMPARE(second->get(id).body, changedData + keyed(queryLine) + keyed(reasonLine));
    // A query of the same field and category replaces the stored one.
    const QByteArray answered = keyed(QByteArray(queryLine).replace("Please confirm", "Confirmed"));
    QCOMPARE(first->put(changedData + answered, id).status, 200);
    QCOMPARE(second->get(id).body, changedData + answered + keyed(reasonLine));
}

void tst_RecordCommands::queriesAloneAreAddedToTheStoredRecord()
{
    const quint64 id = 1006;
    const auto keyed = [id](QByteArray line) { return line.replace("|1001|", "|" + QByteArray::number(id) + '|'); };
    QCOMPARE(first->put(keyed(dataLine + reasonLine), id).status, 200);
    QCOMPARE(first->put(keyed(queryLine), id).status, 200);
    QCOMPARE(second->get(id).body, keyed(dataLine + queryLine + reasonLine));
}

void tst_RecordCommands::serverFillsStarredStamps()
{
    const QByteArray body =
        "d|2|1|0000/0000000|41|3|2|1001|7|x|y|0|*|*|\r\n"
        "q|0|1|0000/0000000|41|3|2|1001|9|1|||* Please check|Weight|7|3|0|Check||*|*||2\r\n";
    QCOMPARE(first->put(body).status, 200);
    QByteArray stored = second->get().body;
    const QList<QByteArray> lines = stored.replace("\r\n", "\n").split('\n');
    const QRegularExpression stamp(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$"));

    const QList<QByteArray> data = lines.value(0).split('|');
    QCOMPARE(data.size(), 15); // "d", 13 values, the empty piece after the last "|"
    QVERIFY2(stamp.match(QString::fromUtf8(data[12])).hasMatch(), data[12]);
    QVERIFY2(stamp.match(QString::fromUtf8(data[13])).hasMatch(), data[13]);

    const QList<QByteArray> query = lines.value(1).split('|');
    QVERIFY2(stamp.match(QString::fromUtf8(query[19])).hasMatch(), query[19]);
    QVERIFY2(stamp.match(QString::fromUtf8(query[20])).hasMatch(), query[20]);
    QCOMPARE(query[21], QByteArray()); // an empty resolution stays empty
    QVERIFY2(query[12].startsWith(server.userName().toUtf8() + ' ') && query[12].endsWith(" Please check"),
             query[12]);
}

void tst_RecordCommands::refusedSaveKeepsTheStoredRecord_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<quint64>("id");
    QTest::addColumn<quint32>("atPlate");
    QTest::addColumn<quint32>("atVisit");
    QTest::addColumn<QString>("reason");

    const QByteArray changed = QByteArray(dataLine).replace("12.5", "99");
    QTest::newRow("path names another plate") << changed << subject << 4u << visit << "keys";
    QTest::newRow("visit and plate swapped") << changed << subject << visit << plate << "keys";
    QTest::newRow("line of another study") << QByteArray(changed).replace("|41|", "|42|") << subject << plate
                                           << visit << "another study";
    QTest::newRow("data line without its last |") << QByteArray(changed).replace("|\r\n", "\r\n") << subject
                                                  << plate << visit << "does not end";
    QTest::newRow("two data lines") << changed + changed << subject << plate << visit << "more than one";
    QTest::newRow("query of another record") << changed + QByteArray(queryLine).replace("|1001|", "|1002|")
                                             << subject << plate << visit << "Query keys";
    QTest::newRow("no data line for a page the server lacks") << QByteArray(queryLine).replace("|2|1001|", "|4|1001|")
                                                              << subject << plate << 4u << "no data line";
    QTest::newRow("unknown line") << changed + "x|1|2\r\n" << subject << plate << visit << "unknown line";
    QTest::newRow("status 9") << QByteArray(changed).replace("d|1|", "d|9|") << subject << plate << visit
                              << "bad data line";
    QTest::newRow("not UTF-8") << QByteArray(changed).replace("Köln", "K\xf6ln") << subject << plate << visit
                               << "UTF-8";
    QTest::newRow("subject 0") << QByteArray(changed).replace("|1001|", "|0|") << quint64(0) << plate << visit
                               << "Invalid subject";
}

void tst_RecordCommands::refusedSaveKeepsTheStoredRecord()
{
    QFETCH(QByteArray, body);
    QFETCH(quint64, id);
    QFETCH(quint32, atPlate);
    QFETCH(quint32, atVisit);
    QFETCH(QString, reason);

    QCOMPARE(first->put(dataLine).status, 200);
    const QByteArray before = first->get().body;
    QVERIFY(before.startsWith(dataLine));
    const CaughtReply refused = first->put(body, id, atPlate, atVisit);
    QCOMPARE(refused.status, 400);
    QVERIFY2(refused.text.contains(reason), qPrintable(refused.text));
    QCOMPARE(first->get().body, before);
}

void tst_RecordCommands::missingRecordIs404()
{
    const CaughtReply reply = first->get(subject, 7, 60);
    QCOMPARE(reply.status, 404);
    QVERIFY(reply.kind.isEmpty());
}

void tst_RecordCommands::recordsNeedASelectedStudy()
{
    Session plain;
    connectToFixture(plain.db, server);
    QCOMPARE(logIn(plain.db, plain.catcher, server.userName(), server.password()).status, 200);
    const CaughtReply reply = plain.get();
    QCOMPARE(reply.status, 409);
    QCOMPARE(reply.text, QStringLiteral("No study selected"));
    QCOMPARE(plain.put(dataLine).status, 409);
}

void tst_RecordCommands::locksHaveOneHolder()
{
    const CaughtReply granted = first->await([](DB &d, QObject *r) { return d.lockRecord(r, subject, visit, plate); });
    QCOMPARE(granted.status, 200);
    QCOMPARE(granted.kind, QStringLiteral("nimbrel/lock"));
    QCOMPARE(first->lockRecord(), 200); // again by the holder

    const CaughtReply refused = second->await([](DB &d, QObject *r) { return d.lockRecord(r, subject, visit, plate); });
    QCOMPARE(refused.status, 409);
    QVERIFY2(refused.text.contains("acquire lock"), qPrintable(refused.text));
    QCOMPARE(second->await([](DB &d, QObject *r) { return d.lockVisit(r, subject, visit); }).status, 409);
    QCOMPARE(second->await([](DB &d, QObject *r) { return d.lockSubject(r, subject); }).status, 409);
    QCOMPARE(second->lockRecord(visit, plate + 1), 200); // another page of the same visit is free
    QCOMPARE(second->await([](DB &d, QObject *r) { return d.lockRecord(r, subject + 1, visit, plate); }).status,
             200);

    // Nobody else saves a locked record.
    QCOMPARE(first->put(dataLine).status, 200);
    const CaughtReply blockedSave = second->put(QByteArray(dataLine).replace("12.5", "13"));
    QCOMPARE(blockedSave.status, 409);
    QVERIFY(second->get().body.startsWith(dataLine));

    // A subject lock covers every record of the subject.
    QCOMPARE(first->unlockRecord(), 200);
    QCOMPARE(second->unlockRecord(visit, plate + 1), 200);
    QCOMPARE(first->await([](DB &d, QObject *r) { return d.lockSubject(r, subject); }).status, 200);
    QCOMPARE(second->lockRecord(visit + 5, plate + 5), 409);
    QCOMPARE(first->await([](DB &d, QObject *r) { return d.unlockSubject(r, subject); }).status, 200);
    QCOMPARE(second->lockRecord(visit + 5, plate + 5), 200);
}

void tst_RecordCommands::onlyTheHolderUnlocks()
{
    QCOMPARE(first->lockRecord(), 200);
    const CaughtReply refused = second->await([](DB &d, QObject *r) { return d.unlockRecord(r, subject, visit, plate); });
    QCOMPARE(refused.status, 409);
    QCOMPARE(second->lockRecord(), 409); // still held

    // Unlocking a whole subject releases only the caller's own locks in it.
    QCOMPARE(second->await([](DB &d, QObject *r) { return d.unlockSubject(r, subject); }).status, 200);
    QCOMPARE(second->lockRecord(), 409);

    QCOMPARE(first->await([](DB &d, QObject *r) { return d.unlockVisit(r, subject, visit); }).status, 200);
    QCOMPARE(second->lockRecord(), 200);
}

void tst_RecordCommands::endedSessionReleasesItsLocks()
{
    QCOMPARE(first->lockRecord(), 200);
    QCOMPARE(first->await([](DB &d, QObject *r) { return d.lockSubject(r, subject + 7); }).status, 200);
    // Logging in again ends the connection's former session.
    QCOMPARE(first->logIn(server.userName(), server.password()), 200);
    QCOMPARE(second->lockRecord(), 200);
    QCOMPARE(second->await([](DB &d, QObject *r) { return d.lockSubject(r, subject + 7); }).status, 200);
}

void tst_RecordCommands::recordListAndSequencesFollowTheSaves()
{
    const quint64 other = 2002;
    auto line = [](quint32 atVisit, quint32 atPlate, int status) {
        return QByteArray("d|%1|2|0000/0000000|41|%2|%3|2002|x|0|a|b|\r\n")
            .replace("%1", QByteArray::number(status))
            .replace("%2", QByteArray::number(atPlate))
            .replace("%3", QByteArray::number(atVisit));
    };
    QCOMPARE(first->await([&](DB &d, QObject *r) { return d.getRecordList(r, other, false); }).status, 404);
    QCOMPARE(first->put(line(10, 3, 1), other, 3, 10).status, 200);
    QCOMPARE(first->put(line(1, 3, 2), other, 3, 1).status, 200);
    QCOMPARE(first->put(line(1, 4, 0), other, 4, 1).status, 200);
    QCOMPARE(first->put(line(1, 3, 1), other, 3, 1).status, 200); // saved again: still one record

    const CaughtReply list = second->await([&](DB &d, QObject *r) { return d.getRecordList(r, other, true); });
    QCOMPARE(list.status, 200);
    QCOMPARE(list.kind, QStringLiteral("nimbrel/recordlist"));
    // "deref" adds the data fields as pairs of position and value; missed pages have none.
    QCOMPARE(list.body, QByteArray("2002|1|3|1|2|7|x\n2002|1|4|0|2\n2002|10|3|1|2|7|x\n"));
    const CaughtReply plain = second->await([&](DB &d, QObject *r) { return d.getRecordList(r, other, false); });
    QCOMPARE(plain.body, QByteArray("2002|1|3|1|2\n2002|1|4|0|2\n2002|10|3|1|2\n"));

    const CaughtReply sequences = second->await([&](DB &d, QObject *r) { return d.getSequences(r, other, 3); });
    QCOMPARE(sequences.status, 200);
    QCOMPARE(sequences.kind, QStringLiteral("nimbrel/seqs"));
    QCOMPARE(sequences.body, QByteArray("1\n10\n"));
    QCOMPARE(second->await([&](DB &d, QObject *r) { return d.getSequences(r, other, 9); }).body, QByteArray());
}

void tst_RecordCommands::lookupTables()
{
    // No DB method builds "getlut" yet: the path is the client's form.
    auto lookup = [this](const QString &path) {
        return first->await([&](DB &d, QObject *r) { return d.get(r, path); });
    };
    const CaughtReply whole = lookup("/ZAzid?cmd=getlut&name=QC&key=&compress");
    QCOMPARE(whole.status, 200);
    QCOMPARE(whole.kind, QStringLiteral("nimbrel/getlut"));
    QCOMPARE(qUncompress(whole.body), QByteArray("#N:Code|Query text\nMISS|Value missing\nRNG|Value out of range\n"
                                                 "#F:1|2\nUNC|Unclear entry\nSOLO\n"));
    const CaughtReply keyed = lookup("/ZAzid?cmd=getlut&name=QC&key=RNG");
    QCOMPARE(keyed.body, QByteArray("#N:Code|Query text\nRNG|Value out of range\n#F:1|2\n"));
    QCOMPARE(lookup("/ZAzid?cmd=getlut&name=QC&key=SOLO").body, QByteArray("#N:Code|Query text\n#F:1|2\nSOLO\n"));
    QCOMPARE(lookup("/ZAzid?cmd=getlut&name=NOSUCH&key=").status, 404);
    QCOMPARE(lookup("/ZAzid?cmd=getlut&name=..%2Fstudy.json&key=").status, 400);
}

void tst_RecordCommands::sequencePrefixesAreNew()
{
    const CaughtReply one = first->await([](DB &d, QObject *r) { return d.getSequence(r); });
    const CaughtReply two = second->await([](DB &d, QObject *r) { return d.getSequence(r); });
    QCOMPARE(one.status, 200);
    QCOMPARE(one.kind, QStringLiteral("nimbrel/sequence"));
    const QRegularExpression form(QStringLiteral("^\\d{4}/\\d{4}\n$"));
    QVERIFY2(form.match(QString::fromLatin1(one.body)).hasMatch(), one.body);
    QVERIFY2(form.match(QString::fromLatin1(two.body)).hasMatch(), two.body);
    QVERIFY(one.body != two.body);
}

QTEST_MAIN(tst_RecordCommands)
#include "tst_recordcommands.moc"
