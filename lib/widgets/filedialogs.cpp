#include "widgets/filedialogs.h"

#include "widgets/winevent.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// The chosen path as a list; empty when the dialog was cancelled.
QStringList chosenPath(const QString &path)
{
    return path.isEmpty() ? QStringList() : QStringList{path};
}

QStringList runPlatformDialog(const FileDialogRequest &r)
{
    switch (r.kind) {
    case FileDialogRequest::OpenFile:
        return chosenPath(QFileDialog::getOpenFileName(r.parent, r.caption, r.folder, r.filter, r.selectedFilter));
    case FileDialogRequest::OpenFiles:
        return QFileDialog::getOpenFileNames(r.parent, r.caption, r.folder, r.filter, r.selectedFilter);
    case FileDialogRequest::SaveFile:
        return chosenPath(QFileDialog::getSaveFileName(r.parent, r.caption, r.folder, r.filter, r.selectedFilter,
                                                       r.options));
    case FileDialogRequest::ExistingDirectory:
        return chosenPath(QFileDialog::getExistingDirectory(r.parent, r.caption, r.folder, r.options));
    }
    return QStringList();
}

FileDialogRunner &runner()
{
    static FileDialogRunner instance;
    return instance;
}

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// One remembered folder per dialog kind, kept for the whole run.
QString &rememberedFolder(FileDialogRequest::Kind kind)
{
    static QString folders[4];
    return folders[kind];
}

QStringList runRemembering(FileDialogRequest request, const QString &startFolder)
{
    QString &remembered = rememberedFolder(request.kind);
    const QString kept = remembered;
    if (!startFolder.isEmpty())
        remembered = startFolder;
    if (remembered.isEmpty())
        remembered = desktopFolder();
    request.folder = remembered;

    QStringList chosen;
    {
        WinEvent pump(request.parent);
        pump.start(5000);
        chosen = runner() ? runner()(request) : runPlatformDialog(request);
        pump.stop();
    }

    if (chosen.isEmpty())
        remembered = kept;
    else if (request.kind == FileDialogRequest::ExistingDirectory)
        remembered = chosen.first();
    else
        remembered = QFileInfo(chosen.first()).absolutePath();
    return chosen;
}

QStringList ask(FileDialogRequest::Kind kind, QWidget *parent, const QString &caption, const QString &startFolder,
                const QString &filter, QString *selectedFilter, QFileDialog::Options options = {})
{
    FileDialogRequest request;
    request.kind = kind;
    request.parent = parent;
    request.caption = caption;
    request.filter = filter;
    request.selectedFilter = selectedFilter;
    request.options = options;
    return runRemembering(request, startFolder);
}

} // namespace

void setFileDialogRunner(const FileDialogRunner &newRunner)
{
    runner() = newRunner;
}

QString askOpenFileName(QWidget *parent, const QString &caption, const QString &startFolder,
                        const QString &filter, QString *selectedFilter)
{
    return ask(FileDialogRequest::OpenFile, parent, caption, startFolder, filter, selectedFilter).value(0);
}

QStringList askOpenFileNames(QWidget *parent, const QString &caption, const QString &startFolder,
                             const QString &filter, QString *selectedFilter)
{
    return ask(FileDialogRequest::OpenFiles, parent, caption, startFolder, filter, selectedFilter);
}

QString askSaveFileName(QWidget *parent, const QString &caption, const QString &startFolder,
                        const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    return ask(FileDialogRequest::SaveFile, parent, caption, startFolder, filter, selectedFilter, options).value(0);
}

QString askExistingDirectory(QWidget *parent, const QString &caption, const QString &startFolder)
{
    return ask(FileDialogRequest::ExistingDirectory, parent, caption, startFolder, QString(), nullptr,
               QFileDialog::ShowDirsOnly)
            .value(0);
}

QString withDefaultDirectory(const QString &path)
{
    if (QFileInfo(path).fileName() == path)
        return desktopFolder() + QLatin1Char('/') + path;
    return path;
}

QString hiddenSiblingName(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QString base = info.baseName();
    const QString suffix = info.completeSuffix();
    QString candidate = folder + QStringLiteral("/.") + base + QLatin1Char('.') + suffix;
    for (int n = 1; QFileInfo::exists(candidate); ++n) {
        if (n > 49)
            return QString();
        candidate = folder + QStringLiteral("/.") + base + QStringLiteral("(%1)").arg(n) + QLatin1Char('.') + suffix;
    }
    return candidate;
}

bool isExternalToolSafePath(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (QString::fromUtf8(path.toLocal8Bit()) == path)
        return true;
    return !path.contains(QLatin1Char(' '));
}
