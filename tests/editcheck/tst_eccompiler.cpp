#include "ectestsupport.h"

#include "editcheck/eccompiler.h"
#include "editcheck/ecmessages.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecparser.h"
#include "editcheck/ecsymbol.h"
#include "editcheck/ectokenstream.h"

#include "testdata.h"

#include <QDir>
#include <QThread>
#include <QtTest>

class TestEcCompiler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpusCompiles_data();
    void corpusCompiles();
    void emptyProgram();
    void nestingLimits_data();
    void nestingLimits();
    void cutStreamsEndTheInput();
    void deepInputOnASmallStack();
    void globalsAreSetUpThroughTheInterpreter();
    void definitionsPrintedWithTrace();
    void recompilingReusesTheNodePool();
    void versionOneStreamsCompile();
    void abandonedParsesReleaseCleanly_data();
    void abandonedParsesReleaseCleanly();
    void abandonedStatementsGiveTheirNodesBack();
};

void TestEcCompiler::corpusCompiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("callables");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("probeTree");

    QTest::newRow("BMI and precedence")
        << "bmi_precedence.ec" << QStringList{"bmiOf/2", "check_age/0 edit", "check_bmi/0 edit"} << "bmiOf"
        << "(reserve space) (if (<= $height 0) then (return -1)) (expression (= metres (/ $height 100))) "
           "(return (/ $weight (^ $metres 2)))";
    QTest::newRow("dates") << "dates.ec"
                           << QStringList{"check_birth/0 edit", "check_event_onset/0 edit", "days_between/2"}
                           << "days_between" << "(return (- $second $first))";
    QTest::newRow("loops and recursion")
        << "loops_recursion.ec" << QStringList{"factorial/1", "fib/1", "forever/0 edit", "loops/0 edit"} << "forever"
        << "(while 1)";
    QTest::newRow("module and cross-plate references")
        << "references.ec"
        << QStringList{"compare_pressures/0 edit", "missed_visit/0 edit", "next_field_blank/0 edit",
                       "trigger_followup/0 edit"}
        << "trigger_followup"
        << "(if (>= $AEGRADE 3) then (expression (trigger (current key) (+ (current visit) 1) 3 -1 -1 \"AE "
           "follow-up\" 0)))";
    QTest::newRow("match table") << "match_table.ec" << QStringList{"check_initials/0 edit", "matches_table/1"}
                                 << "matches_table" << QString();
}

void TestEcCompiler::corpusCompiles()
{
    QFETCH(QString, file);
    QFETCH(QStringList, callables);
    QFETCH(QString, probe);
    QFETCH(QString, probeTree);

    const QByteArray source = ecReadTestFile(QStringLiteral("editcheck/") + file);
    QVERIFY(!source.isEmpty());
    const EcCompileResult result = ecCompileSource(source);
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));
    QVERIFY2(result.warnings.isEmpty(), qPrintable(result.warnings.join(QLatin1Char('\n'))));

    QStringList found;
    for (int bucket = 0; bucket < kEcSymbolBuckets; ++bucket) {
        for (EcSymbol *symbol = ecSymbolBucket(bucket); symbol; symbol = symbol->bucketLink) {
            for (EcDefinition *def = symbol->definitions; def; def = def->next) {
                if (!(def->flags & EcDefCallable))
                    continue;
                QVERIFY(def->flags & EcDefDefined);
                found << QStringLiteral("%1/%2%3")
                             .arg(QString::fromUtf8(symbol->name))
                             .arg(def->argumentCount)
                             .arg((def->flags & EcDefEdit) ? QStringLiteral(" edit") : QString());
            }
        }
    }
    found.sort();
    QCOMPARE(found, callables);
    if (!probeTree.isEmpty()) {
        const QString rendered = ecRenderList(ecBodyOf(probe.toUtf8().constData()));
        QCOMPARE(rendered.left(probeTree.size()), probeTree);
    }
}

void TestEcCompiler::emptyProgram()
{
    const EcCompileResult result = ecCompileSource("  /* nothing */\n");
    QVERIFY(result.errors.isEmpty());
    QVERIFY(result.warnings.isEmpty());
    QCOMPARE(ecGlobalsCount(), 0);
    QCOMPARE(ecCompileTokens(QByteArray()).errors, QStringList());
}

