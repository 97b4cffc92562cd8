// The lookup, sequence and information built-ins in batch runs: each case is
// an edit check written as source, run at plate exit of one record, whose
// ztmessage shows what the built-ins answered.
#include "batchfixture.h"
#include "ectestsupport.h"

#include "batch/batchlog.h"
#include "editcheck/batch/batchbridge.h"
#include "editcheck/batch/batchec.h"
#include "editcheck/batch/batchedit.h"
#include "editcheck/batch/batchtrigger.h"
#include "editcheck/batch/pagedata.h"
#include "editcheck/batch/pagedatamap.h"
#include "editcheck/batch/triggerdata.h"
#include "editcheck/batch/studyschemasource.h"
#include "editcheck/ecinterpreter.h"
#include "model/lutmap.h"
#include "model/moduleref.h"
#include "model/study.h"
#include "net/db.h"
#include "testdata.h"

#include <QtTest>

namespace {

// Plate n: VISIT 5, PID 6, DRUG 7 (text), VISDT 8 (the visit date). Gives the
// DRUG module field, whose edit-check lists the placed field inherits.
Field *makeInfoPlate(Study *study, int number)
{
    using namespace ModelBuilder;
    Field *numberStyle = style(study, QStringLiteral("NUM%1").arg(number), 1);
    Field *textStyle = style(study, QStringLiteral("TXT%1").arg(number), 2);
    Field *dateStyle = style(study, QStringLiteral("DAT%1").arg(number), 3);
    Module *m = module(study, QStringLiteral("INFO%1").arg(number));
    const struct { const char *name; Field *style; const char *format; } defs[] = {
        {"VISIT", numberStyle, "nnn"}, {"PID", numberStyle, "nnnnn"}, {"DRUG", textStyle, ""},
        {"VISDT", dateStyle, "yyyy/mm/dd"}};
    Field *drug = nullptr;
    for (const auto &def : defs) {
        Field *f = moduleField(m, def.style, QString::fromLatin1(def.name));
        f->setFormat(QString::fromLatin1(def.format));
        f->setStore(def.format[0] ? uint(qstrlen(def.format)) : 30u);
        if (def.style == dateStyle)
            f->setUse(1);
        if (def.style == textStyle)
            drug = f;
    }
    drug->setDescription(QStringLiteral("Drug taken"));
    drug->setUserProperty(12, QStringLiteral("F-one"));
    auto *plate = new Plate(study, number);
    plate->setDescription(QStringLiteral("Vitals"));
    plate->setUserProperty(2, QStringLiteral("P-one"));
    ModuleRef *reference = place(plate, m, 1);
    reference->setUserProperty(2, QStringLiteral("M-one"));
    study->addPlate(plate);
    plate->getFields(true);
    return drug;
}

QString recordLine(quint64 subject, int visit, int plate, const QString &drug)
{
    return QStringLiteral("2|1|0000/0000000|7|%1|%2|%3|%4||0|stamp1|stamp2|")
        .arg(plate).arg(visit).arg(subject).arg(drug);
}

// One key-info line: subject, visit, plate, status, image id, format, arrival,
// first and last arrival, pages, sender, visit date.
QString keyLine(const QString &keys, int status, const QString &image, const QString &format = QString(),
                const QString &arrivals = QStringLiteral("||"), int pages = 0, const QString &sender = QString(),
                const QString &visitDate = QString())
{
    return QStringLiteral("%1|%2|1|%3|%4|%5|%6|%7|%8|crt|mdf")
        .arg(keys).arg(status).arg(image, format, arrivals).arg(pages).arg(sender, visitDate);
}

QByteArray demoFile(const char *name)
{
    return TestData::readFile(TestData::sourcePath(QStringLiteral("studyserver/studies/demo/") + QLatin1String(name)));
}

QByteArray lines(const QStringList &list)
{
    return list.join(QLatin1Char('\n')).toUtf8();
}

// Site 1 holds subjects 1001 to 1999 with protocol 1.0 from 2000, 2.0 from 2001
// and 9.9 from 2999; site 99 is the error monitor.
const char *const kSites =
    "1|Dr. Ada Vale|Northside Clinic|1 Harbour Road|+1 555 0101|country:CA;protocol1:1.0;"
    "protocol1Date:2000/01/01;protocol2:2.0;protocol2Date:2001/01/01;protocol3:9.9;protocol3Date:2999/01/01|"
    "+1 555 0100|Dr. Ada Vale||north@example.org|1001 1999\n"
    "2|Dr. Lee Park|Eastside Clinic|2 Bay Road|+1 555 0202|country:FR|+1 555 0200|Dr. Lee Park||east@example.org|"
    "4000000000 4000000099\n"
    "99|Data Management|Error Monitor|Data Centre||country:DE|+1 555 0999|||dm@example.org|ERROR MONITOR\n";

// visit|type|label|date plate|date field|due|overdue|required|optional|missed|termination|order|combine
const char *const kVisits = R"(1|B|Baseline|5|VISDT|3|7|1-3|4,6|9|||0
2|S|Follow-up|5|VISDT|0|0|5||||5|0
10~12|S|Week %S|5|VISDT|7|3|5||||5|1
)";

