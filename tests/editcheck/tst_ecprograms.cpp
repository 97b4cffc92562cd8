// Runs every edit of every edit-check program under tests/data/editcheck on the
// records of three plates, with and without the interpreter's trace, against a
// host that answers every built-in the same way and notes what it was asked.
// The whole transcript (statuses, messages, records, host calls) must equal the
// one kept under tests/data/editcheck/expected, so a change to the evaluator
// shows every result it changes. ZT_EC_WRITE_EXPECTED=1 writes the transcripts.

#include "ectestsupport.h"
#include "editcheck/ecbridge.h"
#include "editcheck/ecinterpreter.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecsymbol.h"
#include "testdata.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Answers every service with a fixed value and notes the call.
class RecordingHost : public EcBridge
{
public:
    QStringList lines;

    QByteArray note(const QString &call, const QByteArray &answer = QByteArray())
    {
        lines << QStringLiteral("  host %1").arg(call);
        return answer;
    }
    static QString t(const QByteArray &text) { return QString::fromUtf8(text); }

    int message(int kind, const QByteArray &text) override
    {
        static const QRegularExpression identity(QStringLiteral("(stack +\\d+:[^:]*:[^:]*:)[0-9A-Fa-f]+ '"));
        QString shown = t(text);
        if (text.contains("stack "))
            shown.replace(identity, QStringLiteral("\\1<id> '"));
        // a text's identity has no fixed length, and a trace line is cut at a fixed length
        shown.truncate(16000);
        lines << QStringLiteral("  message %1 %2").arg(kind).arg(shown);
        return 0;
    }
    bool missingCode(const QByteArray &text, QByteArray *label) override
    {
        if (text != "-9" && text != "*")
            return false;
        *label = text == "-9" ? "Not done" : "Unknown";
        return true;
    }
    QByteArray recordLine(qint64 key, int visit, int plate) override
    {
        const QByteArray line = plate == 1 ? "0|1|0000/0000001|100|1|1|1001|70|2|01/01/1950|170|70|XY|"
                                : plate == 2 ? "0|1|0000/0000002|100|2|1|1001|01/02/2020|170|95|120|80"
                                             : QByteArray();
        return note(QStringLiteral("recordLine(%1,%2,%3)").arg(key).arg(visit).arg(plate), visit == 9 ? "" : line);
    }
    QByteArray queryLine(qint64 key, int visit, int plate, int position, int kind) override
    {
        return note(QStringLiteral("queryLine(%1,%2,%3,%4,%5)").arg(key).arg(visit).arg(plate).arg(position).arg(kind),
                    "1|2|x|100|2|1|1001|8|0|||||150|3|1|Check it|note||||1");
    }
    QByteArray currentQueryLine(qint64 key, int visit, int plate, int position, int kind) override
    {
        return note(QStringLiteral("currentQueryLine(%1,%2,%3,%4,%5)").arg(key).arg(visit).arg(plate).arg(position).arg(kind),
                    "2|2|x|100|1|1|1001|7|0|||||42|2|1|Young||||||1");
    }
    int queryStatus(int position, int problem) override
    {
        note(QStringLiteral("queryStatus(%1,%2)").arg(position).arg(problem));
        return position == 12 ? 1 : 0;
    }
    QByteArray queryInfo(int position) override { return note(QStringLiteral("queryInfo(%1)").arg(position), "1|5"); }
    QByteArray queryInfoOther(qint64 key, int visit, int plate, int position, int kind) override
    {
        return note(QStringLiteral("queryInfoOther(%1,%2,%3,%4,%5)").arg(key).arg(visit).arg(plate).arg(position).arg(kind),
                    "3");
    }
    int addQuery(int position, int problem, const QByteArray &text, int usage, int refax, const QByteArray &note2,
                 int extra) override
    {
        note(QStringLiteral("addQuery(%1,%2,%3,%4,%5,%6,%7)")
                 .arg(position).arg(problem).arg(t(text)).arg(usage).arg(refax).arg(t(note2)).arg(extra));
        return 1;
    }
    int editQuery(int position, const QList<QPair<int, QByteArray>> &items, int extra) override
    {
        QStringList parts;
        for (const auto &item : items)
            parts << QStringLiteral("%1=%2").arg(item.first).arg(t(item.second));
        note(QStringLiteral("editQuery(%1,%2,%3)").arg(position).arg(parts.join(QLatin1Char(' '))).arg(extra));
        return 1;
    }
    int replyQuery(int position, int problem, const QByteArray &text, int extra) override
    {
        note(QStringLiteral("replyQuery(%1,%2,%3,%4)").arg(position).arg(problem).arg(t(text)).arg(extra));
        return 1;
    }
    bool recordAllowed(qint64 key, int visit, int plate) override
    {
        note(QStringLiteral("recordAllowed(%1,%2,%3)").arg(key).arg(visit).arg(plate));
        return true;
    }
    int addMissedPageQuery(qint64 key, int visit, int plate, const QByteArray &text, int usage, int refax,
                           const QByteArray &note2) override
    {
        note(QStringLiteral("addMissedPageQuery(%1,%2,%3,%4,%5,%6,%7)")
                 .arg(key).arg(visit).arg(plate).arg(t(text)).arg(usage).arg(refax).arg(t(note2)));
        return 1;
    }
    int deleteMissedPageQuery(qint64 key, int visit, int plate) override
    {
        note(QStringLiteral("deleteMissedPageQuery(%1,%2,%3)").arg(key).arg(visit).arg(plate));
        return 1;
    }
    int anyMissedPageQuery(qint64 key, int visit, int plate) override
    {
        note(QStringLiteral("anyMissedPageQuery(%1,%2,%3)").arg(key).arg(visit).arg(plate));
        return 0;
    }
    QByteArray addReason(int position, const QByteArray &text, int extra) override
    {
        return note(QStringLiteral("addReason(%1,%2,%3)").arg(position).arg(t(text)).arg(extra), text);
    }
    int anyReason(qint64 key, int visit, int plate, int position) override
    {
        note(QStringLiteral("anyReason(%1,%2,%3,%4)").arg(key).arg(visit).arg(plate).arg(position));
        return 1;
    }
    QByteArray reasonLine(qint64 key, int visit, int plate, int position) override
    {
        return note(QStringLiteral("reasonLine(%1,%2,%3,%4)").arg(key).arg(visit).arg(plate).arg(position),
                    "1|2|x|100|1|1|1001|7|Checked");
    }
    void fieldStored(int position, QByteArray &) override { note(QStringLiteral("fieldStored(%1)").arg(position)); }
    void autoReason(int on) override { note(QStringLiteral("autoReason(%1)").arg(on)); }
    void illegal(int position, int code) override { note(QStringLiteral("illegal(%1,%2)").arg(position).arg(code)); }
    int legal(int plate, int position, const QByteArray &text) override
    {
        note(QStringLiteral("legal(%1,%2,%3)").arg(plate).arg(position).arg(t(text)));
        return 1;
    }
    void setAccess(int position, int mode) override { note(QStringLiteral("setAccess(%1,%2)").arg(position).arg(mode)); }
    void moveTo(int position) override { note(QStringLiteral("moveTo(%1)").arg(position)); }
    int stay(int position) override
    {
        note(QStringLiteral("stay(%1)").arg(position));
        return 0;
    }
    void need(int what, const QByteArray &first, const QByteArray &second) override
    {
        note(QStringLiteral("need(%1,%2,%3)").arg(what).arg(t(first), t(second)));
    }
    QByteArray fieldProperty(int plate, int position, int property, int code) override
    {
        return note(QStringLiteral("fieldProperty(%1,%2,%3,%4)").arg(plate).arg(position).arg(property).arg(code));
    }
    QByteArray plateProperty(int plate, int property) override
    {
        return note(QStringLiteral("plateProperty(%1,%2)").arg(plate).arg(property), "plate text");
    }
    QByteArray lookup(const QByteArray &table, const QByteArray &text, const QByteArray &fallback, int extra) override
    {
        return note(QStringLiteral("lookup(%1,%2,%3,%4)").arg(t(table), t(text), t(fallback)).arg(extra),
                    text == "XY" ? "Found" : fallback);
    }
    int mail(const QByteArray &to, const QByteArray &subject, const QByteArray &body, const QByteArray &extra) override
    {
        note(QStringLiteral("mail(%1,%2,%3,%4)").arg(t(to), t(subject), t(body), t(extra)));
        return 1;
    }
    QByteArray execute(const QByteArray &program, const QByteArray &arguments) override
    {
        return note(QStringLiteral("execute(%1,%2)").arg(t(program), t(arguments)), "ran");
    }
    int trigger(qint64 key, int visit, int plate, int level, int mode, const QByteArray &text, int extra) override
    {
        note(QStringLiteral("trigger(%1,%2,%3,%4,%5,%6,%7)")
                 .arg(key).arg(visit).arg(plate).arg(level).arg(mode).arg(t(text)).arg(extra));
        return 1;
    }
    QByteArray getSeq(qint64 key, int plate) override
    {
        return note(QStringLiteral("getSeq(%1,%2)").arg(key).arg(plate), "0007");
    }
    QByteArray role(qint64 key, int visit, int plate) override
    {
        return note(QStringLiteral("role(%1,%2,%3)").arg(key).arg(visit).arg(plate), "Monitor");
    }
    QByteArray whoAmI() override { return note(QStringLiteral("whoAmI()"), "clerk"); }
};

