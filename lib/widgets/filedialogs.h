#pragma once

#include "base/writablepath.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The standard open, save and folder dialogs, each remembering the folder last
// chosen in it for the rest of the run, plus checks on paths the user chose.
// While a dialog is open, pending events (server replies, timers) keep being
// processed every 5000 ms.

QString askOpenFileName(QWidget *parent, const QString &caption, const QString &startFolder,
                        const QString &filter, QString *selectedFilter = nullptr);
QStringList askOpenFileNames(QWidget *parent, const QString &caption, const QString &startFolder,
                             const QString &filter, QString *selectedFilter = nullptr);
QString askSaveFileName(QWidget *parent, const QString &caption, const QString &startFolder,
                        const QString &filter, QString *selectedFilter = nullptr,
                        QFileDialog::Options options = {});
QString askExistingDirectory(QWidget *parent, const QString &caption, const QString &startFolder);

// The desktop folder in front of a bare file name; any other path unchanged.
QString withDefaultDirectory(const QString &path);
// A free name for a hidden copy beside the file: ".name.suffix", else
// ".name(1).suffix" up to "(49)"; empty when all of those exist, so that no
// earlier copy is ever overwritten.
QString hiddenSiblingName(const QString &path);
// Whether the path survives the local 8-bit encoding, or holds no blank.
bool isExternalToolSafePath(const QString &path);

// What the dialogs run, replaceable by tests. The runner gets the folder to
// open in and returns the chosen paths (empty when cancelled).
struct FileDialogRequest
{
    enum Kind { OpenFile, OpenFiles, SaveFile, ExistingDirectory };
    Kind kind = OpenFile;
    QWidget *parent = nullptr;
    QString caption;
    QString folder;
    QString filter;
    QString *selectedFilter = nullptr;
    QFileDialog::Options options;
};
using FileDialogRunner = std::function<QStringList(const FileDialogRequest &)>;
// Installs a runner; an empty one restores the platform's dialogs.
void setFileDialogRunner(const FileDialogRunner &runner);