const char *const kPages = R"(Page Map
5|1|Vital signs visit %S
5|2|Drug %8
S|1|BL
S|10-12|WK%S
)";

// Everything the server holds in these tests.
void fillServer(MemoryInfoJob &job)
{
    job.lookupTables.insert(QStringLiteral("DRUGS"), demoFile("lut/DRUGS"));
    job.lookupTables.insert(QStringLiteral("LONG"),
                            "#N:Code|Text\nIBU|" + QString(10000, QChar(0xe9)).toUtf8() + "\n");
    job.sequences.insert(QStringLiteral("1001,5"), QStringLiteral("S-0007"));
    job.records.insert(MemoryJob::key(1001, 2, 5), recordLine(1001, 2, 5, QStringLiteral("ASA")));
    job.keyBodies.insert(QStringLiteral("1001,1,5"),
                         lines({keyLine("1001|1|5", 2, "0001/0001001", "PNG",
                                        "2026/01/05 10:00:00|2026/01/05 10:00:00|2026/01/07 09:30:00", 2, "fax-1"),
                                QStringLiteral("1001|1|5|2|1|0001/0001009|TIF|||"),
                                keyLine("1001|1|5", 2, "0001/0001002", "TIF",
                                        "2026/01/07 09:30:00|2026/01/05 10:00:00|2026/01/07 09:30:00", 1, "fax-2"),
                                keyLine("1001|1|5", 7, "0001/0001003", "JPG")}));
    // Visit dates: the date plate (5) wins over a later date on plate 6.
    job.keyBodies.insert(QStringLiteral("1001,1"),
                         lines({keyLine("1001|1|6", 2, "", "", "||", 0, "", "2026/03/09"),
                                keyLine("1001|1|5", 2, "", "", "||", 0, "", "2026/01/05")}));
    job.keyBodies.insert(QStringLiteral("1001,1,6"),
                         lines({keyLine("1001|1|6", 2, "", "", "||", 0, "", "2026/03/09")}));
    job.keyBodies.insert(QStringLiteral("1004,1"),
                         lines({keyLine("1004|1|5", 2, "", "", "||", 0, "", "2026/01/05"),
                                keyLine("1004|1|6", 2, "", "", "||", 0, "", "2026/03/09")}));
    job.keyBodies.insert(QStringLiteral("1002,1"),
                         lines({keyLine("1002|1|6", 2, "", "", "||", 0, "", "2026/03/09"),
                                keyLine("1002|1|6", 1, "", "", "||", 0, "", "2026/02/01")}));
    job.keyBodies.insert(QStringLiteral("1003,1"),
                         lines({keyLine("1003|1|5", 7, "", "", "||", 0, "", "2026/01/05"),
                                keyLine("1003|1|6", 2, "", "", "||", 0, "", "05-01-2026")}));
}

// A user with two roles: the first covers every subject.
void grantRoles(Study *study)
{
    BatchFixture::grantAll(study);
    BatchFixture::addRole(study->permissions(), 2, QStringLiteral("Monitor"), QStringLiteral("2001-2999"));
}

