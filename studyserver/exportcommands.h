#pragma once

#include "studycommands.h"

#include <QHash>
#include <QString>

// The stateful server's commands that export a study's data: plate records, missed
// records, queries, reasons, the new-record queue, subjects selected by a field value,
// the image log, the audit trail and an ODM document. Each answers only with what the
// user's permission groups let them read. (Record keys with their images and subject
// schedules are the data commands'.)
class ExportCommands
{
public:
    ExportCommands();

    bool has(const QString &command) const;
    ScriptedReply run(const QString &command, CommandContext &context) const;

private:
    using Handler = ScriptedReply (*)(CommandContext &, int study);

    static ScriptedReply exportPlate(CommandContext &context, int study);
    static ScriptedReply exportLost(CommandContext &context, int study);
    static ScriptedReply queries(CommandContext &context, int study);
    static ScriptedReply reasons(CommandContext &context, int study);
    static ScriptedReply newRecords(CommandContext &context, int study);
    static ScriptedReply subjectsByField(CommandContext &context, int study);
    static ScriptedReply imageLog(CommandContext &context, int study);
    static ScriptedReply auditTrace(CommandContext &context, int study);
    static ScriptedReply odm(CommandContext &context, int study);

    QHash<QString, Handler> m_commands;
};
