#pragma once

#include "studycommands.h"

#include <QHash>
#include <QString>

// The stateful server's commands on data records: reading and saving records, record
// lists, locks, lookup tables and sequence numbers. Every one needs a session with a
// selected study; saving, locking and taking a sequence number also need the user's
// rights in the study's access file (WriteRights).
class RecordCommands
{
public:
    RecordCommands();

    bool has(const QString &command) const;
    ScriptedReply run(const QString &command, CommandContext &context) const;

private:
    using Handler = ScriptedReply (*)(CommandContext &, int study);

    static ScriptedReply getRecord(CommandContext &context, int study);
    static ScriptedReply putRecord(CommandContext &context, int study);
    static ScriptedReply changeKeys(CommandContext &context, int study);
    static ScriptedReply recordList(CommandContext &context, int study);
    static ScriptedReply lock(CommandContext &context, int study);
    static ScriptedReply unlock(CommandContext &context, int study);
    static ScriptedReply sequence(CommandContext &context, int study);
    static ScriptedReply sequences(CommandContext &context, int study);

    QHash<QString, Handler> m_commands;
};
