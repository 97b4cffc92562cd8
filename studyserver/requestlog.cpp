#include "requestlog.h"

namespace {

const QByteArray redactedValue = "***";

} // namespace

QByteArray RequestLog::redactedPath(const QByteArray &path)
{
    const qsizetype question = path.indexOf('?');
    if (question < 0)
        return path;
    QList<QByteArray> pieces = path.mid(question + 1).split('&');
    for (QByteArray &piece : pieces) {
        const qsizetype equals = piece.indexOf('=');
        if (equals >= 0 && RequestLog::isSecretName(piece.left(equals)))
            piece = piece.left(equals) + '=' + redactedValue;
    }
    return path.left(question + 1) + pieces.join('&');
}

void RequestLog::setLimits(int maxEntries, qint64 maxBytes)
{
    m_maxEntries = qMax(0, maxEntries);
    m_maxBytes = qMax<qint64>(0, maxBytes);
    makeRoom();
}

bool RequestLog::isEnabled() const
{
    return m_maxEntries > 0 && m_maxBytes > 0;
}

void RequestLog::append(const ReceivedRequest &request)
{
    if (!isEnabled())
        return;
    m_entries.append(request);
    m_bytes += sizeOf(request);
    makeRoom();
}

QList<ReceivedRequest> RequestLog::entries() const
{
    return m_entries;
}

void RequestLog::clear()
{
    m_entries.clear();
    m_bytes = 0;
}

bool RequestLog::isSecretName(const QByteArray &rawName)
{
    const QByteArray name = QByteArray::fromPercentEncoding(rawName).toLower();
    return name == "password" || name == "authcode" || name == "key";
}

ReceivedRequest RequestLog::redacted(const ReceivedRequest &request)
{
    ReceivedRequest copy = request;
    copy.path = redactedPath(request.path);
    for (auto &parameter : copy.parameters) {
        if (isSecretName(parameter.first.toUtf8()) && !parameter.second.isEmpty())
            parameter.second = QString::fromLatin1(redactedValue);
    }
    return copy;
}

qint64 RequestLog::sizeOf(const ReceivedRequest &request)
{
    qint64 size = request.path.size() + request.body.size();
    if (!request.decodedBody.isSharedWith(request.body))
        size += request.decodedBody.size();
    for (const auto &header : request.headers)
        size += header.first.size() + header.second.size();
    return size;
}

void RequestLog::makeRoom()
{
    while (!m_entries.isEmpty() && (m_entries.size() > m_maxEntries || m_bytes > m_maxBytes)) {
        m_bytes -= sizeOf(m_entries.first());
        m_entries.removeFirst();
    }
}
