#include "ectestsupport.h"

#include "editcheck/eccompiler.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecparser.h"
#include "editcheck/ecsymbol.h"

#include <QtTest>

class TestEcParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expressions_data();
    void expressions();
    void messages_data();
    void messages();
    void globalsListRunsLastToFirst();
    void declarationsGetSlots();
    void bodiesEndInReturn_data();
    void bodiesEndInReturn();
    void statementShapes_data();
    void statementShapes();
    void errorRecoveryDropsTheListReadBefore();
    void dateFormatIsKept();
};

void TestEcParser::expressions_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("tree");

    QTest::newRow("times binds tighter than plus") << QByteArray("1 + 2 * 3") << "(+ 1 (* 2 3))";
    QTest::newRow("parentheses") << QByteArray("(1 + 2) * 3") << "(* (+ 1 2) 3)";
    QTest::newRow("power groups left") << QByteArray("2 ^ 3 ^ 2") << "(^ (^ 2 3) 2)";
    QTest::newRow("minus binds tighter than power") << QByteArray("- 2 ^ 2") << "(^ -2 2)";
    QTest::newRow("minus of a field") << QByteArray("- AGE ^ 2") << "(^ (unary minus $AGE) 2)";
    QTest::newRow("comparisons share a level") << QByteArray("1 == 2 < 3") << "(< (== 1 2) 3)";
    QTest::newRow("and binds tighter than or") << QByteArray("1 || 2 && 3") << "(|| 1 (&& 2 3))";
    QTest::newRow("not binds tightest") << QByteArray("!1 + 2") << "(+ (! 1) 2)";
    QTest::newRow("minus groups left") << QByteArray("10 - 4 - 3") << "(- (- 10 4) 3)";
    QTest::newRow("modulus with times") << QByteArray("7 % 2 * 3") << "(* (% 7 2) 3)";
    QTest::newRow("cast is ignored") << QByteArray("(string)(AGE)") << "$AGE";
    QTest::newRow("negative constant folds") << QByteArray("-5") << "-5";
    QTest::newRow("negative floating constant folds") << QByteArray("-1.5") << "-1.5";
    QTest::newRow("64-bit constant") << QByteArray("-5000000000 + 9223372036854775807")
                                     << "(+ -5000000000 9223372036854775807)";
    QTest::newRow("current field number") << QByteArray(".") << "(curr_field)";
    QTest::newRow("assignment groups right") << QByteArray("AGE = HEIGHT = 3") << "(= AGE (= HEIGHT 3))";
    QTest::newRow("first module instance") << QByteArray("DEMOG.AGE") << "$AGE{sel1:\"DEMOG\"}";
    QTest::newRow("specific module instance") << QByteArray("VITALS[2].SYSBP") << "$SYSBP{sel2:\"VITALS\" 2}";
    QTest::newRow("current module") << QByteArray(".SYSBP") << "$SYSBP{sel3}";
    QTest::newRow("other record") << QByteArray("AGE[@PID, 0, 1]") << "$(AGE (current key) 0 1 sel0)";
    QTest::newRow("other record, keys empty") << QByteArray("AGE[, , 1]")
                                              << "$(AGE (current key) (current visit) 1 sel0)";
    QTest::newRow("other record with module") << QByteArray("VITALS[1].SYSBP[12, 3, 2]")
                                              << "$(SYSBP 12 3 2 sel2:\"VITALS\" 1)";
    QTest::newRow("field by keys and number") << QByteArray("@[, , 2, 8]")
                                              << "$(attfq (current key) (current visit) 2 8)";
    QTest::newRow("field after the current") << QByteArray("@(T + 1)") << "$(@T (+ (curr_field) 1))";
    QTest::newRow("field before the current") << QByteArray("@(T -1)") << "$(@T (+ (curr_field) -1))";
    QTest::newRow("field by number") << QByteArray("@[3]") << "$(@T 3)";
    QTest::newRow("current field") << QByteArray("@T") << "$(@T (curr_field))";
    QTest::newRow("current keys") << QByteArray("@PID + @VISIT + @PLATE")
                                  << "(+ (+ (current key) (current visit)) (current plate))";
    QTest::newRow("user function arguments run last to first") << QByteArray("g(1, 2)") << "(g 2 1)";
    QTest::newRow("length is printable") << QByteArray("ztlength(BIRTHDT)") << "(ztlength #$BIRTHDT)";
    QTest::newRow("substring") << QByteArray("ztsubstr(INITIALS, 1, 2)") << "(substring #$INITIALS 1 2)";
    QTest::newRow("trigger defaults") << QByteArray("zttrigger(, , 3, , , \"x\", 0)")
                                      << "(trigger (current key) (current visit) 3 -1 -1 \"x\" 0)";
    QTest::newRow("varname is varinfo of ZTVAR_NAME") << QByteArray("ztvarname(AGE) + ztvarinfo(AGE, ZTVAR_NAME)")
                                                      << "(+ (varname AGE 0 0) (varinfo AGE 0 0))";
    QTest::newRow("visit properties count from 1")
        << QByteArray("ztvisitinfo(, 2, ZTVISIT_DATE) + ztvisitinfo(1, 2, ZTVISIT_MISSEDPLATE)")
        << "(+ (visitinfo (current key) 2 1) (visitinfo 1 2 10))";
    QTest::newRow("user properties") << QByteArray("ztplateinfo(1, ZTPLATE_USER20) + ztstudyinfo(ZTSTUDY_USER1)")
                                     << "(+ (plateinfo 1 22) (studyinfo 3))";
    QTest::newRow("task of the current record") << QByteArray("zttask()")
                                                << "(task 0 (current key) (current visit) (current plate))";
    QTest::newRow("task of another record") << QByteArray("zttask(1, , 2)")
                                            << "(task 1 1 (current visit) 2)";
    QTest::newRow("role") << QByteArray("ztrole(, , 5)") << "(role (current key) (current visit) 5)";
    QTest::newRow("bulk tool") << QByteArray("ztbulk()") << "(tool \"ZTbulk\")";
    QTest::newRow("add query") << QByteArray("ztaddqc(AGE, 3, \"q\", 1, 0, \"n\")")
                               << "(addqc AGE 3 \"q\" 1 0 \"n\" 0)";
    QTest::newRow("edit query, two changes") << QByteArray("zteditqc(AGE, ZTQCQRY, \"x\", ZTQCNOTE, \"y\")")
                                             << "(editqc AGE 16 \"x\" 17 \"y\" 0)";
    QTest::newRow("edit query, one change and more") << QByteArray("zteditqc(AGE, ZTQCQRY, \"x\", 1)")
                                                     << "(editqc AGE 16 \"x\" 1)";
    QTest::newRow("query information") << QByteArray("ztqcinfo(AGE, ZTQCVAL)") << "(qcinfo AGE 13 0)";
    QTest::newRow("reason information") << QByteArray("ztreasoninfo(AGE, ZTRSNTXT)") << "(reasoninfo AGE 9)";
    QTest::newRow("lookup takes the field's value")
        << QByteArray("ztlookup(\"LUT\", INITIALS, \"none\", 0)") << "(lookup \"LUT\" $INITIALS \"none\" 0)";
    QTest::newRow("match") << QByteArray("ztmatch(INITIALS, \"^[A-Z]+$\", \"\")")
                           << "(match #$INITIALS #\"^[A-Z]+$\" #\"\")";
    QTest::newRow("date built-ins") << QByteArray("ztdatetostr(ztstrtodate(\"01/02/03\", \"MM/DD/YY\", 1940, 0), \"YY\")")
                                    << "(datetostr (strtodate \"01/02/03\" \"MM/DD/YY\" 1940 0) \"YY\")";
    QTest::newRow("direction") << QByteArray("ztdirection()") << "(direction)";
    QTest::newRow("read into a variable") << QByteArray("ztread(\"f\", INITIALS)") << "(read #\"f\" (= INITIALS))";
    QTest::newRow("write") << QByteArray("ztwrite(\"f\", INITIALS)") << "(write #\"f\" $INITIALS)";
}