void TestEcCompiler::nestingLimits_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("exhausted");

    auto parens = [](int depth) {
        return "number f() { return " + QByteArray(depth, '(') + "1" + QByteArray(depth, ')') + "; }";
    };
    auto ifs = [](int depth) {
        QByteArray body;
        for (int i = 0; i < depth; ++i)
            body += "if (AGE) ";
        return "edit e() { " + body + "exit; }";
    };
    auto elseIfs = [](int count) {
        QByteArray body = "if (AGE == 0) exit;";
        for (int i = 1; i < count; ++i)
            body += " else if (AGE == " + QByteArray::number(i) + ") exit;";
        return "edit e() { " + body + " }";
    };
    auto chain = [](int terms) {
        QByteArray sum = "1";
        for (int i = 1; i < terms; ++i)
            sum += " + 1";
        return "number f() { return " + sum + "; }";
    };
    auto minuses = [](int count) {
        return "number f() { return " + QByteArray(count, '!') + "AGE; }";
    };
    auto calls = [](int depth) {
        return "number f(number x) { return x; }\nnumber g() { return " + QByteArray("f(").repeated(depth) + "1"
               + QByteArray(depth, ')') + "; }";
    };
    auto blocks = [](int depth) { return "edit e() { " + QByteArray(depth, '{') + "exit;" + QByteArray(depth, '}') + " }"; };
    auto assignments = [](int count) {
        return "edit e() { number a; a" + QByteArray(" = a").repeated(count) + " = 1; }";
    };
    // The parser's stacks hold 10000 entries: a parenthesis or a prefix
    // operator takes one, a nested "if" one, an "else" three, a call three; a
    // left-grouping chain of operators takes none per term.
    QTest::newRow("200 parentheses") << parens(200) << false;
    QTest::newRow("9000 parentheses") << parens(9000) << false;
    QTest::newRow("100000 parentheses") << parens(100000) << true;
    QTest::newRow("5000 nested ifs") << ifs(5000) << false;
    QTest::newRow("20000 nested ifs") << ifs(20000) << true;
    QTest::newRow("400 else-ifs") << elseIfs(400) << false;
    QTest::newRow("4000 else-ifs") << elseIfs(4000) << true;
    QTest::newRow("5000 terms") << chain(5000) << false;
    QTest::newRow("100000 terms") << chain(100000) << false;
    QTest::newRow("5000 nots") << minuses(5000) << false;
    QTest::newRow("100000 nots") << minuses(100000) << true;
    QTest::newRow("3000 nested calls") << calls(3000) << false;
    QTest::newRow("4000 nested calls") << calls(4000) << true;
    QTest::newRow("4000 nested blocks") << blocks(4000) << false;
    QTest::newRow("3000 chained assignments") << assignments(3000) << false;
    QTest::newRow("6000 chained assignments") << assignments(6000) << true;
}

void TestEcCompiler::nestingLimits()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, exhausted);

    const EcCompileResult result = ecCompileSource(source);
    if (!exhausted) {
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));
        return;
    }
    QCOMPARE(result.errors.size(), 1);
    QVERIFY2(result.errors.first().startsWith(QStringLiteral("memory exhausted, near token '")),
             qPrintable(result.errors.first()));
}

// Nesting the parser's stacks allow still needs native stack for the nested
// statements; on a thread with little of it the compile stops with the same
// message instead of overflowing.
void TestEcCompiler::deepInputOnASmallStack()
{
    QByteArray body;
    for (int i = 0; i < 9000; ++i)
        body += "if (AGE) ";
    const QByteArray source = "edit e() { " + body + "exit; }";
    EcCompileResult onMain = ecCompileSource(source);
    QVERIFY2(onMain.errors.isEmpty(), qPrintable(onMain.errors.join(QLatin1Char('\n'))));

    EcCompileResult onSmall;
    QThread *thread = QThread::create([&] { onSmall = ecCompileSource(source); });
    thread->setStackSize(1024 * 1024);
    thread->start();
    QVERIFY(thread->wait(60000));
    delete thread;
    QCOMPARE(onSmall.errors.size(), 1);
    QVERIFY2(onSmall.errors.first().startsWith(QStringLiteral("memory exhausted, near token '")),
             qPrintable(onSmall.errors.first()));
    ecCompileSource(QByteArray());
}

