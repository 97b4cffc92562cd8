#pragma once

#include "httprequest.h"
#include "httprequestreader.h"
#include "httpresponse.h"
#include "serverlimits.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <functional>

class QSslSocket;

// One client connection: reads requests one after the other and answers them in the
// order they came. The next request is handed on only after the previous one has been
// answered (or the connection dropped), and nothing more is read while replies wait to
// be sent beyond the limit, so a client that does not read cannot make the server hold
// its replies. A request that arrives too slowly is answered 408; a connection left idle,
// or whose client stops reading, is closed.
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QSslSocket *socket, int serial, const ServerLimits &limits, QObject *parent = nullptr);

    int serial() const;
    QHostAddress peerAddress() const;
    // Asked once a request's head has arrived: the largest body it may carry.
    void setBodyLimit(std::function<qint64(const HttpRequest &head)> limit);

    void reply(const HttpResponse &response, bool forceClose = false);
    void refuse(const HttpResponse &response); // answers before any request, then closes
    // Sends the head and the first bodyBytes of the body, then closes: a reply cut short.
    void replyCut(const HttpResponse &response, qint64 bodyBytes);
    void drop();  // closes without an answer to the current request
    void close(); // ends the connection at once (server shutting down)

signals:
    void requestReceived(HttpConnection *connection, const HttpRequest &request);
    void closed(HttpConnection *connection);

private:
    enum class Wait { None, Request, Idle, Closing };

    void pump();
    void handOn();
    bool outputBlocked() const;
    qint64 unsentBytes() const;
    void answerAndClose(int status, const QByteArray &reason);
    void beginClosing();
    void rearmTimer();
    void slotTimeout();
    void finish();

    QSslSocket *m_socket;
    int m_serial;
    ServerLimits m_limits;
    QHostAddress m_peer;
    HttpRequestReader m_reader;
    QTimer m_timer;
    Wait m_wait = Wait::None;
    QElapsedTimer m_requestClock;
    bool m_busy = false;
    bool m_closing = false;
    bool m_pumping = false;
    bool m_currentKeepAlive = true;
    bool m_finished = false;
};
