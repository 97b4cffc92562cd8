// The ZTeval expression language as a table of expressions and their results, its check
// mode, its variable table, and the expressions a hostile user could write.
#include "base/clock.h"
#include "export/calendarday.h"
#include "export/zteval.h"
#include "movableclock.h"
#include "testlocale.h"

#include <QtTest>

#include <limits>

namespace {

// "int:7", "real:3.500000", "text:abc", "missing", or "error:<message>" / "status2:<message>".
QString outcome(ZTeval &eval, const QByteArray &expression)
{
    const int status = eval.evaluate(expression);
    if (status == 1)
        return QStringLiteral("error:") + eval.errorText();
    if (status == 2)
        return QStringLiteral("status2:") + eval.errorText();
    const ZTevalValue &r = eval.result();
    switch (r.kind) {
    case ZTevalValue::Integer: return QStringLiteral("int:%1").arg(r.integer);
    case ZTevalValue::Real: return QStringLiteral("real:") + QString::fromLatin1(r.toText());
    case ZTevalValue::Text: return QStringLiteral("text:") + QString::fromUtf8(r.text);
    case ZTevalValue::Missing: break;
    }
    return QStringLiteral("missing");
}

void defineVariables(ZTeval &eval)
{
    eval.setLong("x", 10);
    eval.setReal("r", 2.5);
    eval.setString("s", "abc");
    eval.setString("empty", "");
    eval.setMissing("$(WEIGHT)");
    eval.setLong("$(2:AESTDT)", 7);
    eval.setLong("big", std::numeric_limits<qint64>::max());
    eval.setLong("small", std::numeric_limits<qint64>::min());
}

} // namespace

class tst_ZTeval : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void evaluates_data();
    void evaluates();
    void checks_data();
    void checks();
    void checkDefinesUsedNamesMostRecentFirst();
    void assignmentKeepsTheValue();
    void variablesNeedValidNames();
    void dayNumbersFollowTheCalendarChange_data();
    void dayNumbersFollowTheCalendarChange();
    void todayIsTheLocalDate();
    void hostileExpressionsEndInSyntaxError_data();
    void hostileExpressionsEndInSyntaxError();
    void deepNestingEvaluates();
    void errorTextIsCutAt511Bytes();
    void pivotYearHasAFloor();
};

void tst_ZTeval::initTestCase()
{
    applyTestLocale();
}

