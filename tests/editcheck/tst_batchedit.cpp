#include "batchfixture.h"

#include "batch/batchlog.h"
#include "editcheck/batch/batchec.h"
#include "editcheck/batch/batchedit.h"
#include "editcheck/batch/batchtrigger.h"
#include "editcheck/batch/pagedata.h"
#include "editcheck/batch/pagedatamap.h"
#include "editcheck/batch/storedformcache.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/fielddata.h"
#include "records/qc_record.h"
#include "records/record.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTextStream>
#include <QtTest>

#include <functional>

namespace {

using Edit = std::function<int(BatchEC &, const QStringList &args)>;

// Writes a value into the run's record text the way an assignment in an edit
// check does, then tells the host, which decides whether it is stored.
void assign(BatchEC &host, int position, const QString &value)
{
    QList<QByteArray> parts = host.runContext().recordText.split('|');
    while (parts.size() <= position)
        parts.append(QByteArray());
    parts[position] = value.toUtf8();
    host.runContext().recordText = parts.join('|');
    host.storeValue(position);
}

QString fieldOf(const BatchEC &host, int position)
{
    return QString::fromUtf8(const_cast<BatchEC &>(host).runContext().recordText.split('|').value(position));
}

// The edits the tests call, standing in for compiled edit checks: each does
// through the host exactly what the built-ins of the same name would.
QHash<QString, Edit> edits()
{
    return {
        {QStringLiteral("store"), [](BatchEC &h, const QStringList &a) { assign(h, a[0].toInt(), a[1]); return 0; }},
        {QStringLiteral("needed"), [](BatchEC &h, const QStringList &a) {
             if (fieldOf(h, a[0].toInt()).isEmpty())
                 h.addQuery(a[0].toInt(), 1, a[1], 1, 2, QString());
             return 0;
         }},
        {QStringLiteral("range"), [](BatchEC &h, const QStringList &a) {
             const int n = a[0].toInt();
             const double v = fieldOf(h, n).toDouble();
             if (v < a[1].toDouble() || v > a[2].toDouble())
                 h.addQuery(n, 2, QStringLiteral("Out of range"), 1, 2, QString());
             else
                 h.deleteQuery(n, 2);
             return 0;
         }},
        {QStringLiteral("trigger"), [](BatchEC &h, const QStringList &a) {
             return h.requestTrigger(a[0].toULongLong(), a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt(),
                                     a.value(5), 0) == 1 ? 0 : 0;
         }},
        {QStringLiteral("mail"), [](BatchEC &h, const QStringList &) {
             h.routeMessage(BatchEC::Message, QStringLiteral("mail=%1").arg(
                 h.sendMail(QStringLiteral("dm@example.org"), QString(), QStringLiteral("S"), QStringLiteral("M"))));
             return 0;
         }},
        {QStringLiteral("password"), [](BatchEC &h, const QStringList &) {
             if (h.passwordPrompt(QStringLiteral("Approve?"), 0) == 1)
                 assign(h, 10, QStringLiteral("2"));
             return 0;
         }},
        {QStringLiteral("moveto"), [](BatchEC &h, const QStringList &a) {
             h.routeMessage(BatchEC::Message, QStringLiteral("at %1").arg(h.runContext().field));
             h.moveTo(a[0].toInt());
             return 0;
         }},
        // editqc(field, number, text, number, text, ...)
        {QStringLiteral("editqc"), [](BatchEC &h, const QStringList &a) {
             QList<QPair<int, QString>> items;
             for (int i = 1; i + 1 < a.size(); i += 2)
                 items.append({a[i].toInt(), a[i + 1]});
             h.routeMessage(BatchEC::Message, QStringLiteral("editqc=%1").arg(h.editQuery(a[0].toInt(), items)));
             return 0;
         }},
        {QStringLiteral("replyqc"), [](BatchEC &h, const QStringList &a) {
             h.routeMessage(BatchEC::Message,
                            QStringLiteral("replyqc=%1").arg(h.replyQuery(a[0].toInt(), a[1].toInt(), a[2])));
             return 0;
         }},
        {QStringLiteral("say"), [](BatchEC &h, const QStringList &) {
             h.routeMessage(BatchEC::Message, QStringLiteral("at %1").arg(h.runContext().field));
             return 0;
         }},
    };
}

// "name(a, b)" -> name and its arguments, quotes dropped.
int runCall(BatchEC &host, const QString &call)
{
    static const QHash<QString, Edit> table = edits();
    const int paren = call.indexOf(QLatin1Char('('));
    const QString name = (paren < 0 ? call : call.left(paren)).trimmed();
    QStringList args;
    if (paren >= 0) {
        const QString inner = call.mid(paren + 1, call.lastIndexOf(QLatin1Char(')')) - paren - 1);
        for (QString arg : inner.split(QLatin1Char(',')))
            args << arg.trimmed().remove(QLatin1Char('"'));
    }
    const Edit edit = table.value(name);
    return edit ? edit(host, args) : 0;
}

} // namespace