// A study, its server and the batch host, with the edit checks compiled.
class InfoRun
{
public:
    explicit InfoRun(const QByteArray &source)
        : db(QStringLiteral("clerk")), study(&db), host(), bridge(&host)
    {
        db.setUserFullName(QStringLiteral("Casey Clerk"));
        db.setUserEmail(QStringLiteral("clerk@example.org"));
        study.setStudy(254, QStringLiteral("Infostudy"));
        grantRoles(&study);
        drug = makeInfoPlate(&study, 5);
        makeInfoPlate(&study, 6);
        study.loadSites(kSites);
        study.readVisitMap(kVisits);
        study.readPageMap(kPages);
        study.setSubjectAliasMap(demoFile("subjectaliasmap"));
        study.lutMap()->loadLut(QStringLiteral("QC"), demoFile("lut/QC"));
        fillServer(job);
        job.study = &study;
        host.setBatch(&job);
        host.setBatchLog(&log);
        bridge.install();
        QString error;
        tokens = ecTokens(source, &error);
        compileError = error;
        if (!tokens.isEmpty()) {
            StudySchemaSource schema(&study);
            compiled = bridge.compileStudy(schema, tokens) == 0;
        }
        host.setCompiled(compiled);
    }

    // Runs the call at plate exit of the record; false when the record was not checked.
    bool check(const QString &call, const QString &line)
    {
        drug->setPlateExit(call);
        BatchEdit edit(&job);
        edit.setBatchLog(&log);
        edit.setApplySet(BatchEdit::ApplyData);
        edit.setLevel(1);
        host.setBatchEdit(&edit);
        Record record(line);
        const bool ok = edit.checkRecord(&record);
        host.setBatchEdit(nullptr);
        return ok;
    }

    DB db;
    Study study;
    MemoryInfoJob job;
    BatchEC host;
    BatchBridge bridge;
    BatchLog log;
    EcMessageCollector collector;
    Field *drug = nullptr;
    QByteArray tokens;
    QString compileError;
    bool compiled = false;
};

QByteArray probe(const QString &items)
{
    return QStringLiteral("edit Probe()\n{\n    ztmessage(%1);\n}\n").arg(items).toUtf8();
}

} // namespace

class TestBatchInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builtIns_data();
    void builtIns();
    void openStudy();
    void imageKeysDoNotHideVisitDate();
    void fullNameFallsBackToLogin();
    void keysOfAnotherStudyForgotten();
};

