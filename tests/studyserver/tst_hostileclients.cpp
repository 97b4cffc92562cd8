// The local study server under clients that misbehave, as an attacker or a chaos tester
// would: after each, a normal client must still log in and load the demo study in good
// time, and the process must not have grown out of bounds.
#include "rawhttpsclient.h"
#include "studyserverfixture.h"
#include "studysessionclient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSslSocket>
#include <QTcpSocket>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <memory>
#include <vector>

namespace {

// Generous for a machine shared with other builds.
constexpr int normalClientDeadlineMs = 10000;
constexpr qint64 allowedGrowthBytes = 200LL * 1024 * 1024;

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Qt's compressed form of `plainBytes` zero bytes, made a portion at a time: a body of
// about a thousandth of what it expands to.
QByteArray compressionBomb(quint32 plainBytes)
{
    QByteArray out(4, '\0');
    qToBigEndian(plainBytes, out.data());
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray portion(64 * 1024, Qt::Uninitialized);
    for (quint32 left = plainBytes; left > 0 || stream.avail_in > 0;) {
        if (stream.avail_in == 0) {
            const quint32 take = qMin<quint32>(left, quint32(zeros.size()));
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
            stream.avail_in = take;
            left -= take;
        }
        stream.next_out = reinterpret_cast<Bytef *>(portion.data());
        stream.avail_out = uInt(portion.size());
        deflate(&stream, Z_NO_FLUSH);
        out.append(portion.constData(), portion.size() - stream.avail_out);
    }
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef *>(portion.data());
        stream.avail_out = uInt(portion.size());
        rc = deflate(&stream, Z_FINISH);
        out.append(portion.constData(), portion.size() - stream.avail_out);
    }
    deflateEnd(&stream);
    return out;
}

QSslSocket *tlsSocket(StudyServerFixture &fixture, QObject *parent)
{
    auto *socket = new QSslSocket(parent);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({fixture.caCertificate()});
    socket->setSslConfiguration(configuration);
    return socket;
}

// The number of requests the server has taken once it stops taking more.
qsizetype settledRequestCount(StudyServerFixture &fixture)
{
    QElapsedTimer clock;
    clock.start();
    qsizetype count = fixture.requests().size();
    while (clock.elapsed() < 20000) {
        QTest::qWait(500);
        const qsizetype now = fixture.requests().size();
        if (now == count)
            break;
        count = now;
    }
    return count;
}

qint64 cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// Logs in again and again with names nobody has, each attempt as soon as the last one
// was answered, until it is stopped.
class LoginFlooder : public QObject
{
public:
    LoginFlooder(StudyServerFixture &fixture, int number)
        : m_socket(tlsSocket(fixture, this))
        , m_number(number)
    {
        connect(m_socket, &QSslSocket::encrypted, this, [this] { sendAttempt(); });
        connect(m_socket, &QSslSocket::readyRead, this, [this] {
            m_received += m_socket->readAll();
            while (m_received.contains("\r\n\r\n")) {
                m_received.remove(0, m_received.indexOf("\r\n\r\n") + 4);
                ++m_answered;
                sendAttempt();
            }
        });
        m_socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), fixture.port());
    }

    int answered() const { return m_answered; }
    void stop() { m_socket->abort(); }

private:
    void sendAttempt()
    {
        const QString name = QStringLiteral("flood%1x%2").arg(m_number).arg(m_answered);
        m_socket->write(RawHttpsClient::get(StudySessionClient::authorizePath(name, QStringLiteral("Wrong-pass-1"))));
    }

    QSslSocket *m_socket;
    int m_number;
    int m_answered = 0;
    QByteArray m_received;
};

enum class Attack {
    AbortedHandshakes,
    OversizedBodyBeforeLogin,
    BombBeforeLogin,
    BombAfterLogin,
    HalfSentHead,
    HalfSentBody,
    IdleConnection,
    UnreadReplies,
    FailedLoginFlood,
    ConnectionLimit,
    DescriptorLimit,
};

} // namespace

Q_DECLARE_METATYPE(Attack)

class tst_HostileClients : public QObject
{
    Q_OBJECT

private slots:
    void serverHoldsUnderAttack_data();
    void serverHoldsUnderAttack();

private:
    ServerLimits shortLimits() const;
    // Logs in, selects and loads the demo study as a client program does; empty when it
    // worked, else what failed.
    QString loadDemoStudy(StudyServerFixture &fixture);

