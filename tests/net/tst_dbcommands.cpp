#include "base/versiontests.h"
#include "net/requestpath.h"
#include "movableclock.h"
#include "replycatcher.h"

#include <QtTest>

#include <functional>

using Command = std::function<int(DB &, QObject *)>;
Q_DECLARE_METATYPE(Command)

// The command catalogue of DB against the local study server's scripted mode:
// each row is one method call and what the server sees of it (method, exact
// path, exact body) and the reply kind its receivers test. Visits and plates
// differ everywhere so that a swap shows.
class tst_DBCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void studyFileCommands_data();
    void studyFileCommands() { verifyRow(); }
    void serverFileCommands_data();
    void serverFileCommands() { verifyRow(); }
    void administrationCommands_data();
    void administrationCommands() { verifyRow(); }
    void imageCommands_data();
    void imageCommands() { verifyRow(); }
    void reportCommands_data();
    void reportCommands() { verifyRow(); }

    void batchRunSendsTheCallTime();
    void listReportFollowsServerVersion_data();
    void listReportFollowsServerVersion();
    void lineBreakingFileNamesAreRefused_data();
    void lineBreakingFileNamesAreRefused();
    void refusedRequestCanBeCancelled();
    void versionTest_data();
    void versionTest();

private:
    void addColumns();
    void verifyRow();
    CaughtReply roundTrip(const Command &command);

    StudyServerFixture server;
    DB *db = nullptr;
    ReplyCatcher *catcher = nullptr;
};

namespace {

// A row whose body goes as it is ...
void row(const char *name, const Command &command, const char *method, const char *path,
         const QByteArray &body, const char *kind)
{
    QTest::newRow(name) << command << QByteArray(method) << QByteArray(path) << body << false
                        << QString::fromLatin1(kind);
}

void get(const char *name, const Command &command, const char *path, const char *kind)
{
    row(name, command, "GET", path, {}, kind);
}

void post(const char *name, const Command &command, const char *path, const QByteArray &body,
          const char *kind)
{
    row(name, command, "POST", path, body, kind);
}

// ... and one whose body the method compresses: the server sees qCompress(body).
void postCompressed(const char *name, const Command &command, const char *path,
                    const QByteArray &plain, const char *kind)
{
    QTest::newRow(name) << command << QByteArray("POST") << QByteArray(path) << plain << true
                        << QString::fromLatin1(kind);
}

} // namespace

void tst_DBCommands::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
}

void tst_DBCommands::init()
{
    server.server()->clearScripts();
    server.clearRequests();
    db = new DB;
    catcher = new ReplyCatcher;
    connectToFixture(*db, server);
}

void tst_DBCommands::cleanup()
{
    delete db;
    delete catcher;
}

CaughtReply tst_DBCommands::roundTrip(const Command &command)
{
    const int before = int(catcher->replies.size());
    command(*db, catcher);
    if (!QTest::qWaitFor([&] { return catcher->replies.size() > before; }, 10000))
        return {};
    return catcher->replies.last();
}

void tst_DBCommands::addColumns()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<QString>("kind");
}

void tst_DBCommands::verifyRow()
{
    QFETCH(Command, command);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(bool, compressed);
    QFETCH(QString, kind);
    const QString name = QString::fromLatin1(path).section("cmd=", 1).section('&', 0, 0);
    server.script(name, kind.isEmpty() ? ScriptedReply()
                                       : ScriptedReply::nimbrel(kind.mid(8).toLatin1(), "r"));

    const CaughtReply reply = roundTrip(command);
    QVERIFY(reply.id > 0);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.kind, kind);
    const QList<ReceivedRequest> log = server.requests();
    QCOMPARE(log.size(), 1);
    const ReceivedRequest &seen = log.first();
    QCOMPARE(seen.method, method);
    QCOMPARE(seen.path, path);
    if (compressed) {
        QCOMPARE(seen.body, qCompress(body));
        QCOMPARE(seen.decodedBody, body);
    } else {
        QCOMPARE(seen.body, body);
    }
    // The kept path is the one sent, with any secret blanked.
    QCOMPARE(reply.path, RequestPath::redactSecrets(QString::fromLatin1(path)));
}

