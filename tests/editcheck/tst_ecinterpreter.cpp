// Runs the edit-check corpus in tests/data/editcheck/run against a fake host:
// each row is a call, a record line, the host's answers, and the expected
// status, messages, final record line and host calls.

#include "base/ecdate.h"
#include "ectestsupport.h"
#include "editcheck/ecbridge.h"
#include "editcheck/ecinterpreter.h"

#include <QRegularExpression>
#include <QThread>

#include <clocale>
#include <QtTest>

namespace {

// Answers from a table "operation=answer;..." and logs every call it is asked.
class FakeHost : public EcBridge
{
public:
    QStringList messages;
    QStringList calls;
    QHash<QString, QString> answers;

    QByteArray answer(const QString &call, const QString &operation)
    {
        calls << call;
        return answers.value(call, answers.value(operation)).toUtf8();
    }

    int message(int kind, const QByteArray &text) override
    {
        messages << (kind == 113 ? QStringLiteral("E:") : QString()) + QString::fromUtf8(text);
        return 0;
    }
    bool missingCode(const QByteArray &text, QByteArray *label) override
    {
        const QString found = answers.value(QStringLiteral("code:") + QString::fromUtf8(text));
        if (found.isEmpty())
            return false;
        *label = found.toUtf8();
        return true;
    }
    QByteArray recordLine(qint64 key, int visit, int plate) override
    {
        return answer(QStringLiteral("recordLine(%1,%2,%3)").arg(key).arg(visit).arg(plate), "recordLine");
    }
    int queryStatus(int position, int problem) override
    {
        return answer(QStringLiteral("queryStatus(%1,%2)").arg(position).arg(problem), "queryStatus").toInt();
    }
    int addQuery(int position, int problem, const QByteArray &text, int usage, int refax, const QByteArray &note,
                 int extra) override
    {
        return answer(QStringLiteral("addQuery(%1,%2,%3,%4,%5,%6,%7)")
                          .arg(position).arg(problem).arg(QString::fromUtf8(text)).arg(usage).arg(refax)
                          .arg(QString::fromUtf8(note)).arg(extra),
                      "addQuery")
            .toInt();
    }
    QByteArray addReason(int position, const QByteArray &text, int extra) override
    {
        return answer(QStringLiteral("addReason(%1,%2,%3)").arg(position).arg(QString::fromUtf8(text)).arg(extra),
                      "addReason");
    }
    void fieldStored(int position, QByteArray &) override { calls << QStringLiteral("fieldStored(%1)").arg(position); }
    void moveTo(int position) override { calls << QStringLiteral("moveTo(%1)").arg(position); }
    QByteArray lookup(const QByteArray &table, const QByteArray &text, const QByteArray &fallback, int) override
    {
        const QByteArray found = answer(QStringLiteral("lookup(%1,%2)").arg(QString::fromUtf8(table), QString::fromUtf8(text)), "lookup");
        return found.isEmpty() ? fallback : found;
    }
    int mail(const QByteArray &to, const QByteArray &, const QByteArray &, const QByteArray &) override
    {
        return answer(QStringLiteral("mail(%1)").arg(QString::fromUtf8(to)), "mail").toInt();
    }
    QByteArray execute(const QByteArray &program, const QByteArray &arguments) override
    {
        return answer(QStringLiteral("execute(%1,%2)").arg(QString::fromUtf8(program), QString::fromUtf8(arguments)),
                      "execute");
    }
    int trigger(qint64 key, int visit, int plate, int level, int mode, const QByteArray &text, int extra) override
    {
        return answer(QStringLiteral("trigger(%1,%2,%3,%4,%5,%6,%7)")
                          .arg(key).arg(visit).arg(plate).arg(level).arg(mode).arg(QString::fromUtf8(text)).arg(extra),
                      "trigger")
            .toInt();
    }
};

const char *const demographics = "0|1|0000/0000001|100|1|5|1001|42|1|31/12/1999|180|81|ABC|";
const char *const vitals = "0|1|0000/0000002|100|2|5|1001|01/02/2020|150|90|170|95";

QString withoutPrefix(const QString &message)
{
    static const QRegularExpression prefix(QStringLiteral("^E:In '[^']*', line \\d+ \\([^)]*\\): "));
    QString out = message;
    return out.replace(prefix, QStringLiteral("E:"));
}

} // namespace

