#include "ectestsupport.h"

#include "ecsourcecompiler.h"
#include "editcheck/ectokenstream.h"

#include <QtTest>

class TestEcSourceCompiler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keywordTablesAgree();
    void refusesBadSource_data();
    void refusesBadSource();
    void writesRecords();
};

// The server's table and the client's are written apart; every keyword the
// client knows must have the same code on the server.
void TestEcSourceCompiler::keywordTablesAgree()
{
    int compared = 0;
    for (int code = EcCodeLe; code <= EcCodeLast; ++code) {
        const char *spelling = ecKeywordSpelling(code);
        if (!spelling || (code >= 98 && code <= 108))
            continue;
        QCOMPARE(EcSourceCompiler::keywordCode(spelling), code);
        ++compared;
    }
    QCOMPARE(compared, 288);
    QCOMPARE(EcSourceCompiler::keywordCode("ztdirection"), 94);
    QCOMPARE(EcSourceCompiler::keywordCode("ZTMODULE_USER18"), 261);
    QCOMPARE(EcSourceCompiler::keywordCode("AGE"), -1);
}

void TestEcSourceCompiler::refusesBadSource_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("error");

    QTest::newRow("integer beyond 64 bits") << QByteArray("x = 9223372036854775808;") << 2
                                            << "test.ec, line 1: integer constant 9223372036854775808 out of range";
    QTest::newRow("unterminated string") << QByteArray("x = 1;\nx = \"abc\n") << 2
                                         << "test.ec, line 2: unterminated string";
    QTest::newRow("NUL in a string") << QByteArray("x = \"a\\0b\";") << 2 << "test.ec, line 1: NUL character in a string";
    QTest::newRow("bad number") << QByteArray("x = 12ab;") << 2 << "test.ec, line 1: bad number '12a'";
    QTest::newRow("unterminated comment") << QByteArray("/* open\n\n") << 2 << "test.ec, line 3: unterminated comment";
    QTest::newRow("stray at sign") << QByteArray("@X") << 2 << "test.ec, line 1: unexpected character '@'";
    QTest::newRow("control character") << QByteArray("x\x01") << 2 << "test.ec, line 1: unexpected character 0x01";
    QTest::newRow("non-ASCII outside strings") << QByteArray("x \xC3\xA9") << 2
                                               << "test.ec, line 1: unexpected character 0xc3";
    QTest::newRow("wide code in version 1") << QByteArray("ztvarinfo(AGE, ZTVAR_USER1) + ztstudyinfo(ZTSTUDY_USER20)") << 1
                                            << "test.ec, line 1: 'ZTSTUDY_USER20' needs a version 2 token stream";
}

void TestEcSourceCompiler::refusesBadSource()
{
    QFETCH(QByteArray, source);
    QFETCH(int, version);
    QFETCH(QString, error);

    QString message;
    QCOMPARE(ecTokens(source, &message, version), QByteArray());
    QCOMPARE(message, error);
}

void TestEcSourceCompiler::writesRecords()
{
    EcSourceCompiler compiler(EcSourceCompiler::Version1);
    QVERIFY(compiler.addSource(QStringLiteral("a.ec"), "x = 300;\n"));
    QVERIFY(compiler.addSource(QStringLiteral("b.ec"), "\"\xC3\xA9\""));
    const QByteArray expected = QByteArray("\x03" "a.ec", 6) + QByteArray("\x02\x00\x00\x00\x01", 5)
                                + QByteArray("\x4E" "x", 3) + QByteArray("\x6A", 1) + QByteArray("\x4C\x00\x00\x01\x2C", 5)
                                + QByteArray("\x4F;", 2) + QByteArray("\x01", 1) + QByteArray("\x03" "b.ec", 6)
                                + QByteArray("\x02\x00\x00\x00\x01", 5) + QByteArray("\x04\xC3\xA9", 4);
    QCOMPARE(compiler.tokens().toHex(' '), expected.toHex(' '));
}

QTEST_GUILESS_MAIN(TestEcSourceCompiler)
#include "tst_ecsourcecompiler.moc"
