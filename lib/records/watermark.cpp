#include "records/watermark.h"

namespace {

// Decimal integer; a text that is not one reads as 0.
qint64 readNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

quint32 readColourPart(const QString &part, quint32 whenEmpty)
{
    const QString trimmed = part.trimmed();
    return trimmed.isEmpty() ? whenEmpty : quint32(readNumber(trimmed));
}

} // namespace

bool Watermark::readLine(const QString &line)
{
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return false;
    const QStringList columns = line.split(QLatin1Char('|'));
    if (columns.at(0).isEmpty())
        return false;

    m_name = columns.at(0);
    if (columns.size() > 1)
        m_description = columns.at(1);
    if (columns.size() > 2)
        m_definedText = columns.at(2);
    if (columns.size() > 3) {
        const qint64 size = readNumber(columns.at(3));
        m_size = (size <= 0 || size > INT_MAX) ? 10 : int(size);
    }
    if (columns.size() > 4) {
        const QStringList parts = columns.at(4).split(QLatin1Char(','));
        m_red = readColourPart(parts.value(0), 255);
        m_green = readColourPart(parts.value(1), 0);
        m_blue = readColourPart(parts.value(2), 0);
    }
    if (columns.size() > 5) {
        const qint64 t = readNumber(columns.at(5));
        m_transparency = (t >= 0 && t <= 100) ? int(t) : 127;
    }
    if (columns.size() > 6) {
        const qint64 p = readNumber(columns.at(6));
        m_position = (p >= Top && p <= Bottom) ? int(p) : Top;
    }
    if (columns.size() > 7)
        m_frame = readNumber(columns.at(7)) > 0;
    if (columns.size() > 8) {
        m_roles.clear();
        for (const QString &role : columns.at(8).split(QLatin1Char(','))) {
            const QString trimmed = role.trimmed();
            if (!trimmed.isEmpty())
                m_roles << trimmed;
        }
    }
    return true;
}

QColor Watermark::color() const
{
    const int t = (m_transparency >= 0 && m_transparency <= 100) ? m_transparency : 50;
    const int alpha = (100 - t) * 255 / 100;
    return QColor(m_red > 255 ? 255 : int(m_red), m_green > 255 ? 0 : int(m_green),
                  m_blue > 255 ? 0 : int(m_blue), alpha);
}

void Watermark::applySubstitutions(const QString &user, const QDateTime &now)
{
    QString text = m_definedText;
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    text.replace(QLatin1String("%ZTUSER"), user);
    if (text.contains(QLatin1String("%ZTDATE"))) {
        const QDate d = now.date();
        text.replace(QLatin1String("%ZTDATE"), QString::asprintf("%04d/%02d/%02d", d.year(), d.month(), d.day()));
    }
    if (text.contains(QLatin1String("%ZTTIME"))) {
        const QTime t = now.time();
        text.replace(QLatin1String("%ZTTIME"), QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second()));
    }
    m_printedText = text;
}