// Cuts a program's stream at every byte. The reader takes a cut record as the
// end of the input, so a cut inside a construct is a syntax error of the
// parser, and a cut just after a complete top-level item is a shorter program
// that compiles without a message: the stream format has no end mark, and a
// stream's integrity is the transport's to check.
void TestEcCompiler::cutStreamsEndTheInput()
{
    const QByteArray source = ecReadTestFile(QStringLiteral("editcheck/references.ec"))
                              + ecReadTestFile(QStringLiteral("editcheck/dates.ec"));
    QString error;
    const QByteArray stream = ecTokens(source, &error);
    QVERIFY(error.isEmpty());
    QVERIFY(ecCompileTokens(stream).errors.isEmpty());

    // the offsets just after each record that ends a top-level item
    QList<int> itemEnds;
    int depth = 0;
    QList<int> codes;
    for (int pos = 9; pos < stream.size();) {
        const int code = (quint8(stream[pos]) << 8) | quint8(stream[pos + 1]);
        pos += 2;
        if (code == 2 || code == 76)
            pos += 4;
        else if (code == 97 || code == 79)
            pos += 1;
        else if (code == 154)
            pos += 8;
        else if (code == 3 || code == 4 || code == 77 || code == 78)
            pos = int(stream.indexOf('\0', pos)) + 1;
        codes.append(code);
        if (code == 100)
            ++depth;
        else if (code == 101 && --depth == 0)
            itemEnds.append(pos);
        else if (code == 79 && stream[pos - 1] == ';' && depth == 0)
            itemEnds.append(pos);
        else if (code == 4 && depth == 0 && codes.size() >= 3 && codes[codes.size() - 2] == 18)
            itemEnds.append(pos); // the text of a date format declaration
    }
    QVERIFY(itemEnds.size() > 4);

    int failed = 0;
    for (int cut = 1; cut < stream.size(); ++cut) {
        const EcCompileResult result = ecCompileTokens(stream.left(cut));
        if (itemEnds.contains(cut))
            QVERIFY2(result.errors.isEmpty(), qPrintable(QStringLiteral("cut at item end %1: ").arg(cut)
                                                         + result.errors.join(QLatin1Char('\n'))));
        for (const QString &message : result.errors)
            QVERIFY2(!message.contains(QLatin1String("Token stream")), qPrintable(message));
        if (!result.errors.isEmpty())
            ++failed;
    }
    QVERIFY(failed > 0);
}

namespace {

QStringList initialised;

int recordGlobals(EcNode *globals)
{
    for (EcDefinition *def = globals->value.definitions; def; def = def->declarationLink) {
        if (def->body)
            initialised << QStringLiteral("%1@%2=%3")
                               .arg(QString::fromUtf8(def->symbol->name))
                               .arg(def->slot)
                               .arg(ecRender(def->body->a->c));
    }
    return 0;
}

} // namespace

void TestEcCompiler::globalsAreSetUpThroughTheInterpreter()
{
    initialised.clear();
    EcInterpreterHooks hooks;
    hooks.evaluateGlobals = recordGlobals;
    ecSetInterpreterHooks(hooks);
    const EcCompileResult result = ecCompileSource("number one() { return 1; }\n"
                                                   "number a = one(), b;\n"
                                                   "string s = \"x\" + \"y\";\n");
    ecSetInterpreterHooks(EcInterpreterHooks());
    QVERIFY(result.errors.isEmpty());
    QCOMPARE(initialised, (QStringList{"a@1=(one)", "s@2=(+ \"x\" \"y\")"}));
    QCOMPARE(ecGlobalsCount(), 3);
    // the initialisations are freed after they ran; the variables stay
    for (EcDefinition *def = ecGlobalsList(); def; def = def->declarationLink)
        QCOMPARE(def->body, nullptr);
    QCOMPARE(ecDefinitionOf("a")->references, 1);
}

namespace {
int traceOn()
{
    return 1;
}
} // namespace

