#include "replycatcher.h"
#include "stackbusyindicator.h"

#include "net/dbhandler.h"

#include <QPointer>
#include <QtTest>

using ReplyMaker = std::function<ScriptedReply()>;
Q_DECLARE_METATYPE(ReplyMaker)

namespace {

// What the handler signalled, copied while the reply event was alive.
struct Signalled
{
    bool success = false;
    int kind = 0;
    int status = 0;
};

} // namespace

// DBhandler against the local study server: the request each kind sends, the
// outcomes a window sees, and that a wait always ends.
class tst_DBhandler : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestsSendTheirCommand_data();
    void requestsSendTheirCommand();
    void auditKindsUseTheHandlersCriteria();
    void refusedRequestsSendNothing_data();
    void refusedRequestsSendNothing();
    void withoutLoginNothingIsSentAndNothingWaits();
    void waitEndsWithTheReplysOutcome_data();
    void waitEndsWithTheReplysOutcome();
    void lostSessionEndsTheWait();
    void twoRequestsOneWait();
    void replyBeforeTheWaitDoesNotHang();
    void otherEventsReachQtDuringTheWait();
    void callersCursorSurvivesReplies();
    void resetForgetsRequestsAndSession();
    void destroyedHandlerGetsNoReply();

private:
    void watch(DBhandler &handler);

    StudyServerFixture server;
    DB *db = nullptr;
    DBhandler *handler = nullptr;
    QList<Signalled> signalled;    StackBusyIndicator cursors;
};

void tst_DBhandler::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
}

void tst_DBhandler::init()
{
    server.server()->clearScripts();
    server.clearRequests();
    db = new DB;
    connectToFixture(*db, server);
    db->setConnected(true);
    handler = new DBhandler(db);
    signalled.clear();
    watch(*handler);
}

void tst_DBhandler::cleanup()
{
    delete handler;
    delete db;
    cursors.cursors.clear();
}

void tst_DBhandler::watch(DBhandler &h)
{
    connect(&h, &DBhandler::ResponseSuccess, this, [this](DB_REQ kind, DBEvent *reply) {
        signalled.append({true, int(kind), reply->status});
    });
    connect(&h, &DBhandler::ResponseError, this, [this](DB_REQ kind, DBEvent *reply) {
        signalled.append({false, int(kind), reply->status});
    });
}