Q_DECLARE_METATYPE(QList<QStringList>)

class TestBatchEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void batchRun_data();
    void batchRun();
    void triggerLevelDoesNotLeak();
    void longRecordLineIsKeptWhole();
    void triggerRequestChecks_data();
    void triggerRequestChecks();
    void refusedTriggerReleasesLock();
    void failedRecordReleasesQueuedLocks();
    void compileReportHeader();
    void traceLevelAndKeyLine();
    void pageDataTypes();
    void logLinesKeepTheirTexts();
    void storedFormsAsTheFieldGivesThem();
    void cleanTexts_data();
    void cleanTexts();

private:
    void setLists(const QList<QStringList> &lists);

    Study *m_study = nullptr;
    Plate *m_plate = nullptr;
    MemoryJob *m_job = nullptr;
    BatchEC *m_host = nullptr;
    BatchEdit *m_edit = nullptr;
    BatchLog *m_log = nullptr;
};

void TestBatchEdit::init()
{
    m_study = new Study;
    BatchFixture::grantAll(m_study);
    m_plate = BatchFixture::makePlate(m_study, 5);
    m_job = new MemoryJob;
    m_job->study = m_study;
    m_host = new BatchEC;
    m_host->setBatch(m_job);
    m_host->setCompiled(true);
    m_host->setCallRunner([this](const QString &call) { return runCall(*m_host, call); });
    m_log = new BatchLog;
    m_host->setBatchLog(m_log);
    m_edit = new BatchEdit(m_job);
    m_edit->setBatchLog(m_log);
    m_host->setBatchEdit(m_edit);
}

void TestBatchEdit::cleanup()
{
    delete m_edit;
    delete m_host;
    delete m_log;
    delete m_job;
    delete m_study;
}

// Each list: field name, event ("enter", "exit", "plate-enter", "plate-exit"), calls.
void TestBatchEdit::setLists(const QList<QStringList> &lists)
{
    for (const QStringList &list : lists) {
        for (Field *placed : m_plate->getFields()) {
            if (placed->getName() != list[0])
                continue;
            // Placed fields take their edit lists from the module's field.
            Field *field = placed->parentField() ? placed->parentField() : placed;
            if (list[1] == QLatin1String("enter"))
                field->setFieldEnter(list[2]);
            else if (list[1] == QLatin1String("exit"))
                field->setFieldExit(list[2]);
            else if (list[1] == QLatin1String("plate-enter"))
                field->setPlateEnter(list[2]);
            else
                field->setPlateExit(list[2]);
        }
    }
}

