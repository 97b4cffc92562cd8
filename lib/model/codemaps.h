#pragma once

#include <QMap>
#include <QString>

class QTextStream;

// Readers of the study's missing-value map and CRF type map: lines "code" or
// "code|label", ordered by code; a later line replaces an earlier equal code.
void readMissingValueMap(QMap<QString, QString> &map, QTextStream &stream);
// Empties the map first.
void readCrfTypeMap(QMap<QString, QString> &map, QTextStream &stream);
bool isMissingValueCode(const QMap<QString, QString> &map, const QString &code);
