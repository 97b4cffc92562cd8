#include "ectestsupport.h"

#include "editcheck/eccompiler.h"
#include "editcheck/ecmessages.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecsymbol.h"
#include "editcheck/ectokenstream.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdlib>
#include <cstring>

class TestEcTokenStream : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void readsRecords_data();
    void readsRecords();
    void serverStreamsReadBack_data();
    void serverStreamsReadBack();
    void numbersIgnoreTheProcessLocale();

private:
    QString readAll(const QByteArray &stream, QString *lines = nullptr);
};

namespace {

QByteArray header()
{
    return QByteArray("$token=2", 9);
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QString tokenText(int token)
{
    const EcTokenValue &value = tokenStreamValue();
    switch (token) {
    case EcTokEnd:
        return QStringLiteral("end");
    case EcTokIntConst:
        return QStringLiteral("int:%1").arg(value.integer);
    case EcTokFloatConst:
        return QStringLiteral("float:%1").arg(value.real, 0, 'g', 17);
    case EcTokStringConst: {
        const QString text = QStringLiteral("str:") + QString::fromUtf8(value.text);
        std::free(value.text);
        return text;
    }
    case EcTokIdentifier:
        return QStringLiteral("id:") + QString::fromUtf8(value.symbol->name);
    default:
        break;
    }
    if (token > 0 && token < 256)
        return QStringLiteral("'%1'").arg(QChar(token));
    const char *spelling = ecKeywordSpelling(token - EcTokKeyword);
    return spelling ? QStringLiteral("kw:") + QString::fromLatin1(spelling)
                    : QStringLiteral("kw#%1").arg(token - EcTokKeyword);
}

} // namespace

void TestEcTokenStream::initTestCase()
{
    ecApplyTestLocale();
}

void TestEcTokenStream::init()
{
    tokenStreamResetPosition();
    ecResetMessageCounts();
}

QString TestEcTokenStream::readAll(const QByteArray &stream, QString *lines)
{
    tokenStreamReset(stream.constData(), int(stream.size()));
    QStringList tokens;
    QStringList lineNumbers;
    for (int guard = 0; guard < 1000; ++guard) {
        const int token = tokenStreamNext();
        tokens << tokenText(token);
        lineNumbers << QString::number(tokenStreamLine());
        if (token == EcTokEnd)
            break;
    }
    if (lines)
        *lines = lineNumbers.join(QLatin1Char(' '));
    return tokens.join(QLatin1Char(' '));
}

void TestEcTokenStream::readsRecords_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("tokens");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QStringList>("errors");

    const QStringList none;
    QTest::newRow("empty stream") << QByteArray() << "end" << "0" << none;
    QTest::newRow("version 1 from its first byte") << bytes({15, 16}) << "kw:if kw:else end" << "0 0 0" << none;
    QTest::newRow("version 2 header") << header() + bytes({0, 15}) << "kw:if end" << "0 0" << none;
    QTest::newRow("version 2 newline is two bytes") << header() + bytes({0, 1, 0, 15}) << "kw:if end" << "1 1" << none;
    QTest::newRow("version 2 source starts at line 2")
        << header() + bytes({0, 3}) + QByteArray("a.ec", 5) + bytes({0, 15}) << "kw:if end" << "2 2" << none;
    QTest::newRow("version 1 source starts at line 1")
        << bytes({3}) + QByteArray("a.ec", 5) + bytes({15}) << "kw:if end" << "1 1" << none;
    QTest::newRow("line record") << bytes({2, 0, 0, 0, 42, 15}) << "kw:if end" << "42 42" << none;
    QTest::newRow("character 0 at the very end") << bytes({15, 79, 0}) << "kw:if end" << "0 0" << none;
    QTest::newRow("byte 255 is 255") << bytes({97, 255}) << "int:255 end" << "0 0" << none;
    QTest::newRow("four bytes FF are -1") << bytes({76, 255, 255, 255, 255}) << "int:-1 end" << "0 0" << none;
    QTest::newRow("eight-byte integer keeps 64 bits")
        << bytes({154, 0, 0, 0, 1, 0x2A, 0x05, 0xF2, 0}) << "int:5000000000 end" << "0 0" << none;
    QTest::newRow("smallest 64-bit integer")
        << bytes({154, 0x80, 0, 0, 0, 0, 0, 0, 0}) << "int:-9223372036854775808 end" << "0 0" << none;
    QTest::newRow("code 261") << header() + bytes({1, 5, 1, 4, 1, 6})
                              << "kw:ZTMODULE_USER18 kw:ZTMODULE_USER17 kw:ZTMODULE_USER19 end" << "0 0 0 0" << none;
    QTest::newRow("built-ins known by code") << bytes({94, 119, 120}) << "kw#94 kw#119 kw#120 end" << "0 0 0 0" << none;
    QTest::newRow("character tokens") << bytes({98, 99, 108, 79, ';', 79, '^'}) << "'(' ')' '>' ';' '^' end"
                                      << "0 0 0 0 0 0" << none;
    QTest::newRow("valued tokens") << bytes({4}) + QByteArray("hi", 3) + bytes({78}) + QByteArray("AGE", 4)
                                          + bytes({77}) + QByteArray("1.5", 4)
                                   << "str:hi id:AGE float:1.5 end" << "0 0 0 0" << none;
    QTest::newRow("bad code is skipped") << bytes({0, 15}) << "kw:if end" << "0 0" << QStringList{"Bad token: 0"};
    QTest::newRow("code above the table") << header() + bytes({1, 57, 0, 15}) << "kw:if end" << "0 0"
                                          << QStringList{"Bad token: 313"};
    QTest::newRow("negative code") << header() + bytes({255, 255}) << "end" << "0" << QStringList{"Bad token: -1"};