void TestBatchEdit::batchRun_data()
{
    QTest::addColumn<QList<QStringList>>("lists");
    QTest::addColumn<QString>("recordLine");
    QTest::addColumn<int>("applySet");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("messages");   // each a pattern one log message must match
    QTest::addColumn<QStringList>("bodyLines");  // each a pattern, in order, for the saved body
    QTest::addColumn<QStringList>("hostCalls");

    const QString plain = BatchFixture::line(2, 1, 1001, 2, {"170", "70", "2026/01/05", "1"});
    const QString noHeight = BatchFixture::line(2, 1, 1001, 2, {"", "70", "2026/01/05", "1"});

    QTest::newRow("stored value with its reason")
        << QList<QStringList>{{"WEIGHT", "exit", "store(8, \"72.5\")"}} << plain << int(BatchEdit::ApplyData) << true
        << QStringList{}
        << QStringList{R"(^d\|2\|4\|0000/0000000\|7\|5\|2\|1001\|170\|072\.5\|2026/01/05\|1\|0\|stamp1\|\*\|$)",
                       R"(^r\|1\|4\|0000/0000000\|0\|5\|2\|1001\|6\|\|Set by edit check store\(8, "72\.5"\)\|)"}
        << QStringList{"save 1001,2,5"};
    QTest::newRow("equal number changes nothing")
        << QList<QStringList>{{"WEIGHT", "exit", "store(8, \"70.0\")"}} << plain << int(BatchEdit::ApplyData) << true
        << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("subject key refused")
        << QList<QStringList>{{"HEIGHT", "exit", "store(6, \"9999\")"}} << plain << int(BatchEdit::ApplyData) << true
        << QStringList{"^ws\\|Ignoring attempt to store invalid value '9999' to field 7 "} << QStringList{}
        << QStringList{};
    QTest::newRow("missing value query, vertical bar cleaned")
        << QList<QStringList>{{"HEIGHT", "plate-exit", "needed(7, \"Height|missing\")"}} << noHeight
        << int(BatchEdit::ApplyData) << true << QStringList{}
        << QStringList{R"(^q\|1\|4\|0000/0000000\|0\|5\|2\|1001\|5\|.*\|1\|2\|Height\?missing\|)"} << QStringList{"save 1001,2,5"};
    QTest::newRow("queries only: no data line")
        << QList<QStringList>{{"HEIGHT", "plate-exit", "needed(7, \"Height missing\")"},
                              {"WEIGHT", "exit", "store(8, \"80\")"}}
        << noHeight << int(BatchEdit::ApplyQueries) << true << QStringList{} << QStringList{R"(^q\|)"}
        << QStringList{"save 1001,2,5"};
    QTest::newRow("dry run saves nothing")
        << QList<QStringList>{{"HEIGHT", "plate-exit", "needed(7, \"Height missing\")"},
                              {"WEIGHT", "exit", "store(8, \"80\")"}}
        << noHeight << 0 << true << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("range check on a stored value")
        << QList<QStringList>{{"WEIGHT", "exit", "store(8, \"400\") range(8, 20, 300)"}} << plain
        << int(BatchEdit::ApplyData) << true << QStringList{}
        << QStringList{R"(^d\|.*\|400\.0\|)", R"(^q\|1\|4\|0000/0000000\|0\|5\|2\|1001\|6\|.*\|400\.0\|2\|2\|Out of range\|)", R"(^r\|)"}
        << QStringList{"save 1001,2,5"};
    QTest::newRow("dry-run mail is not performed and not reported as sent")
        << QList<QStringList>{{"SEX", "plate-exit", "mail"}} << plain << 0 << true
        << QStringList{"^m\\|Did not perform ztmail\\(To=dm@example.org, Reply=, Subject=S, Message=M\\)$",
                       "^m\\|mail=0$"}
        << QStringList{} << QStringList{};
    QTest::newRow("mail without a mail route fails with the platform's message")
        << QList<QStringList>{{"SEX", "plate-exit", "mail"}} << plain << int(BatchEdit::ApplyData) << true
        << QStringList{"^ws\\|Edit check ztmail\\(\\) error:<br>Not supported platform\\.$", "^m\\|mail=0$"}
        << QStringList{} << QStringList{"mail dm@example.org"};
    QTest::newRow("password prompt refused in batch")
        << QList<QStringList>{{"SEX", "plate-exit", "password"}} << plain << int(BatchEdit::ApplyData) << true
        << QStringList{"^ws\\|ztpassword: "} << QStringList{} << QStringList{};
    QTest::newRow("trigger creates a record after the save")
        << QList<QStringList>{{"WEIGHT", "exit", "store(8, \"71\")"},
                              {"SEX", "plate-exit", "trigger(1001, 3, 5, 1, 2, \"\")"}}
        << plain << int(BatchEdit::ApplyData) << true << QStringList{}
        << QStringList{R"(^d\|.*\|1001\|170\|071\.0\|)", R"(^r\|)",
                       R"(^d\|1\|2\|0101/\d{7}\|0\|5\|003\|01001\|\|\|\|\|1\|\|\*\|$)"}
        << QStringList{"lock 1001,3,5", "fetch 1001,3,5", "save 1001,2,5", "sequence", "save 1001,3,5",
                       "unlock 1001,3,5"};
    QTest::newRow("trigger outside plate exit does nothing")
        << QList<QStringList>{{"SEX", "exit", "trigger(1001, 3, 5, 1, 2, \"\")"}} << plain
        << int(BatchEdit::ApplyData) << true << QStringList{} << QStringList{} << QStringList{};
    // After the jump the natural order goes on behind the target.
    QTest::newRow("move-to during field exit jumps ahead")
        << QList<QStringList>{{"HEIGHT", "exit", "moveto(10)"}, {"WEIGHT", "exit", "say"},
                              {"VISITDATE", "exit", "say"}, {"SEX", "exit", "say"}}
        << plain << 0 << true << QStringList{"^m\\|at 7$", "^m\\|at 10$"}
        << QStringList{} << QStringList{};
    QTest::newRow("move-to loop fails the record")
        << QList<QStringList>{{"HEIGHT", "plate-enter", "moveto(8)"}, {"WEIGHT", "plate-enter", "moveto(7)"}}
        << plain << int(BatchEdit::ApplyData) << true << QStringList{} << QStringList{} << QStringList{};

    // The height field holds a new missing-value query; the second form has a reply already.
    const QString asked = plain + QStringLiteral("\n1|2|0000/0000000|7|5|2|1001|5|0|||||170|1|2|Height missing||"
                                                 "u 2026/01/01 10:00|u 2026/01/01 10:00||1");
    const QString answered = plain + QStringLiteral("\n1|2|0000/0000000|7|5|2|1001|5|0||"
                                                    "|u 2026/01/01 10:00 Measured again||170|1|2|Height missing||"
                                                    "u 2026/01/01 10:00|u 2026/01/01 10:00||1");
    QTest::newRow("edit query text and usage, vertical bar cleaned")
        << QList<QStringList>{{"SEX", "plate-exit", "editqc(7, 16, \"Check|height\", 21, 2)"}} << asked
        << int(BatchEdit::ApplyQueries) << true << QStringList{"^m\\|editqc=1$"}
        << QStringList{R"(^q\|1\|4\|0000/0000000\|0\|5\|2\|1001\|5\|.*\|1\|2\|Check\?height\|\|.*\|2$)"}
        << QStringList{"save 1001,2,5"};
    QTest::newRow("edit with status above 7 names the call and changes nothing")
        << QList<QStringList>{{"SEX", "plate-exit", "editqc(7, 0, 8)"}} << asked << int(BatchEdit::ApplyQueries)
        << true
        << QStringList{"^ws\\|Invalid status code '8' specified in edit check: editqc\\(7, 0, 8\\)$", "^m\\|editqc=0$"}
        << QStringList{} << QStringList{};
    QTest::newRow("edit with a bad refax code changes nothing")
        << QList<QStringList>{{"SEX", "plate-exit", "editqc(7, 16, \"New\", 15, 3)"}} << asked
        << int(BatchEdit::ApplyQueries) << true
        << QStringList{"^ws\\|Invalid refax code '3' specified in edit check: ", "^m\\|editqc=0$"} << QStringList{}
        << QStringList{};
    QTest::newRow("edit with a code outside the category map changes nothing")
        << QList<QStringList>{{"SEX", "plate-exit", "editqc(7, 14, 77)"}} << asked << int(BatchEdit::ApplyQueries)
        << true << QStringList{"^ws\\|Invalid problem code '77' specified in edit check: ", "^m\\|editqc=0$"}
        << QStringList{} << QStringList{};
    QTest::newRow("edit of a field without a query does nothing")
        << QList<QStringList>{{"SEX", "plate-exit", "editqc(8, 16, \"New\")"}} << asked
        << int(BatchEdit::ApplyQueries) << true << QStringList{"^m\\|editqc=0$"} << QStringList{} << QStringList{};
    QTest::newRow("edit to status 7 deletes the query")
        << QList<QStringList>{{"SEX", "plate-exit", "editqc(7, 0, 7)"}} << asked << int(BatchEdit::ApplyQueries)
        << true << QStringList{"^m\\|editqc=1$"} << QStringList{R"(^q\|7\|.*\|1001\|5\|.*\|1\|2\|Height missing\|)"}
        << QStringList{"save 1001,2,5"};
    QTest::newRow("changing the category of the field's only query deletes the old one")
        << QList<QStringList>{{"SEX", "plate-exit", "editqc(7, 14, 2)"}} << asked << int(BatchEdit::ApplyQueries)
        << true << QStringList{"^m\\|editqc=1$"}
        << QStringList{R"(^q\|7\|.*\|1001\|5\|.*\|1\|2\|Height missing\|)",
                       R"(^q\|1\|4\|.*\|1001\|5\|.*\|2\|2\|Height missing\|)"}
        << QStringList{"save 1001,2,5"};
    QTest::newRow("dry-run edit saves nothing")
        << QList<QStringList>{{"SEX", "plate-exit", "editqc(7, 16, \"Check\")"}} << asked << 0 << true
        << QStringList{"^m\\|editqc=1$"} << QStringList{} << QStringList{};
    QTest::newRow("reply to a new query makes it pending")
        << QList<QStringList>{{"SEX", "plate-exit", "replyqc(7, 0, \"Measured   again|today\")"}} << asked
        << int(BatchEdit::ApplyQueries) << true << QStringList{"^m\\|replyqc=1$"}
        << QStringList{R"(^q\|0\|4\|.*\|1001\|5\|\d*\|\|\|\* Measured again\?today\|.*\|1\|2\|Height missing\|)"}
        << QStringList{"save 1001,2,5"};
    QTest::newRow("reply equal to the query's reply does nothing")
        << QList<QStringList>{{"SEX", "plate-exit", "replyqc(7, 0, \"Measured again\")"}} << answered
        << int(BatchEdit::ApplyQueries) << true << QStringList{"^m\\|replyqc=0$"} << QStringList{} << QStringList{};
    QTest::newRow("reply to a field without a query does nothing")
        << QList<QStringList>{{"SEX", "plate-exit", "replyqc(8, 0, \"Seen\")"}} << asked
        << int(BatchEdit::ApplyQueries) << true << QStringList{"^m\\|replyqc=0$"} << QStringList{} << QStringList{};
}

