#include "httpconnection.h"

#include <QSslSocket>

namespace {

// Bytes the socket holds for us before the kernel's buffers fill and the client waits.
constexpr qint64 socketReadBuffer = 64 * 1024;
// Bytes taken from the socket at a time: a client's pipelined requests are read in small
// portions, never all at once.
constexpr qint64 readPortion = 16 * 1024;
// Requests handed on in one go before other connections get their turn.
constexpr int requestsPerTurn = 32;
// How long a closing connection may take to send its last reply.
constexpr int closingGraceMs = 5000;

} // namespace

HttpConnection::HttpConnection(QSslSocket *socket, int serial, const ServerLimits &limits, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_serial(serial)
    , m_limits(limits)
    , m_peer(socket->peerAddress())
{
    m_socket->setParent(this);
    m_socket->setReadBufferSize(socketReadBuffer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpConnection::slotTimeout);
    connect(m_socket, &QSslSocket::readyRead, this, &HttpConnection::pump);
    connect(m_socket, &QSslSocket::bytesWritten, this, &HttpConnection::pump);
    connect(m_socket, &QSslSocket::encryptedBytesWritten, this, &HttpConnection::pump);
    connect(m_socket, &QSslSocket::disconnected, this, &HttpConnection::finish);
    QMetaObject::invokeMethod(this, &HttpConnection::pump, Qt::QueuedConnection);
}

int HttpConnection::serial() const
{
    return m_serial;
}

QHostAddress HttpConnection::peerAddress() const
{
    return m_peer;
}

void HttpConnection::setBodyLimit(std::function<qint64(const HttpRequest &)> limit)
{
    m_reader.setBodyLimit(std::move(limit));
}

qint64 HttpConnection::unsentBytes() const
{
    return m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite();
}

bool HttpConnection::outputBlocked() const
{
    return unsentBytes() > m_limits.maxUnsentBytes;
}

// Hands on the requests that are complete, reading more only while none waits and the
// client takes its replies. Reentrant calls (a reply given while a request is handed on)
// return at once; the running loop carries on.
void HttpConnection::pump()
{
    if (m_pumping || m_finished)
        return;
    m_pumping = true;
    int handedOn = 0;
    while (!m_closing && !m_busy && !outputBlocked()) {
        if (m_reader.hasRequest()) {
            if (handedOn == requestsPerTurn) {
                QMetaObject::invokeMethod(this, &HttpConnection::pump, Qt::QueuedConnection);
                break;
            }
            ++handedOn;
            handOn();
            continue;
        }
        if (m_reader.state() == HttpRequestReader::State::Failed) {
            answerAndClose(m_reader.errorStatus(), m_reader.errorReason());
            break;
        }
        if (m_socket->bytesAvailable() <= 0)
            break;
        m_reader.feed(m_socket->read(readPortion));
    }
    m_pumping = false;
    rearmTimer();
}

void HttpConnection::handOn()
{
    m_busy = true;
    m_requestClock.invalidate();
    const HttpRequest request = m_reader.takeRequest();
    m_currentKeepAlive = request.keepAlive();
    emit requestReceived(this, request);
}

void HttpConnection::answerAndClose(int status, const QByteArray &reason)
{
    HttpResponse response;
    response.status = status;
    response.reason = reason;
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
        beginClosing();
        return;
    }
    pump();
}

void HttpConnection::refuse(const HttpResponse &response)
{
    m_socket->write(response.toBytes(false));
    beginClosing();
}

void HttpConnection::replyCut(const HttpResponse &response, qint64 bodyBytes)
{
    if (m_closing || !m_busy)
        return;
    const QByteArray bytes = response.toBytes(false);
    const qint64 kept = qBound<qint64>(0, bodyBytes, response.body.size());
    m_socket->write(bytes.left(bytes.size() - response.body.size() + kept));
    m_busy = false;
    beginClosing();
}

void HttpConnection::drop()
{
    if (m_closing)
        return;
    m_busy = false;
    beginClosing();
}

void HttpConnection::close()
{
    m_closing = true;
    m_socket->abort();
    finish();
}

// The last reply goes out first; a client that does not take it within the grace time
// loses the connection anyway.
void HttpConnection::beginClosing()
{
    m_closing = true;
    m_socket->disconnectFromHost();
    if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        finish();
        return;
    }
    m_wait = Wait::Closing;
    m_timer.start(qMin(closingGraceMs, m_limits.idleTimeoutMs));
}

void HttpConnection::rearmTimer()
{
    if (m_closing || m_finished)
        return;
    if (m_busy) {
        m_wait = Wait::None;
        m_timer.stop();
        return;
    }
    if (!outputBlocked() && m_reader.isMidRequest()) {
        if (!m_requestClock.isValid())
            m_requestClock.start();
        m_wait = Wait::Request;
        m_timer.start(int(qMax<qint64>(0, m_limits.requestTimeoutMs - m_requestClock.elapsed())));
        return;
    }
    // Waiting for the next request, or for the client to take its replies.
    m_wait = Wait::Idle;
    m_timer.start(m_limits.idleTimeoutMs);
}

void HttpConnection::slotTimeout()
{
    switch (m_wait) {
    case Wait::Request:
        answerAndClose(408, "Request Timeout");
        return;
    case Wait::Idle:
        if (unsentBytes() == 0) {
            beginClosing();
            return;
        }
        close();
        return;
    case Wait::Closing:
        close();
        return;
    case Wait::None:
        return;
    }
}

void HttpConnection::finish()
{
    m_closing = true;
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    emit closed(this);
    deleteLater();
}

#include "moc_httpconnection.cpp"