void tst_ZTeval::evaluates_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("expected");

    // Form and precedence.
    QTest::newRow("empty text is integer 0") << QByteArray("") << "int:0";
    QTest::newRow("only blanks") << QByteArray("  \t ") << "int:0";
    QTest::newRow("precedence") << QByteArray("1 + 2 * 3") << "int:7";
    QTest::newRow("parentheses") << QByteArray("(1 + 2) * 3") << "int:9";
    QTest::newRow("implicit multiplication") << QByteArray("2(3)") << "int:6";
    QTest::newRow("implicit multiplication by a name") << QByteArray("2x") << "int:20";
    QTest::newRow("two literals in a row") << QByteArray("2 3") << "error:syntax error";
    QTest::newRow("two names in a row") << QByteArray("x s") << "error:syntax error";
    QTest::newRow("subtraction chain") << QByteArray("10 - 3 - 2") << "int:5";
    QTest::newRow("subtraction then addition") << QByteArray("10 - 3 + 2") << "int:9";
    QTest::newRow("subtraction then product") << QByteArray("10 - 3 * 2") << "int:4";
    QTest::newRow("division groups from the right") << QByteArray("8 / 4 / 2") << "real:4.000000";
    QTest::newRow("division is real") << QByteArray("7 / 2") << "real:3.500000";
    QTest::newRow("remainder groups from the right") << QByteArray("7 % 4 * 2") << "int:7";
    QTest::newRow("power groups from the right") << QByteArray("2 ** 3 ** 2") << "real:512.000000";
    QTest::newRow("unary minus binds tighter than power") << QByteArray("-2 ** 2") << "real:4.000000";
    QTest::newRow("negative literal after a name") << QByteArray("x - 2 ** 2") << "real:14.000000";
    QTest::newRow("negative literal after an operator") << QByteArray("3 * -2") << "int:-6";
    QTest::newRow("hexadecimal") << QByteArray("0x1F + 1") << "int:32";
    QTest::newRow("hexadecimal without digits") << QByteArray("0x") << "error:syntax error";
    QTest::newRow("reals without whole or fraction") << QByteArray(".5 + 5.") << "real:5.500000";
    QTest::newRow("no exponent form") << QByteArray("1e5") << "error:undefined variable 'e5'";
    QTest::newRow("unbalanced parenthesis") << QByteArray("(1 + 2") << "error:syntax error";
    QTest::newRow("operator without operand") << QByteArray("1 +") << "error:syntax error";
    QTest::newRow("invalid character") << QByteArray("1 ; 2") << "error:syntax error";
    QTest::newRow("byte above 127") << QByteArray("x \xc3\xa9") << "error:syntax error";

    // Comparisons.
    QTest::newRow("equal texts") << QByteArray("\"abc\" == \"abc\"") << "int:1";
    QTest::newRow("text order") << QByteArray("\"10\" < \"9\"") << "int:1";
    QTest::newRow("number order") << QByteArray("10 < 9") << "int:0";
    QTest::newRow("integer equals real") << QByteArray("5 == 5.0") << "int:1";
    QTest::newRow("text five equals integer five") << QByteArray("\"5\" == 5") << "int:1";
    QTest::newRow("text five differs from real five") << QByteArray("\"5\" == 5.0") << "int:0";
    QTest::newRow("contains") << QByteArray("\"abc\" ~ \"b\"") << "int:1";
    QTest::newRow("not contains empty") << QByteArray("\"abc\" !~ \"\"") << "int:0";
    QTest::newRow("empty contains empty") << QByteArray("\"\" ~ \"\"") << "int:0";
    QTest::newRow("two numbers never contain") << QByteArray("123 ~ 2") << "int:0";
    QTest::newRow("escaped quote in text") << QByteArray("\"a\\\"b\" == concat(\"a\\\"\", \"b\")") << "int:1";
    QTest::newRow("unclosed text") << QByteArray("\"abc") << "error:syntax error";

    // Missing values: no comparison with one is true, whichever the side or operator.
    QTest::newRow("missing below 50") << QByteArray("$(WEIGHT) < 50") << "int:0";
    QTest::newRow("missing above 50") << QByteArray("$(WEIGHT) > 50") << "int:0";
    QTest::newRow("missing equal") << QByteArray("$(WEIGHT) == 0") << "int:0";
    QTest::newRow("missing not equal") << QByteArray("$(WEIGHT) != 0") << "int:0";
    QTest::newRow("missing compared with text") << QByteArray("$(WEIGHT) < \"50\"") << "int:0";
    QTest::newRow("missing on the right") << QByteArray("50 >= $(WEIGHT)") << "int:0";
    QTest::newRow("missing contains") << QByteArray("$(WEIGHT) ~ \"\"") << "int:0";
    QTest::newRow("missing through arithmetic") << QByteArray("$(WEIGHT) * 2 + 1 < 50") << "int:0";
    QTest::newRow("missing through a function") << QByteArray("int($(WEIGHT)) <= 50") << "int:0";
    QTest::newRow("missing in an or") << QByteArray("$(WEIGHT) < 50 || x == 10") << "int:1";
    QTest::newRow("missing alone") << QByteArray("$(WEIGHT)") << "missing";

    // Arithmetic on texts and by zero.
    QTest::newRow("text in arithmetic") << QByteArray("\"a\" + 1") << "error:syntax error";
    QTest::newRow("division by zero") << QByteArray("1 / 0") << "error:division by zero";
    QTest::newRow("remainder by zero") << QByteArray("1 % 0") << "error:division by zero";
    QTest::newRow("remainder keeps the left sign") << QByteArray("-7 % 3") << "int:-1";
    QTest::newRow("logic on reals truncates") << QByteArray("0.5 && 1") << "int:0";
    QTest::newRow("shift modulo 64") << QByteArray("1 << 65") << "int:2";
    QTest::newRow("right shift keeps the sign") << QByteArray("-8 >> 1") << "int:-4";
    QTest::newRow("bitwise") << QByteArray("(12 & 10) + (12 | 1) + (6 ^ 3)") << "int:26";

    // Checked 64-bit arithmetic.
    QTest::newRow("minimum remainder minus one") << QByteArray("small % -1") << "int:0";
    QTest::newRow("sum overflow becomes real") << QByteArray("big + big") << "real:18446744073709551616.000000";
    QTest::newRow("product overflow becomes real") << QByteArray("big * big / big") << "real:9223372036854775808.000000";
    QTest::newRow("negated minimum") << QByteArray("-small") << "real:9223372036854775808.000000";
    QTest::newRow("minimum literal") << QByteArray("0 - 9223372036854775808") << "int:-9223372036854775808";
    QTest::newRow("literal beyond 64 bits") << QByteArray("99999999999999999999 > 1") << "int:1";
    QTest::newRow("left shift of a negative") << QByteArray("small << 1") << "int:0";
    QTest::newRow("int of a huge real") << QByteArray("int(1e300 + 0)") << "error:undefined variable 'e300'";
    QTest::newRow("int of a huge product") << QByteArray("int(big * 4.0)") << "int:9223372036854775807";

    // Functions.
    QTest::newRow("concat text and integer") << QByteArray("concat(\"a\", 1)") << "text:a1";
    QTest::newRow("concat integers") << QByteArray("concat(1, 2)") << "text:12";
    QTest::newRow("concat real") << QByteArray("concat(\"a\", 1.5)") << "error:concat(): bad parameter";
    QTest::newRow("concat one value") << QByteArray("concat(\"a\")") << "error:concat(): bad parameter";
    QTest::newRow("substr") << QByteArray("substr(\"abcdef\", 2, 3)") << "text:bcd";
    QTest::newRow("substr from the end") << QByteArray("substr(\"abcdef\", -2, 5)") << "text:ef";
    QTest::newRow("substr start 0") << QByteArray("substr(\"abc\", 0, 2)") << "text:";
    QTest::newRow("substr before the start") << QByteArray("substr(\"abc\", -9, 2)") << "text:ab";
    QTest::newRow("field") << QByteArray("field(\"a b c\", 2)") << "text:b";
    QTest::newRow("field from the end") << QByteArray("field(\"a b c\", -1)") << "text:c";
    QTest::newRow("field between two blanks") << QByteArray("field(\"a  b\", 2)") << "text:";
    QTest::newRow("field of a number") << QByteArray("field(12, 1)") << "error:field(): bad parameter";
    QTest::newRow("index") << QByteArray("index(\"abcabc\", \"ca\")") << "int:3";
    QTest::newRow("index of nothing") << QByteArray("index(\"abc\", \"\")") << "int:0";
    QTest::newRow("length in UTF-16 units") << QByteArray("length(\"\xc3\xa9t\xc3\xa9\")") << "int:3";
    QTest::newRow("length of a real") << QByteArray("length(2.5)") << "int:8";
    QTest::newRow("toupper") << QByteArray("toupper(\"\xc3\xa9t\xc3\xa9\")") << "text:\xc3\x89T\xc3\x89";
    QTest::newRow("tolower of a number") << QByteArray("tolower(5)") << "int:5";
    QTest::newRow("int of a text") << QByteArray("int(\"12abc\")") << "int:12";
    QTest::newRow("int truncates toward zero") << QByteArray("int(-2.7)") << "int:-2";
    QTest::newRow("int of text clamps to 32 bits") << QByteArray("int(\"99999999999\")") << "int:2147483647";
    QTest::newRow("decimal of a real") << QByteArray("decimal(2.75)") << "real:0.750000";
    QTest::newRow("decimal of a text") << QByteArray("decimal(\"3.25\")") << "real:0.250000";
    QTest::newRow("sqrt") << QByteArray("sqrt(16)") << "real:4.000000";
    QTest::newRow("sqrt of a negative") << QByteArray("sqrt(-1)") << "error:sqrt(): negative parameter";
    QTest::newRow("pow") << QByteArray("pow(2, -1)") << "real:0.500000";
    QTest::newRow("pow with a unary minus on a name") << QByteArray("pow(2, -x)") << "error:syntax error";
    QTest::newRow("atan2 one value") << QByteArray("atan2(1)") << "error:atan2(): bad parameter";
    QTest::newRow("sqr and log") << QByteArray("sqr(3) + log(100)") << "real:11.000000";
    QTest::newRow("function without parentheses") << QByteArray("today") << "error:syntax error";
    QTest::newRow("function names are case-sensitive") << QByteArray("Today") << "error:undefined variable 'Today'";
    QTest::newRow("extra argument stays behind") << QByteArray("length(\"a\", \"b\")") << "error:syntax error";
    QTest::newRow("comma outside a call") << QByteArray("1, 2") << "error:syntax error";

    // Dates and times.
    QTest::newRow("julian") << QByteArray("julian(\"2000/01/01\")") << "int:2451545";
    QTest::newRow("julian two-digit year") << QByteArray("julian(\"00/01/01\")") << "int:2451545";
    QTest::newRow("julian with a time") << QByteArray("julian(\"2000/01/01 10:00:00\")") << "int:2451545";
    QTest::newRow("julian of a non-day") << QByteArray("julian(\"2001/02/29\")") << "error:julian(): bad parameter";
    QTest::newRow("julian of a number") << QByteArray("julian(2451545)") << "error:julian(): bad parameter";
    QTest::newRow("julian in the calendar change") << QByteArray("julian(\"1582/10/10\")") << "int:0";
    QTest::newRow("year of a day") << QByteArray("year(2451545)") << "int:2000";
    QTest::newRow("month of a text") << QByteArray("month(\"2024/02/29\")") << "int:2";
    QTest::newRow("day of 0") << QByteArray("day(0)") << "error:day(): bad parameter";
    QTest::newRow("day of a real") << QByteArray("day(2451545.0)") << "error:day(): bad parameter";
    QTest::newRow("year below 1") << QByteArray("year(1)") << "error:year(): bad parameter";
    QTest::newRow("last day") << QByteArray("year(5373484) * 10000 + month(5373484) * 100 + day(5373484)")
                              << "int:99991231";
    QTest::newRow("beyond the last day") << QByteArray("year(5373485)") << "error:year(): bad parameter";
    QTest::newRow("time") << QByteArray("time(\"23:59:59\")") << "int:86399";
    QTest::newRow("time of a time stamp") << QByteArray("time(\"2024/01/01 10:00:00\")") << "int:36000";
    QTest::newRow("time past midnight") << QByteArray("time(\"24:00:00\")") << "error:time(): bad parameter";

    // Names.
    QTest::newRow("dollar name with a colon") << QByteArray("$(2:AESTDT) + 1") << "int:8";
    QTest::newRow("dollar name with a blank") << QByteArray("$(AE TERM)") << "error:syntax error";
    QTest::newRow("undefined name") << QByteArray("abc") << "error:undefined variable 'abc'";
    QTest::newRow("plain name with a dot") << QByteArray("a.b") << "error:undefined variable 'a.b'";
    QTest::newRow("text variable") << QByteArray("s == \"abc\" && empty == \"\"") << "int:1";
    QTest::newRow("real variable") << QByteArray("r * 2") << "real:5.000000";
}

