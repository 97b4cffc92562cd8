#include "scriptedreply.h"

ScriptedReply ScriptedReply::nimbrel(const QByteArray &kind, const QByteArray &body)
{
    ScriptedReply reply;
    reply.contentType = "nimbrel/" + kind;
    reply.body = body;
    return reply;
}

ScriptedReply ScriptedReply::json(const QByteArray &body)
{
    ScriptedReply reply;
    reply.contentType = "application/json";
    reply.body = body;
    return reply;
}

ScriptedReply ScriptedReply::error(int status, const QByteArray &reason, const QByteArray &body)
{
    ScriptedReply reply;
    reply.status = status;
    reply.reason = reason;
    reply.body = body;
    return reply;
}

ScriptedReply ScriptedReply::dropped(int delayMs)
{
    ScriptedReply reply;
    reply.dropConnection = true;
    reply.delayMs = delayMs;
    return reply;
}

ScriptedReply ScriptedReply::sessionGone()
{
    ScriptedReply reply;
    reply.status = 401;
    reply.reason = "Unauthorized";
    reply.endSession = true;
    return reply;
}

ScriptedReply ScriptedReply::delayed(int ms) const
{
    ScriptedReply reply = *this;
    reply.delayMs = ms;
    return reply;
}

ScriptedReply ScriptedReply::cutAfter(qint64 bodyBytes) const
{
    ScriptedReply reply = *this;
    reply.cutAfterBytes = bodyBytes;
    return reply;
}
