// The query and reason built-ins of batch runs, written as edit-check source,
// compiled as the client compiles the server's token stream and run over a
// record of a small plate, with other records' pages, queries and reasons held
// by an in-memory job.
#include "batchfixture.h"
#include "ectestsupport.h"

#include "batch/batchlog.h"
#include "editcheck/batch/batchbridge.h"
#include "editcheck/batch/batchec.h"
#include "editcheck/batch/batchedit.h"
#include "editcheck/batch/batchtrigger.h"
#include "editcheck/batch/pagedata.h"
#include "editcheck/batch/pagedatamap.h"
#include "editcheck/batch/studyschemasource.h"
#include "editcheck/ecinterpreter.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QRegularExpression>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace {

const char *const program = R"(
edit AddWeightQc(number code, number use)
{
    ztmessage("add=", ztaddqc(WEIGHT, code, "Weight   needs | check ", use, 2, "see note"));
}
edit AddPidQc(number code)
{
    ztmessage("add=", ztaddqc(PID, code, "Page missing", 1, 2, ""));
}
edit WeightStatus(number code)
{
    ztmessage("any=", ztanyqc(WEIGHT, code), " unres=", ztunresqc(WEIGHT, code), " list=", ztanyqc2(WEIGHT),
              " detail=", ztqcinfo2(WEIGHT, ZTQCQRY), " code=", ztqcinfo(WEIGHT, ZTQCPROB, code));
}
edit EditWeightQc(number status)
{
    ztmessage("edit=", zteditqc(WEIGHT, ZTSTATUS, status, 0));
}
edit ReplyWeightQc()
{
    ztmessage("reply=", ztreplyqc(WEIGHT, 0, "Value confirmed by site", 0));
}
edit AddMissingPage(number id, number visit, number plate)
{
    number added;
    added = ztaddmpqc(id, visit, plate, "Page | not received", 1, 2, "call site");
    ztmessage("mp=", added, " any=", ztanympqc(id, visit, plate));
}
edit DeleteMissingPage(number id, number visit, number plate)
{
    ztmessage("del=", ztdelmpqc(id, visit, plate));
}
edit AddReason(number blank)
{
    if (blank)
        ztmessage("reason=[", ztaddreason(WEIGHT, "", 0), "]");
    else
        ztmessage("reason=[", ztaddreason(WEIGHT, "Checked  | with site", 0), "]");
}
edit ReasonOf(number id, number visit)
{
    ztmessage("anyreason=", ztanyreason(WEIGHT[id, visit, 5]), " text=[", ztreasoninfo(WEIGHT[id, visit, 5], ZTRSNTXT), "]");
}
edit OtherQueries(number id, number visit)
{
    ztmessage("any=", ztanyqc(WEIGHT[id, visit, 5]), " list=", ztanyqc2(WEIGHT[id, visit, 5]),
              " detail=", ztqcinfo2(WEIGHT[id, visit, 5], ZTQCQRY));
}
)";

const QString stamp = QStringLiteral("dm 26/01/02 10:00:00");

// A query line as the server sends it, for a field position of plate 5.
QString query(int status, quint64 subject, int visit, int position, int code, const QString &detail,
              const QString &reply = QString())
{
    return QStringLiteral("%1|1|0000/0000000|7|5|%2|%3|%4|7|||%5|Weight|250|%6|2|%7|note|%8|%8||1")
        .arg(status).arg(visit).arg(subject).arg(position - 2).arg(reply).arg(code).arg(detail, stamp);
}

// A reason line; status 7 on the line is a reason pending delete.
QString reason(int status, quint64 subject, int visit, int position, const QString &text)
{
    return QStringLiteral("%1|1|0000/0000000|7|5|%2|%3|%4||%5|%6|%6")
        .arg(status).arg(visit).arg(subject).arg(position - 2).arg(text, stamp);
}

const int pid = 6;
const int weight = 8;

QStringList matching(const QStringList &lines, const QString &pattern)
{
    QStringList out;
    const QRegularExpression re(pattern);
    for (const QString &line : lines)
        if (re.match(line).hasMatch())
            out << line;
    return out;
}

void compareToPatterns(const QStringList &actual, const QStringList &patterns)
{
    QVERIFY2(actual.size() == patterns.size(),
             qPrintable(QStringLiteral("got: ") + actual.join(QStringLiteral(" / "))));
    for (int i = 0; i < patterns.size(); ++i)
        QVERIFY2(QRegularExpression(patterns.at(i)).match(actual.at(i)).hasMatch(),
                 qPrintable(actual.at(i) + QStringLiteral(" !~ ") + patterns.at(i)));
}

} // namespace