void TestBatchEdit::batchRun()
{
    QFETCH(QList<QStringList>, lists);
    QFETCH(QString, recordLine);
    QFETCH(int, applySet);
    QFETCH(bool, ok);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, bodyLines);
    QFETCH(QStringList, hostCalls);

    setLists(lists);
    m_edit->setApplySet(applySet);
    m_edit->setLevel(4);
    // Lines after the first are the record's own queries.
    const QStringList recordLines = recordLine.split(QLatin1Char('\n'));
    Record record(recordLines.first());
    for (const QString &queryLine : recordLines.mid(1))
        record.addQuery(new QC_record(queryLine));
    const bool checked = m_edit->checkRecord(&record);
    QCOMPARE(checked, ok);
    m_edit->fireTriggers(checked);

    const QStringList logged = m_log->messages();
    int from = 0;
    for (const QString &pattern : messages) {
        const QRegularExpression re(pattern);
        while (from < logged.size() && !re.match(logged.at(from)).hasMatch())
            ++from;
        QVERIFY2(from < logged.size(), qPrintable(pattern + QStringLiteral(" not in ") + logged.join(" / ")));
        ++from;
    }
    QStringList written;
    for (const QByteArray &body : std::as_const(m_job->bodies))
        written << QString::fromUtf8(body).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(written.size(), bodyLines.size());
    for (int i = 0; i < bodyLines.size(); ++i)
        QVERIFY2(QRegularExpression(bodyLines.at(i)).match(written.at(i)).hasMatch(),
                 qPrintable(written.at(i) + QStringLiteral(" !~ ") + bodyLines.at(i)));
    QCOMPARE(m_job->calls, hostCalls);
    QVERIFY(m_job->lockedNow.isEmpty());
}

