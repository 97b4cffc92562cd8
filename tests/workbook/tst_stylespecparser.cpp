#include "workbook/parserexception.h"
#include "workbook/stylespecparser.h"

#include "testlocale.h"

#include <QtTest>

class TestStyleSpecParser : public QObject
{
    Q_OBJECT

private:
    static std::vector<std::unique_ptr<StyleDef>> parse(const QByteArray &text)
    {
        StyleSpecParser parser(text);
        parser.parse();
        return parser.takeStyles();
    }

private slots:
    void initTestCase() { applyTestLocale(); }
    void faults_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("semantic");
        auto row = [](const char *name, const char *text, const char *message, bool semantic = false) {
            QTest::newRow(name) << QByteArray(text) << QString::fromUtf8(message) << semantic;
        };
        row("only the word style", "style", "End of file,syntax error: style must be followed by a style name");
        row("keyword as name", "style font {", "Line 1, syntax error: style must be followed by a style name");
        row("no style keyword", "cell { }", "Line 1, syntax error: to begin a style, put 'style' before the style name");
        row("no opening brace", "style a }", "Line 1, syntax error: missing opening { after a");
        row("no closing brace", "style a { font { size:10; }", "End of file,syntax error: missing closing }");
        row("unknown element", "style a { colour{} }", "Line 1, syntax error: invalid style specification colour");
        row("family without colon", "style a { font{family Arial;} }", "Line 1, syntax error: invalid font option 'family'");
        row("style inside family", "style a { font{family:My style;} }", "Line 1, syntax error, invalid font family specifications");
        row("value runs on", "style a { font{size:12 bold:true;} }", "Line 1, syntax error: missing a semicolon at size: 12");
        row("missing colon", "style a {\nfont{\nsize 12;} }", "Line 3, syntax error: missing a colon after size");
        row("missing value", "style a { font{size:;} }", "Line 1, syntax error: missing a value at size: ");
        row("colour in border", "style a { border{color:000000;} }",
            "Line 1, syntax error: following border there must be valid border specifications or a }");
        row("size in fill", "style a { fill\n{size:1;} }",
            "Line 2, syntax error: following fill there must be valid fill specifications or a }");
        row("size 0", "style a { font{size:0;} }", "Line 1, invalid semantics: '0' is not a valid font size", true);
        row("size 410", "style a { font{size:410;} }", "Line 1, invalid semantics: '410' is not a valid font size", true);
        row("size with unit", "style a { font{size:12pt;} }", "Line 1, invalid semantics: '12pt' is not a valid font size", true);
        row("colour 66", "style a { font{color:66;} }", "Line 1, invalid semantics: '66' is not a valid color", true);
        row("five hex digits", "style a { font{color:fffff;} }", "Line 1, invalid semantics: 'fffff' is not a valid color", true);
        row("bold yes", "style a { font{bold:yes;} }", "Line 1, invalid semantics: yes is not a boolean", true);
        row("centerContinuous written", "style a { alignment{horizontal:centerContinuous;} }",
            "Line 1, invalid semantics: 'centerContinuous' is not a valid horizontal value", true);
        row("vertical left", "style a { alignment{vertical:left;} }", "Line 1, invalid semantics: 'left' is not a valid vertical value", true);
        row("two fonts", "style a {\n font{}\n font{} }", "Line 3, invalid semantics: font already defined", true);
        row("CR LF counts two", "style a {\r\nfont{}\r\nfill{}\r\nfill{} }", "Line 7, invalid semantics: fill already defined", true);
    }

    void faults()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        QFETCH(bool, semantic);
        try {
            parse(text);
            QFAIL("parsed");
        } catch (const SemanticsException &e) {
            QVERIFY(semantic);
            QCOMPARE(QString::fromUtf8(e.what()), message);
        } catch (const SyntaxException &e) {
            QVERIFY(!semantic);
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
    }

    void styles()
    {
        QVERIFY(parse("").empty());
        QVERIFY(parse(" \n\t ").empty());
        const auto styles = parse("style a b c { }\nstyle cell_3{font{size:0012;family:Times\t New\n Roman;color:ABCDEF;bold:TRUE;}}"
                                  "style x { Font { SIZE : 10 ; size:12; colour:64; italics:False; } "
                                  "fill{color:000065;} Alignment{vertical:Bottom;horizontal:across;wrap:true;} border{top:true;} }"
                                  "style y {font{family:Foo:Bar;}}");
        QCOMPARE(styles.size(), size_t(4));
        QCOMPARE(styles[0]->name, QByteArray("a b c"));
        QVERIFY(!styles[0]->font && !styles[0]->fill && !styles[0]->border && !styles[0]->alignment);
        QCOMPARE(styles[1]->name, QByteArray("cell_3"));
        QCOMPARE(styles[1]->font->size, 12);
        QCOMPARE(styles[1]->font->family, QByteArray("Times New Roman"));
        QCOMPARE(styles[1]->font->color, QByteArray("rgb=\"FFABCDEF\""));
        QCOMPARE(styles[1]->font->bold, TriTrue);
        QCOMPARE(styles[1]->font->italics, TriNotGiven);
        QCOMPARE(styles[2]->font->size, 12);
        QCOMPARE(styles[2]->font->color, QByteArray("indexed=\"64\""));
        QCOMPARE(styles[2]->font->italics, TriFalse);
        QCOMPARE(styles[2]->fill->color, QByteArray("rgb=\"FF000065\""));
        QCOMPARE(styles[2]->alignment->vertical, QByteArray("Bottom"));
        QCOMPARE(styles[2]->alignment->horizontal, QByteArray("across"));
        QCOMPARE(styles[2]->alignment->wrap, TriTrue);
        QCOMPARE(styles[2]->border->top, TriTrue);
        QCOMPARE(styles[2]->border->left, TriNotGiven);
        QCOMPARE(styles[3]->font->family, QByteArray("Foo : Bar"));
    }
};

QTEST_GUILESS_MAIN(TestStyleSpecParser)
#include "tst_stylespecparser.moc"