void tst_ZTeval::evaluates()
{
    QFETCH(QByteArray, expression);
    QFETCH(QString, expected);
    ZTeval eval;
    defineVariables(eval);
    QCOMPARE(outcome(eval, expression), expected);
    if (expected.startsWith(QLatin1String("error:")))
        QCOMPARE(eval.result().kind, ZTevalValue::Integer);
}

void tst_ZTeval::checks_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << QByteArray("") << true << "";
    QTest::newRow("unknown names are fine") << QByteArray("$(AGE) >= 18 && $(SEX) == 1") << true << "";
    QTest::newRow("text arithmetic is a form question only") << QByteArray("\"a\" + 1") << true << "";
    QTest::newRow("division by zero") << QByteArray("1 / 0") << true << "";
    QTest::newRow("bad date argument") << QByteArray("julian(\"x\") + time(5) + year(1.5)") << true << "";
    QTest::newRow("negative root") << QByteArray("sqrt(-4)") << true << "";
    QTest::newRow("bad field kinds") << QByteArray("field(1, \"a\")") << true << "";
    QTest::newRow("assignment") << QByteArray("x = 5") << false << "syntax error";
    QTest::newRow("bitwise and") << QByteArray("1 & 2") << false << "syntax error";
    QTest::newRow("bitwise or") << QByteArray("1 | 2") << false << "syntax error";
    QTest::newRow("exclusive or") << QByteArray("1 ^ 2") << true << "";
    QTest::newRow("concat of a real, also in a check") << QByteArray("concat(1.5, \"a\")") << false
                                                       << "concat(): bad parameter";
    QTest::newRow("too few values, also in a check") << QByteArray("substr(\"a\", 1)") << false
                                                     << "substr(): bad parameter";
}