void TestEcCompiler::definitionsPrintedWithTrace()
{
    EcInterpreterHooks hooks;
    hooks.traceLevel = traceOn;
    ecSetInterpreterHooks(hooks);
    const EcCompileResult result = ecCompileSource("edit e() { exit; }");
    ecSetInterpreterHooks(EcInterpreterHooks());
    QVERIFY(result.errors.isEmpty());
    QByteArray printed;
    printTree(0, ecBodyOf("e"), &printed);
    QCOMPARE(printed, QByteArray("'exit' (type=VOID) (test.ec:1)\n"));
}

void TestEcCompiler::recompilingReusesTheNodePool()
{
    const QStringList files = QDir(TestData::path(QStringLiteral("editcheck"))).entryList({QStringLiteral("*.ec")});
    QVERIFY(!files.isEmpty());
    for (const QString &file : files) {
        const QByteArray source = ecReadTestFile(QStringLiteral("editcheck/") + file);
        ecCompileSource(source);
        ecCompileSource("");
        const int afterFirst = ecFreeNodeCount();
        for (int i = 0; i < 3; ++i)
            QVERIFY(ecCompileSource(source).errors.isEmpty());
        ecCompileSource("");
        QVERIFY2(ecFreeNodeCount() == afterFirst, qPrintable(file));
    }
}

void TestEcCompiler::versionOneStreamsCompile()
{
    QString error;
    const QByteArray stream = ecTokens("edit e() { if (AGE >= 18) ztmessage(\"adult\"); }", &error, 1);
    QVERIFY(error.isEmpty());
    QVERIFY(!stream.startsWith("$token"));
    QVERIFY(ecCompileTokens(stream).errors.isEmpty());
    QCOMPARE(ecRenderList(ecBodyOf("e")), QStringLiteral("(if (>= $AGE 18) then (message \"adult\"))"));
    QCOMPARE(ecBodyOf("e")->line, 1);
}

void TestEcCompiler::abandonedParsesReleaseCleanly_data()
{
    QTest::addColumn<QByteArray>("source");

    QTest::newRow("end after two groups") << QByteArray("edit e() { number n = 1; group g AGE; group h SEX, HEIGHT; AGE = 1;");
    QTest::newRow("end in a group") << QByteArray("edit e() { group g AGE, ");
    QTest::newRow("end after locals") << QByteArray("edit e() { number a = 1, b = a; string s;");
    QTest::newRow("error in the header") << QByteArray("edit e(number a, number ) { } edit f() { a = 1; }");
    QTest::newRow("function defined twice") << QByteArray("number f() { return 1; } number f() { return 2; }");
}

// A parse given up half-way leaves declarations behind; releasing them must not
// free any node twice.
void TestEcCompiler::abandonedParsesReleaseCleanly()
{
    QFETCH(QByteArray, source);
    const int before = ecFreedFreeNodeCount();
    QVERIFY(!ecCompileSource(source).errors.isEmpty());
    ecCompileSource(QByteArray());
    QCOMPARE(ecFreedFreeNodeCount(), before);
}

void TestEcCompiler::abandonedStatementsGiveTheirNodesBack()
{
    const QByteArray source = "edit e() {\n"
                              "  AGE = 1;\n"
                              "  if (AGE > 2) { HEIGHT = ztlength(\"abc\") + 2; } else + ;\n"
                              "  while (AGE) { WEIGHT = (1 + ; }\n"
                              "  SEX = 1;\n"
                              "}\n";
    const int before = ecFreedFreeNodeCount();
    QCOMPARE(ecCompileSource(source).errors.size(), 2);
    ecCompileSource(QByteArray());
    const int freeNodes = ecFreeNodeCount();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(ecCompileSource(source).errors.size(), 2);
        QCOMPARE(ecRenderList(ecBodyOf("e")), QStringLiteral("(while $AGE) (expression (= SEX 1))"));
        ecCompileSource(QByteArray());
        QCOMPARE(ecFreeNodeCount(), freeNodes);
    }
    QCOMPARE(ecFreedFreeNodeCount(), before);
}

QTEST_GUILESS_MAIN(TestEcCompiler)
#include "tst_eccompiler.moc"
