#pragma once

#include "studycommands.h"

#include <QHash>
#include <QString>

// The stateful server's commands over a study's data beside single records:
// key information, record selections by criteria, status counts, the subject
// schedule, and the study's server files (batch control files, batch logs,
// retrieval files). Every one needs a session with a selected study; they are
// answered through RecordCommands.
namespace DataCommands {

using Handler = ScriptedReply (*)(CommandContext &, int study);

void addTo(QHash<QString, Handler> &commands);

ScriptedReply keysInfo(CommandContext &context, int study);
ScriptedReply tasksByFields(CommandContext &context, int study);
ScriptedReply metaStatus(CommandContext &context, int study);
ScriptedReply schedule(CommandContext &context, int study);
ScriptedReply enumerateFiles(CommandContext &context, int study);
ScriptedReply getFile(CommandContext &context, int study);
ScriptedReply putFile(CommandContext &context, int study);

} // namespace DataCommands
