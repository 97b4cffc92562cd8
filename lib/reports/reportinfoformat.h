#pragma once

#include "reports/taskentry.h"
#include "reports/viewentry.h"

#include <QByteArray>
#include <QString>

// The line kinds of the report-info text, the text that describes the reports
// of the reports tab: groups of report blocks with their title, command, style
// sheet, script, options, description and HTML help.
struct ReportInfoLine
{
    enum Kind {
        GroupStart,
        GroupEnd,
        BlockStart,
        BlockEnd,
        Title,
        Command,
        StyleSheet,
        Script,
        Option,
        HtmlStart,
        Text,
    };

    // Classifies a line as read (no line end). contentServer replaces
    // "$(CDN_URL)" in the arguments of ".CSS" and ".JS" lines.
    static ReportInfoLine classify(const QString &line, const QString &contentServer);

    Kind kind = Text;
    QString argument; // the whole line for HTML and text lines
};

// The report block of one task of the study's task list, lines ended by CR LF.
QString writeTaskListingBlock(const TaskEntry &entry, const QString &script, const QString &styleSheet);
// The report block of one view of the study's view list.
QString writeTabularListingBlock(const ViewEntry &entry, const QString &script, const QString &styleSheet);
// Insert the blocks of every task (view), by name in any letter case, at the end
// of the buffer's task-listing (tabular-listing) group, with the script and style
// sheet that group already names; nothing changes without them.
void fillTaskListingGroup(const TaskEntryHash &tasks, QByteArray &buffer);
void fillTabularListingGroup(const ViewEntryHash &views, QByteArray &buffer);