    // a stream that ends inside a record: what is there is read, nothing is reported
    QTest::newRow("integer cut by the end is the shorter number")
        << bytes({15, 76, 1, 2}) << "kw:if int:258 end" << "0 0 0" << none;
    QTest::newRow("integer cut after its code") << bytes({15, 76}) << "kw:if int:0 end" << "0 0 0" << none;
    QTest::newRow("eight-byte integer cut") << bytes({154, 1, 0}) << "int:256 end" << "0 0" << none;
    QTest::newRow("text without its NUL ends at the end") << bytes({15, 4, 'a', 'b'}) << "kw:if str:ab end"
                                                          << "0 0 0" << none;
    QTest::newRow("identifier without its NUL") << bytes({78, 'A', 'G', 'E'}) << "id:AGE end" << "0 0" << none;
    QTest::newRow("two-byte code cut is its one byte")
        << header() + bytes({0, 15, 16}) << "kw:if kw:else end" << "0 0 0" << none;
    QTest::newRow("line record cut") << bytes({2, 0, 1}) << "end" << "1" << none;
    QTest::newRow("character record cut ends the input") << bytes({15, 79}) << "kw:if end" << "0 0" << none;
    QTest::newRow("end mark before the end of the stream") << bytes({15, 79, 0, 16}) << "kw:if end" << "0 0"
                                                            << none;
    QTest::newRow("bad codes in the middle are skipped")
        << header() + bytes({0, 15, 0, 0, 0, 16, 1, 57, 0, 15}) << "kw:if kw:else kw:if end" << "0 0 0 0"
        << QStringList{"Bad token: 0", "Bad token: 313"};

    // floating constants: the number the text begins with, read in the C form
    QTest::newRow("floating constant with a comma") << bytes({77}) + QByteArray("1,5", 4) << "float:1 end" << "0 0"
                                                    << none;
    QTest::newRow("floating constant with trailing text") << bytes({77}) + QByteArray("2.5e1x", 7)
                                                          << "float:25 end" << "0 0" << none;
    QTest::newRow("floating constant without a number") << bytes({77}) + QByteArray("x", 2) << "float:0 end"
                                                        << "0 0" << none;
    QTest::newRow("floating constant out of range") << bytes({77}) + QByteArray("1e999", 6) << "float:inf end"
                                                    << "0 0" << none;
}

void TestEcTokenStream::readsRecords()
{
    QFETCH(QByteArray, stream);
    QFETCH(QString, tokens);
    QFETCH(QString, lines);
    QFETCH(QStringList, errors);

    EcMessageCollector collector;
    QString readLines;
    QCOMPARE(readAll(stream, &readLines), tokens);
    QCOMPARE(readLines, lines);
    QCOMPARE(collector.errors, errors);
    QCOMPARE(ecErrorCount(), int(errors.size()));
}