void tst_DBhandler::requestsSendTheirCommand_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("sentBody");

    auto row = [](const char *name, DB_REQ kind, const QString &first, const QString &second,
                  const QByteArray &body, int flag, const char *method, const char *path,
                  const QByteArray &sentBody = {}) {
        QTest::newRow(name) << int(kind) << first << second << body << flag << QByteArray(method)
                            << QByteArray(path) << sentBody;
    };
    row("setup with write check", REQ_GET_SETUP, "1", "", {}, 0, "GET",
        "/ZAzid?cmd=studyinfo&info=setup&compress&checkwriteperm");
    row("setup without check", REQ_GET_SETUP, "", "", {}, 0, "GET", "/ZAzid?cmd=studyinfo&info=setup&compress");
    row("faxes: study and plate, no visit", REQ_IDENTIFY_ROUTER_FAXES, "12|3", "f1,f2", {}, 0, "GET",
        "/ZAzid?cmd=identifyrouterimage&faxlist=f1%2Cf2&study=12&plate=3");
    row("faxes: study, plate and visit", REQ_IDENTIFY_ROUTER_FAXES, "12|3|7", "f1", {}, 0, "GET",
        "/ZAzid?cmd=identifyrouterimage&faxlist=f1&study=12&plate=3&visit=7");
    row("faxes: empty parts kept", REQ_IDENTIFY_ROUTER_FAXES, "12||", "f1", {}, 0, "GET",
        "/ZAzid?cmd=identifyrouterimage&faxlist=f1&study=12&plate=");
    row("faxes: more than three parts is all study", REQ_IDENTIFY_ROUTER_FAXES, "1|2|3|4", "f1", {}, 0, "GET",
        "/ZAzid?cmd=identifyrouterimage&faxlist=f1&study=1%7C2%7C3%7C4&plate=");
    row("permission log: empty texts send neither limit nor start", REQ_GET_PERMISSION_LOG, "", "", "q", 0,
        "POST", "/ZAzid?cmd=permlog&compress", "q");
    row("permission log: limit and start", REQ_GET_PERMISSION_LOG, "50", "101", "q", 0, "POST",
        "/ZAzid?cmd=permlog&compress&limit=50&start=101", "q");
    row("password with empty body: validity 0", REQ_CHANGE_PASSWORD, "ann", "???", {}, 0, "GET",
        "/ZAzid?cmd=chpass&username=ann&password=Pz8_&encoded&validity=0");
    row("password with validity", REQ_CHANGE_PASSWORD, "ann", "???", "90", 0, "GET",
        "/ZAzid?cmd=chpass&username=ann&password=Pz8_&encoded&validity=90");
    row("save user: sign-on flag from the body", REQ_SAVE_USER, "ann|1", "", "1", 0, "POST",
        "/ZAzid?cmd=saveuser&sso_flag=1", "ann|1\r\n");
    row("save user: nothing further", REQ_SAVE_USER, "ann|1", "", {}, 0, "POST", "/ZAzid?cmd=saveuser",
        "ann|1\r\n");
    row("users with type, compressed", REQ_LIST_USERS, "true", "", {}, 1, "GET",
        "/ZAzid?cmd=listusers&includetype&compress");
    row("users: only \"true\" asks for the type", REQ_LIST_USERS, "1", "", {}, 0, "GET", "/ZAzid?cmd=listusers");
    row("user with type", REQ_GET_USER, "bob", "true", {}, 0, "GET", "/ZAzid?cmd=getuser&username=bob&includetype");
    row("admin study list", REQ_GET_STUDY_LIST, "1", "0", {}, 0, "GET", "/ZAzid?cmd=getstudylist&admin");
    row("study list: non-numbers read as 0", REQ_GET_STUDY_LIST, "yes", "2", {}, 1, "GET",
        "/ZAzid?cmd=getstudylist&nosetup&compress");
    row("master config body as Latin-1", REQ_PUT_MASTER_CONFIG, QString::fromUtf8("a=\xc3\xa9"), "", {}, 0,
        "POST", "/ZAzid?cmd=putconfig&name=master.config", "a=\xe9");
    row("restrict read-only", REQ_RESTRICT_STUDY, "5", "3", "back at 9", 0, "GET",
        "/ZAzid?cmd=restrictstudy&study=5&op=setRO&msg=back%20at%209");
    row("sites check", REQ_RUN_SITES_CHECK, "", "", {}, 0, "GET",
        "/ZAzid?cmd=run&type=ztsummary&name=ZT_ICcenters&param=&compress");
    row("schema check", REQ_RUN_SCHEMA_CHECK, "", "", {}, 0, "GET",
        "/ZAzid?cmd=run&type=ztsummary&name=ZT_ICschema&param=&compress");
    row("system report", REQ_RUN_REPORT, "rep 1", "-a", {}, 0, "GET",
        "/ZAzid?cmd=run&type=ztsummary&name=rep%201&param=-a&compress");
    row("centers: uncompressed, no study", REQ_GET_CENTERS, "12", "", {}, 0, "GET",
        "/ZAzid?cmd=studyinfo&info=centers");
    row("study centers", REQ_GET_STUDY_CENTERS, "12", "", {}, 0, "GET",
        "/ZAzid?cmd=studyinfo&info=centers&study=12&compress");
    row("term map of a study", REQ_GET_CTERM_MAP, "7", "", {}, 0, "GET",
        "/ZAzid?cmd=studyinfo&info=ctermmap&compress&study=7");
    row("edit-check file of a study", REQ_GET_EC_FILE, "a.ec", "7", {}, 0, "GET",
        "/ZAzid?cmd=getfile&type=ec&name=a.ec&study=7&compress");
    row("global edit-check file, no study", REQ_GET_GEC_FILE, "g.ec", "7", {}, 0, "GET",
        "/ZAzid?cmd=getfile&type=gec&name=g.ec&compress");
    row("background files", REQ_LIST_BKGD_FILES, "3", "", {}, 0, "GET", "/ZAzid?cmd=enumerate&type=bkgd");
    row("rename lookup table", REQ_RENAME_LUT_FILE, "a.lut", "b.lut", {}, 0, "POST",
        "/ZAzid?cmd=renamefile&type=lut", "a.lut|b.lut\r\n");
    row("delete data of a study", REQ_DELETE_STUDY_DATA, "5", "", {}, 0, "GET",
        "/ZAzid?cmd=deletestudy&study=5&deletedata");
    row("delete study only", REQ_DELETE_STUDY, "5", "", {}, 0, "GET", "/ZAzid?cmd=deletestudy&study=5");
    row("setup writable", REQ_CHECK_SETUP_WRITABLE, "", "", {}, 0, "GET",
        "/ZAzid?cmd=serverfileinfo&name=setup&checkwrite");
    row("file info without check", REQ_SERVER_FILE_INFO, "x y", "", {}, 0, "GET",
        "/ZAzid?cmd=serverfileinfo&name=x%20y");
    row("login broadcast", REQ_GET_LOGIN_BROADCAST, "", "", {}, 0, "GET",
        "/ZAzid?cmd=getbroadcast&type=login_html");
    row("epro admin body as UTF-8", REQ_PUT_EPRO_ADMIN, QString::fromUtf8("Zo\xc3\xab"), "", {}, 0, "POST",
        "/ZAzid?cmd=puteproadmin", "Zo\xc3\xab");
    row("alias map", REQ_GET_SUBJECT_ALIAS_MAP, "", "", {}, 0, "GET",
        "/ZAzid?cmd=studyinfo&info=subjectaliasmap&compress");
    row("copy study info back", REQ_COPY_STUDY_INFO_REVERSE, "abc", "", {}, 0, "POST",
        "/ZAzid?cmd=copystudyinfo&reverse", "abc");
    row("enable study", REQ_ENABLE_STUDY, "7", "k&1", {}, 0, "GET", "/ZAzid?cmd=enablestudy&study=7&key=k%261");
    row("plate info: study then plate", REQ_GET_PLATE_INFO, "12", "5", {}, 0, "GET",
        "/ZAzid?cmd=getplateinfo&study=12&plate=5");
    row("set study keeping the selection", REQ_SET_STUDY_KEEP, "254", "", {}, 0, "GET",
        "/ZAzid?cmd=setstudy&study=254&keepexisting");
    row("study report catalogue", REQ_STUDY_REPORT_CATALOGUE, "", "", {}, 1, "GET",
        "/ZAzid?cmd=reportlist&detail=list&type=study&compress");
    row("system report info", REQ_SYSTEM_REPORT_INFO, "", "", {}, 0, "GET",
        "/ZAzid?cmd=reportlist&detail=info&type=nimbrel");
    row("restrictions uncompressed", REQ_LIST_QC_CATEGORY_RESTRICTIONS, "1", "2", {}, 1, "GET",
        "/ZAzid?cmd=listqccatrestricts&studies=1&roles=2");
}

