#include "httprequestreader.h"

#include <QtTest>

class tst_HttpRequestReader : public QObject
{
    Q_OBJECT

private slots:
    void requestArrivingByteByByte();
    void pipelinedRequestsInOneRead();
    void keepAlive_data();
    void keepAlive();
    void refusedHeads_data();
    void refusedHeads();
    void headAtTheSizeLimit();
    void bodyOverTheLimit();
    void bodyLimitDecidedByTheHead_data();
    void bodyLimitDecidedByTheHead();
    void midRequestFromTheFirstByte();
};

void tst_HttpRequestReader::requestArrivingByteByByte()
{
    const QByteArray wire = "POST /ZAzid?cmd=putrecord HTTP/1.1\r\nHost: 127.0.0.1:1\r\n"
                            "Content-Type: text/html\r\nContent-Length: 11\r\n\r\nline1\nline2GET";
    HttpRequestReader reader;
    for (char c : wire) {
        QVERIFY(!reader.hasRequest());
        reader.feed(QByteArray(1, c));
        if (reader.hasRequest())
            break;
    }
    QVERIFY(reader.hasRequest());
    const HttpRequest request = reader.takeRequest();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/ZAzid?cmd=putrecord"));
    QCOMPARE(request.header("content-type"), QByteArray("text/html"));
    QCOMPARE(request.body, QByteArray("line1\nline2"));
    QCOMPARE(reader.state(), HttpRequestReader::State::Reading);
}

void tst_HttpRequestReader::pipelinedRequestsInOneRead()
{
    HttpRequestReader reader;
    reader.feed("GET /ZAzid?cmd=heartbeat HTTP/1.1\r\n\r\n"
                "POST /ZAzid?cmd=studypackage HTTP/1.1\r\nContent-Length: 2\r\n\r\n[]"
                "GET /ZAzid?cmd=get");
    QVERIFY(reader.hasRequest());
    QCOMPARE(reader.takeRequest().target, QByteArray("/ZAzid?cmd=heartbeat"));
    QVERIFY(reader.hasRequest());
    const HttpRequest second = reader.takeRequest();
    QCOMPARE(second.body, QByteArray("[]"));
    QVERIFY(!reader.hasRequest());
    QCOMPARE(reader.bufferedBytes(), qint64(QByteArray("GET /ZAzid?cmd=get").size()));
}

void tst_HttpRequestReader::keepAlive_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("keepAlive");
    QTest::newRow("HTTP/1.1 by default") << QByteArray("GET / HTTP/1.1\r\n\r\n") << true;
    QTest::newRow("HTTP/1.1 with close") << QByteArray("GET / HTTP/1.1\r\nConnection: Close\r\n\r\n") << false;
    QTest::newRow("close among other tokens") << QByteArray("GET / HTTP/1.1\r\nConnection: upgrade, close\r\n\r\n") << false;
    QTest::newRow("HTTP/1.0 by default") << QByteArray("GET / HTTP/1.0\r\n\r\n") << false;
    QTest::newRow("HTTP/1.0 asking to keep") << QByteArray("GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n") << true;
    QTest::newRow("bare line feeds") << QByteArray("GET / HTTP/1.1\nConnection: close\n\n") << false;
}

void tst_HttpRequestReader::keepAlive()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, keepAlive);
    HttpRequestReader reader;
    reader.feed(head);
    QVERIFY(reader.hasRequest());
    QCOMPARE(reader.takeRequest().keepAlive(), keepAlive);
}

