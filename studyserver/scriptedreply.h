#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// A reply (or fault) that a test registers for one command of the local study server;
// the stateful handlers answer with the same type. The default is "200 OK" with an empty
// body and no Content-Type. Error replies carry no Content-Type: a reply kind marks a
// reply the client reads as content.
//
// Qt's network access sends a request again (up to twice) when a kept-alive connection
// closes before any reply byte came; to make a client see a closed connection, drop
// with a standing script() rather than one scriptOnce().
struct ScriptedReply
{
    int status = 200;
    QByteArray reason;           // empty: the standard phrase for the status
    QByteArray contentType;      // the reply kind: "nimbrel/<kind>", "application/json", ...
    QByteArray body;             // compressed on the wire when the request asks with "&compress"
    int delayMs = 0;             // the reply (or the drop) waits this long
    bool dropConnection = false; // close the connection instead of replying
    qint64 cutAfterBytes = -1;   // send the head and only this many bytes of the body, then close
    bool endSession = false;     // forget the caller's session (and answer with the status, 401)
    bool rawBody = false;        // send the body as it is even when the request asks for "&compress"
    QList<QPair<QByteArray, QByteArray>> headers; // further reply headers

    static ScriptedReply nimbrel(const QByteArray &kind, const QByteArray &body);
    static ScriptedReply json(const QByteArray &body);
    static ScriptedReply error(int status, const QByteArray &reason, const QByteArray &body = {});
    static ScriptedReply dropped(int delayMs = 0);
    static ScriptedReply sessionGone();
    // This reply cut short: its head promises the whole body, bodyBytes of it come.
    ScriptedReply cutAfter(qint64 bodyBytes) const;
    ScriptedReply delayed(int ms) const;
};