void tst_DBCommands::studyFileCommands_data()
{
    addColumns();
    get("ccyclemap, no study: compress only",
        [](DB &d, QObject *r) { return d.getCCycleMap(r, 0); },
        "/ZAzid?cmd=studyinfo&info=ccyclemap&compress", "nimbrel/ccyclemap");
    get("ccyclemap: study after compress", [](DB &d, QObject *r) { return d.getCCycleMap(r, 12); },
        "/ZAzid?cmd=studyinfo&info=ccyclemap&compress&study=12", "nimbrel/ccyclemap");
    get("cplatemap", [](DB &d, QObject *r) { return d.getCPlateMap(r, 7); },
        "/ZAzid?cmd=studyinfo&info=cplatemap&compress&study=7", "nimbrel/cplatemap");
    get("ctermmap", [](DB &d, QObject *r) { return d.getCTermMap(r, 0); },
        "/ZAzid?cmd=studyinfo&info=ctermmap&compress", "nimbrel/ctermmap");
    get("cvisitmap", [](DB &d, QObject *r) { return d.getCVisitMap(r, 3); },
        "/ZAzid?cmd=studyinfo&info=cvisitmap&compress&study=3", "nimbrel/cvisitmap");
    get("lutmap: compress before study", [](DB &d, QObject *r) { return d.getLutMap(r, true, 12); },
        "/ZAzid?cmd=studyinfo&info=lutmap&compress&study=12", "");
    get("crfbkgdmap", [](DB &d, QObject *r) { return d.getCrfBkgdMap(r, true, 0); },
        "/ZAzid?cmd=studyinfo&info=crfbkgdmap&compress", "nimbrel/crfbkgdmap");
    get("crftypemap uncompressed", [](DB &d, QObject *r) { return d.getCrfTypeMap(r, false, 12); },
        "/ZAzid?cmd=studyinfo&info=crftypemap&study=12", "nimbrel/crftypemap");
    get("epronotifications, nothing further",
        [](DB &d, QObject *r) { return d.getEproNotifications(r, false, 0); },
        "/ZAzid?cmd=studyinfo&info=epronotifications", "");
    get("missingmap", [](DB &d, QObject *r) { return d.getMissingMap(r, true, 4); },
        "/ZAzid?cmd=studyinfo&info=missingmap&compress&study=4", "nimbrel/missingmap");
    get("pagemap", [](DB &d, QObject *r) { return d.getPageMap(r, true, 0); },
        "/ZAzid?cmd=studyinfo&info=pagemap&compress", "nimbrel/pagemap");
    get("qccovers", [](DB &d, QObject *r) { return d.getQcCovers(r, true, 0); },
        "/ZAzid?cmd=studyinfo&info=qccovers&compress", "");
    get("qcmessages", [](DB &d, QObject *r) { return d.getQcMessages(r, false, 2); },
        "/ZAzid?cmd=studyinfo&info=qcmessages&study=2", "");
    get("qcsort", [](DB &d, QObject *r) { return d.getQcSort(r, true, 0); },
        "/ZAzid?cmd=studyinfo&info=qcsort&compress", "nimbrel/qcsort");
    get("qctitles", [](DB &d, QObject *r) { return d.getQcTitles(r, true, 0); },
        "/ZAzid?cmd=studyinfo&info=qctitles&compress", "");
    get("qcproblemmap", [](DB &d, QObject *r) { return d.getQcProblemMap(r, true, 0); },
        "/ZAzid?cmd=studyinfo&info=qcproblemmap&compress", "nimbrel/qcproblemmap");
    get("reportstyle", [](DB &d, QObject *r) { return d.getReportStyle(r, false, 0); },
        "/ZAzid?cmd=studyinfo&info=reportstyle", "nimbrel/reportstyle");
    get("logo", [](DB &d, QObject *r) { return d.getStudyLogo(r, true, 254); },
        "/ZAzid?cmd=studyinfo&info=logo&compress&study=254", "nimbrel/logo");
    get("translations", [](DB &d, QObject *r) { return d.getTranslations(r, true, 0); },
        "/ZAzid?cmd=studyinfo&info=translations&compress", "nimbrel/translations");
    get("visitmap", [](DB &d, QObject *r) { return d.getVisitMap(r, true, 0); },
        "/ZAzid?cmd=studyinfo&info=visitmap&compress", "nimbrel/visitmap");
    get("watermark", [](DB &d, QObject *r) { return d.getWatermark(r, false, 0); },
        "/ZAzid?cmd=studyinfo&info=watermark", "nimbrel/watermark");
    get("centers: study before compress", [](DB &d, QObject *r) { return d.getCenters(r, true, 12); },
        "/ZAzid?cmd=studyinfo&info=centers&study=12&compress", "nimbrel/centers");
    get("editchecks with refresh", [](DB &d, QObject *r) { return d.getEditChecks(r, 5, true); },
        "/ZAzid?cmd=studyinfo&info=editchecks&study=5&refresh", "nimbrel/editchecks");
    get("editchecks plain", [](DB &d, QObject *r) { return d.getEditChecks(r, 0, false); },
        "/ZAzid?cmd=studyinfo&info=editchecks", "nimbrel/editchecks");
    get("setup with write check, no study", [](DB &d, QObject *r) { return d.getSetup(r, true, 0); },
        "/ZAzid?cmd=studyinfo&info=setup&compress&checkwriteperm", "nimbrel/setup");
    get("setup of a study", [](DB &d, QObject *r) { return d.getSetup(r, false, 9); },
        "/ZAzid?cmd=studyinfo&info=setup&compress&study=9", "nimbrel/setup");
    get("subjectaliasmap", [](DB &d, QObject *r) { return d.getSubjectAliasMap(r, true); },
        "/ZAzid?cmd=studyinfo&info=subjectaliasmap&compress", "nimbrel/subjectaliasmap");
    get("tips always compressed", [](DB &d, QObject *r) { return d.getTips(r); },
        "/ZAzid?cmd=studyinfo&info=tips&compress", "nimbrel/tips");
    get("server.config", [](DB &d, QObject *r) { return d.getServerConfig(r); },
        "/ZAzid?cmd=studyinfo&info=server.config", "nimbrel/server.config");
    get("faxtasks", [](DB &d, QObject *r) { return d.getFaxTasks(r); },
        "/ZAzid?cmd=studyinfo&info=faxtasks", "nimbrel/faxtasks");
    get("reportlists", [](DB &d, QObject *r) { return d.getReportLists(r); },
        "/ZAzid?cmd=studyinfo&info=reportlists", "nimbrel/reportlists");
    get("tasks", [](DB &d, QObject *r) { return d.getTasks(r); }, "/ZAzid?cmd=studyinfo&info=tasks",
        "nimbrel/tasks");
    get("viewlists", [](DB &d, QObject *r) { return d.getViewLists(r); },
        "/ZAzid?cmd=studyinfo&info=viewlists", "nimbrel/viewlists");

    const QByteArray content("1|2|one\n3|4|two\n");
    const struct
    {
        const char *file;
        Command command;
    } compressedPuts[] = {
        {"ccyclemap", [](DB &d, QObject *r) { return d.putCCycleMap(r, "1|2|one\n3|4|two\n"); }},
        {"cplatemap", [](DB &d, QObject *r) { return d.putCPlateMap(r, "1|2|one\n3|4|two\n"); }},
        {"crfbkgdmap", [](DB &d, QObject *r) { return d.putCrfBkgdMap(r, "1|2|one\n3|4|two\n"); }},
        {"crftypemap", [](DB &d, QObject *r) { return d.putCrfTypeMap(r, "1|2|one\n3|4|two\n"); }},
        {"ctermmap", [](DB &d, QObject *r) { return d.putCTermMap(r, "1|2|one\n3|4|two\n"); }},
        {"cvisitmap", [](DB &d, QObject *r) { return d.putCVisitMap(r, "1|2|one\n3|4|two\n"); }},
        {"centers", [](DB &d, QObject *r) { return d.putCenters(r, "1|2|one\n3|4|two\n"); }},
        {"lutmap", [](DB &d, QObject *r) { return d.putLutMap(r, "1|2|one\n3|4|two\n"); }},
        {"missingmap", [](DB &d, QObject *r) { return d.putMissingMap(r, "1|2|one\n3|4|two\n"); }},
        {"qccovers", [](DB &d, QObject *r) { return d.putQcCovers(r, "1|2|one\n3|4|two\n"); }},
        {"qcmessages", [](DB &d, QObject *r) { return d.putQcMessages(r, "1|2|one\n3|4|two\n"); }},
        {"qctitles", [](DB &d, QObject *r) { return d.putQcTitles(r, "1|2|one\n3|4|two\n"); }},
        {"qcproblemmap", [](DB &d, QObject *r) { return d.putQcProblemMap(r, "1|2|one\n3|4|two\n"); }},
        {"translations", [](DB &d, QObject *r) { return d.putTranslations(r, "1|2|one\n3|4|two\n"); }},
        {"schema", [](DB &d, QObject *r) { return d.putSchema(r, "1|2|one\n3|4|two\n"); }},
        {"schema.stl", [](DB &d, QObject *r) { return d.putSchemaStl(r, "1|2|one\n3|4|two\n"); }},
        {"setup", [](DB &d, QObject *r) { return d.putSetup(r, "1|2|one\n3|4|two\n"); }},
        {"tips", [](DB &d, QObject *r) { return d.putTips(r, "1|2|one\n3|4|two\n"); }},
        {"filemap", [](DB &d, QObject *r) { return d.putFileMap(r, "1|2|one\n3|4|two\n"); }},
    };
    for (const auto &put : compressedPuts) {
        const QByteArray name = "put " + QByteArray(put.file) + " compressed";
        const QByteArray path = "/ZAzid?cmd=putstudyinfo&info=" + QByteArray(put.file) + "&compressed";
        QTest::newRow(name.constData()) << put.command << QByteArray("POST") << path << content << true
                                        << QString();
    }
    const struct
    {
        const char *file;
        Command command;
    } plainPuts[] = {
        {"epronotifications", [](DB &d, QObject *r) { return d.putEproNotifications(r, "1|2|one\n3|4|two\n"); }},
        {"pagemap", [](DB &d, QObject *r) { return d.putPageMap(r, "1|2|one\n3|4|two\n"); }},
        {"qcsort", [](DB &d, QObject *r) { return d.putQcSort(r, "1|2|one\n3|4|two\n"); }},
        {"visitmap", [](DB &d, QObject *r) { return d.putVisitMap(r, "1|2|one\n3|4|two\n"); }},
        {"watermark", [](DB &d, QObject *r) { return d.putWatermark(r, "1|2|one\n3|4|two\n"); }},
        {"server.config", [](DB &d, QObject *r) { return d.putServerConfig(r, "1|2|one\n3|4|two\n"); }},
        {"faxtasks", [](DB &d, QObject *r) { return d.putFaxTasks(r, "1|2|one\n3|4|two\n"); }},
        {"reportlists", [](DB &d, QObject *r) { return d.putReportLists(r, "1|2|one\n3|4|two\n"); }},
        {"tasks", [](DB &d, QObject *r) { return d.putTasks(r, "1|2|one\n3|4|two\n"); }},
        {"viewlists", [](DB &d, QObject *r) { return d.putViewLists(r, "1|2|one\n3|4|two\n"); }},
    };
    for (const auto &put : plainPuts) {
        const QByteArray name = "put " + QByteArray(put.file) + " unchanged";
        const QByteArray path = "/ZAzid?cmd=putstudyinfo&info=" + QByteArray(put.file);
        QTest::newRow(name.constData()) << put.command << QByteArray("POST") << path << content << false
                                        << QString();
    }
    postCompressed("alias map with a line is compressed",
                   [](DB &d, QObject *r) { return d.putSubjectAliasMap(r, "1001|AB-1\n"); },
                   "/ZAzid?cmd=putstudyinfo&info=subjectaliasmap&compressed", "1001|AB-1\n", "");
    post("empty alias map goes as it is", [](DB &d, QObject *r) { return d.putSubjectAliasMap(r, {}); },
         "/ZAzid?cmd=putstudyinfo&info=subjectaliasmap", {}, "");

    get("lock tasks names the study", [](DB &d, QObject *r) { return d.lockStudyTasks(r, 12); },
        "/ZAzid?cmd=lockstudytasks&study=12", "nimbrel/studytasks-lock");
    get("unlock tasks names none", [](DB &d, QObject *r) { return d.unlockStudyTasks(r); },
        "/ZAzid?cmd=unlockstudytasks", "nimbrel/studytasks-unlock");
    get("lock fax tasks", [](DB &d, QObject *r) { return d.lockStudyFaxTasks(r, 3); },
        "/ZAzid?cmd=lockstudyfaxtasks&study=3", "nimbrel/studyfaxtasks-lock");
    get("unlock fax tasks", [](DB &d, QObject *r) { return d.unlockStudyFaxTasks(r); },
        "/ZAzid?cmd=unlockstudyfaxtasks", "nimbrel/studyfaxtasks-unlock");
    get("lock report lists", [](DB &d, QObject *r) { return d.lockStudyReportLists(r, 0); },
        "/ZAzid?cmd=lockstudyreportlists&study=0", "nimbrel/studyreportlists-lock");
    get("unlock report lists", [](DB &d, QObject *r) { return d.unlockStudyReportLists(r); },
        "/ZAzid?cmd=unlockstudyreportlists", "nimbrel/studyreportlists-unlock");
    get("lock view lists", [](DB &d, QObject *r) { return d.lockStudyViewLists(r, 999); },
        "/ZAzid?cmd=lockstudyviewlists&study=999", "nimbrel/studyviewlists-lock");
    get("unlock view lists", [](DB &d, QObject *r) { return d.unlockStudyViewLists(r); },
        "/ZAzid?cmd=unlockstudyviewlists", "nimbrel/studyviewlists-unlock");

    post("study package with timestamps in key order",
         [](DB &d, QObject *r) {
             return d.getStudyPackage(r, {{"visitmap", "2025-02-01 10:00:00"}, {"setup", "2025-01-31 09:00:00"}},
                                      true);
         },
         "/ZAzid?cmd=studypackage&compress",
         R"([{"name":"setup","timestamp":"2025-01-31 09:00:00"},{"name":"visitmap","timestamp":"2025-02-01 10:00:00"}])",
         "");
    post("study logos: admin before compress",
         [](DB &d, QObject *r) { return d.getStudyLogos(r, {{"12", "t1"}}, true, true); },
         "/ZAzid?cmd=studylogos&admin&compress", R"([{"name":"12","timestamp":"t1"}])", "");
    post("study logos without flags", [](DB &d, QObject *r) { return d.getStudyLogos(r, {}, false, false); },
         "/ZAzid?cmd=studylogos", "[]", "");
    get("lookup table with empty key still sends key=",
        [](DB &d, QObject *r) { return d.getLookupTable(r, "drug list", false, ""); },
        "/ZAzid?cmd=getlut&name=drug%20list&key=", "nimbrel/getlut");
    get("lookup table key encoded, compress last",
        [](DB &d, QObject *r) { return d.getLookupTable(r, "meds", true, "a&b=c"); },
        "/ZAzid?cmd=getlut&name=meds&key=a%26b%3Dc&compress", "nimbrel/getlut");
    get("clear study cache", [](DB &d, QObject *r) { return d.clearStudyCache(r, "setup x"); },
        "/ZAzid?cmd=clearstudycache&name=setup%20x", "nimbrel/clearstudycache");
    post("copy study info reverse", [](DB &d, QObject *r) { return d.copyStudyInfo(r, "a|b\n", true); },
         "/ZAzid?cmd=copystudyinfo&reverse", "a|b\n", "");
    post("copy study info", [](DB &d, QObject *r) { return d.copyStudyInfo(r, "x", false); },
         "/ZAzid?cmd=copystudyinfo", "x", "");
}

