#include "httpconnection.h"

#include <QSslSocket>

HttpConnection::HttpConnection(QSslSocket *socket, int serial, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_serial(serial)
{
    m_socket->setParent(this);
    connect(m_socket, &QSslSocket::readyRead, this, &HttpConnection::readIncoming);
    connect(m_socket, &QSslSocket::disconnected, this, &HttpConnection::finish);
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::readIncoming, Qt::QueuedConnection);
}

int HttpConnection::serial() const
{
    return m_serial;
}

void HttpConnection::readIncoming()
{
    if (m_closing)
        return;
    m_reader.feed(m_socket->readAll());
    handOnNext();
}

void HttpConnection::handOnNext()
{
    if (m_busy || m_closing)
        return;
    if (m_reader.hasRequest()) {
        m_busy = true;
        const HttpRequest request = m_reader.takeRequest();
        m_currentKeepAlive = request.keepAlive();
        emit requestReceived(this, request);
        return;
    }
    if (m_reader.state() == HttpRequestReader::State::Failed)
        answerReadError();
}

void HttpConnection::answerReadError()
{
    HttpResponse response;
    response.status = m_reader.errorStatus();
    response.reason = m_reader.errorReason();
    m_busy = true;
    m_currentKeepAlive = false;
    reply(response, true);
}

void HttpConnection::reply(const HttpResponse &response, bool forceClose)
{
    if (m_closing || !m_busy)
        return;
    const bool keepAlive = m_currentKeepAlive && !forceClose;
    m_socket->write(response.toBytes(keepAlive));
    m_busy = false;
    if (!keepAlive) {
        m_closing = true;
        m_socket->disconnectFromHost();
        return;
    }
    handOnNext();
}

void HttpConnection::drop()
{
    if (m_closing)
        return;
    m_closing = true;
    m_busy = false;
    m_socket->disconnectFromHost();
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        finish();
}

void HttpConnection::close()
{
    m_closing = true;
    m_socket->abort();
    finish();
}

void HttpConnection::finish()
{
    m_closing = true;
    if (m_finished)
        return;
    m_finished = true;
    emit closed(this);
    deleteLater();
}