class TestBatchQueries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void run_data();
    void run();
    void missingPageTextsStayInTheirFields();

private:
    QByteArray m_tokens;
};

void TestBatchQueries::initTestCase()
{
    QString error;
    m_tokens = ecTokens(program, &error);
    QVERIFY2(!m_tokens.isEmpty(), qPrintable(error));
}

void TestBatchQueries::run_data()
{
    // "multipleQC", "noPermissions", "noCreateQuery", "noDeleteQuery", "noCreateReason", "failSaves"
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("held");     // the record's own query ("q|") and reason ("r|") lines
    QTest::addColumn<QStringList>("server");   // "page:s,v,p", "q:s,v,p,position:line", "r:s,v,p,position:line"
    QTest::addColumn<QString>("calls");        // the plate-exit calls of WEIGHT
    QTest::addColumn<int>("applySet");
    QTest::addColumn<QStringList>("messages"); // every message, in order
    QTest::addColumn<QStringList>("entries");  // every query and reason entry of the log, in order
    QTest::addColumn<QStringList>("bodies");   // every line sent, in order
    QTest::addColumn<QStringList>("jobCalls");

    const QString level1 = BatchFixture::line(2, 1, 1001, 2, {"170", "250", "2026/01/05", "1"});
    const int data = BatchEdit::ApplyData;
    const QString added = QStringLiteral(R"(^QA\|2\|1\|2\|1\|1\|[^|]+\|Weight needs check\|see note\|0$)");

    QTest::newRow("problem code 23 on a level-1 record is refused without a message")
        << QStringList{} << level1 << QStringList{} << QStringList{} << QStringLiteral("AddPidQc(23)") << data
        << QStringList{"^m\\|add=0$"} << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("usage 3 is refused without a message")
        << QStringList{} << level1 << QStringList{} << QStringList{} << QStringLiteral("AddWeightQc(2,3)") << data
        << QStringList{"^m\\|add=0$"} << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("unknown problem code names the running call")
        << QStringList{} << level1 << QStringList{} << QStringList{} << QStringLiteral("AddWeightQc(77,1)") << data
        << QStringList{R"(^ws\|Invalid problem code '77' specified in edit check: AddWeightQc\(77,1\)$)", "^m\\|add=0$"}
        << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("added query is cleaned, logged and saved")
        << QStringList{} << level1 << QStringList{} << QStringList{} << QStringLiteral("AddWeightQc(2,1)") << data
        << QStringList{"^m\\|add=1$"} << QStringList{added}
        << QStringList{R"(^q\|1\|4\|0000/0000000\|[0-9]+\|5\|2\|1001\|6\|0\|\|\|\|[^|]*\|250\|2\|2\|Weight needs check\|see note\|[^|]*\|[^|]*\|\|1$)"}
        << QStringList{"save 1001,2,5"};
    QTest::newRow("one query per field: a field with a query of another code takes no second")
        << QStringList{} << level1 << QStringList{"q|" + query(1, 1001, 2, weight, 1, "Needed")} << QStringList{}
        << QStringLiteral("AddWeightQc(2,1)") << data << QStringList{"^m\\|add=0$"} << QStringList{}
        << QStringList{} << QStringList{};
    QTest::newRow("several queries per field: a query of another code is added")
        << QStringList{"multipleQC"} << level1 << QStringList{"q|" + query(1, 1001, 2, weight, 1, "Needed")}
        << QStringList{} << QStringLiteral("AddWeightQc(2,1)") << data << QStringList{"^m\\|add=1$"}
        << QStringList{added} << QStringList{R"(^q\|1\|4\|.*\|2\|2\|Weight needs check\|)"}
        << QStringList{"save 1001,2,5"};
    QTest::newRow("pending query of the same code blocks a new one")
        << QStringList{"multipleQC"} << level1 << QStringList{"q|" + query(0, 1001, 2, weight, 2, "Old")}
        << QStringList{} << QStringLiteral("AddWeightQc(2,1)") << data << QStringList{"^m\\|add=0$"}
        << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("without the right to create queries: message and a not-done entry")
        << QStringList{"noCreateQuery"} << level1 << QStringList{} << QStringList{}
        << QStringLiteral("AddWeightQc(2,1)") << data
        << QStringList{"^ws\\|No permission to add query\\.$", "^m\\|add=0$"}
        << QStringList{R"(^QA\|2\|1\|2\|1\|0\|)"} << QStringList{} << QStringList{};

    QTest::newRow("pending query reads as 6")
        << QStringList{} << level1 << QStringList{"q|" + query(0, 1001, 2, weight, 2, "Too heavy")} << QStringList{}
        << QStringLiteral("WeightStatus(0)") << data
        << QStringList{"^m\\|any=6 unres=6 list=6 detail=Too heavy code=2$"} << QStringList{}
        << QStringList{} << QStringList{};
    QTest::newRow("query information in problem-code order")
        << QStringList{"multipleQC"} << level1
        << QStringList{"q|" + query(5, 1001, 2, weight, 3, "Inconsistent"), "q|" + query(0, 1001, 2, weight, 1, "Needed")}
        << QStringList{} << QStringLiteral("WeightStatus(3)") << data
        << QStringList{"^m\\|any=5 unres=0 list=6\\|5 detail=Needed\\|Inconsistent code=3$"}
        << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("status code 8 is refused with the running call")
        << QStringList{} << level1 << QStringList{"q|" + query(1, 1001, 2, weight, 2, "Too heavy")} << QStringList{}
        << QStringLiteral("EditWeightQc(8)") << data
        << QStringList{R"(^ws\|Invalid status code '8' specified in edit check: EditWeightQc\(8\)$)", "^m\\|edit=0$"}
        << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("a second reply with the same text is refused, the first makes the query pending")
        << QStringList{} << level1 << QStringList{"q|" + query(1, 1001, 2, weight, 2, "Too heavy")} << QStringList{}
        << QStringLiteral("ReplyWeightQc ReplyWeightQc") << data
        << QStringList{"^m\\|reply=1$", "^m\\|reply=0$"} << QStringList{R"(^QE\|2\|1\|2\|0\|1\|)"}
        << QStringList{R"(^q\|0\|4\|.*\|\* Value confirmed by site\|.*\|2\|2\|Too heavy\|)"}
        << QStringList{"save 1001,2,5"};

    const QString mpEntry = QStringLiteral(R"(^MQ\|23\|1\|2\|1\|%1\|1001\|9\|5\|Page   not received\|call site$)");
    QTest::newRow("missing-page query for a page the server has is refused")
        << QStringList{} << level1 << QStringList{} << QStringList{"page:1001,9,5"}
        << QStringLiteral("AddMissingPage(1001,9,5)") << data << QStringList{"^m\\|mp=0 any=0$"} << QStringList{}
        << QStringList{} << QStringList{"fetch 1001,9,5", "queries 1001,9,5,6"};
    QTest::newRow("missing-page query in a batch that applies nothing is logged as added, not sent")
        << QStringList{} << level1 << QStringList{} << QStringList{} << QStringLiteral("AddMissingPage(1001,9,5)")
        << 0 << QStringList{"^m\\|mp=1 any=0$"} << QStringList{mpEntry.arg(1)} << QStringList{}
        << QStringList{"fetch 1001,9,5", "queries 1001,9,5,6", "queries 1001,9,5,6"};
    QTest::newRow("missing-page query is saved for its page with the subject's site")
        << QStringList{} << level1 << QStringList{} << QStringList{} << QStringLiteral("AddMissingPage(1001,9,5)")
        << data << QStringList{"^m\\|mp=1 any=0$"} << QStringList{mpEntry.arg(1)}
        << QStringList{R"(^q\|1\|4\|0000/0000000\|[0-9]+\|5\|9\|1001\|4\|7\|\|\|\|\|\|23\|2\|Page   not received\|call site\|[^|]*\|[^|]*\|\|1$)"}
        << QStringList{"fetch 1001,9,5", "queries 1001,9,5,6", "save 1001,9,5", "queries 1001,9,5,6"};
    QTest::newRow("failed save of a missing-page query gives the job's error and 0")
        << QStringList{"failSaves"} << level1 << QStringList{} << QStringList{}
        << QStringLiteral("AddMissingPage(1001,9,5)") << data
        << QStringList{"^ws\\|save refused$", "^m\\|mp=0 any=0$"} << QStringList{mpEntry.arg(0)} << QStringList{}
        << QStringList{"fetch 1001,9,5", "queries 1001,9,5,6", "save 1001,9,5", "queries 1001,9,5,6"};
    QTest::newRow("missing-page query outside the user's permissions is not asked for")
        << QStringList{} << level1 << QStringList{} << QStringList{} << QStringLiteral("AddMissingPage(1000001,9,5)")
        << data << QStringList{"^m\\|mp=0 any=0$"} << QStringList{} << QStringList{}
        << QStringList{"queries 1000001,9,5,6"};
    QTest::newRow("without the user's permissions nothing is added")
        << QStringList{"noPermissions"} << level1 << QStringList{} << QStringList{}
        << QStringLiteral("AddMissingPage(1001,9,5) AddWeightQc(2,1)") << data
        << QStringList{"^m\\|mp=0 any=0$", "^ws\\|No permission to add query\\.$", "^m\\|add=0$"}
        << QStringList{R"(^QA\|2\|1\|2\|1\|0\|)"} << QStringList{} << QStringList{"queries 1001,9,5,6"};
    QTest::newRow("missing-page query of the record under check goes to its field 6")
        << QStringList{} << BatchFixture::line(3, 0, 1001, 2, {"170", "250", "2026/01/05", "1"}) << QStringList{}
        << QStringList{} << QStringLiteral("AddMissingPage(1001,2,5)") << data << QStringList{"^m\\|mp=1 any=1$"}
        << QStringList{R"(^QA\|23\|1\|2\|1\|1\|[^|]+\|Page not received\|call site\|0$)"}
        << QStringList{R"(^q\|1\|4\|0000/0000000\|0\|5\|2\|1001\|4\|0\|\|\|\|\|1001\|23\|2\|Page not received\|call site\|)"}
        << QStringList{"save 1001,2,5"};
    QTest::newRow("a page with a missing-page query gets no second one")
        << QStringList{} << level1 << QStringList{}
        << QStringList{"q:1001,9,5,6:" + query(1, 1001, 9, pid, 21, "Missing Page")}
        << QStringLiteral("AddMissingPage(1001,9,5)") << data << QStringList{"^m\\|mp=0 any=1$"} << QStringList{}
        << QStringList{} << QStringList{"fetch 1001,9,5", "queries 1001,9,5,6", "queries 1001,9,5,6"};
    QTest::newRow("missing-page query of another page is deleted with status 7")
        << QStringList{} << level1 << QStringList{}
        << QStringList{"q:1001,9,5,6:" + query(1, 1001, 9, pid, 23, "EC page")}
        << QStringLiteral("DeleteMissingPage(1001,9,5)") << data << QStringList{"^m\\|del=1$"}
        << QStringList{"^MX\\|1\\|1001\\|9\\|5$"}
        << QStringList{R"(^q\|7\|1\|0000/0000000\|[0-9]+\|5\|9\|1001\|4\|7\|\|\|\|Weight\|250\|23\|2\|EC page\|note\|)"}
        << QStringList{"queries 1001,9,5,6", "save 1001,9,5"};
    QTest::newRow("missing-page query of another page stays without the right to delete")
        << QStringList{"noDeleteQuery"} << level1 << QStringList{}
        << QStringList{"q:1001,9,5,6:" + query(1, 1001, 9, pid, 23, "EC page")}
        << QStringLiteral("DeleteMissingPage(1001,9,5)") << data << QStringList{"^m\\|del=0$"} << QStringList{}
        << QStringList{} << QStringList{"queries 1001,9,5,6"};
    QTest::newRow("a query of another code is no missing-page query")
        << QStringList{} << level1 << QStringList{}
        << QStringList{"q:1001,9,5,6:" + query(1, 1001, 9, pid, 2, "Illegal")}
        << QStringLiteral("DeleteMissingPage(1001,9,5)") << data << QStringList{"^m\\|del=0$"} << QStringList{}
        << QStringList{} << QStringList{"queries 1001,9,5,6"};
    QTest::newRow("missing-page query of the record under check is deleted through its working copy")
        << QStringList{} << level1 << QStringList{"q|" + query(1, 1001, 2, pid, 23, "EC page")} << QStringList{}
        << QStringLiteral("DeleteMissingPage(1001,2,5)") << data << QStringList{"^m\\|del=1$"}
        << QStringList{"^MX\\|1\\|1001\\|2\\|5$"}
        << QStringList{R"(^q\|7\|4\|0000/0000000\|0\|5\|2\|1001\|4\|0\|\|\|\|Weight\|250\|23\|2\|EC page\|)"}
        << QStringList{"save 1001,2,5"};

    QTest::newRow("reason pending delete counts as none, another record's reason is read")
        << QStringList{} << level1 << QStringList{"r|" + reason(7, 1001, 2, weight, "Old reason")}
        << QStringList{"r:1001,3,5,8:" + reason(2, 1001, 3, weight, "Rejected one")}
        << QStringLiteral("ReasonOf(1001,2) ReasonOf(1001,3)") << data
        << QStringList{"^m\\|anyreason=0 text=\\[\\]$", "^m\\|anyreason=2 text=\\[Rejected one\\]$"}
        << QStringList{} << QStringList{} << QStringList{"reason 1001,3,5,8", "reason 1001,3,5,8"};
    QTest::newRow("reason with an empty text is neither made up nor stored")
        << QStringList{} << level1 << QStringList{} << QStringList{} << QStringLiteral("AddReason(1)") << data
        << QStringList{"^m\\|reason=\\[\\]$"} << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("reason text is cleaned, stored and logged")
        << QStringList{} << level1 << QStringList{} << QStringList{} << QStringLiteral("AddReason(0)") << data
        << QStringList{"^m\\|reason=\\[Checked with site\\]$"}
        << QStringList{R"(^RS\|1\|[^|]+\|Checked with site\|1$)"}
        << QStringList{R"(^r\|1\|4\|.*\|6\|\|Checked with site\|)"} << QStringList{"save 1001,2,5"};
    QTest::newRow("without the right to create reasons: message and a not-stored entry")
        << QStringList{"noCreateReason"} << level1 << QStringList{} << QStringList{}
        << QStringLiteral("AddReason(0)") << data
        << QStringList{"^ws\\|No permission to create reason\\.$", "^m\\|reason=\\[\\]$"}
        << QStringList{R"(^RS\|0\|[^|]+\|Checked with site\|1$)"} << QStringList{} << QStringList{};

    QTest::newRow("queries of another record come from the job")
        << QStringList{"multipleQC"} << level1 << QStringList{}
        << QStringList{"q:1001,3,5,8:" + query(5, 1001, 3, weight, 3, "Inconsistent"),
                       "q:1001,3,5,8:" + query(0, 1001, 3, weight, 1, "Needed")}
        << QStringLiteral("OtherQueries(1001,3)") << data
        << QStringList{"^m\\|any=6 list=6\\|5 detail=Needed\\|Inconsistent$"} << QStringList{} << QStringList{}
        << QStringList{"queries 1001,3,5,8", "queries 1001,3,5,8", "queries 1001,3,5,8"};
    QTest::newRow("a short query line adds nothing for an item beyond its parts")
        << QStringList{"multipleQC"} << level1 << QStringList{}
        << QStringList{"q:1001,3,5,8:" + query(5, 1001, 3, weight, 3, "Inconsistent"), "q:1001,3,5,8:1|1|0000/0000000"}
        << QStringLiteral("OtherQueries(1001,3)") << data
        << QStringList{"^m\\|any=1 list=1\\|5 detail=Inconsistent$"} << QStringList{} << QStringList{}
        << QStringList{"queries 1001,3,5,8", "queries 1001,3,5,8", "queries 1001,3,5,8"};
}