void tst_DBCommands::serverFileCommands_data()
{
    addColumns();
    get("getfile: space encoded, no study", [](DB &d, QObject *r) { return d.getFile(r, "lut", "my table", 0); },
        "/ZAzid?cmd=getfile&type=lut&name=my%20table&compress", "nimbrel/getfile");
    get("getfile: study before compress", [](DB &d, QObject *r) { return d.getFile(r, "ec", "a.ec", 7); },
        "/ZAzid?cmd=getfile&type=ec&name=a.ec&study=7&compress", "nimbrel/getfile");
    get("enumerate with study", [](DB &d, QObject *r) { return d.enumerateFiles(r, "ec", 3); },
        "/ZAzid?cmd=enumerate&type=ec&study=3", "nimbrel/enumerate");
    get("enumerate: the type is encoded too", [](DB &d, QObject *r) { return d.enumerateFiles(r, "a&b", 0); },
        "/ZAzid?cmd=enumerate&type=a%26b", "nimbrel/enumerate");
    postCompressed("putfile compresses", [](DB &d, QObject *r) { return d.putFile(r, "ec", "x y.ec", "if (1) {}"); },
                   "/ZAzid?cmd=putfile&type=ec&name=x%20y.ec&compressed", "if (1) {}", "nimbrel/putfile");
    post("deletefile: name and CR LF", [](DB &d, QObject *r) { return d.deleteFile(r, "lut", "old.lut"); },
         "/ZAzid?cmd=deletefile&type=lut", "old.lut\r\n", "nimbrel/deletefile");
    postCompressed("deletefiles: body compressed unchanged",
                   [](DB &d, QObject *r) { return d.deleteFiles(r, "bkgd", "a.png\nb.png"); },
                   "/ZAzid?cmd=deletefile&type=bkgd&compressed", "a.png\nb.png", "nimbrel/deletefile");
    post("renamefile: old|new CR LF", [](DB &d, QObject *r) { return d.renameFile(r, "ec", "old.ec", "new.ec"); },
         "/ZAzid?cmd=renamefile&type=ec", "old.ec|new.ec\r\n", "");
    postCompressed("renamefiles", [](DB &d, QObject *r) { return d.renameFiles(r, "bkgd", "a|b\r\n"); },
                   "/ZAzid?cmd=renamefile&type=bkgd&compressed", "a|b\r\n", "");
    get("batch control file", [](DB &d, QObject *r) { return d.getBatchControlFile(r, "nightly run"); },
        "/ZAzid?cmd=getfile&type=batchctl&name=nightly%20run&compress", "nimbrel/getfile");
    get("batch log file", [](DB &d, QObject *r) { return d.getBatchLogFile(r, "log.xml"); },
        "/ZAzid?cmd=getfile&type=batchlog&name=log.xml&compress", "nimbrel/getfile");
    get("batch files", [](DB &d, QObject *r) { return d.enumerateBatchFiles(r); },
        "/ZAzid?cmd=enumerate&type=batch", "nimbrel/enumerate");
    postCompressed("put batch control", [](DB &d, QObject *r) { return d.putBatchControlFile(r, "c.xml", "<B/>"); },
                   "/ZAzid?cmd=putfile&type=batchctl&name=c.xml&compressed", "<B/>", "nimbrel/putfile");
    postCompressed("put batch log", [](DB &d, QObject *r) { return d.putBatchLogFile(r, "l.xml", "<L/>"); },
                   "/ZAzid?cmd=putfile&type=batchlog&name=l.xml&compressed", "<L/>", "nimbrel/putfile");
    get("retrieval file", [](DB &d, QObject *r) { return d.getRetrievalFile(r, "set/1"); },
        "/ZAzid?cmd=getfile&type=drf&name=set%2F1&compress", "nimbrel/getfile");
    get("retrieval files", [](DB &d, QObject *r) { return d.enumerateRetrievalFiles(r); },
        "/ZAzid?cmd=enumerate&type=drf", "nimbrel/enumerate");
    postCompressed("put retrieval file", [](DB &d, QObject *r) { return d.putRetrievalFile(r, "s.drf", "1001|2|5\n"); },
                   "/ZAzid?cmd=putfile&type=drf&name=s.drf&compressed", "1001|2|5\n", "nimbrel/putfile");
    get("sas file compressed", [](DB &d, QObject *r) { return d.getSasFile(r, "job"); },
        "/ZAzid?cmd=getfile&type=sas&name=job&compress", "nimbrel/getfile");
    get("sas zip: zipped, no compress", [](DB &d, QObject *r) { return d.getSasZip(r, "job"); },
        "/ZAzid?cmd=getfile&type=sas&name=job&zipped", "nimbrel/getfile");
    get("sas files", [](DB &d, QObject *r) { return d.enumerateSasFiles(r); },
        "/ZAzid?cmd=enumerate&type=sas", "nimbrel/enumerate");
    postCompressed("put sas file", [](DB &d, QObject *r) { return d.putSasFile(r, "j b", "data;"); },
                   "/ZAzid?cmd=putfile&type=sas&name=j%20b&compressed", "data;", "nimbrel/putfile");
    post("delete sas file", [](DB &d, QObject *r) { return d.deleteSasFile(r, "job"); },
         "/ZAzid?cmd=deletefile&type=sas", "job\r\n", "nimbrel/deletefile");
    get("config name encoded", [](DB &d, QObject *r) { return d.getConfig(r, "master config"); },
        "/ZAzid?cmd=getconfig&name=master%20config", "");
    post("put config unchanged", [](DB &d, QObject *r) { return d.putConfig(r, "inbound.config", "a=1\n"); },
         "/ZAzid?cmd=putconfig&name=inbound.config", "a=1\n", "");
    get("file info, no check", [](DB &d, QObject *r) { return d.getServerFileInfo(r, "setup", false, false); },
        "/ZAzid?cmd=serverfileinfo&name=setup", "");
    get("file info, read check", [](DB &d, QObject *r) { return d.getServerFileInfo(r, "setup", true, false); },
        "/ZAzid?cmd=serverfileinfo&name=setup&checkread", "");
    get("file info, write check only", [](DB &d, QObject *r) { return d.getServerFileInfo(r, "setup", false, true); },
        "/ZAzid?cmd=serverfileinfo&name=setup&checkwrite", "");
    get("file info, both checks in one word",
        [](DB &d, QObject *r) { return d.getServerFileInfo(r, "setup", true, true); },
        "/ZAzid?cmd=serverfileinfo&name=setup&checkreadwrite", "");
}