// A trigger applies its record at the request's level; the next record of the
// batch is still written at the level the batch was started with.
void TestBatchEdit::triggerLevelDoesNotLeak()
{
    setLists({{"WEIGHT", "exit", "store(8, \"71\")"}, {"SEX", "plate-exit", "trigger(1001, 9, 5, 1, 2, \"\")"}});
    m_edit->setApplySet(BatchEdit::ApplyData);
    m_edit->setLevel(4);
    m_edit->setLevelMode(BatchEdit::BatchLevel);
    Record first(BatchFixture::line(2, 1, 1001, 2, {"170", "70", "2026/01/05", "1"}));
    QVERIFY(m_edit->checkRecord(&first));
    QVERIFY(m_edit->fireTriggers(true));
    QCOMPARE(m_edit->level(), 4);
    QCOMPARE(m_edit->levelMode(), int(BatchEdit::BatchLevel));

    m_job->bodies.clear();
    Record second(BatchFixture::line(2, 1, 1002, 2, {"160", "60", "2026/01/06", "2"}));
    QVERIFY(m_edit->checkRecord(&second));
    QVERIFY(!m_job->bodies.isEmpty());
    QVERIFY2(m_job->bodies.first().startsWith("d|2|4|"), m_job->bodies.first().constData());
}