void TestBatchInfo::builtIns_data()
{
    QTest::addColumn<QString>("items");      // the ztmessage arguments
    QTest::addColumn<QString>("record");     // the record under check
    QTest::addColumn<QStringList>("messages"); // the whole batch log's messages
    QTest::addColumn<QStringList>("calls");  // the job's requests

    const auto row = [](const char *name, const QString &items, const QString &record,
                        const QStringList &messages, const QStringList &calls) {
        QTest::newRow(name) << items << record << messages << calls;
    };
    const QString s1001v1 = recordLine(1001, 1, 5, QStringLiteral("IBU"));
    const QString unknownDrug = recordLine(1001, 1, 5, QStringLiteral("XYZ"));

    row("lookup in a table the study holds",
        R"(ztlookup("QC", DRUG, "none", 0))",
        recordLine(1001, 1, 5, QStringLiteral("MISS")), QStringList{"m|Value is missing, please complete."},
        QStringList{});
    row("table the study lacks is loaded once through the job",
        R"(ztlookup("DRUGS", DRUG, "none", 0), "/", ztlookup("DRUGS", DRUG, "none", 0))",
        s1001v1, QStringList{"m|Ibuprofen/Ibuprofen"}, QStringList{"getlut DRUGS"});
    row("key not in the table gives the default",
        R"(ztlookup("DRUGS", DRUG, "none", 0))",
        unknownDrug, QStringList{"m|none"}, QStringList{"getlut DRUGS"});
    row("unknown table gives the default and an error",
        R"(ztlookup("NOSUCH", DRUG, "none", 0))",
        s1001v1, QStringList{"ws|Error: lookup table 'NOSUCH' not found.", "m|none"}, QStringList{"getlut NOSUCH"});
    row("long value cut at 16383 bytes between characters",
        R"(ztlength(ztlookup("LONG", DRUG, "", 0)))",
        s1001v1, QStringList{"m|8191"}, QStringList{"getlut LONG"});

    row("next sequence text",
        R"(ztgetseq(PID, 5))",
        s1001v1, QStringList{"m|S-0007"}, QStringList{"getseqs 1001,5"});
    row("sequence refused by the server",
        R"("[", ztgetseq(PID, 6), "]")",
        s1001v1, QStringList{"ws|Error: no sequence for 1001,6", "m|[]"}, QStringList{"getseqs 1001,6"});

    row("user information, keys in any case",
        R"(ztwhoami(), "/", ztuserinfo("username"), "/", ztuserinfo("FULLNAME"), "/", ztuserinfo("eMail"), "/", )"
        R"(ztuserinfo("Phone"), "/", ztuserinfo(""))",
        s1001v1, QStringList{"m|clerk/clerk/Casey Clerk/clerk@example.org//"}, QStringList{});
    row("role of the permission covering the keys",
        R"(ztrole(), "/", ztrole(2001, 1, 5))",
        s1001v1, QStringList{"m|Everything/Everything"}, QStringList{});

    row("site of a listed subject",
        R"(ztcenter(PID), "/", ztsiteinfo(PID, ZTSITE_COUNTRY), "/", ztsiteinfo(PID, ZTSITE_PROTOCOL2))",
        s1001v1, QStringList{"m|1/CA/2.0"}, QStringList{});
    row("unlisted subject falls back to the error monitor",
        R"(ztcenter(PID), "/", ztsiteinfo(PID, ZTSITE_COUNTRY))",
        recordLine(5555, 1, 5, QString()), QStringList{"m|99/DE"}, QStringList{});
    row("subject ids beyond 32 bits",
        R"(ztcenter(4000000005), "/", ztsiteinfo(4000000005, ZTSITE_COUNTRY), "/", ztgetseq(4000000005, 5))",
        s1001v1, QStringList{"ws|Error: no sequence for 4000000005,5", "m|2/FR/"},
        QStringList{"getseqs 4000000005,5"});
    row("protocol in effect today and on a date",
        R"(ztprotocol(PID, "today"), "/", ztprotocol(PID, "ToDay"), "/", ztprotocol(PID, "2000/06/01"), "/", )"
        R"(ztprotocol(PID, "1999/12/31"))",
        s1001v1, QStringList{"m|2.0/2.0/1.0/"}, QStringList{});

    row("visit map items",
        R"(ztvisitinfo(PID, 1, ZTVISIT_TYPE), "/", ztvisitinfo(PID, 1, ZTVISIT_ACRONYM), "/", ztvisitinfo(PID, 1, )"
        R"(ZTVISIT_LABEL), "/", ztvisitinfo(PID, 1, ZTVISIT_DUE), "/", ztvisitinfo(PID, 1, ZTVISIT_OVERDUE), "/", )"
        R"(ztvisitinfo(PID, 1, ZTVISIT_REQUIREDPLATES), "/", ztvisitinfo(PID, 1, ZTVISIT_OPTIONALPLATES), "/", )"
        R"(ztvisitinfo(PID, 1, ZTVISIT_MISSEDPLATE), "/", ztvisitinfo(PID, 50, ZTVISIT_TYPE))",
        s1001v1, QStringList{"m|B/BL/Baseline/3/7/1,2,3/4,6/9/"}, QStringList{});
    row("visit label with cycle numbering",
        R"(ztvisitinfo(PID, 11, ZTVISIT_LABEL), "/", ztvisitinfo(PID, 11, ZTVISIT_ACRONYM))",
        s1001v1, QStringList{"m|Week 11/WK11"}, QStringList{});
    row("visit date from the date plate, asked once",
        R"(ztvisitinfo(PID, 1, ZTVISIT_DATE), "/", ztvisitinfo(PID, 1, ZTVISIT_DATE))",
        s1001v1, QStringList{"m|2026-01-05/2026-01-05"}, QStringList{"keysinfo 1001,1"});
    row("date plate read first still wins",
        R"(ztvisitinfo(PID, 1, ZTVISIT_DATE))",
        recordLine(1004, 1, 5, QString()), QStringList{"m|2026-01-05"}, QStringList{"keysinfo 1004,1"});
    row("without the date plate the latest other date",
        R"(ztvisitinfo(PID, 1, ZTVISIT_DATE))",
        recordLine(1002, 1, 5, QString()), QStringList{"m|2026-03-09"}, QStringList{"keysinfo 1002,1"});
    row("no date from a deleted record or a value out of format, asked once",
        R"("[", ztvisitinfo(PID, 1, ZTVISIT_DATE), ztvisitinfo(PID, 1, ZTVISIT_DATE), "]")",
        recordLine(1003, 1, 5, QString()), QStringList{"m|[]"}, QStringList{"keysinfo 1003,1"});

    row("page label of the page map",
        R"(ztpageinfo(PID, 1, 5, ZTPAGE_LABEL), "/", ztpageinfo(PID, 1, 0, ZTPAGE_LABEL))",
        s1001v1, QStringList{"m|Vital signs visit 1/"}, QStringList{});
    row("page label built from the fetched record",
        R"(ztpageinfo(PID, 2, 5, ZTPAGE_LABEL))",
        s1001v1, QStringList{"m|Drug ASA"}, QStringList{"fetch 1001,2,5"});

    row("image of the key: primary and by id, asked once",
        R"(ztimageinfo(PID, 1, 5, "", ZTIMAGE_FORMAT), "/", ztimageinfo(PID, 1, 5, "", ZTIMAGE_SENDER), "/", )"
        R"(ztimageinfo(PID, 1, 5, "", ZTIMAGE_ARRIVAL), "/", ztimageinfo(PID, 1, 5, "0001/0001001", ZTIMAGE_PAGES), )"
        R"("/", ztimageinfo(PID, 1, 5, "0001/0001001", ZTIMAGE_FIRSTARRIVAL), "/", ztimageinfo(PID, 1, 5, )"
        R"("0001/0001001", ZTIMAGE_LASTARRIVAL), "/", ztimageinfo(PID, 1, 5, "0001/0001009", ZTIMAGE_FORMAT))",
        s1001v1, QStringList{"m|TIF/fax-2/2026/01/07 09:30:00/2/2026/01/05 10:00:00/2026/01/07 09:30:00/"},
        QStringList{"keysinfo 1001,1,5"});
    row("key the server does not know: empty, asked once",
        R"("[", ztimageinfo(PID, 3, 5, "", ZTIMAGE_FORMAT), ztimageinfo(PID, 3, 5, "", ZTIMAGE_PAGES), "]")",
        s1001v1, QStringList{"m|[]"}, QStringList{"keysinfo 1001,3,5"});
    row("plate 0 asks nothing",
        R"("[", ztimageinfo(PID, 1, 0, "", ZTIMAGE_FORMAT), "]")",
        s1001v1, QStringList{"m|[]"}, QStringList{});

    row("study, plate, module and field properties",
        R"(ztstudyinfo(ZTSTUDY_NUMBER), "/", ztstudyinfo(ZTSTUDY_NAME), "/", ztplateinfo(5, ZTPLATE_DESC), "/", )"
        R"(ztplateinfo(5, ZTPLATE_USER1), "/", ztmoduleinfo(DRUG, ZTMODULE_NAME), "/", ztmoduleinfo(DRUG, )"
        R"(ZTMODULE_USER1), "/", ztvarinfo(DRUG, ZTVAR_DESC, ""), "/", ztvarinfo(DRUG, ZTVAR_USER1, ""))",
        s1001v1, QStringList{"m|254/Infostudy/Vitals/P-one/INFO5/M-one/Drug taken/F-one"}, QStringList{});
    row("subject aliases both ways",
        R"(ztid2alias(PID), "/", ztalias2id("NS-002"), "/", ztid2alias(4444), "/", ztalias2id("XX-9"))",
        s1001v1, QStringList{"m|NS-001/1002//0"}, QStringList{});
    row("task, capture and preference texts are empty in batch",
        R"("[", zttask(), ztcapture("a", "b", "c"), ztprefinfo("x"), "]")",
        s1001v1, QStringList{"m|[]"}, QStringList{});
}

