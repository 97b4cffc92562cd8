#pragma once

#include <QString>
#include <QStringList>

// The line form the task and view lists share.
namespace DefinitionLine {

// Cuts "ZT_CRITERIA=" and what follows off the line (not when the marker opens it)
// and splits the rest into exactly `count` fields; surplus parts stay in the last one.
QStringList split(QString line, int count, QString *criteria);

// Whether a list line holds a definition: not empty, no comment, a name before the first "|".
bool isDefinition(const QString &trimmedLine);

} // namespace DefinitionLine