constexpr qsizetype kKeptLines = 200;

struct RecordCase
{
    int plate;
    const char *record;
    const char *module;
};

const RecordCase records[] = {
    {1, "0|1|0000/0000001|100|1|5|1001|42|1|31/12/1999|180|81|ABC|", "DEMOG"},
    {2, "0|1|0000/0000002|100|2|5|1001|01/02/2020|150|90|170|95", "VITALS"},
    {3, "0|1|0000/0000003|100|3|5|1001|Headache|01/03/2020|13:45:00|3|", "AE"},
};

// One argument text for a parameter of each type.
QByteArray argumentFor(int type, int index)
{
    switch (type) {
    case EcDate: return "\"01/01/2000\"";
    case EcTime: return "\"12:30:00\"";
    case EcStringType: return index == 0 ? "\"abc\"" : "\"xxabcxx\"";
    case EcChoice:
    case EcCheck: return "1";
    default: return index == 0 ? "7" : "2.5";
    }
}

struct EditCall
{
    QByteArray name;
    QByteArray call;
};

QList<EditCall> editsOfProgram()
{
    QList<EditCall> edits;
    for (int bucket = 0; bucket < kEcSymbolBuckets; ++bucket) {
        for (EcSymbol *symbol = ecSymbolBucket(bucket); symbol; symbol = symbol->bucketLink) {
            for (EcDefinition *def = symbol->definitions; def; def = def->next) {
                if (!(def->flags & EcDefEdit) || !(def->flags & EcDefDefined))
                    continue;
                QByteArray call = symbol->name;
                if (def->argumentCount > 0) {
                    QList<QByteArray> arguments;
                    for (int k = 0; k < def->argumentCount; ++k)
                        arguments << argumentFor(def->parameterTypes[k], k);
                    call += "(" + arguments.join(", ") + ")";
                }
                edits.append({symbol->name, call});
            }
        }
    }
    std::sort(edits.begin(), edits.end(), [](const EditCall &a, const EditCall &b) { return a.name < b.name; });
    return edits;
}

} // namespace

