#include "model/filemap.h"

#include "records/filemapentry.h"

#include <QFile>
#include <QTextStream>

FileMap::~FileMap()
{
    deleteAll();
}

bool FileMap::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug("unable to open file '%s'", QFile::encodeName(path).constData());
        return false;
    }
    QTextStream stream(&file);
    QString raw;
    while (stream.readLineInto(&raw)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        auto *entry = new FileMapEntry(line);
        if (entry->valid)
            append(entry);
        else
            delete entry;
    }
    return true;
}

QString FileMap::labelOf(int plate) const
{
    for (const FileMapEntry *entry : *this) {
        if (entry->plate == plate)
            return entry->label;
    }
    return QString();
}

void FileMap::deleteAll()
{
    qDeleteAll(*this);
    clear();
}
