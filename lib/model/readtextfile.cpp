#include "model/readtextfile.h"

#include <QFile>
#include <QTextStream>

bool readTextFile(const QString &path, const std::function<void(QTextStream &)> &reader)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug("unable to open file '%s'", QFile::encodeName(path).constData());
        return false;
    }
    QTextStream stream(&file);
    reader(stream);
    return true;
}