void tst_DBCommands::administrationCommands_data()
{
    addColumns();
    get("study list: nosetup before admin", [](DB &d, QObject *r) { return d.getStudyList(r, true, true, true); },
        "/ZAzid?cmd=getstudylist&nosetup&admin&compress", "nimbrel/studylist");
    get("study list plain", [](DB &d, QObject *r) { return d.getStudyList(r, false, false, false); },
        "/ZAzid?cmd=getstudylist", "nimbrel/studylist");
    get("tool study list", [](DB &d, QObject *r) { return d.getToolStudyList(r, true); },
        "/ZAzid?cmd=getstudylist&checktoolperms&nosetup", "nimbrel/studylist");
    get("all studies", [](DB &d, QObject *r) { return d.getAllStudies(r); }, "/ZAzid?cmd=getstudylist&all", "");
    get("set study keeping the selection", [](DB &d, QObject *r) { return d.setStudy(r, 254, true); },
        "/ZAzid?cmd=setstudy&study=254&keepexisting", "nimbrel/setstudy");
    get("set study", [](DB &d, QObject *r) { return d.setStudy(r, 12, false); }, "/ZAzid?cmd=setstudy&study=12",
        "nimbrel/setstudy");
    get("release study", [](DB &d, QObject *r) { return d.releaseStudy(r); }, "/ZAzid?cmd=releasestudy",
        "nimbrel/releasestudy");
    get("study users", [](DB &d, QObject *r) { return d.getStudyUsers(r); }, "/ZAzid?cmd=studyusers",
        "nimbrel/study-users");
    get("plate info: study then plate", [](DB &d, QObject *r) { return d.getPlateInfo(r, 12, 5); },
        "/ZAzid?cmd=getplateinfo&study=12&plate=5", "");
    post("add study", [](DB &d, QObject *r) { return d.addStudy(r, "12|Trial\n"); }, "/ZAzid?cmd=addstudy",
         "12|Trial\n", "");
    get("delete study without flags", [](DB &d, QObject *r) { return d.deleteStudy(r, 5, false, false); },
        "/ZAzid?cmd=deletestudy&study=5", "");
    get("delete study: data wins over data and setup",
        [](DB &d, QObject *r) { return d.deleteStudy(r, 5, true, true); },
        "/ZAzid?cmd=deletestudy&study=5&deletedata", "");
    get("delete study data and setup", [](DB &d, QObject *r) { return d.deleteStudy(r, 5, false, true); },
        "/ZAzid?cmd=deletestudy&study=5&deletedatasetup", "");
    get("enable study with key", [](DB &d, QObject *r) { return d.enableStudy(r, 7, "k+y/1"); },
        "/ZAzid?cmd=enablestudy&study=7&key=k%2By%2F1", "");
    get("disable study", [](DB &d, QObject *r) { return d.disableStudy(r, "abc"); },
        "/ZAzid?cmd=disablestudy&key=abc", "");
    get("restrict: op 0 is restrict", [](DB &d, QObject *r) { return d.restrictStudy(r, 5, 0, "closed for audit"); },
        "/ZAzid?cmd=restrictstudy&study=5&op=restrict&msg=closed%20for%20audit", "");
    get("restrict: op 3 is setRO", [](DB &d, QObject *r) { return d.restrictStudy(r, 5, 3, {}); },
        "/ZAzid?cmd=restrictstudy&study=5&op=setRO&msg=", "");
    get("restrict: op 6 is restrict, UTF-8 message",
        [](DB &d, QObject *r) { return d.restrictStudy(r, 5, 6, "Zo\xc3\xab"); },
        "/ZAzid?cmd=restrictstudy&study=5&op=restrict&msg=Zo%C3%AB", "");
    get("restrict: op 2 is getstatus", [](DB &d, QObject *r) { return d.restrictStudy(r, 1, 2, ""); },
        "/ZAzid?cmd=restrictstudy&study=1&op=getstatus&msg=", "");
    get("restrict: op 4 is setRW", [](DB &d, QObject *r) { return d.restrictStudy(r, 1, 4, ""); },
        "/ZAzid?cmd=restrictstudy&study=1&op=setRW&msg=", "");
    get("restrict: op 5 is getreadmode", [](DB &d, QObject *r) { return d.restrictStudy(r, 1, 5, ""); },
        "/ZAzid?cmd=restrictstudy&study=1&op=getreadmode&msg=", "");
    get("lock study", [](DB &d, QObject *r) { return d.lockStudy(r, 3); }, "/ZAzid?cmd=lockstudy&study=3", "");
    get("unlock study", [](DB &d, QObject *r) { return d.unlockStudy(r); }, "/ZAzid?cmd=unlockstudy", "");
    get("lock data", [](DB &d, QObject *r) { return d.lockData(r, 2); }, "/ZAzid?cmd=lockdata&type=2", "");
    get("unlock data", [](DB &d, QObject *r) { return d.unlockData(r, 2); }, "/ZAzid?cmd=unlockdata&type=2", "");
    get("lock study data", [](DB &d, QObject *r) { return d.lockStudyData(r, 4); },
        "/ZAzid?cmd=lockstudydata&type=4", "");
    get("unlock study data", [](DB &d, QObject *r) { return d.unlockStudyData(r, 4); },
        "/ZAzid?cmd=unlockstudydata&type=4", "");
    get("study db", [](DB &d, QObject *r) { return d.getStudyDb(r, 12); }, "/ZAzid?cmd=getstudydb&study=12", "");
    post("put study db", [](DB &d, QObject *r) { return d.putStudyDb(r, "db"); }, "/ZAzid?cmd=putstudydb", "db", "");
    get("get user", [](DB &d, QObject *r) { return d.getUser(r, "ann lee", true); },
        "/ZAzid?cmd=getuser&username=ann%20lee&includetype", "");
    get("list users: includetype before compress", [](DB &d, QObject *r) { return d.listUsers(r, true, true); },
        "/ZAzid?cmd=listusers&includetype&compress", "");
    get("users by e-mail", [](DB &d, QObject *r) { return d.listUsersByEmail(r, "a+b@x.org"); },
        "/ZAzid?cmd=listusersbyemail&email=a%2Bb%40x.org", "");
    post("save user: no tfa flag while the server lacks two factors",
         [](DB &d, QObject *r) {
             d.setConnected(true);
             return d.saveUser(r, "ann|1", true, 2, true, true);
         },
         "/ZAzid?cmd=saveuser&sso_flag=1", "ann|1\r\n", "");
    post("save user: tfa flag when logged in and supported",
         [](DB &d, QObject *r) {
             d.setConnected(true);
             d.setTwoFactorSupported(true);
             return d.saveUser(r, "ann|1", true, 2, true, false);
         },
         "/ZAzid?cmd=saveuser&tfa_flag=2&sso_flag=0", "ann|1\r\n", "");
    post("save user: no tfa flag when not logged in",
         [](DB &d, QObject *r) {
             d.setTwoFactorSupported(true);
             return d.saveUser(r, "ann|1", true, 2, false, false);
         },
         "/ZAzid?cmd=saveuser", "ann|1\r\n", "");
    get("lock user", [](DB &d, QObject *r) { return d.lockUser(r, "bob"); }, "/ZAzid?cmd=lockuser&username=bob", "");
    get("unlock user", [](DB &d, QObject *r) { return d.unlockUser(r); }, "/ZAzid?cmd=unlockuser", "");
    post("contact info", [](DB &d, QObject *r) { return d.updateContactInfo(r, "bob", "phone|1\n"); },
         "/ZAzid?cmd=updatecontactinfo&username=bob", "phone|1\n", "");
    get("list roles", [](DB &d, QObject *r) { return d.listRoles(r, 12, true); },
        "/ZAzid?cmd=listroles&study=12&compress", "nimbrel/rolelist");
    get("get role", [](DB &d, QObject *r) { return d.getRole(r, 8); }, "/ZAzid?cmd=getrole&role=8", "");
    get("next role", [](DB &d, QObject *r) { return d.nextRole(r); }, "/ZAzid?cmd=nextrole", "");
    get("role permissions", [](DB &d, QObject *r) { return d.listRolePermissions(r, 8); },
        "/ZAzid?cmd=listroleperms&role=8", "");
    get("role users", [](DB &d, QObject *r) { return d.listRoleUsers(r, 8, true); },
        "/ZAzid?cmd=listroleusers&role=8&compress", "");
    get("user roles", [](DB &d, QObject *r) { return d.listUserRoles(r, "bob"); },
        "/ZAzid?cmd=listuserroles&username=bob", "");
    post("save role", [](DB &d, QObject *r) { return d.saveRole(r, "8|Monitor"); }, "/ZAzid?cmd=saverole",
         "8|Monitor\r\n", "");
    post("save role permissions", [](DB &d, QObject *r) { return d.saveRolePermissions(r, "8|1|1"); },
         "/ZAzid?cmd=saveroleperm", "8|1|1\r\n", "");
    post("save user role", [](DB &d, QObject *r) { return d.saveUserRole(r, "bob|8"); }, "/ZAzid?cmd=saveuserrole",
         "bob|8\r\n", "");
    get("lock role", [](DB &d, QObject *r) { return d.lockRole(r, 8); }, "/ZAzid?cmd=lockrole&role=8", "");
    get("unlock role", [](DB &d, QObject *r) { return d.unlockRole(r); }, "/ZAzid?cmd=unlockrole", "");
    get("restrictions: nothing but the command",
        [](DB &d, QObject *r) { return d.listQcCategoryRestrictions(r, "", "", false); },
        "/ZAzid?cmd=listqccatrestricts", "");
    get("restrictions with lists", [](DB &d, QObject *r) { return d.listQcCategoryRestrictions(r, "1-3", "2,4", true); },
        "/ZAzid?cmd=listqccatrestricts&studies=1-3&roles=2%2C4&compress", "");
    post("save restrictions", [](DB &d, QObject *r) { return d.saveQcCategoryRestrictions(r, 12, 8, "1|0\n"); },
         "/ZAzid?cmd=saveqccatrestricts&study=12&role=8", "1|0\n", "");
    post("permission log: limit 0 and start 0 send neither",
         [](DB &d, QObject *r) { return d.getPermissionLog(r, "q", 0, 0); }, "/ZAzid?cmd=permlog&compress", "q", "");
    post("permission log page", [](DB &d, QObject *r) { return d.getPermissionLog(r, "q", 50, 101); },
         "/ZAzid?cmd=permlog&compress&limit=50&start=101", "q", "");
    post("permission log count", [](DB &d, QObject *r) { return d.countPermissionLog(r, "q"); },
         "/ZAzid?cmd=permlog&countonly", "q", "");
    get("epro admin", [](DB &d, QObject *r) { return d.getEproAdmin(r, "bob", "1,2", true); },
        "/ZAzid?cmd=geteproadmin&username=bob&studies=1%2C2&compress", "");
    get("epro admin, nothing named", [](DB &d, QObject *r) { return d.getEproAdmin(r, "", "", false); },
        "/ZAzid?cmd=geteproadmin", "");
    post("put epro admin: the caller's compressed body as it is",
         [](DB &d, QObject *r) { return d.putEproAdmin(r, qCompress(QByteArray("x")), true); },
         "/ZAzid?cmd=puteproadmin&compressed", qCompress(QByteArray("x")), "");
    get("change password: URL-safe Base64, no validity",
        [](DB &d, QObject *r) { return d.changePassword(r, "ann lee", "p?>~", -1); },
        "/ZAzid?cmd=chpass&username=ann%20lee&password=cD8-fg&encoded", "nimbrel/password-changed");
    get("change password: validity 0 is sent",
        [](DB &d, QObject *r) { return d.changePassword(r, "ann", "???", 0); },
        "/ZAzid?cmd=chpass&username=ann&password=Pz8_&encoded&validity=0", "nimbrel/password-changed");
    get("check password", [](DB &d, QObject *r) { return d.checkPassword(r, "???"); },
        "/ZAzid?cmd=checkpass&password=Pz8_&encoded", "nimbrel/checkpass");
    get("reset password", [](DB &d, QObject *r) { return d.resetPassword(r, "ann", "ann@x.org"); },
        "/ZAzid?cmd=resetpass&username=ann&email=ann%40x.org", "nimbrel/password-reset");
    get("broadcast as JSON", [](DB &d, QObject *r) { return d.getBroadcast(r, "login_html", true); },
        "/ZAzid?cmd=getbroadcast&type=login_html&json", "nimbrel/getbroadcast");
    postCompressed("put broadcast", [](DB &d, QObject *r) { return d.putBroadcast(r, "login_html", "<b>hi</b>"); },
                   "/ZAzid?cmd=putbroadcast&type=login_html&compressed", "<b>hi</b>", "");
    get("country codes", [](DB &d, QObject *r) { return d.getCountryCodes(r, true); },
        "/ZAzid?cmd=getcountrycodes&compress", "");
    post("mail document", [](DB &d, QObject *r) { return d.sendMail(r, "a@x.org", "b@x.org", "Hi", "Body"); },
         "/ZAzid?cmd=mail&isjson",
         "{\n    \"message\": \"Body\",\n    \"replyTo\": \"b@x.org\",\n    \"sendTo\": \"a@x.org\",\n"
         "    \"subject\": \"Hi\"\n}\n",
         "nimbrel/mail");
}