// Record lines longer than the interpreter's old 16384-byte buffer travel whole.
void TestBatchEdit::longRecordLineIsKeptWhole()
{
    setLists({{"WEIGHT", "exit", "store(8, \"71\")"}});
    m_edit->setApplySet(BatchEdit::ApplyData);
    const QString longDate = QString(20000, QLatin1Char('x'));
    Record record(BatchFixture::line(2, 1, 1001, 2, {"170", "70", longDate, "1"}));
    QVERIFY(m_edit->checkRecord(&record));
    QCOMPARE(m_job->bodies.size(), 1);
    const QList<QByteArray> lines = m_job->bodies.first().split('\n');
    QVERIFY(lines.first().startsWith("d|"));
    QVERIFY(lines.first().contains("|071.0|" + longDate.toUtf8() + "|1|"));
    QVERIFY(m_host->runContext().recordText.size() > 20000);
}

void TestBatchEdit::triggerRequestChecks_data()
{
    QTest::addColumn<quint64>("subject");
    QTest::addColumn<int>("visit");
    QTest::addColumn<int>("plate");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("error");

    QTest::newRow("duplicate") << quint64(1001) << 2 << 5 << 1 << 1
                               << "Record [1001,2,5] already exists in zttrigger queue.";
    QTest::newRow("unknown plate") << quint64(1001) << 3 << 6 << 1 << 1 << "Invalid plate number 6.";
    QTest::newRow("plate 501") << quint64(1001) << 3 << 501 << 1 << 1 << "Invalid plate number 501.";
    QTest::newRow("visit 65536") << quint64(1001) << 65536 << 5 << 1 << 1 << "Invalid visit number 65536.";
    QTest::newRow("visit 65535") << quint64(1001) << 65535 << 5 << 1 << 1 << "";
    QTest::newRow("status 4") << quint64(1001) << 3 << 5 << 4 << 1 << "Invalid status 4.";
    QTest::newRow("level 8") << quint64(1001) << 3 << 5 << 1 << 8 << "Invalid level 8.";
    QTest::newRow("level 7") << quint64(1001) << 3 << 5 << 1 << 7 << "";
    QTest::newRow("record in use") << quint64(1003) << 1 << 5 << 1 << 1 << "Record [1003,1,5] in use.";
    QTest::newRow("no permission on record")
        << quint64(1004) << 1 << 5 << 1 << 1 << "No permission on record [1004,1,5].";
}

void TestBatchEdit::triggerRequestChecks()
{
    QFETCH(quint64, subject);
    QFETCH(int, visit);
    QFETCH(int, plate);
    QFETCH(int, status);
    QFETCH(int, level);
    QFETCH(QString, error);

    m_job->lockedNow << MemoryJob::key(1003, 1, 5);
    m_job->records.insert(MemoryJob::key(1004, 1, 5), BatchFixture::line(9, 1, 1004, 1, {"", "", "", ""}));
    BatchTrigger *queue = m_edit->triggerQueue();
    QVERIFY2(queue->request(1001, 2, 5, 1, 1, QString(), 0), qPrintable(queue->errorText()));
    QCOMPARE(queue->request(subject, visit, plate, status, level, QStringLiteral("ALL"), 0), error.isEmpty());
    QCOMPARE(queue->errorText(), error);
    queue->clear();
    QCOMPARE(m_job->lockedNow, QStringList{MemoryJob::key(1003, 1, 5)});
}

