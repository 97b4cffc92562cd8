#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// One HTTP/1.1 response with a reason phrase of the server's own choosing.
struct HttpResponse
{
    int status = 200;
    QByteArray reason; // empty: the standard phrase
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The bytes on the wire. Content-Length and Connection are added here; a reason
    // phrase or header value cannot break the status line or add a header.
    QByteArray toBytes(bool keepAlive) const;

    static QByteArray standardReason(int status);
};