void tst_ZTeval::checks()
{
    QFETCH(QByteArray, expression);
    QFETCH(bool, valid);
    QFETCH(QString, error);
    ZTeval eval;
    QCOMPARE(eval.check(expression), valid);
    QCOMPARE(eval.errorText(), error);
}

void tst_ZTeval::checkDefinesUsedNamesMostRecentFirst()
{
    ZTeval eval;
    QVERIFY(eval.check("$(AGE) > 18 && $(2:AETERM) ~ \"head\" || $(AGE) < 5"));
    QCOMPARE(eval.variableNames(), (QByteArrayList{"$(2:AETERM)", "$(AGE)"}));
    QCOMPARE(eval.variable("$(AGE)")->value.integer, 1);
    // An evaluation then needs the names set.
    eval.reset();
    QCOMPARE(eval.evaluate("$(AGE) > 18"), 1);
    QCOMPARE(eval.errorText(), QStringLiteral("undefined variable '$(AGE)'"));
}

void tst_ZTeval::assignmentKeepsTheValue()
{
    ZTeval eval;
    QCOMPARE(outcome(eval, "x = 5"), QStringLiteral("int:5"));
    QCOMPARE(eval.variable("x")->value.integer, 5);
    QCOMPARE(outcome(eval, "a = b = 3"), QStringLiteral("int:3"));
    QCOMPARE(eval.variable("a")->value.integer, 3);
    QCOMPARE(outcome(eval, "x = -2"), QStringLiteral("int:-2"));
    QCOMPARE(outcome(eval, "5 = 2"), QStringLiteral("error:syntax error"));
}