void TestBatchEdit::refusedTriggerReleasesLock()
{
    m_job->records.insert(MemoryJob::key(1001, 3, 5), QStringLiteral("2|1|0000/0000000|7|5|3|1001|1|2|"));
    QVERIFY(!m_edit->triggerQueue()->request(1001, 3, 5, 1, 1, QString(), 0));
    QCOMPARE(m_edit->triggerQueue()->errorText(), QStringLiteral("Record [1001,3,5] does not match plate definition."));
    QVERIFY(m_job->lockedNow.isEmpty());
}

// When the record under check cannot be saved its triggers are not applied,
// but the records they locked are unlocked.
void TestBatchEdit::failedRecordReleasesQueuedLocks()
{
    setLists({{"WEIGHT", "exit", "store(8, \"71\")"}, {"SEX", "plate-exit", "trigger(1001, 3, 5, 1, 2, \"\")"}});
    m_edit->setApplySet(BatchEdit::ApplyData);
    m_job->failSaves = true;
    Record record(BatchFixture::line(2, 1, 1001, 2, {"170", "70", "2026/01/05", "1"}));
    QVERIFY(!m_edit->checkRecord(&record));
    QVERIFY(m_edit->fireTriggers(false));
    QCOMPARE(m_job->calls, (QStringList{"lock 1001,3,5", "fetch 1001,3,5", "save 1001,2,5", "unlock 1001,3,5"}));
}

void TestBatchEdit::compileReportHeader()
{
    m_host->clearCompileReport();
    QCOMPARE(m_host->compileReport(), QString());
    m_host->appendMessage(QStringLiteral("Error: one"));
    m_host->appendMessage(QStringLiteral("Error: two"));
    m_host->appendMessage(QStringLiteral("Warning: three"));
    m_host->setCounts(2, 1);
    QCOMPARE(m_host->compileReport(), QStringLiteral("Edit checks compiled with 2 errors and 1 warnings:\n"
                                                     "Error: one\nError: two\nWarning: three"));
    m_host->setCounts(0, 1);
    QVERIFY(m_host->compileReport().startsWith(QStringLiteral("Edit checks compiled with 1 warnings:\n")));
}

void TestBatchEdit::traceLevelAndKeyLine()
{
    QString text;
    QTextStream stream(&text);
    m_host->setTrace(7, &stream);
    QCOMPARE(m_host->traceLevel(), 5);
    m_host->setTrace(3, nullptr);
    QCOMPARE(m_host->traceLevel(), 0);

    m_host->setTrace(1, &stream);
    setLists({{"HEIGHT", "exit", "say"}, {"WEIGHT", "exit", "say ZTopen_study say"}});
    Record record(BatchFixture::line(2, 1, 1001, 2, {"170", "70", "2026/01/05", "1"}));
    record.setField(5, QString());
    QVERIFY(m_edit->checkRecord(&record));
    QCOMPARE(text.count(QStringLiteral("> ID=")), 1);
    QVERIFY2(text.startsWith(QStringLiteral("\n> ID=1001, visit=blank, plate=5\n> Field Exit 8 ")), qPrintable(text));
    QCOMPARE(m_log->messages().size(), 3); // the call named ZTopen_study does not run
}

void TestBatchEdit::pageDataTypes()
{
    PageDataMap *pages = m_edit->pageDataMap();
    PageData *page = pages->pageData(5);
    QCOMPARE(pages->pageData(5), page);
    QCOMPARE(page->fields().size(), 6);
    QVERIFY(page->fieldData(8));
    QCOMPARE(page->fieldData(8)->type, int(FieldData::NumberType));
    QCOMPARE(page->fieldData(9)->type, int(FieldData::DateType));
    QVERIFY(!page->fieldData(11));
    QVERIFY(pages->pageData(0)->fields().isEmpty());
    QVERIFY(pages->pageData(77)->fieldData(8) == nullptr);
}