void tst_DBhandler::requestsSendTheirCommand()
{
    QFETCH(int, kind);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QByteArray, body);
    QFETCH(int, flag);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, sentBody);
    const QString command = QString::fromLatin1(path).section("cmd=", 1).section('&', 0, 0);
    server.script(command, ScriptedReply::nimbrel("anything", "x"));

    QVERIFY2(handler->request(DB_REQ(kind), first, second, body, flag), qPrintable(handler->errorString()));
    QCOMPARE(handler->execEventLoop(), 200);
    QCOMPARE(signalled.size(), 1);
    QVERIFY(signalled.first().success);
    QCOMPARE(signalled.first().kind, kind);
    const QList<ReceivedRequest> log = server.requests();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().method, method);
    QCOMPARE(log.first().path, path);
    QCOMPARE(log.first().body, sentBody);
}

void tst_DBhandler::auditKindsUseTheHandlersCriteria()
{
    server.script("setupaudit", ScriptedReply());
    server.script("configaudit", ScriptedReply());
    handler->setupAuditStyles = QStringLiteral("a b");
    handler->setupAuditPlates = QStringLiteral("5");
    handler->setupAuditDays = 30;
    QVERIFY(handler->request(REQ_SETUP_AUDIT, "ignored", "ignored", "ignored", 0));
    handler->configAuditTypes = QStringLiteral("users");
    QVERIFY(handler->request(REQ_CONFIG_AUDIT));
    QCOMPARE(handler->execEventLoop(), 200);
    const QList<ReceivedRequest> log = server.requests();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).path, QByteArray("/ZAzid?cmd=setupaudit&styles=a%20b&plates=5&days=30&compress"));
    QCOMPARE(log.at(1).path, QByteArray("/ZAzid?cmd=configaudit&types=users&compress"));
}