class TestEcInterpreter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void corpus_data();
    void corpus();
    void stackIsBackAtGlobalsAfterEveryRun();
    void errorMessagesCarryTheirPlace();
    void dayNumbersAcrossTheCalendarChange();
    void hostCannotStartAnotherRun();
    void compileStudyEntry();
    void traceShowsCallsAndTheStack();
    void numbersIgnoreTheProcessLocale();
    void deepExpressionDoesNotCrash();
    void interpretersRunInParallel();

private:
    FakeHost host;
    EcInterpreter interpreter{&host};
    void compile(const QString &file);
};

void TestEcInterpreter::initTestCase()
{
    ecApplyTestLocale();
}

void TestEcInterpreter::compile(const QString &file)
{
    interpreter.setBridge(&host);
    interpreter.install();
    ecReleaseAll();
    const QByteArray source = ecReadTestFile(QStringLiteral("editcheck/run/") + file);
    QVERIFY2(!source.isEmpty(), qPrintable(file));
    const EcCompileResult result = ecCompileSource(source);
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));
}

void TestEcInterpreter::corpus_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("plate");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("messages");
    QTest::addColumn<QString>("finalRecord"); // empty: unchanged
    QTest::addColumn<QString>("calls");

    const QString demo = QString::fromLatin1(demographics);
    const QString vit = QString::fromLatin1(vitals);
    auto withAge = [&](const QString &age) { return QString(demo).replace(QStringLiteral("|42|"), "|" + age + "|"); };

    // arithmetic and conversions
    QTest::newRow("precedence") << "arithmetic.ec" << "precedence" << 1 << demo << "" << 0
                                << "7 9 3 -1 3.500000 1 1024 1099511627776.000000" << "" << "";
    QTest::newRow("bmi stored") << "arithmetic.ec" << "bmi" << 1 << demo << "" << 0 << ""
                                << QString(demo).replace(QStringLiteral("ABC|"), QStringLiteral("ABC|25.000000"))
                                << "fieldStored(13)";
    QTest::newRow("integers are 64 bits") << "arithmetic.ec" << "wide_integer" << 1 << demo << "" << 0
                                          << "30000000000 -30000000000" << "" << "";
    QTest::newRow("division by zero") << "arithmetic.ec" << "divide_by_age(1)" << 1 << demo << "" << 3
                                      << "E:division by zero" << "" << "";
    QTest::newRow("floating to integer in 32 bits")
        << "conversions.ec" << "float_to_integer" << 1 << demo << "" << 0
        << "-2147483648 -2147483648 2147483647 -2147483648 -2147483648 -7" << "" << "";
    QTest::newRow("floating modulus in 32 bits") << "conversions.ec" << "float_modulus" << 1 << demo << "" << 0
                                                 << "1 -2 7 -1" << "" << "";
    QTest::newRow("modulus by a half") << "conversions.ec" << "modulus_by_half" << 1 << demo << "" << 3
                                       << "E:modulus by zero" << "" << "";
    QTest::newRow("truth of floating numbers and texts") << "conversions.ec" << "truth_values" << 1 << demo << ""
                                                         << 0 << "0.5 false\n3e10 true\ntext 0 true" << "" << "";
    QTest::newRow("texts to integers by their prefix")
        << "conversions.ec" << "text_to_integer" << 1 << demo << "" << 0
        << "9223372036854775807 -12 0 -9223372036854775808" << "" << "";
    QTest::newRow("floating argument of a built-in") << "conversions.ec" << "integer_substring" << 1 << demo << ""
                                                     << 0 << "bc" << "" << "";
    QTest::newRow("texts") << "arithmetic.ec" << "texts" << 1 << demo << "" << 0 << "abcd llo b 5" << "" << "";
    QTest::newRow("bad argument list") << "arithmetic.ec" << "divide_by_age(1,)" << 1 << demo << "" << 2
                                       << "E:Edit check divide_by_age has a bad argument list" << "" << "";
    QTest::newRow("two dots") << "arithmetic.ec" << "divide_by_age(1.2.3)" << 1 << demo << "" << 1
                              << "E:Edit check divide_by_age has a bad argument list" << "" << "";
    QTest::newRow("wrong argument count") << "arithmetic.ec" << "precedence(1)" << 1 << demo << "" << 1
                                          << "E:Edit check precedence has wrong number of arguments" << "" << "";
    QTest::newRow("unknown edit") << "arithmetic.ec" << "nothing_here()" << 1 << demo << "" << 9
                                  << "E:Edit Check 'nothing_here' does not exist" << "" << "";

    // dates
    QTest::newRow("pivot years") << "dates.ec" << "pivots" << 1 << demo << "" << 0
                                 << "2039-01-01 1940-01-01 *" << "" << "";
    QTest::newRow("impute start") << "dates.ec" << "impute(1)" << 1 << demo << "" << 0 << "01-JAN-2020" << "" << "";
    QTest::newRow("impute middle") << "dates.ec" << "impute(2)" << 1 << demo << "" << 0 << "01-JUL-2020" << "" << "";
    QTest::newRow("impute end") << "dates.ec" << "impute(3)" << 1 << demo << "" << 0 << "31-DEC-2020" << "" << "";
    QTest::newRow("no imputation") << "dates.ec" << "impute(0)" << 1 << demo << "" << 0 << "*" << "" << "";
    QTest::newRow("calendar change") << "dates.ec" << "calendar_change" << 1 << demo << "" << 0
                                     << "1 2299160 04/10/1582" << "" << "";
    QTest::newRow("field date parts and store") << "dates.ec" << "birth" << 1 << demo << "" << 0 << "1999-12-31"
                                                << QString(demo).replace(QStringLiteral("31/12/1999"), QStringLiteral("01/01/2000"))
                                                << "fieldStored(9)";
    QTest::newRow("date argument") << "dates.ec" << "before(\"01/01/2000\")" << 1 << demo << "" << 0
                                   << "before 01/01/2000" << "" << "";

    QTest::newRow("quoted date argument is a date") << "dates.ec" << "date_argument(\"01/01/2000\")" << 1 << demo
                                                    << "" << 0 << "2000-01-02 01/01/2000" << "" << "";
    QTest::newRow("unreadable date argument is missing") << "dates.ec" << "date_argument(\"31/02/2000\")" << 1
                                                         << demo << "" << 0 << "* ?\?/?\?/??" << "" << "";
    QTest::newRow("quoted time argument is a time") << "dates.ec" << "time_argument(\"12:30:00\")" << 1 << demo
                                                    << "" << 0 << "12:31:00 12:30:00" << "" << "";
    QTest::newRow("quoted number argument is a number") << "conversions.ec" << "double_it(\"2.5\")" << 1 << demo
                                                        << "" << 0 << "5.000000" << "" << "";
    QTest::newRow("quoted integer argument") << "conversions.ec" << "double_it(\"21\")" << 1 << demo << "" << 0
                                             << "42" << "" << "";
    QTest::newRow("quoted text as a number") << "conversions.ec" << "double_it(\"abc\")" << 1 << demo << "" << 0
                                             << "0" << "" << "";
    QTest::newRow("choice and text arguments") << "conversions.ec" << "choose(\"2\", 7)" << 1 << demo << "" << 0
                                               << "3 7!" << "" << "";

    // missing and blank values driving queries
    QTest::newRow("blank adds a query") << "missing.ec" << "age_query" << 1 << withAge("") << "addQuery=1" << 8 << ""
                                        << "" << "queryStatus(7,1); addQuery(7,1,Age is missing blank,1,0,,0)";
    QTest::newRow("coded missing") << "missing.ec" << "age_query" << 1 << withAge("-9") << "code:-9=Not done" << 0
                                   << "coded -9 Not done" << "" << "";
    QTest::newRow("young adds a query") << "missing.ec" << "age_query" << 1 << withAge("12") << "addQuery=1" << 0
                                        << "added 1" << "" << "queryStatus(7,2); addQuery(7,2,Age below 18,1,0,note,0)";
    QTest::newRow("live query is kept") << "missing.ec" << "age_query" << 1 << withAge("12") << "queryStatus=1" << 0
                                        << "added 0" << "" << "queryStatus(7,2)";
    QTest::newRow("reason text cleaned") << "missing.ec" << "reason" << 1 << demo << "addReason=ok" << 0 << "ok" << ""
                                         << "addReason(7,Checked with site,0)";

    // stores
    QTest::newRow("store text") << "stores.ec" << "store_text" << 1 << demo << "" << 0 << ""
                                << QString(demo).replace(QStringLiteral("|ABC|"), QStringLiteral("|X Y|"))
                                << "fieldStored(12)";
    QTest::newRow("store blank into choice") << "stores.ec" << "store_blank_choice" << 1
                                             << QString(demo).replace(QStringLiteral("|180|"), QStringLiteral("||"))
                                             << "" << 0 << ""
                                             << QString(demo).replace(QStringLiteral("|180|"), QStringLiteral("||"))
                                                    .replace(QStringLiteral("|42|1|"), QStringLiteral("|42|0|"))
                                             << "fieldStored(8)";
    QTest::newRow("store below first storable") << "stores.ec" << "store_low" << 1 << demo << "" << 4
                                                << "E:unable to store to field 'ZTPLATE'" << "" << "";
    QTest::newRow("store into another record") << "stores.ec" << "store_other_record" << 1 << demo << "" << 4
                                               << "E:unable to store to field 'AGE'" << "" << "";
    QTest::newRow("store over the record limit")
        << "stores.ec" << "store_huge" << 1 << demo << "" << 4
        << "E:unable to store to field 'INITIALS': the record would exceed 16383 bytes" << "" << "";

    // loops, recursion and limits
    QTest::newRow("loops and globals") << "loops.ec" << "loop_sum loop_sum" << 1 << demo << "" << 0
                                       << "30 2432902008176640000 0\n30 2432902008176640000 20" << "" << "";
    QTest::newRow("instruction limit") << "loops.ec" << "forever" << 1 << demo << "" << 7
                                       << "E:Instruction count limit exceeded" << "" << "";
    QTest::newRow("recursion limit") << "loops.ec" << "recurse" << 1 << demo << "" << 4
                                     << "E:Interpreter Stack overflow" << "" << "";
    QTest::newRow("exit stops the call list") << "loops.ec" << "stop_early second" << 1 << demo << "" << 8
                                              << "first" << "" << "";
    QTest::newRow("a thousand locals") << "limits.ec" << "many_locals" << 1 << demo << "" << 4
                                       << "E:Interpreter Stack overflow" << "" << "";
    QTest::newRow("long argument list") << "limits.ec" << "long_list" << 1 << demo << "" << 4
                                        << "E:Interpreter Stack overflow" << "" << "";

    // steps taken as one, and values they do not fit
    QTest::newRow("real plus one") << "shortcuts.ec" << "real_step" << 1 << demo << "" << 0 << "3.500000" << "" << "";
    QTest::newRow("blank plus one") << "shortcuts.ec" << "blank_step" << 1 << demo << "" << 0 << "[]" << "" << "";
    QTest::newRow("date plus one") << "shortcuts.ec" << "date_step" << 1 << demo << "" << 0 << "02/01/2000" << ""
                                   << "";
    QTest::newRow("locals in arithmetic and loops") << "shortcuts.ec" << "local_steps" << 1 << demo << "" << 0
                                                    << "30\n25.000000\n7.500000\n04/01/2000\n5.500000\n6 15" << ""
                                                    << "";
    QTest::newRow("blank local in arithmetic and a condition")
        << "shortcuts.ec" << "blank_local_steps" << 1 << demo << "" << 0 << "[]\nnot below" << "" << "";
    QTest::newRow("comparisons with constants") << "shortcuts.ec" << "compare_constants" << 1 << demo << "" << 0
                                                << "real above\ntwice 84" << "" << "";
    QTest::newRow("comparisons with a blank field")
        << "shortcuts.ec" << "compare_constants" << 1 << withAge("") << "" << 0 << "real above\nage differs"
        << "" << "";
    // 6 nodes before the loop, 13 in each turn, 3 more for each message: the
    // limit falls on the assignment of turn 76923
    QTest::newRow("instruction limit in a counting loop")
        << "shortcuts.ec" << "spin" << 1 << demo << "" << 7
        << "76921\n76922\nE:Instruction count limit exceeded" << "" << "";

    // module and cross-plate references
    QTest::newRow("modules and other plates") << "references.ec" << "pressures" << 2 << vit
                                              << "recordLine(1001,0,1)=" + demo << 0 << "150/90 170 42 42" << ""
                                              << "recordLine(1001,0,1)";
    QTest::newRow("field by number") << "references.ec" << "next_field" << 2 << vit << "" << 0 << "" << ""
                                     << "moveTo(9)";
    QTest::newRow("field not on that plate") << "references.ec" << "no_such_plate_field" << 2 << vit << "" << 2
                                             << "E:variable 'AGE' does not exist on plate 3" << "" << "";

    QTest::newRow("current module not on this plate") << "references.ec" << "current_module_only" << 1 << demo << ""
                                                      << 2 << "E:variable '.SYSBP' does not exist in current module"
                                                      << "" << "";
    QTest::newRow("call longer than the call buffer")
        << "arithmetic.ec" << "divide_by_age(\"" + QString(20000, QLatin1Char('7')) + "\")" << 1 << demo << "" << 2
        << "E:Edit check divide_by_age has a bad argument list"
        << "" << "";

    // a match table
    QTest::newRow("match inside") << "matching.ec" << "match(\"abc\", \"xxabcxx\", \"\")" << 1 << demo << "" << 0 << "5" << "" << "";
    QTest::newRow("match anchored") << "matching.ec" << "match(\"abc\", \"xxabcxx\", \"B\")" << 1 << demo << "" << 0 << "0" << "" << "";
    QTest::newRow("match fuzzy deletion") << "matching.ec" << "match(\"colour\", \"color\", \"F\")" << 1 << demo << "" << 0 << "5" << "" << "";
    QTest::newRow("fuzzy needs four") << "matching.ec" << "match(\"abd\", \"abc\", \"F\")" << 1 << demo << "" << 0 << "0" << "" << "";
    QTest::newRow("word boundary") << "matching.ec" << "match(\"test\", \"testing\", \"WF\")" << 1 << demo << "" << 0 << "0" << "" << "";
    QTest::newRow("word deletion at end") << "matching.ec" << "match(\"tests\", \"test\", \"WF\")" << 1 << demo << "" << 0 << "4" << "" << "";
    QTest::newRow("ignore case") << "matching.ec" << "match(\"ABC\", \"xabc\", \"C\")" << 1 << demo << "" << 0 << "4" << "" << "";
    QTest::newRow("lookup table") << "matching.ec" << "lookup_term" << 1 << demo << "lookup(MEDDRA,ABC)=Abdominal cramp"
                                  << 0 << "Abdominal cramp" << "" << "lookup(MEDDRA,ABC)";

    QTest::newRow("field information") << "info.ec" << "info" << 1 << demo << "" << 0 << "8,Y,AGE,date,42,UNKNOWN"
                                       << "" << "";

    // side effects and the server-program filter
    QTest::newRow("mail refused while globals are set up")
        << "globalmail.ec" << "show_sent" << 1 << demo << "mail=1" << 0
        << "E:'mail' may not be used while global variables are initialised\n" << "" << "";
    QTest::newRow("sequence refused while globals are set up")
        << "globalseq.ec" << "show_first" << 1 << demo << "" << 0
        << "E:'getseq' may not be used while global variables are initialised\n" << "" << "";
    QTest::newRow("program runs") << "sideeffects.ec" << "run_program(\"-x 1 \\\"a;b\\\"\")" << 1 << demo
                                  << "execute=done" << 0 << "done" << "" << "execute(report,-x 1 \"a;b\")";
    QTest::newRow("command substitution") << "sideeffects.ec" << "run_program(\"$(id)\")" << 1 << demo << "" << 4
                                          << "E:Error: Invalid parameters" << "" << "";
    QTest::newRow("escaped command substitution") << "sideeffects.ec" << "run_program(\"\\\\$(id)\")" << 1 << demo
                                                  << "" << 4 << "E:Error: Invalid parameters" << "" << "";
    QTest::newRow("unbalanced single quote") << "sideeffects.ec" << "run_program(\"it's\")" << 1 << demo << "" << 4
                                             << "E:Error: Invalid parameters" << "" << "";
    QTest::newRow("separator outside quotes") << "sideeffects.ec" << "run_program(\"a;b\")" << 1 << demo << "" << 4
                                              << "E:Error: Invalid parameters" << "" << "";
    QTest::newRow("trigger") << "sideeffects.ec" << "trigger(1)" << 1 << demo << "trigger=1" << 0 << "1" << ""
                             << "trigger(1001,2,3,1,2,follow-up,0)";
    QTest::newRow("trigger level above 3") << "sideeffects.ec" << "trigger(4)" << 1 << demo << "" << 0 << "0" << ""
                                           << "";
}

