#include "tlslistener.h"

#include <QSslSocket>
#include <QTimer>

#include <unistd.h>

namespace {

// How long accepting rests after it failed, e.g. with every file descriptor in use.
constexpr int acceptRetryMs = 100;

} // namespace

TlsListener::TlsListener(QObject *parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::acceptError, this, &TlsListener::slotAcceptError);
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

void TlsListener::abortHandshakes()
{
    const QSet<QSslSocket *> sockets = m_handshaking;
    for (QSslSocket *socket : sockets)
        giveUp(socket);
}

void TlsListener::incomingConnection(qintptr handle)
{
    if (m_liveSockets >= m_maxSockets) {
        ::close(int(handle));
        return;
    }
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        ::close(int(handle));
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

void TlsListener::slotAcceptError()
{
    QTimer::singleShot(acceptRetryMs, this, [this] {
        if (isListening())
            resumeAccepting();
    });
}

#include "moc_tlslistener.cpp"