void tst_ZTeval::variablesNeedValidNames()
{
    ZTeval eval;
    QVERIFY(!eval.setLong("", 1));
    QVERIFY(!eval.setLong("9a", 1));
    QVERIFY(eval.setLong("_a", 1));
    QVERIFY(eval.setString("$(X)", QByteArray()));
    QCOMPARE(eval.variable("$(X)")->value.kind, ZTevalValue::Text);
    QCOMPARE(eval.variable("$(X)")->value.text, QByteArray(""));
}

void tst_ZTeval::dayNumbersFollowTheCalendarChange_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<qint64>("day");
    QTest::newRow("last Julian-calendar day") << QByteArray("1582/10/04") << qint64(2299160);
    QTest::newRow("first Gregorian day") << QByteArray("1582/10/15") << qint64(2299161);
    QTest::newRow("a day that never was") << QByteArray("1582/10/05") << qint64(0);
    QTest::newRow("Julian calendar, 1 March 1500") << QByteArray("1500/03/01") << qint64(2268993);
    QTest::newRow("year 1") << QByteArray("0001/01/01") << qint64(1721424);
    QTest::newRow("2000") << QByteArray("2000/01/01") << qint64(2451545);
    QTest::newRow("leap day 2000") << QByteArray("2000/02/29") << qint64(2451604);
}

