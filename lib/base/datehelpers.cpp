#include "base/datehelpers.h"

#include "base/clock.h"

#include <cstdlib>

QString utcOffsetText(int seconds, bool negative)
{
    const int total = std::abs(seconds);
    const int hours = total / 3600;
    const int minutes = (total % 3600) / 60;
    return QString::asprintf("UTC%s%02d:%02d", negative ? "-" : "+", hours, minutes);
}

QString formatDateTimeWithZone(const QDateTime &dateTime, const QString &format, bool withZone)
{
    const QString written = dateTime.toString(format);
    if (!withZone)
        return written;
    // One reading of the clock: two readings a tick apart would lose a second
    // (and a minute of the zone's offset) east of UTC.
    const int offset = Clock::now().toLocalTime().offsetFromUtc();
    return QStringLiteral("%1 %2").arg(written, utcOffsetText(offset, offset < 0));
}