void TestEcInterpreter::corpus()
{
    QFETCH(QString, file);
    QFETCH(QString, call);
    QFETCH(int, plate);
    QFETCH(QString, record);
    QFETCH(QString, answers);
    QFETCH(int, status);
    QFETCH(QString, messages);
    QFETCH(QString, finalRecord);
    QFETCH(QString, calls);

    host.answers.clear();
    for (const QString &pair : answers.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = pair.indexOf(QLatin1Char('='));
        host.answers.insert(pair.left(eq), pair.mid(eq + 1));
    }
    host.messages.clear();
    host.calls.clear();
    compile(file);

    EcRunContext &context = interpreter.context();
    context = EcRunContext();
    context.subjectKey = 1001;
    context.visit = 0;
    context.plate = plate;
    context.field = 8;
    context.record = record.toUtf8();
    context.entryRecord = context.record;
    context.moduleName = plate == 2 ? "VITALS" : "DEMOG";
    context.moduleInstance = 2;

    const int ran = interpreter.runCallList(call.toUtf8());
    if (ran != status)
        qDebug() << host.messages;
    QCOMPARE(ran, status);
    QStringList got;
    for (const QString &m : host.messages)
        got << withoutPrefix(m);
    QCOMPARE(got.join(QLatin1Char('\n')), messages);
    QCOMPARE(QString::fromUtf8(context.record), finalRecord.isEmpty() ? record : finalRecord);
    QCOMPARE(context.recordChanged, !finalRecord.isEmpty());
    QCOMPARE(host.calls.join(QStringLiteral("; ")), calls);
    QCOMPARE(interpreter.stackPointer(), interpreter.globalsCount());
}

