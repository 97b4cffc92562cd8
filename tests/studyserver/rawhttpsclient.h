#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslError>
#include <QSslSocket>

// A bare HTTPS client for testing the study server's wire behaviour byte by byte. All
// waits run the event loop, so a server in the same thread goes on working.
class RawHttpsClient
{
public:
    struct Response
    {
        int status = 0;
        QByteArray reason;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray &name) const;
    };

    explicit RawHttpsClient(const QSslCertificate &authority);

    bool connectTo(quint16 port);
    void send(const QByteArray &bytes);
    bool waitForResponse(Response *response, int timeoutMs = 10000);
    // Sends one request and waits for its response.
    bool exchange(const QByteArray &request, Response *response);
    bool waitForDisconnected(int timeoutMs = 10000);
    bool isConnected() const;
    QByteArray unreadBytes() const;
    QList<QSslError> sslErrors() const;

    // "GET <path> HTTP/1.1" with Host and, when given, the session cookie.
    static QByteArray get(const QByteArray &path, const QByteArray &cookie = {});
    static QByteArray post(const QByteArray &path, const QByteArray &body, const QByteArray &cookie = {});

private:
    bool takeResponse(Response *response);

    QSslSocket m_socket;
    QByteArray m_buffer;
    QList<QSslError> m_errors;
};