void tst_DBCommands::imageCommands_data()
{
    addColumns();
    get("image, id encoded", [](DB &d, QObject *r) { return d.getImage(r, "2024/01 7", true); },
        "/ZAzid?cmd=getimage&imageid=2024%2F01%207&hdimage", "");
    post("put image", [](DB &d, QObject *r) { return d.putImage(r, "img1", "tif", "II*\0"); },
         "/ZAzid?cmd=putimage&imageid=img1&format=tif", "II*", "");
    post("attach secondary: plate argument before visit, path visit first",
         [](DB &d, QObject *r) { return d.attachSecondary(r, "img1", "tif", 1001, 5, 2, "II*"); },
         "/ZAzid?cmd=attachsecondary&imageid=img1&format=tif&id=1001&visit=2&plate=5", "II*",
         "nimbrel/attachsecondary");
    post("notify receipt", [](DB &d, QObject *r) { return d.notifyReceipt(r, "fax|1\n"); },
         "/ZAzid?cmd=notifyreceipt", "fax|1\n", "nimbrel/notifyreceipt");
    get("incoming receipt", [](DB &d, QObject *r) { return d.getIncomingReceipt(r, "f 1"); },
        "/ZAzid?cmd=getincomingreceipt&faxid=f%201", "nimbrel/incomingreceipt");
    get("fax id", [](DB &d, QObject *r) { return d.getFaxId(r, "2024/05"); }, "/ZAzid?cmd=getfaxid&faxyyww=2024%2F05",
        "");
    get("image log", [](DB &d, QObject *r) { return d.getImageLog(r); }, "/ZAzid?cmd=getimagelog&compress",
        "nimbrel/imagelog");
    get("new record count", [](DB &d, QObject *r) { return d.getNewRecordCount(r); }, "/ZAzid?cmd=newrecordcount",
        "nimbrel/newrecordcount");
    post("submit pdf: caller's compressed body as it is",
         [](DB &d, QObject *r) { return d.submitPdf(r, qCompress(QByteArray("%PDF")), "Site 3", true); },
         "/ZAzid?cmd=submitpdf&compressed&senderinfo=Site%203", qCompress(QByteArray("%PDF")), "nimbrel/submitpdf");
    post("submit pdf plain, no sender", [](DB &d, QObject *r) { return d.submitPdf(r, "%PDF", "", false); },
         "/ZAzid?cmd=submitpdf", "%PDF", "nimbrel/submitpdf");
    post("router image: format and empty body ask for the server's image",
         [](DB &d, QObject *r) { return d.newRouterImage(r, "a b", "png", {}); },
         "/ZAzid?cmd=newrouterimage&info=a%20b&format=png&useserverimage", {}, "");
    post("router image: body and no format send neither piece",
         [](DB &d, QObject *r) { return d.newRouterImage(r, "i", "", "PNG"); }, "/ZAzid?cmd=newrouterimage&info=i",
         "PNG", "");
    post("router image from server", [](DB &d, QObject *r) { return d.newRouterImageFromServer(r, "i"); },
         "/ZAzid?cmd=newrouterimage&info=i&useserverimage", {}, "");
    get("router image: empty format still sent", [](DB &d, QObject *r) { return d.getRouterImage(r, "g1", ""); },
        "/ZAzid?cmd=getrouterimage&imgid=g1&format=", "");
    post("identify router image", [](DB &d, QObject *r) { return d.identifyRouterImage(r, "1|2|3", "tif", "II*"); },
         "/ZAzid?cmd=identifyrouterimage&record=1%7C2%7C3&format=tif", "II*", "");
    get("identify faxes: fax list first, no visit",
        [](DB &d, QObject *r) { return d.identifyRouterFaxes(r, "12", "3", "", "f1,f2"); },
        "/ZAzid?cmd=identifyrouterimage&faxlist=f1%2Cf2&study=12&plate=3", "");
    get("identify faxes: visit with a space", [](DB &d, QObject *r) { return d.identifyRouterFaxes(r, "12", "3", "7 b", "f1"); },
        "/ZAzid?cmd=identifyrouterimage&faxlist=f1&study=12&plate=3&visit=7%20b", "");
    get("delete router image", [](DB &d, QObject *r) { return d.deleteRouterImage(r, "g1"); },
        "/ZAzid?cmd=deleterouterimage&imgid=g1", "");
    get("lock router fax", [](DB &d, QObject *r) { return d.lockRouterFax(r, "f&1"); },
        "/ZAzid?cmd=lockrouterfax&faxid=f%261", "");
    get("unlock router fax", [](DB &d, QObject *r) { return d.unlockRouterFax(r, "f1"); },
        "/ZAzid?cmd=unlockrouterfax&faxid=f1", "");
    get("log router action", [](DB &d, QObject *r) { return d.logRouterAction(r, "g1", "sent to 3"); },
        "/ZAzid?cmd=logrouteraction&imgid=g1&action=sent%20to%203", "");
    get("router locks", [](DB &d, QObject *r) { return d.getRouterLocks(r, "7"); }, "/ZAzid?cmd=getrouterlocks&genid=7",
        "");
    get("router ids", [](DB &d, QObject *r) { return d.getRouterIds(r, "7"); }, "/ZAzid?cmd=getrouterids&genid=7",
        "nimbrel/getrouterids");
    get("inbound db", [](DB &d, QObject *r) { return d.getInboundDb(r); }, "/ZAzid?cmd=getinbounddb", "");
    post("put inbound db", [](DB &d, QObject *r) { return d.putInboundDb(r, "in"); }, "/ZAzid?cmd=putinbounddb", "in",
         "");
    get("outbound db", [](DB &d, QObject *r) { return d.getOutboundDb(r); }, "/ZAzid?cmd=getoutbounddb", "");
    post("put outbound db", [](DB &d, QObject *r) { return d.putOutboundDb(r, "out"); }, "/ZAzid?cmd=putoutbounddb",
         "out", "");
    get("inbound status", [](DB &d, QObject *r) { return d.getInboundStatus(r); }, "/ZAzid?cmd=getinboundstatus", "");
    get("outbound status", [](DB &d, QObject *r) { return d.getOutboundStatus(r); }, "/ZAzid?cmd=getoutboundstatus",
        "");
    get("enable incoming", [](DB &d, QObject *r) { return d.enableIncoming(r, "k 1"); },
        "/ZAzid?cmd=enablein&key=k%201", "");
    get("disable incoming", [](DB &d, QObject *r) { return d.disableIncoming(r, "k"); }, "/ZAzid?cmd=disablein&key=k",
        "");
    get("start outbound", [](DB &d, QObject *r) { return d.startOutbound(r); }, "/ZAzid?cmd=startout", "");
    get("stop outbound", [](DB &d, QObject *r) { return d.stopOutbound(r); }, "/ZAzid?cmd=stopout", "");
}

