#pragma once

#include <QList>
#include <QString>

class QIODevice;
class TaskEntry;

// The task export file: three "#" header lines naming the study, who exported
// it and how many tasks, then one line per task definition in the form the
// study's task list keeps it, so the task import reads it back unchanged.
class TaskExportFile
{
public:
    static QByteArray content(int studyNumber, const QString &studyName, const QString &userAndServerTime,
                              const QList<const TaskEntry *> &entries);
    static bool write(QIODevice *device, const QByteArray &content);
    // Replaces the file only when the whole content was written; false with the
    // system's reason in error, the old file left as it was.
    static bool save(const QString &path, const QByteArray &content, QString *error);
};
