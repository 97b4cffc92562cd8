#pragma once

#include <QSet>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTimer>

class QSocketNotifier;
class QSslSocket;

// Listens on a TCP port and runs the TLS handshake of every connection. A handshake that
// fails, that the client abandons or that does not end in time gives its socket up at
// once, so broken connections never pile up; above the socket limit a new connection is
// closed before any TLS is spoken. Connections are taken from the port here rather than by
// QTcpServer, which in Qt 6.4 retries a failed accept (the process out of file
// descriptors) in a busy loop: this listener rests a moment instead and then resumes.
class TlsListener : public QTcpServer
{
    Q_OBJECT
public:
    explicit TlsListener(QObject *parent = nullptr);
    ~TlsListener() override;

    bool startListening(const QHostAddress &address, quint16 port);
    void stopListening();

    void setSslConfiguration(const QSslConfiguration &configuration);
    void setHandshakeTimeout(int ms);
    // Sockets alive at once, in handshake or handed on, until each is destroyed.
    void setMaxSockets(int count);
    int liveSockets() const;

signals:
    // The receiver takes the socket over (it becomes the socket's parent).
    void connectionEncrypted(QSslSocket *socket);
    void handshakeFailed();

private:
    void acceptWaiting();
    void startHandshake(int descriptor);
    void giveUp(QSslSocket *socket);
    void abortHandshakes();

    QSslConfiguration m_configuration;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_rest;
    int m_handshakeTimeoutMs = 10000;
    int m_maxSockets = 320;
    int m_liveSockets = 0;
    QSet<QSslSocket *> m_handshaking;
};
