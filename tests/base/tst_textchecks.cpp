#include "base/textchecks.h"

#include <QtTest>

class TestTextChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shellText_data();
    void shellText();
    void controlChars();
    void editCheckCalls_data();
    void editCheckCalls();
    void csvQuote_data();
    void csvQuote();
    void splitCsv_data();
    void splitCsv();
    void quotedWords_data();
    void quotedWords();
    void html();
    void fieldFormat_data();
    void fieldFormat();
    void dateFormat_data();
    void dateFormat();
    void numbersWithin_data();
    void numbersWithin();
};

void TestTextChecks::shellText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("after");

    QTest::newRow("semicolon in quotes") << "-t \"a;b\"" << true << "" << "-t \"a;b\"";
    QTest::newRow("semicolon outside quotes") << "a;rm -rf x" << false
        << "String containing this character must be in double quotes: ;" << "a;rm -rf x";
    QTest::newRow("backslash does not quote a bar") << "a\\|b" << false
        << "String containing this character must be in double quotes: |" << "a\\|b";
    QTest::newRow("dollar in quotes") << "\"$HOME\"" << false << "This character must be escaped: $" << "\"$HOME\"";
    QTest::newRow("escaped dollar") << "\\$HOME" << true << "" << "\\$HOME";
    QTest::newRow("two backslashes before dollar") << "\\\\$HOME" << false
        << "This character must be escaped: $" << "\\\\$HOME";
    QTest::newRow("backquote") << "`id`" << false << "This character must be escaped: `" << "`id`";
    QTest::newRow("lone quote") << "\"" << false << "Unmatched \"" << "\"";
    QTest::newRow("escaped quote") << "\\\"" << true << "" << "\\\"";
    QTest::newRow("only newlines") << "\n\n" << true << "" << "  ";
    QTest::newRow("empty") << "" << true << "" << "";
}

void TestTextChecks::shellText()
{
    QFETCH(QString, text);
    QFETCH(bool, passes);
    QFETCH(QString, message);
    QFETCH(QString, after);

    QString given = text;
    QString said;
    QCOMPARE(checkShellText(given, said), passes);
    QCOMPARE(said, message);
    QCOMPARE(given, after);
}

void TestTextChecks::controlChars()
{
    QCOMPARE(replaceControlChars(QStringLiteral("a\ab\fc\nd\re\vf\tg")), QStringLiteral("a b c d e f\tg"));
}

void TestTextChecks::editCheckCalls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("two calls") << "check1(1,2), check2(\"x\")" << QStringList{"check1(1,2)", "check2(\"x\")"};
    QTest::newRow("quoted parenthesis") << "f(\"a)b\") g" << QStringList{"f(\"a)b\")", "g"};
    QTest::newRow("nested ends at first") << "f(g(1),2)" << QStringList{"f(g(1)", "2"};
    QTest::newRow("at sign in name") << "@lib_f(1)" << QStringList{"@lib_f(1)"};
    QTest::newRow("space before parenthesis") << "f (a b)" << QStringList{"f", "a", "b"};
    QTest::newRow("escaped quote in argument") << "f(\"a\\\")\") h" << QStringList{"f(\"a\\\")\")", "h"};
    QTest::newRow("escaped parenthesis still ends") << "f(a\\)b)" << QStringList{"f(a\\)", "b"};
    QTest::newRow("unclosed runs to the end") << "f(\"x" << QStringList{"f(\"x"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestTextChecks::editCheckCalls()
{
    QFETCH(QString, text);
    QFETCH(QStringList, calls);
    QCOMPARE(splitEditCheckCalls(text), calls);
}

void TestTextChecks::csvQuote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain") << "abc" << "abc";
    QTest::newRow("leading space") << " abc" << "\" abc\"";
    QTest::newRow("trailing tab") << "abc\t" << "\"abc\t\"";
    QTest::newRow("embedded quote") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
    QTest::newRow("comma") << "a,b" << "\"a,b\"";
    QTest::newRow("line feed") << "a\nb" << "\"a\nb\"";
    QTest::newRow("carriage return") << "a\rb" << "\"a\rb\"";
    QTest::newRow("quote and comma") << "\"a\",b" << "\"\"\"a\"\",b\"";
    QTest::newRow("only a quote") << "\"" << "\"\"\"\"";
    QTest::newRow("inner blank") << "a b" << "a b";
}

