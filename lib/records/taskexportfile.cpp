#include "records/taskexportfile.h"

#include "records/taskentry.h"

#include <QSaveFile>

QByteArray TaskExportFile::content(int studyNumber, const QString &studyName, const QString &userAndServerTime,
                                   const QList<const TaskEntry *> &entries)
{
    QString text = QStringLiteral("# Data tasks for study: %1 - %2\n# Exported by: %3 (%4 data tasks)\n"
                                  "# DO NOT MODIFY THIS FILE!!!\n")
                           .arg(QString::number(studyNumber), studyName, userAndServerTime,
                                QString::number(entries.size()));
    for (const TaskEntry *entry : entries)
        text += entry->toLine() + QLatin1Char('\n');
    return text.toUtf8();
}

bool TaskExportFile::write(QIODevice *device, const QByteArray &content)
{
    return device->write(content) == content.size();
}

bool TaskExportFile::save(const QString &path, const QByteArray &content, QString *error)
{
    // Unbuffered: a short write (a full disk) must show before the commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !write(&file, content) || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