// One batch run's parts, wired as the batch framework wires them.
struct Harness
{
    Study study;
    QueryMemoryJob job;
    BatchEC host;
    BatchLog log;
    std::unique_ptr<BatchBridge> bridge;
    std::unique_ptr<BatchEdit> edit;


    // Lines of all bodies sent, each body checked to end its last line.
    QStringList sentLines() const
    {
        QStringList lines;
        for (const QByteArray &body : job.bodies) {
            if (!body.endsWith("\r\n"))
                lines << QStringLiteral("unterminated body");
            lines << QString::fromUtf8(body).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        }
        return lines;
    }
};

void prepare(Harness &h, const QByteArray &tokens, const QStringList &setup, const QString &calls, int applySet)
{
    if (setup.contains(QStringLiteral("multipleQC"))) {
        QByteArray json(R"({"study": {"setupVersion": "5.11", "multipleQC": true}})");
        QTextStream stream(&json);
        QVERIFY(h.study.readSetupJson(stream, false));
        QVERIFY(h.study.multipleQC());
    }
    h.study.loadSites("7|c|Only|||||||||1000 1999\n");
    if (!setup.contains(QStringLiteral("noPermissions")))
        BatchFixture::grantAll(&h.study);
    if (setup.contains(QStringLiteral("noCreateQuery")))
        BatchFixture::withdrawRights(&h.study, {1, 7}, {});
    if (setup.contains(QStringLiteral("noDeleteQuery")))
        BatchFixture::withdrawRights(&h.study, {3, 9}, {});
    if (setup.contains(QStringLiteral("noCreateReason")))
        BatchFixture::withdrawRights(&h.study, {}, {1, 6});
    Plate *plate = BatchFixture::makePlate(&h.study, 5);
    for (Field *placed : plate->getFields()) {
        if (placed->getName() == QLatin1String("WEIGHT"))
            (placed->parentField() ? placed->parentField() : placed)->setPlateExit(calls);
    }
    h.job.study = &h.study;
    h.job.failSaves = setup.contains(QStringLiteral("failSaves"));
    h.host.setBatch(&h.job);
    h.bridge = std::make_unique<BatchBridge>(&h.host);
    h.bridge->install();
    EcMessageCollector collector;
    StudySchemaSource schema(&h.study);
    QVERIFY2(h.bridge->compileStudy(schema, tokens) == 0, qPrintable(collector.errors.join(QLatin1Char('\n'))));
    h.host.setCompiled(true);
    h.host.setBatchLog(&h.log);
    h.edit = std::make_unique<BatchEdit>(&h.job);
    h.edit->setBatchLog(&h.log);
    h.edit->setApplySet(applySet);
    h.edit->setLevel(4);
    h.host.setBatchEdit(h.edit.get());
}