void TestTextChecks::csvQuote()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QCOMPARE(::csvQuote(text), cell);
    QString appended = QStringLiteral("x,");
    appendCsvQuoted(appended, text);
    QCOMPARE(appended, QStringLiteral("x,") + cell);
    if (!text.isEmpty() && !text.front().isSpace() && !text.back().isSpace() && !text.contains(QLatin1Char(',')))
        QCOMPARE(splitCsvLine(::csvQuote(text)), QStringList{text});
}

void TestTextChecks::splitCsv_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("empty middle cell") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("trailing comma") << "a,b," << QStringList{"a", "b"};
    QTest::newRow("empty line") << "" << QStringList{};
    QTest::newRow("quoted comma and quote") << "\"x,\"\"y\"\"\",z" << QStringList{"x,\"y\"", "z"};
    QTest::newRow("leading empty cell") << ",a" << QStringList{"", "a"};
}

void TestTextChecks::splitCsv()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    QCOMPARE(splitCsvLine(line), cells);
}

void TestTextChecks::quotedWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("plain") << "  a  b c " << QStringList{"a", "b", "c"};
    QTest::newRow("quoted with blanks") << "-o 'my file.pdf' -q" << QStringList{"-o", "my file.pdf", "-q"};
    QTest::newRow("empty quoted word") << "a '' b" << QStringList{"a", "b"};
    QTest::newRow("quote inside a word") << "it's fine" << QStringList{"it's", "fine"};
    QTest::newRow("unclosed quote") << "a 'b c" << QStringList{"a", "'b c"};
    QTest::newRow("quote closed only before blank") << "'a'b c'" << QStringList{"a'b c"};
}

void TestTextChecks::quotedWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(splitQuotedWords(text), words);
}

void TestTextChecks::html()
{
    QCOMPARE(htmlEscape(QStringLiteral("a <b> & \"c\"\nd")),
             QStringLiteral("a&nbsp;&lt;b&gt;&nbsp;&amp;&nbsp;&quot;c&quot;<br>d"));
    QVERIFY(looksLikeHtml(QStringLiteral("<br>")));
    QVERIFY(looksLikeHtml(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(!looksLikeHtml(QStringLiteral(" <html>")));
    QVERIFY(looksLikeHtml(QStringLiteral("<Html>")));
    QVERIFY(!looksLikeHtml(QStringLiteral("<div>")));
    QVERIFY(!looksLikeHtml(QStringLiteral("plain")));
}

void TestTextChecks::fieldFormat_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("matches");
    QTest::newRow("digits") << "12.5" << "nn.n" << true;
    QTest::newRow("letter for a digit") << "1a.5" << "nn.n" << false;
    QTest::newRow("signed") << "-12" << "Snn" << true;
    QTest::newRow("sign or digit") << "712" << "snn" << true;
    QTest::newRow("unanchored") << "xx12yy" << "nn" << true;
    QTest::newRow("point must be a point") << "1x5" << "n.n" << false;
    QTest::newRow("broken expression") << "1" << "n(" << false;
}

void TestTextChecks::fieldFormat()
{
    QFETCH(QString, value);
    QFETCH(QString, mask);
    QFETCH(bool, matches);
    QCOMPARE(matchesFieldFormat(value, mask), matches);
}

void TestTextChecks::dateFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("valid");
    QTest::newRow("dd/mm/yy") << "dd/mm/yy" << true;
    QTest::newRow("yyyy-mmm-dd") << "yyyy-mmm-dd" << true;
    QTest::newRow("upper case") << "DD.MM.YYYY" << true;
    QTest::newRow("single day") << "d/mm/yyyy" << false;
    QTest::newRow("single month") << "dd/m/yyyy" << false;
    QTest::newRow("three year letters") << "dd/mm/yyy" << false;
    QTest::newRow("day letters apart") << "d/mm/yyd" << false;
    QTest::newRow("too short") << "ddmmy" << false;
}

void TestTextChecks::dateFormat()
{
    QFETCH(QString, format);
    QFETCH(bool, valid);
    QCOMPARE(isValidDateFormat(format), valid);
}

void TestTextChecks::numbersWithin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("within");
    QTest::newRow("no digits") << "abc" << true;
    QTest::newRow("within") << "1-5, 9" << true;
    QTest::newRow("above") << "1-5, 12" << false;
    QTest::newRow("too many digits") << "0009" << false;
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << false;
}

void TestTextChecks::numbersWithin()
{
    QFETCH(QString, text);
    QFETCH(bool, within);
    QCOMPARE(numbersWithinRange(text, 1, 10, 3), within);
}

QTEST_GUILESS_MAIN(TestTextChecks)
#include "tst_textchecks.moc"