void TestEcParser::expressions()
{
    QFETCH(QByteArray, expression);
    QFETCH(QString, tree);

    const EcCompileResult result =
        ecCompileSource("number g(number a, number b) { return a; }\nnumber f() { return " + expression + "; }");
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));
    EcNode *body = ecBodyOf("f");
    QVERIFY(body);
    QCOMPARE(body->kind, int(EcKindReturn));
    QCOMPARE(ecRender(body->a), tree);
}

void TestEcParser::messages_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("warnings");

    const QStringList none;
    QTest::newRow("break outside a loop") << QByteArray("edit e() { break; }")
                                          << QStringList{"'break' statement not in a loop"} << none;
    QTest::newRow("continue outside a loop") << QByteArray("edit e() { if (1) continue; }")
                                             << QStringList{"'continue' statement not in a loop"} << none;
    QTest::newRow("break in an if in a while") << QByteArray("edit e() { while (1) { if (1) break; } }") << none << none;
    QTest::newRow("edit returns a value") << QByteArray("edit e() { return 1; }")
                                          << QStringList{"edits cannot return values"} << none;
    QTest::newRow("function returns nothing") << QByteArray("number f() { return; }")
                                              << QStringList{"functions must return values"} << none;
    QTest::newRow("assignment to a constant") << QByteArray("edit e() { 1 = 2; }")
                                              << QStringList{"LHS of expression not assignment compatible"} << none;
    QTest::newRow("assignment in an if")
        << QByteArray("edit e() { if (AGE = 3) ; }") << none
        << QStringList{"'if' statement expression contains assignment operator", "'if' statement without any actions"};
    QTest::newRow("assignment in a while") << QByteArray("edit e() { while (AGE = 3) break; }") << none
                                           << QStringList{"'while' statement expression contains assignment operator"};
    QTest::newRow("assignment inside read does not count")
        << QByteArray("edit e() { if (ztread(\"f\", INITIALS)) exit; }") << none << none;
    QTest::newRow("global hides a global") << QByteArray("number x = 1; number x = 2;") << none
                                           << QStringList{"variable 'x' hides previous/schema declaration"};
    QTest::newRow("local hides a field") << QByteArray("edit e() { number AGE; AGE = 1; }") << none
                                         << QStringList{"variable 'AGE' hides previous/schema declaration"};
    QTest::newRow("parameter hides a field silently") << QByteArray("edit e(number AGE) { AGE = 1; }") << none << none;
    QTest::newRow("undefined name") << QByteArray("edit e() { if (NOPE) exit; }")
                                    << QStringList{"'NOPE' not defined or is a group or function"} << none;
    QTest::newRow("unknown module") << QByteArray("edit e() { FOO.AGE = 1; }")
                                    << QStringList{"module 'FOO' is not defined"} << none;
    QTest::newRow("module selector on a variable")
        << QByteArray("edit e() { number y; if (DEMOG.y) exit; }")
        << QStringList{"'y' not defined, is a local or is a group or function"} << none;
    QTest::newRow("index of a non-group") << QByteArray("edit e() { number y; if (y[1]) exit; }")
                                          << QStringList{"'y' not defined or is not a group"} << none;
    QTest::newRow("keys on a local") << QByteArray("edit e() { number y; if (y[1, 2, 3]) exit; }")
                                     << QStringList{"'y' not defined, is a local or is a group"} << none;
    QTest::newRow("field called") << QByteArray("edit e() { AGE(); }") << QStringList{"'AGE' is not a function"} << none;
    QTest::newRow("edit called") << QByteArray("edit e() {} edit g() { e(); }")
                                 << QStringList{"'e' is an edit and cannot be called"} << none;
    QTest::newRow("call before an edit of the name")
        << QByteArray("edit e() { g(1, 2); } edit g(number a) {}")
        << QStringList{"edit 'g' previously used as function", "'g' previously implicitly declared NUMBER",
                       "'g' previously used with 2 arguments"}
        << none;
    QTest::newRow("call with a wrong count") << QByteArray("number g(number a) { return a; } edit e() { g(1, 2); }")
                                             << QStringList{"'g' previously used with 1 arguments"} << none;
    QTest::newRow("undefined function reported once")
        << QByteArray("edit e() { h(); h(); }") << QStringList{"'h' not defined"} << none;
    QTest::newRow("function defined twice") << QByteArray("number f() { return 1; } number f() { return 2; }")
                                            << QStringList{"'f' previously defined"} << none;
    QTest::newRow("field defined as an edit") << QByteArray("edit AGE() {}")
                                              << QStringList{"variable 'AGE' cannot be used as a function/edit"} << none;
    QTest::newRow("variable defined as a function")
        << QByteArray("number x; number x() { return 1; }")
        << QStringList{"variable 'x' cannot be used as a function/edit"} << none;
    QTest::newRow("edit as a global type") << QByteArray("edit x;")
                                           << QStringList{"'edit' cannot be used with global variable declarations"}
                                           << none;
    QTest::newRow("date format twice") << QByteArray("date format \"DD/MM/YY\" date format \"YY\"")
                                       << QStringList{"date format can only be specified once"} << none;
    QTest::newRow("minus of two strings") << QByteArray("string s = \"a\" - \"b\";")
                                          << QStringList{"incompatible types for '-' operator"} << none;
    QTest::newRow("date times two") << QByteArray("number f() { return BIRTHDT * 2; }")
                                    << QStringList{"incompatible types for '*' operator"} << none;
    QTest::newRow("variable of its own declaration")
        << QByteArray("number x = 1, y = x;") << QStringList{"'x' cannot be here in an expression"} << none;
    QTest::newRow("query field that cannot change") << QByteArray("edit e() { zteditqc(AGE, ZTQCFLD, 1); }")
                                                    << QStringList{"Query field 8 may not be modified"} << none;
    QTest::newRow("not a query field") << QByteArray("edit e() { ztqcinfo(AGE, AGE); }")
                                       << QStringList{"'AGE' is not a query field name"} << none;
    QTest::newRow("not a reason field") << QByteArray("edit e() { ztreasoninfo(AGE, ZTQCVAL); }")
                                        << QStringList{"'ZTQCVAL' is not a reason field name"} << none;
    QTest::newRow("enter value of another record")
        << QByteArray("edit e() { ztvarinfo(AGE[, , 1], ZTVAR_ENTER_VALUE); }") << none
        << QStringList{"fully qualified variable 'AGE' used with ZTVAR_ENTER_VALUE"};
    QTest::newRow("unknown tool") << QByteArray("edit e() { zttool(\"Other\"); }") << none
                                  << QStringList{"zttool() parameter not 'ZTbulk', 'ZTportal', 'ZTfieldapp' or 'ZTbrowse'"};
    QTest::newRow("iNimbrel tool") << QByteArray("edit e() { zttool(\"iNimbrel\"); }") << none << none;
    QTest::newRow("read into a constant") << QByteArray("edit e() { ztread(\"f\", 1); }")
                                          << QStringList{"LHS of expression not assignment compatible"} << none;

    QByteArray many = "edit e(";
    for (int i = 0; i < 32; ++i)
        many += (i ? ", number p" : "number p") + QByteArray::number(i);
    QTest::newRow("32 parameters") << many + ") {}" << QStringList{"'e' has more than 32 arguments"} << none;

    QTest::newRow("syntax error at a character") << QByteArray("edit e() { AGE = ; }")
                                                 << QStringList{"syntax error, near token ';'"} << none;
    QTest::newRow("syntax error at the end") << QByteArray("edit e() {")
                                             << QStringList{"syntax error, near token '"} << none;
    QTest::newRow("syntax error at a user property")
        << QByteArray("edit e() { ZTVAR_USER3; }")
        << QStringList{"syntax error, token 'ZTVAR_USER3' already used by user-defined property"} << none;
    QTest::newRow("syntax error at an integer") << QByteArray("edit e() { AGE = 1 2; }")
                                                << QStringList{"syntax error, near token '<constant 2>'"} << none;
    QTest::newRow("syntax error at a name") << QByteArray("edit e() { AGE AGE; }")
                                            << QStringList{"syntax error, near token 'AGE'"} << none;
    QTest::newRow("syntax error at a keyword") << QByteArray("edit e() { AGE = while; }")
                                               << QStringList{"syntax error, near token 'while'"} << none;
    QTest::newRow("syntax error at a string") << QByteArray("edit e() { AGE \"s\"; }")
                                              << QStringList{"syntax error, near token 's'"} << none;
    QTest::newRow("syntax error at a built-in known by code")
        << QByteArray("edit e() { AGE ztdirection; }") << QStringList{"syntax error, near token '<unknown>'"} << none;
    QTest::newRow("field number missing") << QByteArray("edit e() { @[] = 1; }")
                                          << QStringList{"syntax error, near token ']'"} << none;
    QTest::newRow("two errors within three tokens") << QByteArray("edit e() { AGE = ; ) ; }")
                                                    << QStringList{"syntax error, near token ';'"} << none;
    QTest::newRow("errors further apart") << QByteArray("edit e() { AGE = ; AGE = 1; HEIGHT = ; }")
                                          << QStringList{"syntax error, near token ';'", "syntax error, near token ';'"}
                                          << none;
}