void tst_DBhandler::refusedRequestsSendNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("4 is no kind") << 4 << "" << QByteArray();
    QTest::newRow("97 is no kind") << 97 << "" << QByteArray();
    QTest::newRow("157 is no kind") << 157 << "" << QByteArray();
    QTest::newRow("0 is no kind") << 0 << "" << QByteArray();
    QTest::newRow("alias map with a first text") << int(REQ_GET_SUBJECT_ALIAS_MAP) << "x" << QByteArray();
    QTest::newRow("server config beyond Latin-1 is not turned into ?")
            << int(REQ_PUT_SERVER_CONFIG) << QString::fromUtf8("name=\xce\xa9") << QByteArray();
    QTest::newRow("study definition beyond Latin-1")
            << int(REQ_ADD_STUDY) << QString::fromUtf8("\xe4\xb8\xad") << QByteArray();
    QTest::newRow("restriction message that is not UTF-8")
            << int(REQ_RESTRICT_STUDY) << "5" << QByteArray("caf\xe9");
}

void tst_DBhandler::refusedRequestsSendNothing()
{
    QFETCH(int, kind);
    QFETCH(QString, first);
    QFETCH(QByteArray, body);
    cursors.push(QStringLiteral("cross"));
    QVERIFY(!handler->request(DB_REQ(kind), first, QString(), body, 0));
    QVERIFY(!handler->errorString().isEmpty());
    QCOMPARE(cursors.top(), QStringLiteral("cross"));
    QCOMPARE(handler->pendingCount(), 0);
    QCOMPARE(db->pendingCount(), 0);
    // A caller that waits anyway is not left hanging.
    QCOMPARE(handler->execEventLoop(), 0);
    QTest::qWait(50);
    QVERIFY(server.requests().isEmpty());
    QVERIFY(signalled.isEmpty());
}

void tst_DBhandler::withoutLoginNothingIsSentAndNothingWaits()
{
    db->setConnected(false);
    QVERIFY(!handler->request(REQ_GET_STUDY_USERS));
    QCOMPARE(handler->execEventLoop(), 602);
    QCOMPARE(db->pendingCount(), 0);

    DBhandler without(nullptr);
    QVERIFY(!without.request(REQ_GET_STUDY_USERS));
    QCOMPARE(without.execEventLoop(), 602);
}

void tst_DBhandler::waitEndsWithTheReplysOutcome_data()
{
    QTest::addColumn<ReplyMaker>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("success");
    QTest::newRow("success") << ReplyMaker([] { return ScriptedReply::nimbrel("study-users", "ann\n"); }) << 200
                             << true;
    QTest::newRow("HTTP 404") << ReplyMaker([] { return ScriptedReply::error(404, "No such study"); }) << 404
                              << false;
    QTest::newRow("HTTP 500") << ReplyMaker([] { return ScriptedReply::error(500, "Study locked"); }) << 500
                              << false;
    QTest::newRow("connection lost mid-request") << ReplyMaker([] { return ScriptedReply::dropped(50); })
                                                 << 602 << false;
    QTest::newRow("unexpected reply kind: JSON") << ReplyMaker([] { return ScriptedReply::json("{\"a\":1}"); })
                                                 << 200 << true;
    QTest::newRow("unexpected reply kind: none at all")
            << ReplyMaker([] { return ScriptedReply(); }) << 200 << true;
}

void tst_DBhandler::waitEndsWithTheReplysOutcome()
{
    QFETCH(ReplyMaker, reply);
    QFETCH(int, status);
    QFETCH(bool, success);
    server.script("studyusers", reply());
    QVERIFY(handler->request(REQ_GET_STUDY_USERS));
    QCOMPARE(handler->execEventLoop(), status);
    QCOMPARE(signalled.size(), 1);
    QCOMPARE(signalled.first().success, success);
    QCOMPARE(signalled.first().kind, int(REQ_GET_STUDY_USERS));
    QCOMPARE(signalled.first().status, status);
    QCOMPARE(handler->pendingCount(), 0);
}

void tst_DBhandler::lostSessionEndsTheWait()
{
    server.script("studyusers", ScriptedReply::sessionGone());
    QVERIFY(handler->request(REQ_GET_STUDY_USERS));
    QCOMPARE(handler->execEventLoop(), 602);
    // A 401 is never delivered; the request stays pending until reset.
    QVERIFY(signalled.isEmpty());
    QCOMPARE(handler->pendingCount(), 1);
    QVERIFY(!handler->request(REQ_GET_STUDY_USERS));
    handler->reset();
    QCOMPARE(handler->pendingCount(), 0);
}

