#include "model/codemaps.h"

#include <QStringList>
#include <QTextStream>

namespace {

void readCodeLines(QMap<QString, QString> &map, QTextStream &stream)
{
    QString line;
    while (stream.readLineInto(&line)) {
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() == 1)
            map.insert(fields.at(0), fields.at(0));
        else if (fields.size() == 2)
            map.insert(fields.at(0), fields.at(1));
    }
}

} // namespace

void readMissingValueMap(QMap<QString, QString> &map, QTextStream &stream)
{
    readCodeLines(map, stream);
}

void readCrfTypeMap(QMap<QString, QString> &map, QTextStream &stream)
{
    map.clear();
    readCodeLines(map, stream);
}

bool isMissingValueCode(const QMap<QString, QString> &map, const QString &code)
{
    return map.contains(code);
}
