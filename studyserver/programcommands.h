#pragma once

#include "studycommands.h"

#include <QHash>
#include <QString>

// The server's edit-check commands: the study's edit checks as a token stream,
// compiling them, and the programs edit checks may run on the server. Programs
// are answered from a fixed table of our own; nothing is ever handed to a shell.
class ProgramCommands
{
public:
    ProgramCommands();

    bool has(const QString &command) const;
    ScriptedReply run(const QString &command, CommandContext &context) const;

private:
    using Handler = ScriptedReply (*)(CommandContext &, int study);

    static ScriptedReply editChecks(CommandContext &context, int study);
    static ScriptedReply runCommand(CommandContext &context, int study);
    static ScriptedReply runProgram(CommandContext &context);
    static ScriptedReply compile(CommandContext &context, int study);

    QHash<QString, Handler> m_commands;
};