    void abortHandshakes(StudyServerFixture &fixture);
    void sendOversizedBody(StudyServerFixture &fixture);
    void sendBomb(StudyServerFixture &fixture, bool loggedIn);
    void sendHalfRequest(StudyServerFixture &fixture, bool headOnly);
    void stayIdle(StudyServerFixture &fixture);
    void leaveRepliesUnread(StudyServerFixture &fixture);
    void floodFailedLogins(StudyServerFixture &fixture);
    void exceedConnectionLimit(StudyServerFixture &fixture);
    void exhaustDescriptors(StudyServerFixture &fixture);
};

ServerLimits tst_HostileClients::shortLimits() const
{
    ServerLimits limits;
    limits.handshakeTimeoutMs = 2000;
    limits.requestTimeoutMs = 1000;
    limits.idleTimeoutMs = 2000;
    limits.maxInflatedBytes = 4 * 1024 * 1024;
    return limits;
}

QString tst_HostileClients::loadDemoStudy(StudyServerFixture &fixture)
{
    StudySessionClient client(fixture);
    if (!client.logIn(fixture.userName(), fixture.password()))
        return QStringLiteral("login failed");
    RawHttpsClient::Response response = client.get("/ZAzid?cmd=setstudy&study=254");
    if (response.status != 200)
        return QStringLiteral("setstudy: %1").arg(response.status);
    response = client.post("/ZAzid?cmd=studypackage&compress", "[]");
    if (response.status != 200 || QJsonDocument::fromJson(qUncompress(response.body)).array().isEmpty())
        return QStringLiteral("studypackage: %1").arg(response.status);
    response = client.get("/ZAzid?cmd=studyinfo&info=setup&compress");
    if (response.status != 200 || qUncompress(response.body).isEmpty())
        return QStringLiteral("studyinfo: %1").arg(response.status);
    return {};
}

void tst_HostileClients::serverHoldsUnderAttack_data()
{
    QTest::addColumn<Attack>("attack");
    QTest::newRow("aborted and failed handshakes above the old limit") << Attack::AbortedHandshakes;
    QTest::newRow("oversized body before login") << Attack::OversizedBodyBeforeLogin;
    QTest::newRow("compression bomb before login") << Attack::BombBeforeLogin;
    QTest::newRow("compression bomb after login") << Attack::BombAfterLogin;
    QTest::newRow("half-sent head") << Attack::HalfSentHead;
    QTest::newRow("half-sent body") << Attack::HalfSentBody;
    QTest::newRow("idle kept-alive connection") << Attack::IdleConnection;
    QTest::newRow("ten thousand unread replies") << Attack::UnreadReplies;
    QTest::newRow("failed-login flood") << Attack::FailedLoginFlood;
    QTest::newRow("connection limit") << Attack::ConnectionLimit;
    QTest::newRow("file descriptors run out") << Attack::DescriptorLimit;
}

void tst_HostileClients::serverHoldsUnderAttack()
{
    QFETCH(Attack, attack);
    StudyServerFixture fixture(StudyServerFixture::Stateful);
    fixture.server()->setLimits(shortLimits());
    fixture.server()->setFailedLoginLimit(5);
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    QCOMPARE(loadDemoStudy(fixture), QString()); // warms the server up before measuring
    const qint64 residentBefore = residentBytes();

    switch (attack) {
    case Attack::AbortedHandshakes:
        abortHandshakes(fixture);
        break;
    case Attack::OversizedBodyBeforeLogin:
        sendOversizedBody(fixture);
        break;
    case Attack::BombBeforeLogin:
        sendBomb(fixture, false);
        break;
    case Attack::BombAfterLogin:
        sendBomb(fixture, true);
        break;
    case Attack::HalfSentHead:
        sendHalfRequest(fixture, true);
        break;
    case Attack::HalfSentBody:
        sendHalfRequest(fixture, false);
        break;
    case Attack::IdleConnection:
        stayIdle(fixture);
        break;
    case Attack::UnreadReplies:
        leaveRepliesUnread(fixture);
        break;
    case Attack::FailedLoginFlood:
        floodFailedLogins(fixture);
        break;
    case Attack::ConnectionLimit:
        exceedConnectionLimit(fixture);
        break;
    case Attack::DescriptorLimit:
        exhaustDescriptors(fixture);
        break;
    }
    if (QTest::currentTestFailed())
        return;

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(loadDemoStudy(fixture), QString());
    QVERIFY2(clock.elapsed() < normalClientDeadlineMs, qPrintable(QString::number(clock.elapsed())));
    const qint64 growth = residentBytes() - residentBefore;
    QVERIFY2(growth < allowedGrowthBytes, qPrintable(QStringLiteral("grew by %1 MiB").arg(growth >> 20)));
}

