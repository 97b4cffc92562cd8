#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One request as the local study server received it. Kept in memory for tests only:
// the path is complete (secrets included) so a test can check the encoding; whatever
// the server prints goes through StudyServer::redacted().
struct ReceivedRequest
{
    QByteArray method;                            // "GET", "POST"
    QByteArray path;                              // full request target, as sent
    QString command;                              // the decoded "cmd" value
    QList<QPair<QString, QString>> parameters;    // decoded, in order; a bare flag has an empty value
    QList<QPair<QByteArray, QByteArray>> headers; // names as sent
    QByteArray body;                              // as received
    QByteArray decodedBody;                       // body after "&compressed" was undone
    int connection = 0;                           // serial number of the TCP connection it came on

    bool hasParameter(const QString &name) const;
    QString parameter(const QString &name) const;
    QByteArray header(const QByteArray &name) const; // case-insensitive
};
