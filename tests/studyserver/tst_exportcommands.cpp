// The local study server's export commands over the demo study: which records, queries,
// reasons and pages each user gets, subject selection by field value, the image log, the
// audit trail and the ODM document.
#include "demosubjects.h"
#include "exportscope.h"
#include "replycatcher.h"
#include "studystore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

constexpr int demoStudy = 254;

struct Session : CatchingConnection
{
    CaughtReply get(const QString &command, const DB::Pairs &pairs = {})
    {
        return await([&](DB &d, QObject *r) { return d.getCommand(r, QStringLiteral("cmd=") + command, pairs, true); });
    }
};

// The lines of a compressed reply body.
QList<QByteArray> linesOf(const CaughtReply &reply)
{
    QByteArray body = reply.path.contains(QLatin1String("compress")) ? qUncompress(reply.body) : reply.body;
    QList<QByteArray> lines = body.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// "subject-visit-plate" of each record line of the study's first subjects, whose records
// the cases name one by one.
QStringList keysOf(const QList<QByteArray> &lines, int prefix)
{
    QStringList keys;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.mid(prefix).split('|');
        if (!DemoSubjects::isFirst(f.value(6).toULongLong()))
            continue;
        keys << QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(f.value(6)), QString::fromLatin1(f.value(5)),
                                              QString::fromLatin1(f.value(4)));
    }
    return keys;
}

// The study's first subjects of a reply's list of subjects and subject ranges ("1003,1164-1165").
QByteArray firstSubjectsOf(const QByteArray &body)
{
    QList<QByteArray> first;
    for (const QByteArray &item : body.trimmed().split(',')) {
        const QList<QByteArray> ends = item.split('-');
        if (!item.isEmpty() && DemoSubjects::isFirst(ends.first().toULongLong())
            && DemoSubjects::isFirst(ends.last().toULongLong()))
            first << item;
    }
    return first.join(',');
}

} // namespace

class tst_ExportCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void platesByUser_data();
    void platesByUser();
    void missedQueriesReasons_data();
    void missedQueriesReasons();
    void newRecordQueue();
    void subjectsByFieldValue_data();
    void subjectsByFieldValue();
    void imageLogAndAuditTrail();
    void odmDocument();
    void commandsNeedAStudy();

private:
    std::unique_ptr<Session> logIn(const QString &user);
    int fieldId(int plate, const QString &name) const;

    StudyServerFixture server{StudyServerFixture::StatefulWithRecords};
    const QString entryPassword = QStringLiteral("entry-Passw0rd");
};

void tst_ExportCommands::initTestCase()
{
    server.addUser(QStringLiteral("entry"), entryPassword);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
}

std::unique_ptr<Session> tst_ExportCommands::logIn(const QString &user)
{
    auto session = std::make_unique<Session>();
    connectToFixture(session->db, server);
    const QString password = user == QLatin1String("entry") ? entryPassword : server.password();
    if (::logIn(session->db, session->catcher, user, password).status != 200)
        return {};
    session->db.setConnected(true);
    if (session->await([](DB &d, QObject *r) { return d.setStudy(r, demoStudy, false); }).status != 200)
        return {};
    return session;
}

int tst_ExportCommands::fieldId(int plate, const QString &name) const
{
    StudyStore store;
    if (!store.open(server.databasePath()))
        return 0;
    ExportScope scope;
    scope.load(store, demoStudy, server.userName());
    for (const ExportScope::Field &field : scope.plates().value(plate).fields) {
        if (field.name == name)
            return field.id;
    }
    return 0;
}

