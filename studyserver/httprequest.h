#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// One HTTP/1.x request as read from a connection.
struct HttpRequest
{
    QByteArray method;
    QByteArray target;  // the request target as sent, e.g. "/ZAzid?cmd=heartbeat"
    int minorVersion = 1; // HTTP/1.<minorVersion>
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const; // first match, case-insensitive
    QList<QByteArray> headerValues(const QByteArray &name) const;
    bool keepAlive() const;
};