void TestEcParser::messages()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, warnings);

    const EcCompileResult result = ecCompileSource(source);
    QCOMPARE(result.errors, errors);
    QCOMPARE(result.warnings, warnings);
}

void TestEcParser::globalsListRunsLastToFirst()
{
    const EcCompileResult result = ecCompileSource("number a, b, c; string s, t = \"x\";");
    QVERIFY(result.errors.isEmpty());
    QStringList order;
    QList<int> slotNumbers;
    for (EcDefinition *def = ecGlobalsList(); def; def = def->declarationLink) {
        order << QString::fromUtf8(def->symbol->name);
        slotNumbers << def->slot;
        QVERIFY(def->flags & EcDefGlobal);
    }
    QCOMPARE(order, (QStringList{"c", "b", "a", "t", "s"}));
    QCOMPARE(slotNumbers, (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(ecGlobalsCount(), 5);
    QCOMPARE(ecDefinitionOf("t")->valueType, int(EcStringType));
}

void TestEcParser::declarationsGetSlots()
{
    const EcCompileResult result = ecCompileSource("edit e(number p, string q) {\n"
                                                   "  number a, b; string c = \"x\";\n"
                                                   "  group g AGE, HEIGHT, WEIGHT;\n"
                                                   "  group h SEX;\n"
                                                   "  a = p; c = q; g[1] = h[0];\n"
                                                   "}");
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));
    EcDefinition *edit = ecDefinitionOf("e");
    QCOMPARE(edit->flags, unsigned(EcDefCallable | EcDefDefined | EcDefEdit));
    QCOMPARE(edit->argumentCount, 2);
    QCOMPARE(edit->parameterTypes[0], int(EcInt));
    QCOMPARE(edit->parameterTypes[1], int(EcStringType));

    EcNode *body = edit->body;
    QCOMPARE(body->kind, int(EcKindDeclarations));
    QStringList locals;
    for (EcDefinition *def = body->value.definitions; def; def = def->declarationLink)
        locals << QStringLiteral("%1=%2").arg(QString::fromUtf8(def->symbol->name)).arg(def->slot);
    QCOMPARE(locals, (QStringList{"b=0", "a=1", "c=2"}));
    // the newest group comes first: h takes slot 3, g slotNumbers 4 to 6; their members follow the reservation
    QCOMPARE(ecRenderList(body->next).left(22), QStringLiteral("SEX AGE HEIGHT WEIGHT "));
    const QString statements = ecRenderList(body->next->next->next->next->next);
    QCOMPARE(statements, QStringLiteral("(expression (= a $p)) (expression (= c $q)) (expression (= (g 1) $(h 0)))"));
    EcNode *parameterUse = body->next->next->next->next->next->a->c->a;
    QCOMPARE(parameterUse->value.definition->slot, -1);
    EcNode *groupUse = body->next->next->next->next->next->next->next->a->a;
    QCOMPARE(groupUse->value.definition->slot, 4);
    QCOMPARE(groupUse->value.definition->argumentCount, 3);
    // parameters, locals and groups are out of scope again
    QCOMPARE(ecDefinitionOf("p"), nullptr);
    QCOMPARE(ecDefinitionOf("g"), nullptr);
    QVERIFY(ecDefinitionOf("AGE")->flags & EcDefStudyField);
}