// Connections that close before their handshake ends, break it, or never start it. The
// first ones all wait to be accepted together, so the server meets them at once.
void tst_HostileClients::abortHandshakes(StudyServerFixture &fixture)
{
    constexpr int each = 40;
    std::vector<std::unique_ptr<QTcpSocket>> waiting;
    for (int i = 0; i < each; ++i) {
        waiting.push_back(std::make_unique<QTcpSocket>());
        waiting.back()->connectToHost(QHostAddress::LocalHost, fixture.port());
        QVERIFY(waiting.back()->waitForConnected(5000)); // the kernel accepts; the server has not yet
    }
    waiting.clear(); // all closed before the server even started their handshakes
    QTest::qWait(200);

    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < each; ++i) {
        QObject owner;
        QSslSocket *tls = tlsSocket(fixture, &owner);
        tls->connectToHostEncrypted(QStringLiteral("127.0.0.1"), fixture.port());
        QVERIFY(QTest::qWaitFor([&] { return tls->state() == QAbstractSocket::ConnectedState; }, 5000));
        tls->abort(); // the client hello is out, the handshake is not over

        auto garbage = std::make_unique<QTcpSocket>();
        garbage->connectToHost(QHostAddress::LocalHost, fixture.port());
        QVERIFY(garbage->waitForConnected(5000));
        if (i % 2 == 0)
            garbage->write("GET / HTTP/1.1\r\nHost: x\r\n\r\n"); // no TLS at all
        idle.push_back(std::move(garbage)); // the others never say anything
    }
    QTest::qWait(100);
}

void tst_HostileClients::sendOversizedBody(StudyServerFixture &fixture)
{
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    client.send("POST /ZAzid?cmd=heartbeat HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1073741824\r\n\r\n"
                + QByteArray(64 * 1024, 'x'));
    RawHttpsClient::Response response;
    QVERIFY(client.waitForResponse(&response));
    QCOMPARE(response.status, 413);
    QVERIFY(client.waitForDisconnected());
}

// A megabyte that expands to a gibibyte: before a login it is not even read; after one
// it is expanded only up to the limit.
void tst_HostileClients::sendBomb(StudyServerFixture &fixture, bool loggedIn)
{
    const QByteArray bomb = compressionBomb(1024u * 1024 * 1024);
    QVERIFY(bomb.size() < 2 * 1024 * 1024);
    StudySessionClient client(fixture);
    if (loggedIn) {
        QVERIFY(client.logIn(fixture.userName(), fixture.password()));
        QCOMPARE(client.get("/ZAzid?cmd=setstudy&study=254").status, 200);
    } else {
        QVERIFY(client.raw().connectTo(fixture.port()));
    }
    const RawHttpsClient::Response response = client.post("/ZAzid?cmd=studypackage&compressed", bomb);
    QCOMPARE(response.status, 413);
    QCOMPARE(response.reason, QByteArray("Content Too Large"));
    if (loggedIn) // the refusal ends nothing: the session goes on with sound requests
        QCOMPARE(client.get("/ZAzid?cmd=heartbeat").status, 200);
}

void tst_HostileClients::sendHalfRequest(StudyServerFixture &fixture, bool headOnly)
{
    StudySessionClient client(fixture);
    if (headOnly) {
        QVERIFY(client.raw().connectTo(fixture.port()));
        client.raw().send("GET /ZAzid?cmd=heartbeat HTTP/1.1\r\nHost: 127.");
    } else {
        QVERIFY(client.logIn(fixture.userName(), fixture.password()));
        client.raw().send("POST /ZAzid?cmd=studypackage HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + client.cookie()
                          + "\r\nContent-Length: 100\r\n\r\n[{\"name\":");
    }
    RawHttpsClient::Response response;
    QVERIFY(client.raw().waitForResponse(&response));
    QCOMPARE(response.status, 408);
    QVERIFY(client.raw().waitForDisconnected());
}

void tst_HostileClients::stayIdle(StudyServerFixture &fixture)
{
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    RawHttpsClient::Response response;
    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=heartbeat"), &response));
    QCOMPARE(response.header("Connection"), QByteArray("keep-alive"));
    QVERIFY(client.waitForDisconnected());

    // A connection that never sends a request goes the same way.
    RawHttpsClient silent(fixture.caCertificate());
    QVERIFY(silent.connectTo(fixture.port()));
    QVERIFY(silent.waitForDisconnected());
}

