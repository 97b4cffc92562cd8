#pragma once

#include "receivedrequest.h"

#include <QList>

// The requests a test may look at afterwards, newest last. It keeps nothing until it is
// given room (the server program never does), and then only the latest requests that fit
// in that room: older ones make way.
class RequestLog
{
public:
    void setLimits(int maxEntries, qint64 maxBytes);
    bool isEnabled() const;

    void append(const ReceivedRequest &request);
    QList<ReceivedRequest> entries() const;
    void clear();

    // The request with the values of its secret parameters ("password", "authcode", "key")
    // replaced, in the path as the server prints it and among the decoded parameters.
    static ReceivedRequest redacted(const ReceivedRequest &request);
    static QByteArray redactedPath(const QByteArray &path);
    static bool isSecretName(const QByteArray &rawName);

private:
    static qint64 sizeOf(const ReceivedRequest &request);
    void makeRoom();

    int m_maxEntries = 0;
    qint64 m_maxBytes = 0;
    qint64 m_bytes = 0;
    QList<ReceivedRequest> m_entries;
};