void TestEcParser::bodiesEndInReturn_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("body");

    QTest::newRow("explicit return kept") << QByteArray("number f() { return 2; }") << "(return 2)";
    QTest::newRow("return inside an if gets another")
        << QByteArray("number f() { if (AGE) return 1; }") << "(if $AGE then (return 1)) (return 0)";
    QTest::newRow("empty function") << QByteArray("number f() { }") << "(return 0)";
    QTest::newRow("edit gets none") << QByteArray("edit f() { exit; }") << "(exit)";
}

void TestEcParser::bodiesEndInReturn()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, body);
    const EcCompileResult result = ecCompileSource(source);
    QVERIFY(result.errors.isEmpty());
    QCOMPARE(ecRenderList(ecBodyOf("f")), body);
}

void TestEcParser::statementShapes_data()
{
    QTest::addColumn<QByteArray>("statements");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("firstCount");

    QTest::newRow("message items run last to first") << QByteArray("ztmessage(1, BIRTHDT, \"c\");")
                                                     << "(message \"c\" #$BIRTHDT 1)" << 3;
    QTest::newRow("empty statements vanish") << QByteArray("AGE = 1;; HEIGHT = 2;")
                                             << "(expression (= AGE 1)) (expression (= HEIGHT 2))" << 0;
    QTest::newRow("if without actions") << QByteArray("if (AGE > 1) ;") << "(if (> $AGE 1))" << 0;
    QTest::newRow("else binds to the nearest if")
        << QByteArray("if (AGE) if (HEIGHT) exit; else ztstay(AGE);")
        << "(if $AGE then (ifelse $HEIGHT then (exit) else (stay AGE)))" << 0;
    QTest::newRow("while with a block") << QByteArray("while (AGE < 10) { AGE = AGE + 1; continue; }")
                                        << "(while (< $AGE 10) (expression (= AGE (+ $AGE 1))) (continue))" << 0;
    QTest::newRow("access and need") << QByteArray("ztaccess(AGE, ZTACCESS_HIDDEN); ztneed(ZTNEED_REST, 1, 2);")
                                     << "(access AGE 3) (ztneed 5 1 2)" << 0;
    QTest::newRow("date items are printable") << QByteArray("zterror(zttoday(), AETIME[, , 3], AGE);")
                                              << "(error $AGE #$(AETIME (current key) (current visit) 3 sel0) #(today))"
                                              << 3;
    QTest::newRow("system items") << QByteArray("ztsystem(\"ls\", 1);") << "(expression (system 1 \"ls\"))" << 0;
}