void TestBatchQueries::run()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, record);
    QFETCH(QStringList, held);
    QFETCH(QStringList, server);
    QFETCH(QString, calls);
    QFETCH(int, applySet);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, bodies);
    QFETCH(QStringList, jobCalls);

    Harness h;
    prepare(h, m_tokens, setup, calls, applySet);
    if (QTest::currentTestFailed())
        return;
    for (const QString &entry : server) {
        const int colon = entry.indexOf(QLatin1Char(':'));
        const QString kind = entry.left(colon);
        const QString rest = entry.mid(colon + 1);
        const int second = rest.indexOf(QLatin1Char(':'));
        if (kind == QLatin1String("page"))
            h.job.records.insert(rest, record);
        else if (kind == QLatin1String("q"))
            h.job.queryLines[rest.left(second)].append(rest.mid(second + 1));
        else
            h.job.reasonLines.insert(rest.left(second), rest.mid(second + 1));
    }

    Record checked(record);
    for (const QString &line : held) {
        if (line.startsWith(QLatin1String("q|")))
            checked.addQuery(new QC_record(line.mid(2)));
        else
            checked.addReason(new RSN_record(line.mid(2)));
    }
    QVERIFY2(h.edit->checkRecord(&checked), qPrintable(h.edit->errorText()));

    compareToPatterns(h.log.messages(), messages);
    compareToPatterns(matching(h.log.lines(), QStringLiteral("^(QA|QE|MQ|MX|RS)\\|")), entries);
    compareToPatterns(h.sentLines(), bodies);
    QCOMPARE(h.job.calls, jobCalls);
}