void TestEcInterpreter::stackIsBackAtGlobalsAfterEveryRun()
{
    compile(QStringLiteral("loops.ec"));
    interpreter.context() = EcRunContext();
    const int globals = interpreter.globalsCount();
    QCOMPARE(globals, 1);
    for (const char *call : {"forever", "recurse", "loop_sum"}) {
        interpreter.runCallList(call);
        QCOMPARE(interpreter.stackPointer(), globals);
    }
    ecReleaseAll();
    QCOMPARE(interpreter.stackPointer(), 0);
}

void TestEcInterpreter::errorMessagesCarryTheirPlace()
{
    compile(QStringLiteral("arithmetic.ec"));
    interpreter.context() = EcRunContext();
    interpreter.context().record = demographics;
    interpreter.context().subjectKey = 1001;
    interpreter.context().plate = 1;
    host.messages.clear();
    QCOMPARE(interpreter.runCallList("divide_by_age(1)"), 3);
    QCOMPARE(host.messages.size(), 1);
    QVERIFY2(host.messages.first().startsWith(QStringLiteral("E:In 'test.ec', line 19 (/): ")),
             qPrintable(host.messages.first()));
}

void TestEcInterpreter::dayNumbersAcrossTheCalendarChange()
{
    QCOMPARE(ecDayNumber(2000, 1, 1), 2451544);
    QCOMPARE(ecDayNumber(1582, 10, 4), 2299159);
    QCOMPARE(ecDayNumber(1582, 10, 15), 2299160);
    for (int day : {2299159, 2299160, 2451544, 1721058, 5373483}) {
        int y, m, d;
        ecDateOfDayNumber(day, &y, &m, &d);
        QCOMPARE(ecDayNumber(y, m, d), day);
    }
    QCOMPARE(ecFormatDate(2451544, "DD-MMM-YYYY"), QByteArray("01-JAN-2000"));
    QCOMPARE(ecFormatDate(2451544, "D/M/Y"), QByteArray("*"));
    QCOMPARE(ecFormatTime(86399, QByteArray()), QByteArray("23:59:59"));
    QCOMPARE(ecFormatTime(86400, QByteArray()), QByteArray("*"));
    QCOMPARE(ecParseTime("24:00:00", QByteArray()), -1);
}

