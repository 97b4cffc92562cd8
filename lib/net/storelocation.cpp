#include "net/storelocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

QString &overrideRoot()
{
    static QString root;
    return root;
}

QString settingsFolder(QSettings::Scope scope, const QString &organization,
                       const QString &application)
{
    const QSettings settings(QSettings::IniFormat, scope, organization, application);
    return QFileInfo(settings.fileName()).absolutePath();
}

constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

QString StoreLocation::userFolder(const QString &organization, const QString &application)
{
    const QString root = overrideRoot();
    if (!root.isEmpty())
        return QDir(root).absoluteFilePath(organization);
    return settingsFolder(QSettings::UserScope, organization, application);
}

QString StoreLocation::systemFolder(const QString &organization, const QString &application)
{
    const QString root = overrideRoot();
    if (!root.isEmpty())
        return QDir(root).absoluteFilePath(QStringLiteral("system/") + organization);
    return settingsFolder(QSettings::SystemScope, organization, application);
}

void StoreLocation::setRootOverride(const QString &root)
{
    overrideRoot() = root;
}

QString StoreLocation::rootOverride()
{
    return overrideRoot();
}

bool StoreLocation::makePrivatePath(const QString &folder)
{
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(absolute).isDir())
        return true;
    // Collect the missing folders from the top down, then make each owner-only.
    QStringList missing;
    QString current = absolute;
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).absolutePath();
        if (parent == current)
            break;
        current = parent;
    }
    QDir dir;
    for (const QString &path : std::as_const(missing)) {
        if (!dir.mkdir(path, kOwnerOnlyFolder) && !QFileInfo(path).isDir())
            return false;
    }
    return QFileInfo(absolute).isDir();
}

bool StoreLocation::createPrivateFile(const QString &filePath)
{
    if (QFileInfo::exists(filePath))
        return true;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadWrite | QIODevice::NewOnly, kOwnerOnlyFile))
        return QFileInfo::exists(filePath);
    file.close();
    return true;
}

bool StoreLocation::isOpenToOthers(const QString &filePath)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther;
    return (QFileInfo(filePath).permissions() & others) != 0;
}
