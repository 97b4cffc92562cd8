#include "httprequestreader.h"

namespace {

bool isTokenChar(char c)
{
    if (c >= 'a' && c <= 'z')
        return true;
    if (c >= 'A' && c <= 'Z')
        return true;
    if (c >= '0' && c <= '9')
        return true;
    return QByteArray("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

bool hasControlCharacters(const QByteArray &text)
{
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            return true;
    }
    return false;
}

// Where the head ends: the index just past the blank line, or -1.
qsizetype headEnd(const QByteArray &buffer)
{
    const qsizetype crlf = buffer.indexOf("\r\n\r\n");
    const qsizetype lf = buffer.indexOf("\n\n");
    if (crlf < 0 && lf < 0)
        return -1;
    if (lf < 0 || (crlf >= 0 && crlf < lf))
        return crlf + 4;
    return lf + 2;
}

} // namespace

void HttpRequestReader::setLimits(int maxHeadBytes, qint64 maxBodyBytes)
{
    m_maxHeadBytes = maxHeadBytes;
    m_maxBodyBytes = maxBodyBytes;
}

void HttpRequestReader::setBodyLimit(std::function<qint64(const HttpRequest &)> limit)
{
    m_bodyLimit = std::move(limit);
}

void HttpRequestReader::feed(const QByteArray &bytes)
{
    if (m_state == State::Failed)
        return;
    m_sawBytes = m_sawBytes || !bytes.isEmpty();
    m_buffer.append(bytes);
    while (m_state == State::Reading && parseNext()) {
    }
}

bool HttpRequestReader::hasRequest() const
{
    return !m_ready.isEmpty();
}

HttpRequest HttpRequestReader::takeRequest()
{
    return m_ready.takeFirst();
}

HttpRequestReader::State HttpRequestReader::state() const
{
    return m_state;
}

int HttpRequestReader::errorStatus() const
{
    return m_errorStatus;
}

QByteArray HttpRequestReader::errorReason() const
{
    return m_errorReason;
}

qint64 HttpRequestReader::bufferedBytes() const
{
    return m_buffer.size();
}

bool HttpRequestReader::isMidRequest() const
{
    return m_state == State::Reading && (m_haveHead || !m_buffer.isEmpty() || m_sawBytes);
}

void HttpRequestReader::fail(int status, const QByteArray &reason)
{
    m_state = State::Failed;
    m_errorStatus = status;
    m_errorReason = reason;
    m_buffer.clear();
}

// Takes one complete request out of the buffer; false when more bytes are needed.
bool HttpRequestReader::parseNext()
{
    if (!m_haveHead) {
        // Empty lines before a request line are allowed (and ignored).
        while (m_buffer.startsWith("\r\n") || m_buffer.startsWith("\n"))
            m_buffer.remove(0, m_buffer.startsWith("\r\n") ? 2 : 1);
        const qsizetype end = headEnd(m_buffer);
        if (end < 0) {
            if (m_buffer.size() > m_maxHeadBytes)
                fail(431, "Request Header Fields Too Large");
            return false;
        }
        if (end > m_maxHeadBytes) {
            fail(431, "Request Header Fields Too Large");
            return false;
        }
        HttpRequest request;
        if (!parseHead(m_buffer.left(end), &request))
            return false;
        m_buffer.remove(0, end);
        m_pending = request;
        m_haveHead = true;
    }
    if (m_buffer.size() < m_pendingLength)
        return false;
    m_pending.body = m_buffer.left(m_pendingLength);
    m_buffer.remove(0, m_pendingLength);
    m_ready.append(m_pending);
    m_pending = HttpRequest();
    m_pendingLength = 0;
    m_haveHead = false;
    m_sawBytes = !m_buffer.isEmpty();
    return true;
}

bool HttpRequestReader::parseHead(const QByteArray &head, HttpRequest *request)
{
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) {
        fail(400, "Bad Request");
        return false;
    }

    const QList<QByteArray> parts = lines.first().split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty()
        || hasControlCharacters(parts[1])) {
        fail(400, "Bad Request");
        return false;
    }
    const QByteArray &version = parts[2];
    if (version.size() != 8 || !version.startsWith("HTTP/") || version[6] != '.'
        || !QByteArray("0123456789").contains(version[5])
        || !QByteArray("0123456789").contains(version[7])) {
        fail(400, "Bad Request");
        return false;
    }
    if (version[5] != '1') {
        fail(505, "HTTP Version Not Supported");
        return false;
    }
    request->method = parts[0];
    request->target = parts[1];
    request->minorVersion = version[7] - '0';

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // Folded continuation lines are obsolete and refused.
        if (colon <= 0 || line.startsWith(' ') || line.startsWith('\t')) {
            fail(400, "Bad Request");
            return false;
        }
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (!isToken(name) || hasControlCharacters(value)) {
            fail(400, "Bad Request");
            return false;
        }
        request->headers.append({name, value});
    }

    if (!request->headerValues("Transfer-Encoding").isEmpty()) {
        fail(501, "Not Implemented");
        return false;
    }
    const QList<QByteArray> lengths = request->headerValues("Content-Length");
    qint64 length = 0;
    bool haveLength = false;
    for (const QByteArray &text : lengths) {
        bool ok = !text.isEmpty();
        for (char c : text)
            ok = ok && c >= '0' && c <= '9';
        const qint64 value = ok && text.size() <= 18 ? text.toLongLong(&ok) : -1;
        if (!ok || value < 0 || (haveLength && value != length)) {
            fail(400, "Bad Request");
            return false;
        }
        length = value;
        haveLength = true;
    }
    const qint64 limit = m_bodyLimit ? qMin(m_bodyLimit(*request), m_maxBodyBytes) : m_maxBodyBytes;
    if (length > limit) {
        fail(413, "Content Too Large");
        return false;
    }
    m_pendingLength = length;
    return true;
}