namespace {
// A host whose message service tries to run an edit check, as an event handled
// inside a nested event loop might.
class ReentrantHost : public FakeHost
{
public:
    EcInterpreter *interpreter = nullptr;
    int inner = -1;
    int message(int kind, const QByteArray &text) override
    {
        if (inner < 0 && kind == 111)
            inner = interpreter->runCallList("second");
        return FakeHost::message(kind, text);
    }
};
} // namespace

void TestEcInterpreter::hostCannotStartAnotherRun()
{
    ReentrantHost reentrant;
    EcInterpreter own(&reentrant);
    reentrant.interpreter = &own;
    own.install();
    ecReleaseAll();
    QVERIFY(ecCompileSource(ecReadTestFile(QStringLiteral("editcheck/run/loops.ec"))).errors.isEmpty());
    own.context() = EcRunContext();
    QCOMPARE(own.runCallList("stop_early"), 8);
    QCOMPARE(reentrant.inner, 4);
    QVERIFY(reentrant.messages.contains(QStringLiteral("first")));
    QVERIFY(!reentrant.messages.contains(QStringLiteral("second")));
    QCOMPARE(own.runCallList("second"), 0);
    QVERIFY(reentrant.messages.contains(QStringLiteral("second")));
}

void TestEcInterpreter::compileStudyEntry()
{
    EcTestStudy study;
    EcMessageCollector collector;
    QCOMPARE(interpreter.compileStudy(study, QByteArray()), 1);
    QCOMPARE(collector.errors, QStringList(QStringLiteral("Study without edit check defined.")));
    QVERIFY(!interpreter.editExists("loop_sum"));

    const QByteArray tokens = ecTokens(ecReadTestFile(QStringLiteral("editcheck/run/loops.ec")));
    QVERIFY(!tokens.isEmpty());
    QCOMPARE(interpreter.compileStudy(study, tokens), 0);
    QVERIFY(interpreter.editExists("loop_sum"));
    QVERIFY(!interpreter.editExists("factorial")); // a function, not an edit
    QCOMPARE(interpreter.globalsCount(), 1);
    ecReleaseAll();
    QVERIFY(!interpreter.editExists("loop_sum"));
    QCOMPARE(interpreter.globalsCount(), 0);
}