void TestEcParser::statementShapes()
{
    QFETCH(QByteArray, statements);
    QFETCH(QString, body);
    QFETCH(int, firstCount);
    const EcCompileResult result = ecCompileSource("edit e() { " + statements + " }");
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));
    QCOMPARE(ecRenderList(ecBodyOf("e")), body);
    QCOMPARE(ecBodyOf("e")->count, firstCount);
}

void TestEcParser::errorRecoveryDropsTheListReadBefore()
{
    const EcCompileResult result = ecCompileSource("edit e() {\n"
                                                   "  AGE = 1;\n"
                                                   "  HEIGHT = ;\n"
                                                   "  WEIGHT = 2;\n"
                                                   "}\n"
                                                   "edit f() { SEX = 1; }\n");
    QCOMPARE(result.errors, QStringList{"syntax error, near token ';'"});
    QCOMPARE(ecRenderList(ecBodyOf("e")), QStringLiteral("(expression (= WEIGHT 2))"));
    QCOMPARE(ecRenderList(ecBodyOf("f")), QStringLiteral("(expression (= SEX 1))"));
    QCOMPARE(ecBodyOf("e")->line, 4);
    QCOMPARE(QString::fromUtf8(ecBodyOf("e")->source), QStringLiteral("test.ec"));
}

void TestEcParser::dateFormatIsKept()
{
    const EcCompileResult result = ecCompileSource("date format \"DD/MM/YYYY\"\nedit e() {}");
    QVERIFY(result.errors.isEmpty());
    QCOMPARE(QByteArray(ecDateFormat()), QByteArray("DD/MM/YYYY"));
    ecCompileSource("edit e() {}");
    QCOMPARE(ecDateFormat(), nullptr);
}

QTEST_GUILESS_MAIN(TestEcParser)
#include "tst_ecparser.moc"