void tst_ExportCommands::platesByUser_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<DB::Pairs>("pairs");
    QTest::addColumn<QStringList>("keys");

    const QStringList primary = {"1001-1-2", "1001-10-2", "1003-1-2", "1003-10-2", "1004-1-2", "1005-1-2",
                                 "2001-1-2", "2003-1-2", "2004-10-2", "3001-1-2"};
    QTest::newRow("coordinator, primary records")
        << "tester" << DB::Pairs{{"plate", 2}, {"all_status", ""}} << primary;
    QStringList all = primary;
    all.insert(8, QStringLiteral("2003-10-2"));
    QTest::newRow("coordinator, all statuses") << "tester" << DB::Pairs{{"plate", 2}, {"all_status", "1"}} << all;
    QTest::newRow("no test sites") << "tester" << DB::Pairs{{"plate", 2}, {"all_status", ""}, {"excludetest", QVariant()}}
                                   << primary.mid(0, 9);
    QTest::newRow("one site") << "tester" << DB::Pairs{{"plate", 2}, {"all_status", ""}, {"site", 2}}
                              << QStringList{"2001-1-2", "2003-1-2", "2004-10-2"};
    // Data entry: sites 1 and 2, levels 1 and 2 only.
    QTest::newRow("data entry sees its sites and levels")
        << "entry" << DB::Pairs{{"plate", 2}, {"all_status", "1"}} << primary.mid(0, 9);
}

void tst_ExportCommands::platesByUser()
{
    QFETCH(QString, user);
    QFETCH(DB::Pairs, pairs);
    QFETCH(QStringList, keys);
    auto session = logIn(user);
    QVERIFY(session);
    const CaughtReply reply = session->get(QStringLiteral("exportplate"), pairs);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.kind, QStringLiteral("nimbrel/exportplate"));
    const QList<QByteArray> lines = linesOf(reply);
    QCOMPARE(keysOf(lines, 2), keys);
    for (const QByteArray &line : lines)
        QVERIFY(line.startsWith("d|"));
}

void tst_ExportCommands::missedQueriesReasons_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("missed records") << "exportlost" << 2 << QStringList{"1004-1-2", "2001-1-2", "2004-10-2"};
    QTest::newRow("queries") << "qcs" << 0
                             << QStringList{"1001-1-2", "1001-10-2", "1003-10-2", "1003-10-2", "1005-0-1", "2003-0-1"};
    QTest::newRow("reasons") << "reasons" << 0
                             << QStringList{"1002-0-1", "1003-1-2", "2003-0-1", "2003-90-5"};
}

void tst_ExportCommands::missedQueriesReasons()
{
    QFETCH(QString, command);
    QFETCH(int, prefix);
    QFETCH(QStringList, keys);
    auto session = logIn(server.userName());
    QVERIFY(session);
    const CaughtReply reply = session->get(command, {{"site", "all"}});
    QCOMPARE(reply.status, 200);
    QCOMPARE(keysOf(linesOf(reply), prefix), keys);
}

void tst_ExportCommands::newRecordQueue()
{
    auto session = logIn(server.userName());
    QVERIFY(session);
    CaughtReply reply = session->await([](DB &d, QObject *r) {
        return d.getNewRecords(r, QString(), QString(), QString(), true, false, 65535, false, true);
    });
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.kind, QStringLiteral("nimbrel/newrecords"));
    QCOMPARE(keysOf(linesOf(reply), 0), (QStringList{"1003-12-3", "1003-10-4", "2004-10-3"}));
    reply = session->await([](DB &d, QObject *r) {
        return d.getNewRecords(r, QString(), QStringLiteral("3"), QString(), false, false, 1, false, true);
    });
    QCOMPARE(keysOf(linesOf(reply), 0), (QStringList{"2004-10-3"}));
}

void tst_ExportCommands::subjectsByFieldValue_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("subjects");
    QTest::newRow("weight at least 80") << "WEIGHT" << 3 << "80" << QByteArray("1003");
    QTest::newRow("weight below 65, empty never") << "WEIGHT" << 0 << "65" << QByteArray("2003");
    QTest::newRow("comment equal") << "COMMENT" << 2 << "Training" << QByteArray("3001");
    QTest::newRow("nobody") << "PULSE" << 4 << "500" << QByteArray("");
    QTest::newRow("text compared as text") << "COMMENT" << 5 << "Training" << QByteArray("1001,1003,2003");
}

