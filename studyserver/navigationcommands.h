#pragma once

#include "studycommands.h"

#include <QHash>
#include <QString>

// The stateful server's commands for the data view's record tree: a site's
// subjects with their summed status ("ptlist"), the arrival of a page's incoming
// document ("getincomingreceipt"), and the lock on the study's task list that
// guards its editing ("lockstudytasks", "unlockstudytasks"). Answered through
// RecordCommands, so they need a session with a selected study.
namespace NavigationCommands {

using Handler = ScriptedReply (*)(CommandContext &, int study);

void addTo(QHash<QString, Handler> &commands);

ScriptedReply subjectList(CommandContext &context, int study);
ScriptedReply incomingReceipt(CommandContext &context, int study);
ScriptedReply lockTaskList(CommandContext &context, int study);
ScriptedReply unlockTaskList(CommandContext &context, int study);

} // namespace NavigationCommands
