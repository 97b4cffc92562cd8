#pragma once

#include "receivedrequest.h"
#include "scriptedreply.h"
#include "studystore.h"

#include <QHash>
#include <QString>

// What a command handler gets: the request, the state, and the caller's session.
struct CommandContext
{
    const ReceivedRequest &request;
    StudyStore &store;
    QByteArray sessionToken;   // from the cookie; empty when none came
    StudyStore::Session session; // valid when the cookie names a live session
};

// The study commands the stateful server answers (the account commands are
// AccountCommands'). Adding a command is one handler method and
// one line in the constructor.
class StudyCommands
{
public:
    StudyCommands();

    bool has(const QString &command) const;
    bool needsSession(const QString &command) const;
    ScriptedReply run(const QString &command, CommandContext &context) const;

    static QByteArray sessionCookieName();

private:
    using Handler = ScriptedReply (*)(CommandContext &);
    struct Command
    {
        Handler handler = nullptr;
        bool needsSession = true;
    };
    void add(const QString &name, Handler handler, bool needsSession = true);

    static ScriptedReply heartbeat(CommandContext &context);
    static ScriptedReply getStudyList(CommandContext &context);
    static ScriptedReply setStudy(CommandContext &context);
    static ScriptedReply releaseStudy(CommandContext &context);
    static ScriptedReply studyInfo(CommandContext &context);
    static ScriptedReply studyPackage(CommandContext &context);
    static ScriptedReply getLookupTable(CommandContext &context);
    static ScriptedReply editCheckSourcePackage(CommandContext &context);
    static ScriptedReply lookupTablePackage(CommandContext &context);
    static ScriptedReply clearStudyCache(CommandContext &context);
    static ScriptedReply studyImage(CommandContext &context);

    QHash<QString, Command> m_commands;
};