void tst_DBhandler::twoRequestsOneWait()
{
    server.script("getrole", ScriptedReply::error(404, "No such role").delayed(100));
    server.script("nextrole", ScriptedReply::nimbrel("nextrole", "9"));
    QSignalSpy processed(handler, &DBhandler::RequestProcessed);
    QVERIFY(handler->request(REQ_GET_ROLE, "8"));
    QVERIFY(handler->request(REQ_NEXT_ROLE));
    QCOMPARE(handler->pendingCount(), 2);
    QCOMPARE(handler->execEventLoop(), 200);
    QCOMPARE(signalled.size(), 2);
    QCOMPARE(signalled.at(0).kind, int(REQ_GET_ROLE));
    QVERIFY(!signalled.at(0).success);
    QCOMPARE(signalled.at(1).kind, int(REQ_NEXT_ROLE));
    QVERIFY(signalled.at(1).success);
    QCOMPARE(processed.count(), 1);
    QCOMPARE(processed.first().first().toInt(), 200);
}

void tst_DBhandler::replyBeforeTheWaitDoesNotHang()
{
    server.script("getinboundstatus", ScriptedReply::error(503, "Busy"));
    QVERIFY(handler->request(REQ_GET_INBOUND_STATUS));
    QTRY_COMPARE(signalled.size(), 1);
    QCOMPARE(handler->execEventLoop(), 503);
}

void tst_DBhandler::otherEventsReachQtDuringTheWait()
{
    server.script("studyusers", ScriptedReply::nimbrel("study-users", "").delayed(200));
    bool queuedCallRan = false;
    QVERIFY(handler->request(REQ_GET_STUDY_USERS));
    QMetaObject::invokeMethod(handler, [&queuedCallRan] { queuedCallRan = true; }, Qt::QueuedConnection);
    QCOMPARE(handler->execEventLoop(), 200);
    QVERIFY(queuedCallRan);

    // Deferred deletion works on the handler like on any object.
    QPointer<DBhandler> guard(handler);
    handler->deleteLater();
    handler = nullptr;
    QTRY_VERIFY(!guard);
}

void tst_DBhandler::callersCursorSurvivesReplies()
{
    server.script("studyusers", ScriptedReply::nimbrel("study-users", "").delayed(50));
    cursors.push(QStringLiteral("cross"));
    QVERIFY(handler->request(REQ_GET_STUDY_USERS));
    QVERIFY(handler->request(REQ_GET_STUDY_USERS));
    QCOMPARE(cursors.top(), QStringLiteral("wait"));
    // Replies handled without a wait (a window reacting to the signals).
    QTRY_COMPARE(signalled.size(), 2);
    QVERIFY(!cursors.cursors.isEmpty());
    QCOMPARE(cursors.top(), QStringLiteral("cross"));

    // And with a wait.
    QVERIFY(handler->request(REQ_GET_STUDY_USERS));
    QCOMPARE(handler->execEventLoop(), 200);
    QVERIFY(!cursors.cursors.isEmpty());
    QCOMPARE(cursors.top(), QStringLiteral("cross"));
    cursors.hideWait();
    QVERIFY(cursors.cursors.isEmpty());
}

void tst_DBhandler::resetForgetsRequestsAndSession()
{
    server.script("studyusers", ScriptedReply::nimbrel("study-users", "").delayed(100));
    QVERIFY(handler->request(REQ_GET_STUDY_USERS));
    QVERIFY(!cursors.cursors.isEmpty());
    handler->reset();
    QVERIFY(cursors.cursors.isEmpty());
    QCOMPARE(handler->pendingCount(), 0);
    QVERIFY(!handler->request(REQ_GET_STUDY_USERS));
    // The late reply is ignored.
    QTRY_COMPARE(db->pendingCount(), 0);
    QTest::qWait(50);
    QVERIFY(signalled.isEmpty());

    handler->setDB(db);
    QVERIFY(handler->request(REQ_GET_STUDY_USERS));
    QCOMPARE(handler->execEventLoop(), 200);
    QCOMPARE(signalled.size(), 1);
}

void tst_DBhandler::destroyedHandlerGetsNoReply()
{
    server.script("studyusers", ScriptedReply::nimbrel("study-users", "").delayed(100));
    QVERIFY(handler->request(REQ_GET_STUDY_USERS));
    QCOMPARE(db->pendingCount(), 1);
    delete handler;
    handler = nullptr;
    QCOMPARE(db->pendingCount(), 0);
    QVERIFY(cursors.cursors.isEmpty());
    QTest::qWait(200);
}

QTEST_GUILESS_MAIN(tst_DBhandler)
#include "tst_dbhandler.moc"