void tst_DBCommands::reportCommands_data()
{
    addColumns();
    get("edit check: empty param still sent", [](DB &d, QObject *r) { return d.runEditCheck(r, "check 1", "", true); },
        "/ZAzid?cmd=run&type=ec&name=check%201&param=&compress", "nimbrel/runeditcheck");
    get("compile: supressundef before compress", [](DB &d, QObject *r) { return d.compileEditChecks(r, true, true); },
        "/ZAzid?cmd=run&type=eccompile&name=production&supressundef&compress", "");
    postCompressed("check syntax", [](DB &d, QObject *r) { return d.checkSyntax(r, true, "a b.ec", "edit x {}"); },
                   "/ZAzid?cmd=checksyntax&compressed&name=production&file=a%20b.ec&supressundef", "edit x {}", "");
    get("sas job: createall", [](DB &d, QObject *r) { return d.runSasJob(r, "job", "p=1", true); },
        "/ZAzid?cmd=run&type=sas&name=job&param=p%3D1&createall", "nimbrel/runsas");
    get("sas job: create", [](DB &d, QObject *r) { return d.runSasJob(r, "job", "", false); },
        "/ZAzid?cmd=run&type=sas&name=job&param=&create", "nimbrel/runsas");
    get("sas: no param, no flag", [](DB &d, QObject *r) { return d.runSas(r, "job", ""); },
        "/ZAzid?cmd=run&type=sas&name=job", "nimbrel/runsas");
    get("sas with param", [](DB &d, QObject *r) { return d.runSas(r, "job", "x y"); },
        "/ZAzid?cmd=run&type=sas&name=job&param=x%20y", "nimbrel/runsas");
    get("study report", [](DB &d, QObject *r) { return d.runReport(r, true, "Visits", "-s 3", true); },
        "/ZAzid?cmd=run&type=studyreport&name=Visits&param=-s%203&compress", "nimbrel/runreport");
    get("system report", [](DB &d, QObject *r) { return d.runReport(r, false, "ZT_ICcenters", "", false); },
        "/ZAzid?cmd=run&type=ztsummary&name=ZT_ICcenters&param=", "nimbrel/runreport");
    get("report info, study", [](DB &d, QObject *r) { return d.getReportInfo(r, true, true); },
        "/ZAzid?cmd=reportlist&detail=info&type=study&compress", "nimbrel/reportinfo");
    get("report catalogue, system", [](DB &d, QObject *r) { return d.getReportCatalogue(r, false, false); },
        "/ZAzid?cmd=reportlist&detail=list&type=nimbrel", "nimbrel/reportlist");
    get("list view, all sites", [](DB &d, QObject *r) { return d.getListView(r, 65535, "My view", false, true); },
        "/ZAzid?cmd=listviews&name=My%20view&json&compress&rawdata", "nimbrel/listviews");
    get("list view of a site", [](DB &d, QObject *r) { return d.getListView(r, 4, "v", true, false); },
        "/ZAzid?cmd=listviews&name=v&json&compress&site=4&metadata", "nimbrel/listviews");
    get("queries of all sites", [](DB &d, QObject *r) { return d.getQueries(r, 65535, "", false); },
        "/ZAzid?cmd=qcs&site=all&compress", "nimbrel/qcs");
    get("queries of site 4", [](DB &d, QObject *r) { return d.getQueries(r, 4, "1-9", true); },
        "/ZAzid?cmd=qcs&site=4&compress&list=1-9&excludetest", "nimbrel/qcs");
    get("reasons of all sites", [](DB &d, QObject *r) { return d.getReasons(r, 65535, "a b", false); },
        "/ZAzid?cmd=reasons&site=all&compress&list=a%20b", "nimbrel/reasons");
    get("reasons of site 0", [](DB &d, QObject *r) { return d.getReasons(r, 0, "", true); },
        "/ZAzid?cmd=reasons&site=0&compress&excludetest", "nimbrel/reasons");
    post("query problem counts", [](DB &d, QObject *r) { return d.getQueryProblemCounts(r, "1", "1001", "2", "5"); },
         "/ZAzid?cmd=qcproblem", "centers 1\r\npids 1001\r\nvisits 2\r\nplates 5\r\n", "nimbrel/qcproblem");
    post("status counts with empty selections", [](DB &d, QObject *r) { return d.getStatusCounts(r, "", "", "", ""); },
         "/ZAzid?cmd=status", "centers \r\npids \r\nvisits \r\nplates \r\n", "nimbrel/status");
    post("metadata status: type only in the path",
         [](DB &d, QObject *r) { return d.getMetaStatus(r, "1001", "2", "5", "q c", "1", "3", "u"); },
         "/ZAzid?cmd=metastatus&type=q%20c&isjson",
         "{\n    \"categories\": \"3\",\n    \"plates\": \"5\",\n    \"statuses\": \"1\",\n    \"subjects\": \"1001\",\n"
         "    \"uses\": \"u\",\n    \"visits\": \"2\"\n}\n",
         "nimbrel/metastatus");
    post("tasks by fields", [](DB &d, QObject *r) { return d.getTasksByFields(r, "<T/>"); }, "/ZAzid?cmd=taskbyfields",
         "<T/>", "nimbrel/taskbyfields");
    get("schedule: one subject", [](DB &d, QObject *r) { return d.getSchedule(r, -1, 1001, 1, false, false); },
        "/ZAzid?cmd=scheduleinfo&compress&id=1001&limit=1", "nimbrel/scheduleinfo");
    get("schedule: a page of a site", [](DB &d, QObject *r) { return d.getSchedule(r, 3, 1001, 20, true, false); },
        "/ZAzid?cmd=scheduleinfo&compress&site=3&start=1001&limit=20&desc", "nimbrel/scheduleinfo");
    get("schedule: only internal", [](DB &d, QObject *r) { return d.getSchedule(r, -1, 0, 0, false, true); },
        "/ZAzid?cmd=scheduleinfo&compress&internal", "nimbrel/scheduleinfo");
    get("schedule: site 0 and a limit", [](DB &d, QObject *r) { return d.getSchedule(r, 0, 0, 5, false, false); },
        "/ZAzid?cmd=scheduleinfo&compress&site=0&limit=5", "nimbrel/scheduleinfo");
    get("site schedule", [](DB &d, QObject *r) { return d.getSiteSchedule(r, 3, true); },
        "/ZAzid?cmd=scheduleinfo&site=3&compress&internal", "nimbrel/scheduleinfo");
    get("subject schedule", [](DB &d, QObject *r) { return d.getSubjectSchedule(r, 281474976710655ULL, false); },
        "/ZAzid?cmd=scheduleinfo&id=281474976710655&compress", "nimbrel/scheduleinfo");
    get("study schedule", [](DB &d, QObject *r) { return d.getStudySchedule(r, false); },
        "/ZAzid?cmd=scheduleinfo&compress", "nimbrel/scheduleinfo");
    get("missed records of all sites", [](DB &d, QObject *r) { return d.exportMissedRecords(r, 65535, true); },
        "/ZAzid?cmd=exportlost&compress&excludetest", "nimbrel/exportlost");
    get("missed records of a site", [](DB &d, QObject *r) { return d.exportMissedRecords(r, 3, false); },
        "/ZAzid?cmd=exportlost&compress&site=3", "nimbrel/exportlost");
    get("export plate: all_status empty when off",
        [](DB &d, QObject *r) { return d.exportPlate(r, 5, false, 65535, "", false); },
        "/ZAzid?cmd=exportplate&plate=5&all_status=&compress", "nimbrel/exportplate");
    get("export plate with everything", [](DB &d, QObject *r) { return d.exportPlate(r, 5, true, 2, "1001-1009", true); },
        "/ZAzid?cmd=exportplate&plate=5&all_status=1&compress&site=2&list=1001-1009&excludetest",
        "nimbrel/exportplate");
    postCompressed("odm request document compressed",
                   [](DB &d, QObject *r) { return d.exportOdm(r, "", "1-3", "", "", "", "", false, true, true); },
                   "/ZAzid?cmd=odm&compress&compressed&rawdata",
                   R"({"fieldAlias":true,"sites":"1-3","systemFields":false})", "nimbrel/odm");
    get("audit trace of selections", [](DB &d, QObject *r) { return d.getAuditTrace(r, "1001", "", "5 6"); },
        "/ZAzid?cmd=audittrace&subjects=1001&plates=5%206&compress", "nimbrel/audittrace");
    get("audit trace without selections", [](DB &d, QObject *r) { return d.getAuditTrace(r, "", "", ""); },
        "/ZAzid?cmd=audittrace&compress", "nimbrel/audittrace");
    get("subject audit trace", [](DB &d, QObject *r) { return d.getSubjectAuditTrace(r, 1001); },
        "/ZAzid?cmd=audittrace&compress&id=1001&orderkeys", "nimbrel/audittrace");
    get("visit audit trace", [](DB &d, QObject *r) { return d.getVisitAuditTrace(r, 1001, 2); },
        "/ZAzid?cmd=audittrace&compress&id=1001&visit=2", "nimbrel/audittrace");
    get("plate audit trace", [](DB &d, QObject *r) { return d.getPlateAuditTrace(r, 1001, 5); },
        "/ZAzid?cmd=audittrace&compress&id=1001&plate=5", "nimbrel/audittrace");
    get("record audit trace", [](DB &d, QObject *r) { return d.getRecordAuditTrace(r, 1001, 2, 5); },
        "/ZAzid?cmd=audittrace&compress&id=1001&visit=2&plate=5", "nimbrel/audittrace");
    get("field audit trace", [](DB &d, QObject *r) { return d.getFieldAuditTrace(r, 1001, 2, 5, 9); },
        "/ZAzid?cmd=audittrace&compress&id=1001&visit=2&plate=5&field=9", "nimbrel/audittrace");
    get("field 0 is the record audit trace", [](DB &d, QObject *r) { return d.getFieldAuditTrace(r, 1001, 2, 5, 0); },
        "/ZAzid?cmd=audittrace&compress&id=1001&visit=2&plate=5", "nimbrel/audittrace");
    get("config audit", [](DB &d, QObject *r) { return d.getConfigAudit(r, "users,roles", 0, true); },
        "/ZAzid?cmd=configaudit&types=users%2Croles&days=0&compress", "");
    get("config audit without limits", [](DB &d, QObject *r) { return d.getConfigAudit(r, "", -1, false); },
        "/ZAzid?cmd=configaudit", "");
}

