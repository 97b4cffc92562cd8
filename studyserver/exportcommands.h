#pragma once

#include "studycommands.h"

#include <QHash>
#include <QString>

// The stateful server's commands that export a study's data: plate records, missed
// records, queries, reasons, the new-record queue, subjects selected by a field value,
// the image log, the audit trail and an ODM document. Each answers only with what the
// user's permission groups let them read. (Record keys with their images and subject
// schedules are the data commands'.) They are answered through RecordCommands.
namespace ExportCommands {

using Handler = ScriptedReply (*)(CommandContext &, int study);

// Adds the commands to a table that answers them for a session with a selected study
// (RecordCommands').
void addTo(QHash<QString, Handler> &commands);

ScriptedReply exportPlate(CommandContext &context, int study);
ScriptedReply exportLost(CommandContext &context, int study);
ScriptedReply queries(CommandContext &context, int study);
ScriptedReply reasons(CommandContext &context, int study);
ScriptedReply newRecords(CommandContext &context, int study);
ScriptedReply subjectsByField(CommandContext &context, int study);
ScriptedReply imageLog(CommandContext &context, int study);
ScriptedReply auditTrace(CommandContext &context, int study);
ScriptedReply odm(CommandContext &context, int study);

} // namespace ExportCommands