void TestEcInterpreter::traceShowsCallsAndTheStack()
{
    compile(QStringLiteral("loops.ec"));
    interpreter.context() = EcRunContext();
    interpreter.context().traceLevel = 9;
    host.messages.clear();
    QCOMPARE(interpreter.runCallList("loop_sum"), 0);
    interpreter.context().traceLevel = 0;
    const QString all = host.messages.join(QLatin1Char('\n'));
    QVERIFY(all.startsWith(QStringLiteral("starting 'loop_sum'")));
    QVERIFY(all.contains(QStringLiteral("calling function 'factorial'")));
    QVERIFY(all.contains(QStringLiteral("----------end of globals----------")));
    QVERIFY(all.contains(QStringLiteral("         stack   0:int    :number:")));
    QVERIFY(all.endsWith(QStringLiteral("finished 'loop_sum'")));
}

void TestEcInterpreter::numbersIgnoreTheProcessLocale()
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        QSKIP("no decimal-comma locale installed");
    compile(QStringLiteral("arithmetic.ec"));
    EcRunContext &context = interpreter.context();
    context = EcRunContext();
    context.subjectKey = 1001;
    context.plate = 1;
    context.record = QByteArray(demographics).replace("|42|", "|43|").replace("|81|", "|81.0|");
    host.messages.clear();
    const int precedence = interpreter.runCallList("precedence divide_by_age(1.5) bmi");
    const QByteArray record = context.record;
    std::setlocale(LC_ALL, "C");
    QCOMPARE(precedence, 0);
    QCOMPARE(host.messages, QStringList({QStringLiteral("7 9 3 -1 3.500000 1 1024 1099511627776.000000"),
                                         QStringLiteral("1.500000")}));
    QVERIFY2(record.endsWith("|25.000000"), record.constData());
}

