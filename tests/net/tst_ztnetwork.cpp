#include "net/ztnetwork.h"
#include "studyserverfixture.h"

#include <QFile>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QtTest>

// The transport's queue: numbering, one request on the wire, cancelling.
class tst_ZTNetwork : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void requestsGoOneAtATimeInOrder();
    void waitingPostKeepsItsBody();
    void cancelQueuedRequest();
    void cancelAllAbortsRequestOnTheWire();
    void numberingStartsWhereTold();
    void bodiesArriveWhole_data();
    void bodiesArriveWhole();

private:
    QNetworkRequest request(const QString &command) const;
    static QList<int> ids(const QSignalSpy &spy);

    StudyServerFixture server;
    QSslConfiguration tls;
};

void tst_ZTNetwork::initTestCase()
{
    qRegisterMetaType<QNetworkReply *>();
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates({server.caCertificate()});
}

void tst_ZTNetwork::init()
{
    server.server()->clearScripts();
    server.clearRequests();
    server.script("a", ScriptedReply::nimbrel("a", "A").delayed(100));
    server.script("b", ScriptedReply::nimbrel("b", "B"));
    server.script("c", ScriptedReply::nimbrel("c", "C"));
}

QNetworkRequest tst_ZTNetwork::request(const QString &command) const
{
    QNetworkRequest r(QUrl("https://" + server.host() + "/ZAzid?cmd=" + command));
    r.setSslConfiguration(tls);
    r.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return r;
}

QList<int> tst_ZTNetwork::ids(const QSignalSpy &spy)
{
    QList<int> result;
    for (const QList<QVariant> &arguments : spy)
        result.append(arguments.at(0).toInt());
    return result;
}

void tst_ZTNetwork::requestsGoOneAtATimeInOrder()
{
    ZTNetwork network;
    QSignalSpy finished(&network, &ZTNetwork::ReqFinished);
    QList<int> inFlightOnArrival;
    QObject::connect(server.server(), &StudyServer::requestReceived, &network,
                     [&] { inFlightOnArrival.append(network.inFlightId()); });
    QCOMPARE(network.get(request("a")), 1);
    QCOMPARE(network.get(request("b")), 2);
    QCOMPARE(network.get(request("c")), 3);
    QCOMPARE(network.inFlightId(), 1);
    QCOMPARE(network.queuedCount(), 3);
    QTRY_COMPARE(finished.count(), 3);
    QCOMPARE(ids(finished), (QList<int>{1, 2, 3}));
    // Each request reached the server only after the one before it was done.
    QCOMPARE(inFlightOnArrival, (QList<int>{1, 2, 3}));
    QCOMPARE(network.queuedCount(), 0);
    QCOMPARE(network.inFlightId(), 0);
    QStringList order;
    for (const ReceivedRequest &r : server.requests())
        order.append(r.command);
    QCOMPARE(order, (QStringList{"a", "b", "c"}));
}

void tst_ZTNetwork::waitingPostKeepsItsBody()
{
    ZTNetwork network;
    QSignalSpy finished(&network, &ZTNetwork::ReqFinished);
    QNetworkRequest post = request("b");
    post.setHeader(QNetworkRequest::ContentTypeHeader, "text/html");
    network.post(post, "started at once");
    network.post(post, "had to wait");
    QTRY_COMPARE(finished.count(), 2);
    const QList<ReceivedRequest> log = server.requests("b");
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).body, QByteArray("started at once"));
    QCOMPARE(log.at(1).body, QByteArray("had to wait"));
}

void tst_ZTNetwork::cancelQueuedRequest()
{
    ZTNetwork network;
    QSignalSpy finished(&network, &ZTNetwork::ReqFinished);
    network.get(request("a"));
    network.get(request("b"));
    network.get(request("c"));
    network.cancel(2);
    network.cancel(42);
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(ids(finished), (QList<int>{1, 3}));
    QCOMPARE(server.requests("b").size(), 0);
}

void tst_ZTNetwork::cancelAllAbortsRequestOnTheWire()
{
    server.script("a", ScriptedReply::nimbrel("a", "A").delayed(600));
    ZTNetwork network;
    QSignalSpy finished(&network, &ZTNetwork::ReqFinished);
    network.get(request("a"));
    network.get(request("b"));
    QTRY_COMPARE(server.requests("a").size(), 1);
    network.cancel(0);
    QCOMPARE(network.queuedCount(), 0);
    QTest::qWait(800);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(server.requests("b").size(), 0);
    QCOMPARE(network.inFlightId(), 0);

    // The transport goes on working afterwards.
    QCOMPARE(network.get(request("c")), 3);
    QTRY_COMPARE(finished.count(), 1);
}

void tst_ZTNetwork::numberingStartsWhereTold()
{
    ZTNetwork network(nullptr, 41);
    QCOMPARE(network.get(request("c")), 41);
    QCOMPARE(network.lastIssuedId(), 41);
    network.cancel(0);
}

void tst_ZTNetwork::bodiesArriveWhole_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("small") << 1;
    QTest::newRow("many reads") << 6 * 1024 * 1024 + 7;
}

// The body is taken from the reply as it arrives; what the receiver gets is all of it, in
// order, for each of several requests in a row.
void tst_ZTNetwork::bodiesArriveWhole()
{
    QFETCH(int, size);
    QByteArray body(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        body[i] = char('a' + (i * 7 + i / 977) % 26);
    server.script("big", ScriptedReply::nimbrel("big", body));
    ZTNetwork network;
    QList<QByteArray> bodies;
    connect(&network, &ZTNetwork::ReqFinished, this,
            [&](int, QNetworkReply *reply) { bodies.append(network.takeBody(reply)); });
    network.get(request("big"));
    network.get(request("b"));
    network.get(request("big"));
    QTRY_COMPARE_WITH_TIMEOUT(bodies.size(), 3, 20000);
    QCOMPARE(bodies.at(0).size(), body.size());
    QVERIFY(bodies.at(0) == body);
    QCOMPARE(bodies.at(1), QByteArray("B"));
    QVERIFY(bodies.at(2) == body);
}

QTEST_GUILESS_MAIN(tst_ZTNetwork)
#include "tst_ztnetwork.moc"