void tst_ExportCommands::subjectsByFieldValue()
{
    QFETCH(QString, field);
    QFETCH(int, opcode);
    QFETCH(QString, value);
    QFETCH(QByteArray, subjects);
    const int id = fieldId(2, field);
    QVERIFY(id > 0);
    auto session = logIn(server.userName());
    QVERIFY(session);
    const CaughtReply reply = session->await([&](DB &d, QObject *r) {
        return d.getSubjectsByField(r, 2, quint32(id), QString(), QString(), QString(), opcode, value);
    });
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.kind, QStringLiteral("nimbrel/pidsbyfield"));
    QVERIFY(reply.body.endsWith('\n'));
    QCOMPARE(firstSubjectsOf(reply.body), subjects);
}

void tst_ExportCommands::imageLogAndAuditTrail()
{
    auto session = logIn(server.userName());
    QVERIFY(session);
    const CaughtReply log = session->await([](DB &d, QObject *r) { return d.getImageLog(r); });
    QCOMPARE(log.status, 200);
    QCOMPARE(linesOf(log).size(), 5);
    const CaughtReply trail = session->await([](DB &d, QObject *r) { return d.getSubjectAuditTrace(r, 1003); });
    QCOMPARE(trail.status, 200);
    QCOMPARE(trail.kind, QStringLiteral("nimbrel/audittrace"));
    const QList<QByteArray> lines = linesOf(trail);
    QVERIFY(lines.size() > 20);
    QPair<int, int> previous{-1, -1};
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.split('|');
        QCOMPARE(f.size(), 20);
        QCOMPARE(f.at(4), QByteArray("1003"));
        const QPair<int, int> key{f.at(5).toInt(), f.at(6).toInt()};
        QVERIFY(!(key < previous)); // in visit and plate order
        previous = key;
    }
}

void tst_ExportCommands::odmDocument()
{
    auto session = logIn(QStringLiteral("entry"));
    QVERIFY(session);
    const CaughtReply reply = session->await([](DB &d, QObject *r) {
        return d.exportOdm(r, QString(), QString(), DemoSubjects::firstRange(), QStringLiteral("Demo <export>"),
                           QString(), QString(), true, false, true);
    });
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.kind, QStringLiteral("nimbrel/odm"));
    QXmlStreamReader xml(qUncompress(reply.body));
    QStringList subjects;
    QString version;
    int items = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        QCOMPARE(xml.namespaceUri(), QStringLiteral("http://www.cdisc.org/ns/odm/v1.3"));
        if (xml.name() == QLatin1String("ODM"))
            version = xml.attributes().value(QStringLiteral("ODMVersion")).toString();
        if (xml.name() == QLatin1String("SubjectData"))
            subjects << xml.attributes().value(QStringLiteral("SubjectKey")).toString();
        if (xml.name() == QLatin1String("ItemData"))
            ++items;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(version, QStringLiteral("1.3.2"));
    // Data entry reads sites 1 and 2 only.
    QCOMPARE(subjects, (QStringList{"1001", "1002", "1003", "1004", "1005", "2001", "2002", "2003", "2004"}));
    QVERIFY(items > 50);
}

void tst_ExportCommands::commandsNeedAStudy()
{
    Session session;
    connectToFixture(session.db, server);
    QCOMPARE(::logIn(session.db, session.catcher, server.userName(), server.password()).status, 200);
    session.db.setConnected(true);
    QCOMPARE(session.get(QStringLiteral("exportplate"), {{"plate", 2}}).status, 409);
    auto study = logIn(server.userName());
    QVERIFY(study);
    QCOMPARE(study->get(QStringLiteral("exportplate"), {{"plate", 600}}).status, 400);
}

QTEST_GUILESS_MAIN(tst_ExportCommands)
#include "tst_exportcommands.moc"
