#include "base/writablepath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("QCoreApplication", text);
}

} // namespace

bool checkWritablePath(const QString &path, QString &message, bool pathNamesFile)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        if (pathNamesFile) {
            message = translated("Invalid file name specified.");
            return false;
        }
        if (!info.isWritable()) {
            message = translated("No permission on specified directory.");
            return false;
        }
        return true;
    }
    if (!pathNamesFile) {
        message = translated("Invalid directory specified.");
        return false;
    }
    if (info.exists()) {
        if (!info.isWritable()) {
            message = translated("No permission on specified file.");
            return false;
        }
        if (info.isFile()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadWrite)) {
                message = translated("The file is open in another program.");
                return false;
            }
            file.close();
        }
        return true;
    }
    // A uniquely named probe, so that no file of the user's is opened or removed.
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/ZTXXXXXX.tmp"));
    if (!probe.open()) {
        message = translated("No permission on specified file.");
        return false;
    }
    return true;
}
