// The local study server's commands for the record tree, over the demo study:
// a site's subjects, record lists with values, a page's incoming document, the
// task list's lock, and record selections by the criteria of queries and reasons.
#include "replycatcher.h"
#include "studyserverfixture.h"

#include <QDate>
#include <QtTest>

#include <memory>

namespace {

constexpr int demoStudy = 254;

struct Session : CatchingConnection
{
    int open(StudyServerFixture &server, const QString &user)
    {
        connectToFixture(db, server);
        const CaughtReply login = logIn(db, catcher, user, server.password());
        if (login.status != 200)
            return login.status;
        db.setConnected(true);
        return await([](DB &d, QObject *r) { return d.setStudy(r, demoStudy, false); }).status;
    }
    CaughtReply select(const QByteArray &body)
    {
        return await([&](DB &d, QObject *r) { return d.getTasksByFields(r, body); });
    }
};

QList<qint64> firstColumn(const QByteArray &body)
{
    QList<qint64> values;
    for (const QByteArray &line : body.split('\n')) {
        if (!line.isEmpty())
            values.append(line.split('|').value(0).toLongLong());
    }
    return values;
}

} // namespace

class tst_NavigationCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void subjectListOfASite_data();
    void subjectListOfASite();
    void recordListCarriesValuesWithDeref();
    void incomingReceiptNamesSenderArrivalAndPages();
    void taskListLockBelongsToOneSession();
    void selectionsOfQueriesAndReasons_data();
    void selectionsOfQueriesAndReasons();

private:
    StudyServerFixture server {StudyServerFixture::Stateful};
    Session first;
    Session second;
};

void tst_NavigationCommands::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    server.addUser("demo", server.password());
    QCOMPARE(first.open(server, server.userName()), 200);
    QCOMPARE(second.open(server, "demo"), 200);
}

void tst_NavigationCommands::subjectListOfASite_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("low");
    QTest::addColumn<qint64>("high");

    QTest::newRow("site 1 holds its own range") << "1" << 200 << qint64(1001) << qint64(1999);
    QTest::newRow("site 3") << "3" << 200 << qint64(3001) << qint64(3999);
    QTest::newRow("a site above the last site number") << "21461" << 400 << qint64(0) << qint64(0);
    QTest::newRow("a site that is no number") << "1%20OR%201" << 400 << qint64(0) << qint64(0);
}

void tst_NavigationCommands::subjectListOfASite()
{
    QFETCH(QString, site);
    QFETCH(int, status);
    QFETCH(qint64, low);
    QFETCH(qint64, high);
    const CaughtReply reply = first.await([&](DB &d, QObject *r) { return d.get(r, "/ZAzid?cmd=ptlist&site=" + site); });
    QCOMPARE(reply.status, status);
    if (status != 200)
        return;
    QCOMPARE(reply.kind, QStringLiteral("nimbrel/patientlist"));
    const QList<qint64> subjects = firstColumn(reply.body);
    QVERIFY(subjects.size() > 20);
    QList<qint64> sorted = subjects;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(subjects, sorted);
    for (qint64 subject : subjects)
        QVERIFY(subject >= low && subject <= high);
    for (const QByteArray &line : reply.body.split('\n')) {
        if (line.isEmpty())
            continue;
        const int code = line.split('|').value(1).toInt();
        QVERIFY2(code >= 0 && code <= 3, line.constData());
    }
}

void tst_NavigationCommands::recordListCarriesValuesWithDeref()
{
    const CaughtReply plain = first.await([](DB &d, QObject *r) { return d.getRecordList(r, 1001, false); });
    QCOMPARE(plain.status, 200);
    QVERIFY(plain.body.startsWith("1001|0|1|1|2\n"));
    const CaughtReply deref = first.await([](DB &d, QObject *r) { return d.getRecordList(r, 1001, true); });
    QVERIFY(deref.body.startsWith("1001|0|1|1|2|7|2026/03/02|8|ABC|9|1980/05/14|10|2|11|1\n"));
}