void TestEcTokenStream::serverStreamsReadBack_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("tokens");

    QTest::newRow("operators v2") << QByteArray("a <= b && c != 1 || !d") << 2
                                  << "id:a kw:<= id:b kw:&& id:c kw:!= int:1 kw:|| '!' id:d end";
    QTest::newRow("operators v1") << QByteArray("a >= b == c") << 1 << "id:a kw:>= id:b kw:== id:c end";
    QTest::newRow("field forms") << QByteArray("@(T+1) @T @[1] @PID @VISIT @PLATE")
                                 << 2 << "kw:@(T '+' int:1 ')' kw:@T kw:@[ int:1 ']' kw:@PID kw:@VISIT kw:@PLATE end";
    QTest::newRow("number sizes") << QByteArray("0 255 256 2147483647 2147483648 9223372036854775807") << 2
                                  << "int:0 int:255 int:256 int:2147483647 int:2147483648 int:9223372036854775807 end";
    QTest::newRow("floating spelling") << QByteArray("0.1 2.5e3 1e-2") << 2 << "float:0.10000000000000001 float:2500 float:0.01 end";
    QTest::newRow("strings with escapes") << QByteArray("\"a\\\"b\" \"tab\\there\"") << 2
                                          << "str:a\"b str:tab\there end";
    QTest::newRow("user property keyword") << QByteArray("ZTVAR_USER20 ZTSTUDY_USER1") << 2
                                           << "kw:ZTVAR_USER20 kw:ZTSTUDY_USER1 end";
    QTest::newRow("comments") << QByteArray("a /* b\n c */ d // e\n f") << 2 << "id:a id:d id:f end";
    QTest::newRow("type and time keywords") << QByteArray("time zttime number") << 2 << "kw:time kw:zttime kw:number end";
}

void TestEcTokenStream::serverStreamsReadBack()
{
    QFETCH(QByteArray, source);
    QFETCH(int, version);
    QFETCH(QString, tokens);

    QString error;
    const QByteArray stream = ecTokens(source, &error, version);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(stream.startsWith("$token=2"), version == 2);
    EcMessageCollector collector;
    QCOMPARE(readAll(stream), tokens);
    QVERIFY(collector.errors.isEmpty());
}

// Builds a decimal-comma locale in a private folder so the test needs nothing
// installed system-wide.
void TestEcTokenStream::numbersIgnoreTheProcessLocale()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                     dir.filePath(QStringLiteral("de_DE.UTF-8"))});
    if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
        QSKIP("localedef cannot build de_DE here");
    qputenv("LOCPATH", dir.path().toLocal8Bit());
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        QSKIP("the de_DE locale does not load");
    // the C library now reads a comma as the decimal mark
    QCOMPARE(std::strtod("1.5", nullptr), 1.0);

    const QByteArray source = "number f() { return 1.5 + 123456.789; }\nnumber g() { return 2.25 2.25; }";
    const EcCompileResult result = ecCompileSource(source);
    const double first = ecBodyOf("f")->a->a->value.real;
    const double second = ecBodyOf("f")->a->c->value.real;

    // written in the shortest C form and read back, every double comes back unchanged
    const QList<double> values = {0.1, 1.0 / 3.0, 1e-300, 4.9406564584124654e-324, 2.2250738585072014e-308,
                                  1.7976931348623157e308, 123456.789, 6.02214076e23};
    QByteArray many = "number h() { return 0";
    for (double v : values)
        many += " + " + QByteArray::number(v, 'g', 17);
    many += "; }";
    const EcCompileResult roundTrip = ecCompileSource(many);
    QList<double> readBack;
    for (EcNode *node = ecBodyOf("h")->a; node->kind == EcKindAdd; node = node->a)
        readBack.prepend(node->c->value.real);

    std::setlocale(LC_ALL, "C");
    qunsetenv("LOCPATH");
    QVERIFY(roundTrip.errors.isEmpty());
    QCOMPARE(readBack.size(), values.size());
    for (int i = 0; i < values.size(); ++i)
        QVERIFY2(std::memcmp(&readBack[i], &values[i], sizeof(double)) == 0, qPrintable(QString::number(values[i])));

    QCOMPARE(result.errors, QStringList{"syntax error, near token '<constant 2.250000>'"});
    QCOMPARE(first, 1.5);
    QCOMPARE(second, 123456.789);

    ecCompileSource(source);
    EcNode *sum = ecBodyOf("f")->a;

    std::setlocale(LC_ALL, "de_DE.UTF-8");
    QByteArray printed;
    printTree(0, sum->a, &printed);
    std::setlocale(LC_ALL, "C");
    QVERIFY2(printed.startsWith("float=1.500000 "), printed.constData());
}

QTEST_GUILESS_MAIN(TestEcTokenStream)
#include "tst_ectokenstream.moc"
