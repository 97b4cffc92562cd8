#pragma once

#include <QDateTime>
#include <QString>

// "UTC+05:30": sign, whole hours of the absolute offset, remaining minutes.
QString utcOffsetText(int seconds, bool negative);

// The date-time in the format; with the zone, followed by a blank and the local
// zone's offset from UTC ("2024-03-01 10:00:00 UTC+01:00").
QString formatDateTimeWithZone(const QDateTime &dateTime, const QString &format, bool withZone);
