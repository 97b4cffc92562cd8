#pragma once

#include "httprequest.h"
#include "httprequestreader.h"
#include "httpresponse.h"

#include <QObject>

class QSslSocket;

// One client connection: reads requests one after the other and answers them in the
// order they came. The next request is handed on only after the previous one has been
// answered (or the connection dropped).
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QSslSocket *socket, int serial, QObject *parent = nullptr);

    int serial() const;

    void reply(const HttpResponse &response, bool forceClose = false);
    void drop();  // closes without an answer to the current request
    void close(); // ends the connection at once (server shutting down)

signals:
    void requestReceived(HttpConnection *connection, const HttpRequest &request);
    void closed(HttpConnection *connection);

private:
    void readIncoming();
    void handOnNext();
    void answerReadError();
    void finish();

    QSslSocket *m_socket;
    int m_serial;
    HttpRequestReader m_reader;
    bool m_busy = false;
    bool m_closing = false;
    bool m_currentKeepAlive = true;
    bool m_finished = false;
};
