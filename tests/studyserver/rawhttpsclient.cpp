#include "rawhttpsclient.h"

#include <QTest>

QByteArray RawHttpsClient::Response::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

RawHttpsClient::RawHttpsClient(const QSslCertificate &authority)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({authority});
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket.setSslConfiguration(configuration);
    QObject::connect(&m_socket, &QSslSocket::sslErrors,
                     [this](const QList<QSslError> &errors) { m_errors += errors; });
    QObject::connect(&m_socket, &QSslSocket::readyRead, [this] { m_buffer += m_socket.readAll(); });
}

bool RawHttpsClient::connectTo(quint16 port)
{
    m_socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    return QTest::qWaitFor([this] {
        return m_socket.isEncrypted() || m_socket.state() == QAbstractSocket::UnconnectedState;
    }, 10000) && m_socket.isEncrypted();
}

void RawHttpsClient::send(const QByteArray &bytes)
{
    m_socket.write(bytes);
}

bool RawHttpsClient::waitForResponse(Response *response, int timeoutMs)
{
    return QTest::qWaitFor([&] { return takeResponse(response); }, timeoutMs);
}

bool RawHttpsClient::exchange(const QByteArray &request, Response *response)
{
    send(request);
    return waitForResponse(response);
}

bool RawHttpsClient::takeResponse(Response *response)
{
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    Response parsed;
    const QByteArray statusLine = lines.first().trimmed();
    const qsizetype firstSpace = statusLine.indexOf(' ');
    const qsizetype secondSpace = statusLine.indexOf(' ', firstSpace + 1);
    parsed.status = statusLine.mid(firstSpace + 1, secondSpace - firstSpace - 1).toInt();
    parsed.reason = secondSpace < 0 ? QByteArray() : statusLine.mid(secondSpace + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        parsed.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    const qsizetype length = parsed.header("Content-Length").toLongLong();
    if (m_buffer.size() < end + 4 + length)
        return false;
    parsed.body = m_buffer.mid(end + 4, length);
    m_buffer.remove(0, end + 4 + length);
    *response = parsed;
    return true;
}

bool RawHttpsClient::waitForDisconnected(int timeoutMs)
{
    return QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; },
                           timeoutMs);
}

bool RawHttpsClient::isConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

QByteArray RawHttpsClient::unreadBytes() const
{
    return m_buffer;
}

QList<QSslError> RawHttpsClient::sslErrors() const
{
    return m_errors;
}

QByteArray RawHttpsClient::get(const QByteArray &path, const QByteArray &cookie)
{
    QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!cookie.isEmpty())
        request += "Cookie: " + cookie + "\r\n";
    return request + "\r\n";
}

QByteArray RawHttpsClient::post(const QByteArray &path, const QByteArray &body, const QByteArray &cookie)
{
    QByteArray request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/html\r\n"
                         "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!cookie.isEmpty())
        request += "Cookie: " + cookie + "\r\n";
    return request + "\r\n" + body;
}