void tst_NavigationCommands::incomingReceiptNamesSenderArrivalAndPages()
{
    const QByteArray line = "d|2|1|2611/0042001|254|2|11|1001|2026/03/23|09:30|72.5|175|128|82|68|x|1|26/03/23 "
                            "10:00:00|26/03/23 10:00:00|\n";
    QCOMPARE(first.await([&](DB &d, QObject *r) { return d.putRecord(r, 1001, 2, 11, line); }).status, 200);
    const CaughtReply receipt = first.await([](DB &d, QObject *r) { return d.getIncomingReceipt(r, "2611/0042"); });
    QCOMPARE(receipt.status, 200);
    QCOMPARE(receipt.kind, QStringLiteral("nimbrel/incomingreceipt"));
    const QList<QByteArray> fields = receipt.body.trimmed().split('|');
    QCOMPARE(fields.value(0), QByteArray("+1 555 0101"));
    QCOMPARE(QDateTime::fromString(QString::fromUtf8(fields.value(1)), Qt::TextDate),
             QDateTime(QDate(2026, 3, 23), QTime(10, 0)));
    QCOMPARE(fields.value(2), QByteArray("1"));
    QCOMPARE(first.await([](DB &d, QObject *r) { return d.getIncomingReceipt(r, "2611/9999"); }).status, 404);
    QCOMPARE(first.await([](DB &d, QObject *r) { return d.getIncomingReceipt(r, "../x"); }).status, 400);
}

void tst_NavigationCommands::taskListLockBelongsToOneSession()
{
    auto lock = [](Session &s) { return s.await([](DB &d, QObject *r) { return d.lockStudyTasks(r, demoStudy); }); };
    auto unlock = [](Session &s) { return s.await([](DB &d, QObject *r) { return d.unlockStudyTasks(r); }); };
    const CaughtReply taken = lock(first);
    QCOMPARE(taken.status, 200);
    QCOMPARE(taken.kind, QStringLiteral("nimbrel/studytasks-lock"));
    QCOMPARE(lock(first).status, 200);
    const CaughtReply refused = lock(second);
    QCOMPARE(refused.status, 409);
    QVERIFY2(refused.text.contains("tasks already locked by tester"), qPrintable(refused.text));
    QCOMPARE(unlock(second).status, 403); // another session cannot release it
    QCOMPARE(lock(second).status, 409);
    QCOMPARE(unlock(first).kind, QStringLiteral("nimbrel/studytasks-unlock"));
    QCOMPARE(lock(second).status, 200);
    QCOMPARE(unlock(second).status, 200);
}

void tst_NavigationCommands::selectionsOfQueriesAndReasons_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("queries of a plate") << QByteArray("pids 1001\r\nplates 2\r\ntype qcs\r\n") << 200
                                        << QByteArray("1001|1|2|\n1001|10|2|\n");
    QTest::newRow("queries of a field") << QByteArray("pids 1001\r\nfields 9\r\ntype qcs\r\n") << 200
                                        << QByteArray("1001|1|2|\n");
    QTest::newRow("query text") << QByteArray("pids 1001\r\nqcquerytext missing\r\ntype qcs\r\n") << 200
                                << QByteArray("1001|10|2|\n");
    QTest::newRow("reasons") << QByteArray("pids 1001-1002\r\ntype reasons\r\n") << 200
                             << QByteArray("1002|0|1|\n");
    QTest::newRow("a pattern over data values") << QByteArray("pids 1001-1002\r\npattern *fasting*\r\ntype data\r\n")
                                                << 200 << QByteArray("1001|1|2|\n");
    QTest::newRow("creation days") << QByteArray("pids 1001\r\ncreations 2461108~2461114\r\ntype data\r\n") << 200
                                   << QByteArray("1001|1|2|\n");
    QTest::newRow("a criterion this server cannot apply")
        << QByteArray("pids 1001\r\ncreator entry\r\ntype qcs\r\n") << 400 << QByteArray();
}

void tst_NavigationCommands::selectionsOfQueriesAndReasons()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, expected);
    const CaughtReply reply = first.select(body);
    QCOMPARE(reply.status, status);
    if (status == 200)
        QCOMPARE(reply.body, expected);
}

QTEST_GUILESS_MAIN(tst_NavigationCommands)
#include "tst_navigationcommands.moc"
