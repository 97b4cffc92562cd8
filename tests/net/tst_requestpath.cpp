#include "net/db.h"
#include "net/dbevent.h"
#include "net/requestpath.h"

#include <QtTest>

// Path building and the forms values take in a request, without a server.
class tst_RequestPath : public QObject
{
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
    void buildCommandPath_data();
    void buildCommandPath();
    void passwordForm_data();
    void passwordForm();
    void redactSecrets_data();
    void redactSecrets();
    void eventKeepsRedactedPath();
};

void tst_RequestPath::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("unreserved stay") << "aZ09-._~" << "aZ09-._~";
    QTest::newRow("space") << "a b" << "a%20b";
    QTest::newRow("ampersand and equals") << "a&b=c" << "a%26b%3Dc";
    QTest::newRow("plus slash star") << "+/*" << "%2B%2F%2A";
    QTest::newRow("percent") << "100%" << "100%25";
    QTest::newRow("non-ASCII as UTF-8") << QString::fromUtf8("Zoë") << "Zo%C3%AB";
    QTest::newRow("upper-case hex") << "\n" << "%0A";
}

void tst_RequestPath::encode()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(RequestPath::encode(text), encoded);
}

void tst_RequestPath::buildCommandPath_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<DB::Pairs>("pairs");
    QTest::addColumn<bool>("compress");
    QTest::addColumn<bool>("json");
    QTest::addColumn<QString>("path");

    const DB::Pairs example{{QStringLiteral("subjects"), QStringLiteral("1001,1002")},
                            {QStringLiteral("visits"), QString()},
                            {QString(), QStringLiteral("x")}};
    QTest::newRow("example: bare flag, nameless pair dropped")
            << "/ZAzid?cmd=audittrace" << example << true << false
            << "/ZAzid?cmd=audittrace&subjects=1001%2C1002&visits&compress";
    QTest::newRow("prefix added") << "cmd=x" << DB::Pairs() << false << false << "/ZAzid?cmd=x";
    QTest::newRow("blank name and blank value")
            << "cmd=x" << DB::Pairs{{QStringLiteral("  "), QStringLiteral("v")}, {QStringLiteral(" n "), QStringLiteral("  ")}}
            << false << false << "/ZAzid?cmd=x&n";
    QTest::newRow("numbers and spaces")
            << "cmd=x" << DB::Pairs{{QStringLiteral("id"), 42}, {QStringLiteral("text"), QStringLiteral(" a b ")}}
            << false << false << "/ZAzid?cmd=x&id=42&text=a%20b";
    QTest::newRow("json once") << "cmd=x&json" << DB::Pairs() << false << true << "/ZAzid?cmd=x&json";
    QTest::newRow("compress once") << "cmd=x&compress" << DB::Pairs() << true << true
                                   << "/ZAzid?cmd=x&compress&json";
    QTest::newRow("json before compress") << "cmd=x" << DB::Pairs() << true << true
                                          << "/ZAzid?cmd=x&json&compress";
    QTest::newRow("encoded name") << "cmd=x" << DB::Pairs{{QStringLiteral("a&b"), QStringLiteral("1")}}
                                  << false << false << "/ZAzid?cmd=x&a%26b=1";
}

void tst_RequestPath::buildCommandPath()
{
    QFETCH(QString, command);
    QFETCH(DB::Pairs, pairs);
    QFETCH(bool, compress);
    QFETCH(bool, json);
    QFETCH(QString, path);
    QCOMPARE(DB::buildCommandPath(command, pairs, compress, json), path);
}

void tst_RequestPath::passwordForm_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("form");
    QTest::newRow("one character: two digits, no '='") << "a" << "YQ";
    QTest::newRow("'-' and '_' in place of '+' and '/'") << QString(QChar(0xffff)) << "77-_";
    QTest::newRow("non-ASCII as UTF-8, two '=' dropped") << QString(QChar(0xfffe)) + "?" << "77--Pw";
    QTest::newRow("three bytes, no padding needed") << "abc" << "YWJj";
}

void tst_RequestPath::passwordForm()
{
    QFETCH(QString, password);
    QFETCH(QString, form);
    const QString actual = RequestPath::passwordForm(password);
    QCOMPARE(actual, form);
    QVERIFY(!actual.contains('=') && !actual.contains('+') && !actual.contains('/'));
    QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(actual.toLatin1(), QByteArray::Base64UrlEncoding)),
             password);
}

void tst_RequestPath::redactSecrets_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("redacted");
    QTest::newRow("password")
            << "/ZAzid?cmd=authorize&username=u&password=c2VjcmV0&encoded"
            << "/ZAzid?cmd=authorize&username=u&password=*****&encoded";
    QTest::newRow("authcode last") << "/ZAzid?cmd=authorize&authcode=123456"
                                   << "/ZAzid?cmd=authorize&authcode=*****";
    QTest::newRow("key") << "/ZAzid?cmd=getlut&name=a&key=s%20k&compress"
                         << "/ZAzid?cmd=getlut&name=a&key=*****&compress";
    QTest::newRow("upper case name") << "/ZAzid?cmd=x&PASSWORD=abc" << "/ZAzid?cmd=x&PASSWORD=*****";
    QTest::newRow("names that only end alike stay") << "/ZAzid?cmd=x&monkey=1&oldpassword=2"
                                                    << "/ZAzid?cmd=x&monkey=1&oldpassword=2";
    QTest::newRow("empty key stays empty") << "/ZAzid?cmd=getlut&key=&compress"
                                           << "/ZAzid?cmd=getlut&key=&compress";
}

void tst_RequestPath::redactSecrets()
{
    QFETCH(QString, path);
    QFETCH(QString, redacted);
    QCOMPARE(RequestPath::redactSecrets(path), redacted);
}

void tst_RequestPath::eventKeepsRedactedPath()
{
    DBEvent event(this, QStringLiteral("/ZAzid?cmd=authorize&username=u&password=c2VjcmV0&authcode=99"));
    QCOMPARE(event.type(), QEvent::Type(1000));
    QCOMPARE(event.status, 200);
    QVERIFY(!event.path.contains("c2VjcmV0"));
    QVERIFY(!event.path.contains("99"));
    QVERIFY(event.buffer.isOpen());
    QVERIFY(event.buffer.isWritable() && event.buffer.isReadable());
}

QTEST_GUILESS_MAIN(tst_RequestPath)
#include "tst_requestpath.moc"
