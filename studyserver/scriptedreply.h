#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// A reply (or fault) that a test registers for one command of the local study server.
// The default is "200 OK" with an empty body and no Content-Type.
struct ScriptedReply
{
    int status = 200;
    QByteArray reason;           // empty: the standard phrase for the status
    QByteArray contentType;      // the reply kind: "nimbrel/<kind>", "application/json", ...
    QByteArray body;             // compressed on the wire when the request asks with "&compress"
    int delayMs = 0;             // the reply (or the drop) waits this long
    bool dropConnection = false; // close the connection instead of replying
    bool endSession = false;     // forget the caller's session and answer 401
    QList<QPair<QByteArray, QByteArray>> headers; // further reply headers

    static ScriptedReply nimbrel(const QByteArray &kind, const QByteArray &body);
    static ScriptedReply json(const QByteArray &body);
    static ScriptedReply error(int status, const QByteArray &reason, const QByteArray &body = {});
    static ScriptedReply dropped(int delayMs = 0);
    static ScriptedReply sessionGone();
    ScriptedReply delayed(int ms) const;
};