void TestBatchInfo::builtIns()
{
    QFETCH(QString, items);
    QFETCH(QString, record);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, calls);

    InfoRun run(probe(items));
    QVERIFY2(run.compiled, qPrintable(run.compileError + run.collector.errors.join(QLatin1Char('\n'))));
    QVERIFY(run.check(QStringLiteral("Probe"), record));
    QCOMPARE(run.log.messages(), messages);
    QCOMPARE(run.job.calls, calls);
}

// While the study opens there is no record: role names are all the user's,
// and the operations on records answer empty without asking the server.
void TestBatchInfo::openStudy()
{
    InfoRun run(R"(
edit ZTopen_study()
{
    ztpref("layout", "wide", ZTPREF_CURRENT);
    ztmessage(ztrole(1001, 1, 5), "/", ztcenter(1001), "/", ztgetseq(1001, 5), "/",
              ztpageinfo(1001, 1, 5, ZTPAGE_LABEL), "/", ztsiteinfo(1001, ZTSITE_ID), "/",
              ztvisitinfo(1001, 1, ZTVISIT_TYPE), "/", ztlookup("DRUGS", DRUG, "none", 0));
}
)");
    QVERIFY2(run.compiled, qPrintable(run.compileError + run.collector.errors.join(QLatin1Char('\n'))));
    QCOMPARE(run.host.runOpenStudy(), 0);
    QCOMPARE(run.log.messages(), QStringList{"m|Everything|Monitor/0///1/B/"});
    QCOMPARE(run.job.calls, QStringList{});
}