class TestEcPrograms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameResults_data();
    void sameResults();
};

void TestEcPrograms::initTestCase()
{
    ecApplyTestLocale();
}

void TestEcPrograms::sameResults_data()
{
    QTest::addColumn<QString>("file");
    const QDir data(TestData::path(QStringLiteral("editcheck")));
    for (const QString &name : data.entryList({QStringLiteral("*.ec")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << name;
    for (const QString &name : QDir(data.filePath(QStringLiteral("run"))).entryList({QStringLiteral("*.ec")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(QStringLiteral("run/") + name)) << QStringLiteral("run/") + name;
}

void TestEcPrograms::sameResults()
{
    QFETCH(QString, file);
    RecordingHost host;
    EcInterpreter interpreter(&host);
    RecordingHost mirrorHost;
    EcInterpreter mirror(&mirrorHost);
    interpreter.install();
    ecReleaseAll();
    const EcCompileResult compiled = ecCompileSource(ecReadTestFile(QStringLiteral("editcheck/") + file));
    QStringList &out = host.lines;
    out << QStringLiteral("compile errors: %1").arg(compiled.errors.join(QStringLiteral(" / ")));
    out << QStringLiteral("globals: %1").arg(interpreter.globalsCount());
    for (const EditCall &edit : editsOfProgram()) {
        for (const RecordCase &record : records) {
            int untraced = 0;
            for (const int trace : {0, 9}) {
                // traces of every node on every plate, or of a million nodes, would only repeat themselves
                if (trace > 0 && (record.plate != 1 || untraced == EcInstructionLimit))
                    continue;
                out << QStringLiteral("run %1 on plate %2 trace %3").arg(QString::fromUtf8(edit.call)).arg(record.plate).arg(trace);
                const qsizetype first = out.size();
                EcRunContext &context = interpreter.context();
                context = EcRunContext();
                context.subjectKey = 1001;
                context.visit = 5;
                context.plate = record.plate;
                context.field = 8;
                context.level = 2;
                context.record = record.record;
                context.entryRecord = context.record;
                context.moduleName = record.module;
                context.moduleInstance = 1;
                context.triggerKind = EcTriggerFieldExit;
                context.traceLevel = trace;
                const int status = interpreter.runCallList(edit.call);
                if (trace == 0)
                    untraced = status;
                // A second interpreter runs everything in the traced form, where no
                // step is taken as one: it must do just what the first one did.
                EcRunContext &mirrorContext = mirror.context();
                mirrorContext = interpreter.context();
                mirrorContext.record = record.record;
                mirrorContext.recordChanged = false;
                mirrorContext.traceLevel = qMax(trace, 2);
                mirrorHost.lines.clear();
                QCOMPARE(mirror.runCallList(edit.call), status);
                auto untracedLines = [](QStringList lines) {
                    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("  message 140 ")); });
                    return lines;
                };
                QCOMPARE(untracedLines(mirrorHost.lines), untracedLines(out.mid(first)));
                QCOMPARE(mirrorContext.record, interpreter.context().record);
                if (out.size() - first > kKeptLines) {
                    // a long trace is kept as its first lines, its number of lines and a digest of all
                    QCryptographicHash digest(QCryptographicHash::Sha1);
                    for (qsizetype i = first; i < out.size(); ++i)
                        digest.addData(out.at(i).toUtf8() + '\n');
                    const qsizetype lines = out.size() - first;
                    out.erase(out.begin() + first + kKeptLines, out.end());
                    out << QStringLiteral("  ... %1 lines in all, digest %2")
                               .arg(lines)
                               .arg(QString::fromLatin1(digest.result().toHex()));
                }
                out << QStringLiteral("  status %1, record %2%3, stack %4/%5")
                           .arg(status)
                           .arg(QString::fromUtf8(context.record))
                           .arg(context.recordChanged ? QStringLiteral(" (changed)") : QString())
                           .arg(interpreter.stackPointer())
                           .arg(interpreter.globalsCount());
            }
        }
    }
    ecReleaseAll();

    const QByteArray transcript = out.join(QLatin1Char('\n')).toUtf8() + '\n';
    const QString expectedPath = TestData::path(QStringLiteral("editcheck/expected/") + QString(file).replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral(".txt"));
    if (qEnvironmentVariableIntValue("ZT_EC_WRITE_EXPECTED") == 1) {
        QDir().mkpath(QFileInfo(expectedPath).path());
        QVERIFY(TestData::writeFile(expectedPath, transcript));
        return;
    }
    const QByteArray expected = TestData::readFile(expectedPath);
    QVERIFY2(!expected.isEmpty(), qPrintable(expectedPath));
    if (transcript != expected) {
        const QList<QByteArray> got = transcript.split('\n');
        const QList<QByteArray> want = expected.split('\n');
        for (int i = 0; i < qMax(got.size(), want.size()); ++i) {
            if (got.value(i) != want.value(i))
                QFAIL(qPrintable(QStringLiteral("line %1:\n  got:      %2\n  expected: %3")
                                     .arg(i + 1)
                                     .arg(QString::fromUtf8(got.value(i)), QString::fromUtf8(want.value(i)))));
        }
    }
}

QTEST_GUILESS_MAIN(TestEcPrograms)
#include "tst_ecprograms.moc"