// The host is also reached without the interpreter's cleaning in front of it:
// texts that hold separators or line breaks must stay inside their fields.
void TestBatchQueries::missingPageTextsStayInTheirFields()
{
    Harness h;
    prepare(h, m_tokens, {}, QString(), BatchEdit::ApplyData);
    if (QTest::currentTestFailed())
        return;
    h.job.queryLines.insert(QStringLiteral("1001,8,5,6"),
                            {query(1, 1001, 8, pid, 23, QStringLiteral("EC page\r\nq|7|forged"))});

    QCOMPARE(h.host.addMissingPageQuery(1001, 9, 5, QStringLiteral("a|b\r\nq|1|forged"), 1, 2,
                                        QStringLiteral("n\no|te")), 1);
    QCOMPARE(h.host.deleteMissingPageQuery(1001, 8, 5), 1);

    const QStringList lines = h.sentLines();
    QCOMPARE(lines.size(), 2);
    for (const QString &line : lines) {
        QVERIFY2(line.startsWith(QLatin1String("q|")), qPrintable(line));
        QCOMPARE(line.split(QLatin1Char('|')).size(), 23);
    }
    QCOMPARE(lines.at(0).split(QLatin1Char('|')).at(17), QStringLiteral("a?b\\nq?1?forged"));
    QCOMPARE(lines.at(0).split(QLatin1Char('|')).at(18), QStringLiteral("n\\no?te"));
    QCOMPARE(lines.at(1).split(QLatin1Char('|')).at(1), QStringLiteral("7"));
}

QTEST_GUILESS_MAIN(TestBatchQueries)
#include "tst_batchqueries.moc"