void tst_ZTeval::dayNumbersFollowTheCalendarChange()
{
    QFETCH(QByteArray, date);
    QFETCH(qint64, day);
    ZTeval eval;
    QCOMPARE(outcome(eval, "julian(\"" + date + "\")"), QStringLiteral("int:%1").arg(day));
    if (day == 0)
        return;
    // And back from the day to the same date.
    const QByteArray back = "year(" + QByteArray::number(day) + ") * 10000 + month(" + QByteArray::number(day)
        + ") * 100 + day(" + QByteArray::number(day) + ")";
    QCOMPARE(outcome(eval, back), QStringLiteral("int:%1").arg(QString::fromLatin1(date).remove('/').toInt()));
    // Not QDate's proleptic count, which differs before the change.
    if (date < QByteArray("1582/10/15"))
        QVERIFY(QDate::fromString(QString::fromLatin1(date), QStringLiteral("yyyy/MM/dd")).toJulianDay() != day);
}

void tst_ZTeval::todayIsTheLocalDate()
{
    MovableClock clock(QDateTime(QDate(2024, 2, 29), QTime(23, 30)));
    ZTeval eval;
    QCOMPARE(outcome(eval, "today( ) == julian(\"2024/02/29\")"), QStringLiteral("int:1"));
    QCOMPARE(outcome(eval, "today()"), QStringLiteral("int:%1").arg(CalendarDay::dayOf(2024, 2, 29)));
}

void tst_ZTeval::hostileExpressionsEndInSyntaxError_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::newRow("10,000 opening parentheses") << QByteArray(10000, '(');
    QTest::newRow("unclosed dollar name") << QByteArray("$(AGE > 5");
    QTest::newRow("unclosed dollar name at the end") << QByteArray("$(");
    QTest::newRow("1 MB text literal") << "\"" + QByteArray(1024 * 1024, 'a') + "\"";
    QTest::newRow("1 MB number") << QByteArray(1024 * 1024, '9');
    QTest::newRow("1 MB of operators") << QByteArray("1") + QByteArray("+1").repeated(512 * 1024);
}

void tst_ZTeval::hostileExpressionsEndInSyntaxError()
{
    QFETCH(QByteArray, expression);
    ZTeval eval;
    QCOMPARE(eval.evaluate(expression), 1);
    QCOMPARE(eval.errorText(), QStringLiteral("syntax error"));
    QVERIFY(!eval.check(expression));
    QCOMPARE(eval.errorText(), QStringLiteral("syntax error"));
}

void tst_ZTeval::deepNestingEvaluates()
{
    ZTeval eval;
    const QByteArray calls = QByteArray("int(").repeated(10000) + "7" + QByteArray(10000, ')');
    QCOMPARE(outcome(eval, calls), QStringLiteral("int:7"));
    const QByteArray groups = QByteArray(20000, '(') + "7" + QByteArray(20000, ')');
    QCOMPARE(outcome(eval, groups), QStringLiteral("int:7"));
}

void tst_ZTeval::errorTextIsCutAt511Bytes()
{
    ZTeval eval;
    const QByteArray name = "$(" + QByteArray(600, 'A') + "\xc3\xa9)";
    QCOMPARE(eval.evaluate(name), 1);
    QVERIFY(eval.errorText().startsWith(QLatin1String("undefined variable '$(AAA")));
    QVERIFY(eval.errorText().toUtf8().size() <= 511);
}

void tst_ZTeval::pivotYearHasAFloor()
{
    ZTeval eval;
    eval.setPivotYear(1850);
    QCOMPARE(eval.pivotYear(), 1900);
    eval.setPivotYear(1950);
    QCOMPARE(outcome(eval, "year(julian(\"49/01/01\"))"), QStringLiteral("int:2049"));
    QCOMPARE(outcome(eval, "year(julian(\"50/01/01\"))"), QStringLiteral("int:1950"));
}

QTEST_GUILESS_MAIN(tst_ZTeval)
#include "tst_zteval.moc"
