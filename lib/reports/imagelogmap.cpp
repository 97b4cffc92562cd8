#include "reports/imagelogmap.h"

#include <QDateTime>
#include <QStringList>

namespace {

QDateTime arrivalTime(const QString &arrival)
{
    return arrival.isEmpty() ? QDateTime() : QDateTime::fromString(arrival, Qt::TextDate);
}

} // namespace

QString ImageLogEntry::arrivalDate() const
{
    const QDateTime time = arrivalTime(arrival);
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString ImageLogEntry::arrivalDateTime() const
{
    const QDateTime time = arrivalTime(arrival);
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : QString();
}

qint64 ImageLogEntry::arrivalDay() const
{
    const QDateTime time = arrivalTime(arrival);
    return time.isValid() ? time.date().toJulianDay() : -1;
}

void ImageLogMap::read(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    for (const QStringView rawLine : QStringView(text).split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed().toString();
        if (line.count(QLatin1Char('|')) < 3)
            continue;
        const QStringList fields = line.split(QLatin1Char('|'));
        add(fields.at(0), fields.at(1).toInt(), fields.at(2), fields.at(3));
    }
}

const ImageLogEntry &ImageLogMap::add(const QString &key, int pages, const QString &arrival, const QString &sender)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        it = m_entries.insert(key, ImageLogEntry{key, pages, arrival, sender});
    return it.value();
}

const ImageLogEntry *ImageLogMap::find(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    return it == m_entries.constEnd() ? nullptr : &it.value();
}