// Trees as tall as the parser allows run without deep native recursion: a sum
// of a hundred thousand terms, a chain of assignments and nested ifs.
void TestEcInterpreter::deepExpressionDoesNotCrash()
{
    QByteArray source = "edit deep()\n{\n    number n, m;\n    n = 1";
    for (int i = 0; i < 100000; ++i)
        source += " + 1";
    source += ";\n    m = n" + QByteArray(" = n").repeated(3000) + " + 1;\n    ";
    for (int i = 0; i < 5000; ++i)
        source += "if (n) ";
    source += "ztmessage(n, \" \", m);\n}\n";
    host.messages.clear();
    interpreter.setBridge(&host);
    interpreter.install();
    ecReleaseAll();
    const EcCompileResult result = ecCompileSource(source);
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));
    interpreter.context() = EcRunContext();
    QCOMPARE(interpreter.runCallList("deep"), 0);
    QCOMPARE(host.messages, QStringList{QStringLiteral("100002 100002")});
    QCOMPARE(interpreter.stackPointer(), interpreter.globalsCount());
}

// Each interpreter has its own stack, globals and run context over the shared
// compiled checks, so runs on several threads give what one run alone gives.
void TestEcInterpreter::interpretersRunInParallel()
{
    compile(QStringLiteral("loops.ec"));
    auto runs = [] {
        FakeHost own;
        EcInterpreter runner(&own);
        for (int i = 0; i < 40; ++i) {
            runner.context().record = demographics;
            runner.context().subjectKey = 1001;
            runner.context().plate = 1;
            runner.runCallList("loop_sum recurse");
        }
        return own.messages;
    };
    const QStringList alone = runs();
    QCOMPARE(alone.size(), 80);
    QCOMPARE(alone.at(78), QStringLiteral("30 2432902008176640000 780"));
    QList<QStringList> results(4);
    QList<QThread *> threads;
    for (int t = 0; t < results.size(); ++t)
        threads << QThread::create([&, t] { results[t] = runs(); });
    for (QThread *thread : threads)
        thread->start();
    for (QThread *thread : threads) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    for (const QStringList &result : results)
        QCOMPARE(result, alone);
}

QTEST_GUILESS_MAIN(TestEcInterpreter)
#include "tst_ecinterpreter.moc"