void tst_DBCommands::batchRunSendsTheCallTime()
{
    MovableClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 6)));
    server.script("runbatchec", ScriptedReply());
    roundTrip([](DB &d, QObject *r) { return d.runBatchEditChecks(r, "night ctl", "", "log.xsl", "", true, false); });
    clock.advance(61);
    roundTrip([](DB &d, QObject *r) { return d.runBatchEditChecks(r, "c", "a,b", "", "o", false, true); });
    const QList<ReceivedRequest> log = server.requests("runbatchec");
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).path, QByteArray("/ZAzid?cmd=runbatchec&control=night%20ctl&starton=2026-03-04%2009%3A05%3A06"
                                        "&xsl=log.xsl&task&compress"));
    QCOMPARE(log.at(1).path, QByteArray("/ZAzid?cmd=runbatchec&control=c&starton=2026-03-04%2009%3A06%3A07"
                                        "&names=a%2Cb&output=o&runexecute&compress"));
}

void tst_DBCommands::listReportFollowsServerVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("path");
    const QByteArray old = "/ZAzid?cmd=getreport&metadata&json&compress&list=1001%2C1002";
    const QByteArray view = "/ZAzid?cmd=listviews&name=1001%2C1002&json&compress&site=3&metadata";
    QTest::newRow("unknown version") << "" << old;
    QTest::newRow("5.5") << "5.5" << old;
    QTest::newRow("5.6") << "5.6" << view;
    QTest::newRow("5.10") << "5.10" << view;
    QTest::newRow("6.0") << "6.0" << view;
}