// Escapes, characters beyond ASCII and a line longer than the log's buffer.
void TestBatchEdit::logLinesKeepTheirTexts()
{
    QByteArray written;
    QBuffer device(&written);
    device.open(QIODevice::WriteOnly);
    BatchLog log;
    log.setOutput(&device);
    const QString mixed = QStringLiteral("a\\b\nc\rd \u00e9 \U0001F600 end");
    const QString tail = QString(100000, QLatin1Char('x')) + QStringLiteral("\u00fc");
    log.beginRecord(nullptr);
    log.addMessage(QStringLiteral("E"), mixed);
    log.addMessage(QStringLiteral("W"), tail);
    log.endRecord(QString());
    log.setOutput(nullptr);
    QCOMPARE(written.count('\n'), 4);
    const QList<QByteArray> lines = written.split('\n');
    QCOMPARE(lines.at(0), QByteArray("R"));
    QCOMPARE(lines.at(1), QByteArray("M|E|a\\\\b\\nc\\rd \xc3\xa9 \xf0\x9f\x98\x80 end"));
    QCOMPARE(lines.at(2), "M|W|" + tail.toUtf8());
    QCOMPARE(lines.at(3), QByteArray("/R"));

    BatchLog memory;
    memory.beginRecord(nullptr);
    memory.addMessage(QStringLiteral("E"), mixed);
    memory.addMessage(QStringLiteral("W"), tail);
    QCOMPARE(memory.messages(), QStringList({QStringLiteral("E|") + mixed, QStringLiteral("W|") + tail}));
}

// The cache answers as the field does, for short and long texts, texts beyond
// Latin-1, and while it grows and starts again.
void TestBatchEdit::storedFormsAsTheFieldGivesThem()
{
    FieldData number(FieldData::NumberType, 8, 0);
    number.format = QStringLiteral("nnn.n");
    number.storeWidth = 5;
    FieldData text(FieldData::StringType, 9, 0);
    text.format = QString();
    text.storeWidth = 20;
    QStringList values{QStringLiteral("1"), QStringLiteral("+12"), QStringLiteral("12.34"), QStringLiteral("-3"),
                       QStringLiteral("abc"), QStringLiteral("0123456789abcdef"), QStringLiteral("0123456789abcdefg"),
                       QStringLiteral("\u00e9t\u00e9"), QStringLiteral("\u4e2d"), QString(40, QLatin1Char('x'))};
    for (int i = 0; i < 300000; i += 7)
        values << QString::number(i);
    StoredFormCache cache;
    for (int round = 0; round < 2; ++round) {
        for (const QString &value : std::as_const(values)) {
            for (const FieldData *field : {&number, &text}) {
                int status = -1;
                const QString expected = field->normalizeValue(value, status);
                const StoredFormCache::Form form = cache.find(field, value);
                QCOMPARE(form.same ? value : *form.value, expected);
                QCOMPARE(form.status, status);
                QCOMPARE(form.same, expected == value);
            }
        }
    }
}

void TestBatchEdit::cleanTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("clean") << QStringLiteral("High value") << QStringLiteral("High value");
    QTest::newRow("spaces") << QStringLiteral("  High   value ") << QStringLiteral("High value");
    QTest::newRow("one space") << QStringLiteral(" ") << QString();
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a b");
    QTest::newRow("line break") << QStringLiteral("a\nb\n") << QStringLiteral("a b");
    QTest::newRow("bar") << QStringLiteral("a|b") << QStringLiteral("a?b");
    QTest::newRow("no-break space") << QStringLiteral("a\u00a0b") << QStringLiteral("a b");
    QTest::newRow("500") << QString(500, QLatin1Char('x')) << QString(500, QLatin1Char('x'));
    QTest::newRow("501") << QString(501, QLatin1Char('x')) << QString(500, QLatin1Char('x'));
}

void TestBatchEdit::cleanTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(BatchEdit::cleanText(text), expected);
    QCOMPARE(BatchEdit::cleanText(expected), expected);
}

QTEST_GUILESS_MAIN(TestBatchEdit)
#include "tst_batchedit.moc"