void tst_HttpRequestReader::refusedHeads_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("status");
    QTest::newRow("two words") << QByteArray("GET /ZAzid?cmd=heartbeat\r\n\r\n") << 400;
    QTest::newRow("four words") << QByteArray("GET /a b HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("not HTTP") << QByteArray("GET / FTP/1.1\r\n\r\n") << 400;
    QTest::newRow("method with a slash") << QByteArray("GE/T / HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("control byte in the target") << QByteArray("GET /\x01 HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("HTTP/2 line") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 505;
    QTest::newRow("header without colon") << QByteArray("GET / HTTP/1.1\r\nHost 1\r\n\r\n") << 400;
    QTest::newRow("folded header") << QByteArray("GET / HTTP/1.1\r\nA: 1\r\n  2\r\n\r\n") << 400;
    QTest::newRow("space before colon") << QByteArray("GET / HTTP/1.1\r\nHost : 1\r\n\r\n") << 400;
    QTest::newRow("length not a number") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1e3\r\n\r\n") << 400;
    QTest::newRow("negative length") << QByteArray("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << 400;
    QTest::newRow("two different lengths")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 5\r\n\r\n") << 400;
    QTest::newRow("chunked body") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n") << 501;
}

void tst_HttpRequestReader::refusedHeads()
{
    QFETCH(QByteArray, head);
    QFETCH(int, status);
    HttpRequestReader reader;
    reader.feed(head + "GET / HTTP/1.1\r\n\r\n");
    QVERIFY(!reader.hasRequest());
    QCOMPARE(reader.state(), HttpRequestReader::State::Failed);
    QCOMPARE(reader.errorStatus(), status);
    // Nothing after a refused head is read: the stream cannot be trusted any more.
    reader.feed("GET / HTTP/1.1\r\n\r\n");
    QVERIFY(!reader.hasRequest());
}

void tst_HttpRequestReader::headAtTheSizeLimit()
{
    const QByteArray start = "GET / HTTP/1.1\r\nX-Filler: ";
    const QByteArray end = "\r\n\r\n";
    const int limit = 1024;

    HttpRequestReader fits;
    fits.setLimits(limit, 1024);
    fits.feed(start + QByteArray(limit - start.size() - end.size(), 'a') + end);
    QVERIFY(fits.hasRequest());

    HttpRequestReader tooLarge;
    tooLarge.setLimits(limit, 1024);
    tooLarge.feed(start + QByteArray(limit - start.size() - end.size() + 1, 'a') + end);
    QCOMPARE(tooLarge.state(), HttpRequestReader::State::Failed);
    QCOMPARE(tooLarge.errorStatus(), 431);

    // A head that never ends is refused once it passes the limit, not buffered for ever.
    HttpRequestReader endless;
    endless.setLimits(limit, 1024);
    for (int i = 0; i < 100 && endless.state() == HttpRequestReader::State::Reading; ++i)
        endless.feed(start + QByteArray(100, 'a'));
    QCOMPARE(endless.errorStatus(), 431);
    QCOMPARE(endless.bufferedBytes(), qint64(0));
}

void tst_HttpRequestReader::bodyOverTheLimit()
{
    HttpRequestReader reader;
    reader.setLimits(1024, 10);
    reader.feed("POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\n0123456789");
    QVERIFY(reader.hasRequest());
    reader.takeRequest();
    reader.feed("POST / HTTP/1.1\r\nContent-Length: 11\r\n\r\n");
    QCOMPARE(reader.errorStatus(), 413);
}

void tst_HttpRequestReader::bodyLimitDecidedByTheHead_data()
{
    QTest::addColumn<QByteArray>("cookie");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("with a session, large") << QByteArray("Cookie: s=1\r\n") << 100 << true;
    QTest::newRow("without a session, small") << QByteArray() << 10 << true;
    QTest::newRow("without a session, large") << QByteArray() << 11 << false;
    QTest::newRow("over the reader's own limit") << QByteArray("Cookie: s=1\r\n") << 1001 << false;
}

void tst_HttpRequestReader::bodyLimitDecidedByTheHead()
{
    QFETCH(QByteArray, cookie);
    QFETCH(int, length);
    QFETCH(bool, accepted);
    HttpRequestReader reader;
    reader.setLimits(1024, 1000);
    reader.setBodyLimit([](const HttpRequest &head) { return head.header("Cookie").isEmpty() ? 10 : 500000; });
    // The refusal comes with the head: the body is never waited for.
    reader.feed("POST / HTTP/1.1\r\n" + cookie + "Content-Length: " + QByteArray::number(length) + "\r\n\r\n");
    QCOMPARE(reader.state() == HttpRequestReader::State::Reading, accepted);
    if (!accepted) {
        QCOMPARE(reader.errorStatus(), 413);
        return;
    }
    reader.feed(QByteArray(length, 'b'));
    QVERIFY(reader.hasRequest());
    QCOMPARE(reader.takeRequest().body.size(), length);
}

void tst_HttpRequestReader::midRequestFromTheFirstByte()
{
    HttpRequestReader reader;
    QVERIFY(!reader.isMidRequest());
    reader.feed("\r\n"); // even blank lines before a request start its time
    QVERIFY(reader.isMidRequest());
    reader.feed("GET / HTTP/1.1\r\n");
    QVERIFY(reader.isMidRequest());
    reader.feed("\r\n");
    QVERIFY(reader.hasRequest());
    QVERIFY(!reader.isMidRequest());
    reader.feed("POST / HTTP/1.1\r\nContent-Length: 4\r\n\r\nab");
    QVERIFY(reader.isMidRequest());
    reader.feed("cd");
    QVERIFY(!reader.isMidRequest());
}

QTEST_GUILESS_MAIN(tst_HttpRequestReader)
#include "tst_httprequestreader.moc"
