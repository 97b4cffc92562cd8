#include "studyfolder.h"

#include "studyaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr qint64 maxStudyFileBytes = 64LL * 1024 * 1024;
const QString descriptionFile = QStringLiteral("study.json");
const QString accessFile = QStringLiteral("access.json");

} // namespace

bool StudyFolder::isValidFileName(const QString &name)
{
    if (name.isEmpty() || name.size() > 64 || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
            || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!ok)
            return false;
    }
    return true;
}

bool StudyFolder::fail(const QString &message)
{
    m_error = message;
    return false;
}

QStringList StudyFolder::collections()
{
    return {QStringLiteral("lut"), QStringLiteral("ecsrc"), QStringLiteral("images"), QStringLiteral("records")};
}

bool StudyFolder::readFile(const QFileInfo &entry, QByteArray *data)
{
    if (entry.size() > maxStudyFileBytes)
        return fail(QStringLiteral("study file %1 is too large").arg(entry.filePath()));
    QFile file(entry.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(entry.filePath(), file.errorString()));
    *data = file.readAll();
    return true;
}

bool StudyFolder::read(const QString &folder)
{
    m_files.clear();
    m_collectionFiles.clear();
    m_access.clear();
    const QDir dir(folder);
    if (!dir.exists())
        return fail(QStringLiteral("study folder %1 does not exist").arg(folder));

    QFile description(dir.filePath(descriptionFile));
    if (!description.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("study folder %1 has no %2").arg(folder, descriptionFile));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(description.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return fail(QStringLiteral("%1 in %2 is not a JSON object").arg(descriptionFile, folder));
    const QJsonObject object = document.object();
    m_number = object.value(QStringLiteral("number")).toInt(0);
    m_name = object.value(QStringLiteral("name")).toString().trimmed();
    m_status = object.value(QStringLiteral("status")).toString();
    if (m_number < 1 || m_number > 999)
        return fail(QStringLiteral("%1 in %2 needs a study \"number\" from 1 to 999")
                        .arg(descriptionFile, folder));
    if (m_name.isEmpty() || m_name.contains(QLatin1Char('|')) || m_name.contains(QLatin1Char('\n')))
        return fail(QStringLiteral("%1 in %2 needs a study \"name\" without \"|\" or line breaks")
                        .arg(descriptionFile, folder));
    if (m_status.contains(QLatin1Char('\n')))
        return fail(QStringLiteral("the \"status\" in %1 of %2 must be one line").arg(descriptionFile, folder));

    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name == descriptionFile)
            continue;
        if (!isValidFileName(name))
            return fail(QStringLiteral("study file name \"%1\" in %2 is not allowed").arg(name, folder));
        QByteArray data;
        if (!readFile(entry, &data))
            return false;
        if (name == accessFile) {
            StudyAccess access;
            if (!access.parse(data))
                return fail(QStringLiteral("%1 in %2: %3").arg(accessFile, folder, access.errorString()));
            m_access = data;
            continue;
        }
        m_files.insert(name, data);
    }

    for (const QString &collection : collections()) {
        const QDir sub(dir.filePath(collection));
        if (!sub.exists())
            continue;
        const QFileInfoList members = sub.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &entry : members) {
            if (!isValidFileName(entry.fileName()))
                return fail(QStringLiteral("file name \"%1\" in %2 is not allowed").arg(entry.fileName(), sub.path()));
            QByteArray data;
            if (!readFile(entry, &data))
                return false;
            m_collectionFiles.insert(collection + QLatin1Char('/') + entry.fileName(), data);
        }
    }
    return true;
}

QString StudyFolder::errorString() const
{
    return m_error;
}

int StudyFolder::number() const
{
    return m_number;
}

QString StudyFolder::name() const
{
    return m_name;
}

QString StudyFolder::status() const
{
    return m_status;
}

QMap<QString, QByteArray> StudyFolder::files() const
{
    return m_files;
}

QMap<QString, QByteArray> StudyFolder::collectionFiles() const
{
    return m_collectionFiles;
}

QByteArray StudyFolder::access() const
{
    return m_access;
}
