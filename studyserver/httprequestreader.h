#pragma once

#include "httprequest.h"

#include <QByteArray>
#include <QList>

#include <functional>

// Reads HTTP/1.x requests out of a byte stream that arrives in pieces: the request line,
// the header lines and a body of Content-Length bytes. Transfer codings are not spoken.
// After an error the stream cannot be trusted any more: the connection must answer with
// errorStatus() and close.
class HttpRequestReader
{
public:
    enum class State { Reading, Failed };

    void setLimits(int maxHeadBytes, qint64 maxBodyBytes);
    // Decides, once a head has arrived, the largest body that request may carry (at most
    // the limit above), so a body nobody will read is refused before it comes.
    void setBodyLimit(std::function<qint64(const HttpRequest &head)> limit);

    // Adds received bytes and takes out every request they complete.
    void feed(const QByteArray &bytes);

    bool hasRequest() const;
    HttpRequest takeRequest();

    State state() const;
    int errorStatus() const;     // 400, 413, 431, 501 or 505
    QByteArray errorReason() const;

    // Bytes received but not yet part of a complete request.
    qint64 bufferedBytes() const;
    // Some of the next request has arrived (blank lines before it included).
    bool isMidRequest() const;

private:
    bool parseNext();
    bool parseHead(const QByteArray &head, HttpRequest *request);
    void fail(int status, const QByteArray &reason);

    QByteArray m_buffer;
    QList<HttpRequest> m_ready;
    State m_state = State::Reading;
    int m_errorStatus = 0;
    QByteArray m_errorReason;
    int m_maxHeadBytes = 32 * 1024;
    qint64 m_maxBodyBytes = 256LL * 1024 * 1024;
    std::function<qint64(const HttpRequest &)> m_bodyLimit;
    bool m_sawBytes = false;

    // A head already read whose body is still arriving.
    bool m_haveHead = false;
    HttpRequest m_pending;
    qint64 m_pendingLength = 0;
};
