#pragma once

#include <QList>
#include <QString>

// One remembered proxy of the login window. The stored form of a list is its
// entries joined by "|", most recent first, each "server port type [user [password]]"
// with user and password in the stored-text encoding.
struct ProxyEntry
{
    qint32 type = 3; // Qt's numbering: 1 SOCKS 5, 3 HTTP
    QString server;
    quint16 port = 0;
    QString user;
    QString password;

    static constexpr int kMaxEntries = 5;

    // The entries of a stored text (without its "ZTPROXY:" prefix); parts without a
    // server, port and type, or with port 0, are left out.
    static QList<ProxyEntry> parseList(const QString &text);
    // The stored text of up to five entries. The first entry keeps its credentials
    // only with firstWithCredentials; the others keep theirs. An entry whose server
    // would break the form (blank or "|") is not written.
    static QString listText(const QList<ProxyEntry> &entries, bool firstWithCredentials);
};