void tst_DBCommands::listReportFollowsServerVersion()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, path);
    db->setServerVersion(version);
    server.script("getreport", ScriptedReply::nimbrel("getreport", ""));
    server.script("listviews", ScriptedReply::nimbrel("listviews", ""));
    QCOMPARE(roundTrip([](DB &d, QObject *r) { return d.getListReport(r, 3, "1001,1002"); }).status, 200);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().path, path);
}

void tst_DBCommands::lineBreakingFileNamesAreRefused_data()
{
    QTest::addColumn<Command>("command");
    QTest::newRow("delete: a second line would delete another file")
            << Command([](DB &d, QObject *r) { return d.deleteFile(r, "ec", "mine.ec\r\ntheirs.ec"); });
    QTest::newRow("delete sas: line feed") << Command([](DB &d, QObject *r) { return d.deleteSasFile(r, "a\nb"); });
    QTest::newRow("rename: bar in the new name")
            << Command([](DB &d, QObject *r) { return d.renameFile(r, "lut", "a.lut", "b|c.lut"); });
    QTest::newRow("rename: line break in the old name")
            << Command([](DB &d, QObject *r) { return d.renameFile(r, "lut", "a\r", "b.lut"); });
}

void tst_DBCommands::lineBreakingFileNamesAreRefused()
{
    QFETCH(Command, command);
    server.script("deletefile", ScriptedReply());
    server.script("renamefile", ScriptedReply());
    const CaughtReply reply = roundTrip(command);
    QVERIFY(reply.id > 0);
    QCOMPARE(reply.status, 400);
    QVERIFY(!reply.text.isEmpty());
    // Nothing reached the server, and later requests get ids of their own.
    server.script("sequence", ScriptedReply::nimbrel("sequence", "1"));
    const CaughtReply next = roundTrip([](DB &d, QObject *r) { return d.getSequence(r); });
    QCOMPARE(next.status, 200);
    QVERIFY(next.id > reply.id);
    QCOMPARE(server.requests().size(), 1);
}

void tst_DBCommands::refusedRequestCanBeCancelled()
{
    const int refused = db->deleteFile(catcher, "ec", "a\nb");
    QCOMPARE(db->pendingCount(), 1);
    db->cancelRequest(refused);
    QCOMPARE(db->pendingCount(), 0);
    server.script("sequence", ScriptedReply::nimbrel("sequence", "1"));
    const CaughtReply next = roundTrip([](DB &d, QObject *r) { return d.getSequence(r); });
    QCOMPARE(next.status, 200);
    QCOMPARE(catcher->replies.size(), 1);
}

void tst_DBCommands::versionTest_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("below");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("5.0") << "5.0" << true;
    QTest::newRow("5.5") << "5.5" << true;
    QTest::newRow("5.6") << "5.6" << false;
    QTest::newRow("5.10 is not 5.1") << "5.10" << false;
    QTest::newRow("6.0") << "6.0" << false;
    QTest::newRow("not a number") << "x.y" << true;
}

void tst_DBCommands::versionTest()
{
    QFETCH(QString, version);
    QTEST(isVersionBelow5_6(version), "below");
}

QTEST_GUILESS_MAIN(tst_DBCommands)
#include "tst_dbcommands.moc"
