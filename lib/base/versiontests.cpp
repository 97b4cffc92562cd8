#include "base/versiontests.h"

#include <QStringList>

bool isVersionBelow5_6(const QString &version)
{
    if (version.isEmpty())
        return true;
    const QStringList sections = version.split(QLatin1Char('.'));
    const int major = sections.value(0).toInt();
    const int minor = sections.value(1).toInt();
    return major <= 5 && minor < 6;
}
