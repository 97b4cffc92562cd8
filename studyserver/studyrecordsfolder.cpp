#include "studyrecordsfolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

QStringList StudyRecordsFolder::dataKinds()
{
    return {QStringLiteral("newrecords"), QStringLiteral("imagelog"), QStringLiteral("audittrail")};
}

bool StudyRecordsFolder::read(const QString &studyFolder, int study)
{
    m_records.clear();
    m_data.clear();
    const QDir folder(QDir(studyFolder).filePath(QStringLiteral("records")));
    if (!folder.exists())
        return true;
    static const QRegularExpression recordName(QStringLiteral("^(g-)?(\\d+)-(\\d+)-(\\d+)\\.rec$"));
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = entry.fileName();
        if (dataKinds().contains(name)) {
            QFile file(entry.filePath());
            if (!file.open(QIODevice::ReadOnly)) {
                m_error = QStringLiteral("cannot read %1").arg(entry.filePath());
                return false;
            }
            m_data.insert(name, file.readAll());
            continue;
        }
        if (recordName.match(name).hasMatch() && !readRecord(entry.filePath(), name, study))
            return false;
    }
    return true;
}

bool StudyRecordsFolder::readRecord(const QString &path, const QString &name, int study)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(g-)?(\\d+)-(\\d+)-(\\d+)\\.rec$")).match(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    Entry entry;
    entry.key.study = study;
    entry.key.subject = match.captured(2).toULongLong();
    entry.key.visit = match.captured(3).toInt();
    entry.key.plate = match.captured(4).toInt();
    entry.record.visit = entry.key.visit;
    entry.record.plate = entry.key.plate;
    entry.record.lines = file.readAll();
    bool found = false;
    for (const QByteArray &line : entry.record.lines.split('\n')) {
        if (!line.startsWith("d|"))
            continue;
        const QList<QByteArray> values = line.mid(2).split('|');
        entry.record.status = values.value(0).toInt();
        entry.record.level = values.value(1).toInt();
        found = values.value(4).toInt() == entry.key.plate && values.value(5).toInt() == entry.key.visit
            && values.value(6).toULongLong() == entry.key.subject;
    }
    if (!found) {
        m_error = QStringLiteral("%1: no data line for the keys of its name").arg(path);
        return false;
    }
    m_records.append(entry);
    return true;
}
