#include "tlslistener.h"

#include <QSocketNotifier>
#include <QSslSocket>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long accepting rests after it failed, e.g. with every file descriptor in use.
constexpr int restAfterFailureMs = 100;
// Connections taken at a time before other work gets its turn.
constexpr int acceptsPerTurn = 64;

} // namespace

TlsListener::TlsListener(QObject *parent)
    : QTcpServer(parent)
{
    m_rest.setSingleShot(true);
    connect(&m_rest, &QTimer::timeout, this, [this] {
        if (m_notifier)
            m_notifier->setEnabled(true);
    });
}

TlsListener::~TlsListener()
{
    stopListening();
}

bool TlsListener::startListening(const QHostAddress &address, quint16 port)
{
    stopListening();
    if (!listen(address, port))
        return false;
    // QTcpServer binds and listens; taking the connections is ours.
    pauseAccepting();
    m_notifier = new QSocketNotifier(socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TlsListener::acceptWaiting);
    return true;
}

void TlsListener::stopListening()
{
    delete m_notifier;
    m_notifier = nullptr;
    m_rest.stop();
    abortHandshakes();
    close();
}

void TlsListener::setSslConfiguration(const QSslConfiguration &configuration)
{
    m_configuration = configuration;
}

void TlsListener::setHandshakeTimeout(int ms)
{
    m_handshakeTimeoutMs = ms;
}

void TlsListener::setMaxSockets(int count)
{
    m_maxSockets = count;
}

int TlsListener::liveSockets() const
{
    return m_liveSockets;
}

void TlsListener::acceptWaiting()
{
    for (int taken = 0; m_notifier && taken < acceptsPerTurn; ++taken) {
        const int descriptor = ::accept4(int(socketDescriptor()), nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor >= 0) {
            startHandshake(descriptor);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            // Out of descriptors or memory: the clients wait in the backlog meanwhile.
            m_notifier->setEnabled(false);
            m_rest.start(restAfterFailureMs);
        }
        return;
    }
}

void TlsListener::startHandshake(int descriptor)
{
    if (m_liveSockets >= m_maxSockets) {
        ::close(descriptor);
        return;
    }
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(descriptor);
        return;
    }
    ++m_liveSockets;
    connect(socket, &QObject::destroyed, this, [this] { --m_liveSockets; });
    socket->setSslConfiguration(m_configuration);
    m_handshaking.insert(socket);

    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, socket] { giveUp(socket); });
    connect(socket, &QSslSocket::encrypted, this, [this, socket, deadline] {
        if (!m_handshaking.remove(socket))
            return;
        deadline->stop();
        deadline->deleteLater();
        emit connectionEncrypted(socket);
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] { giveUp(socket); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { giveUp(socket); });
    connect(socket, qOverload<const QList<QSslError> &>(&QSslSocket::sslErrors), this,
            [this, socket] { giveUp(socket); });
    deadline->start(m_handshakeTimeoutMs);
    socket->startServerEncryption();
}

// Only sockets still in their handshake are given up here; once handed on they belong
// to their connection.
void TlsListener::giveUp(QSslSocket *socket)
{
    if (!m_handshaking.remove(socket))
        return;
    socket->abort();
    socket->deleteLater();
    emit handshakeFailed();
}

void TlsListener::abortHandshakes()
{
    const QSet<QSslSocket *> sockets = m_handshaking;
    for (QSslSocket *socket : sockets)
        giveUp(socket);
}

#include "moc_tlslistener.cpp"