// The flooding client sends its requests and reads nothing; the normal client of the test
// runs while it is still connected.
void tst_HostileClients::leaveRepliesUnread(StudyServerFixture &fixture)
{
    constexpr int requests = 10000;
    StudySessionClient login(fixture);
    QVERIFY(login.logIn(fixture.userName(), fixture.password()));
    QCOMPARE(login.get("/ZAzid?cmd=setstudy&study=254").status, 200);
    const QByteArray cookie = login.cookie();

    QObject owner;
    QSslSocket *flooder = tlsSocket(fixture, &owner);
    flooder->setReadBufferSize(4096);
    flooder->connectToHostEncrypted(QStringLiteral("127.0.0.1"), fixture.port());
    QVERIFY(QTest::qWaitFor([flooder] { return flooder->isEncrypted(); }, 10000));
    const QByteArray one = RawHttpsClient::get("/ZAzid?cmd=studyinfo&info=setup", cookie);
    flooder->write(one.repeated(requests));

    // The server answers what fits and then waits for the client to read.
    const qsizetype answered = settledRequestCount(fixture);
    QVERIFY2(answered < requests, qPrintable(QString::number(answered)));

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(loadDemoStudy(fixture), QString());
    QVERIFY(clock.elapsed() < normalClientDeadlineMs);
    QVERIFY(flooder->state() == QAbstractSocket::ConnectedState || flooder->state() == QAbstractSocket::UnconnectedState);
}

void tst_HostileClients::floodFailedLogins(StudyServerFixture &fixture)
{
    const ServerLimits limits = fixture.server()->limits();
    std::vector<std::unique_ptr<LoginFlooder>> flooders;
    for (int i = 0; i < 4; ++i)
        flooders.push_back(std::make_unique<LoginFlooder>(fixture, i));
    QElapsedTimer flooding;
    flooding.start();
    QTRY_VERIFY_WITH_TIMEOUT(flooders[0]->answered() + flooders[1]->answered() > limits.failedLoginBurst, 20000);

    // A normal client while the flood goes on.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(loadDemoStudy(fixture), QString());
    QVERIFY(clock.elapsed() < normalClientDeadlineMs);

    int attempts = 0;
    for (const auto &flooder : flooders) {
        attempts += flooder->answered();
        flooder->stop();
    }
    // Failed logins were checked no faster than the allowance refills (one more for each
    // flooder whose attempt was under way).
    const qint64 allowed = limits.failedLoginBurst + flooding.elapsed() / limits.failedLoginIntervalMs + 4;
    QVERIFY2(attempts <= allowed, qPrintable(QStringLiteral("%1 > %2").arg(attempts).arg(allowed)));
}

void tst_HostileClients::exceedConnectionLimit(StudyServerFixture &fixture)
{
    ServerLimits limits = fixture.server()->limits();
    limits.maxConnections = 4;
    fixture.server()->setLimits(limits);
    std::vector<std::unique_ptr<RawHttpsClient>> holders;
    for (int i = 0; i < limits.maxConnections; ++i) {
        holders.push_back(std::make_unique<RawHttpsClient>(fixture.caCertificate()));
        QVERIFY(holders.back()->connectTo(fixture.port()));
    }
    QTest::qWait(100);

    RawHttpsClient refused(fixture.caCertificate());
    QVERIFY(refused.connectTo(fixture.port()));
    RawHttpsClient::Response response;
    QVERIFY(refused.waitForResponse(&response));
    QCOMPARE(response.status, 503);
    QCOMPARE(response.reason, QByteArray("Service Unavailable"));
    QVERIFY(refused.waitForDisconnected());

    holders.clear(); // the normal client finds room again
}

// Every descriptor of the process in use: accepting fails for a while, and must resume
// once descriptors are free again.
void tst_HostileClients::exhaustDescriptors(StudyServerFixture &fixture)
{
    rlimit original{};
    QVERIFY(getrlimit(RLIMIT_NOFILE, &original) == 0);
    rlimit tight = original;
    tight.rlim_cur = rlim_t(openDescriptors() + 24);
    QVERIFY(setrlimit(RLIMIT_NOFILE, &tight) == 0);

    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < 40; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, fixture.port());
        socket->waitForConnected(200);
        sockets.push_back(std::move(socket));
    }
    // The server meets the limit while these wait, and rests rather than trying again and
    // again: it takes far less time on the processor than the wait lasts.
    constexpr int waitMs = 1000;
    const qint64 cpuBefore = cpuMs();
    QTest::qWait(waitMs);
    const qint64 cpuUsed = cpuMs() - cpuBefore;
    sockets.clear();
    QVERIFY(setrlimit(RLIMIT_NOFILE, &original) == 0);
    QVERIFY2(cpuUsed < waitMs / 2, qPrintable(QStringLiteral("%1 ms on the processor").arg(cpuUsed)));
}

QTEST_GUILESS_MAIN(tst_HostileClients)
#include "tst_hostileclients.moc"