// Keys read for one image may carry another plate's date; the visit's own
// keys are still read, and the date plate's date wins.
void TestBatchInfo::imageKeysDoNotHideVisitDate()
{
    InfoRun run(R"(
edit Probe()
{
    string pages;
    pages = ztimageinfo(PID, 1, 6, "", ZTIMAGE_PAGES);
    ztmessage("[", pages, "]", ztvisitinfo(PID, 1, ZTVISIT_DATE));
}
)");
    QVERIFY2(run.compiled, qPrintable(run.compileError + run.collector.errors.join(QLatin1Char('\n'))));
    QVERIFY(run.check(QStringLiteral("Probe"), recordLine(1001, 1, 5, QString())));
    QCOMPARE(run.log.messages(), QStringList{"m|[]2026-01-05"});
    QCOMPARE(run.job.calls, (QStringList{"keysinfo 1001,1,6", "keysinfo 1001,1"}));
}

void TestBatchInfo::fullNameFallsBackToLogin()
{
    InfoRun run(probe(QStringLiteral(R"(ztuserinfo("FullName"))")));
    QVERIFY(run.compiled);
    run.db.setUserFullName(QString());
    QVERIFY(run.check(QStringLiteral("Probe"), recordLine(1001, 1, 5, QString())));
    QCOMPARE(run.log.messages(), QStringList{"m|clerk"});
}

// The cache outlives a batch but never answers for the keys of another study.
void TestBatchInfo::keysOfAnotherStudyForgotten()
{
    InfoRun run(probe(QStringLiteral("ztimageinfo(PID, 1, 5, \"\", ZTIMAGE_FORMAT)")));
    QVERIFY(run.compiled);
    QVERIFY(run.check(QStringLiteral("Probe"), recordLine(1001, 1, 5, QString())));
    QVERIFY(run.check(QStringLiteral("Probe"), recordLine(1001, 1, 5, QString())));
    QCOMPARE(run.job.calls, QStringList{"keysinfo 1001,1,5"});

    Study other;
    BatchFixture::grantAll(&other);
    run.job.study = &other;
    run.host.resetBatch();
    run.host.setBatch(&run.job);
    run.job.calls.clear();
    QCOMPARE(run.host.imageInfo(1001, 1, 5, QString(), 3), QStringLiteral("TIF"));
    QCOMPARE(run.job.calls, QStringList{"keysinfo 1001,1,5"});
    run.job.calls.clear();
    run.host.forgetRecordKeys();
    run.host.imageInfo(1001, 1, 5, QString(), 3);
    QCOMPARE(run.job.calls, QStringList{"keysinfo 1001,1,5"});
}

QTEST_GUILESS_MAIN(TestBatchInfo)
#include "tst_batchinfo.moc"
