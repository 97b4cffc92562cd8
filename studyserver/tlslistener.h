#pragma once

#include <QSet>
#include <QSslConfiguration>
#include <QTcpServer>

class QSslSocket;

// Accepts TCP connections and runs their TLS handshakes. A handshake that fails, that the
// client abandons or that does not end in time gives its socket up at once, so broken
// connections never pile up; above the socket limit a new connection is closed before any
// TLS is spoken; and when accepting fails (the process is out of file descriptors) it is
// tried again shortly instead of ending for good.
class TlsListener : public QTcpServer
{
    Q_OBJECT
public:
    explicit TlsListener(QObject *parent = nullptr);

    void setSslConfiguration(const QSslConfiguration &configuration);
    void setHandshakeTimeout(int ms);
    // Sockets alive at once, in handshake or handed on, until each is destroyed.
    void setMaxSockets(int count);
    int liveSockets() const;
    void abortHandshakes();

signals:
    // The receiver takes the socket over (it becomes the socket's parent).
    void connectionEncrypted(QSslSocket *socket);
    void handshakeFailed();

protected:
    void incomingConnection(qintptr handle) override;

private:
    void giveUp(QSslSocket *socket);
    void slotAcceptError();

    QSslConfiguration m_configuration;
    int m_handshakeTimeoutMs = 10000;
    int m_maxSockets = 320;
    int m_liveSockets = 0;
    QSet<QSslSocket *> m_handshaking;
};
