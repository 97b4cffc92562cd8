#include "records/filemapentry.h"

#include <QStringList>

namespace {

int readCode(const QString &text)
{
    if (text == QLatin1String("1"))
        return 1;
    if (text == QLatin1String("2"))
        return 2;
    return 0;
}

} // namespace

FileMapEntry::FileMapEntry(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.count(QLatin1Char('|')) < 3)
        return;
    const QStringList parts = trimmed.split(QLatin1Char('|'));
    label = parts.at(1);
    if (parts.at(0).isEmpty() || parts.at(2).isEmpty() || parts.at(3).isEmpty())
        return;
    if (parts.at(0).at(0).isDigit())
        plate = parts.at(0).toInt();
    sequenceCode = readCode(parts.at(2));
    terminationCode = readCode(parts.at(3));
    valid = plate >= 1 && plate <= 511 && sequenceCode != 0 && terminationCode != 0;
}

FileMapEntry::FileMapEntry(int plate, const QString &label, int sequenceCode, int terminationCode)
    : plate(plate), label(label), sequenceCode(sequenceCode), terminationCode(terminationCode),
      valid(plate >= 1 && plate <= 511 && sequenceCode != 0 && terminationCode != 0)
{
}
