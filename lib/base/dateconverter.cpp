#include "base/dateconverter.h"

#include "base/clock.h"
#include "base/ecdate.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

namespace {

const char *const monthNames[] = {"000", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString normalisedFormat(const QString &format)
{
    QString out = format;
    out.replace(QLatin1Char('D'), QLatin1Char('d'));
    out.replace(QLatin1Char('m'), QLatin1Char('M'));
    out.replace(QLatin1Char('Y'), QLatin1Char('y'));
    return out;
}

bool readsAsNumber(const QString &text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// The checks of the day and month parts at the positions of the format's letters.
bool partsAcceptable(const QString &value, const QString &format)
{
    int number = 0;
    qsizetype at = format.indexOf(QLatin1String("DD"));
    if (at >= 0) {
        if (!readsAsNumber(value.mid(at, 2), number) || number <= 0)
            return false;
    } else if ((at = format.indexOf(QLatin1String("dd"))) >= 0) {
        if (!readsAsNumber(value.mid(at, 2), number) || number > 31)
            return false;
    }

    if ((at = format.indexOf(QLatin1String("MMM"))) >= 0) {
        const QString part = value.mid(at, 3);
        if (part.isEmpty() || part.contains(QLatin1Char('0')))
            return false;
    } else if ((at = format.indexOf(QLatin1String("mmm"))) >= 0) {
        const QString part = value.mid(at, 3);
        if (part.contains(QLatin1Char('0')) && part != QLatin1String("000"))
            return false;
    } else if ((at = format.indexOf(QLatin1String("MM"))) >= 0) {
        if (!readsAsNumber(value.mid(at, 2), number) || number <= 0)
            return false;
    } else if ((at = format.indexOf(QLatin1String("mm"))) >= 0) {
        if (!readsAsNumber(value.mid(at, 2), number) || number > 12)
            return false;
    }
    return true;
}

// "MMM" stands for three letters, each other d, M, y (or h, m, s) for a digit.
QRegularExpression entryPattern(const QString &format, bool time)
{
    QString pattern;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (!time && format.mid(i, 3) == QLatin1String("MMM")) {
            pattern += QLatin1String("[A-Za-z]{3}");
            i += 2;
        } else if (!time && (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y'))) {
            pattern += QLatin1String("\\d");
        } else if (time && (c == QLatin1Char('h') || c == QLatin1Char('m') || c == QLatin1Char('s'))) {
            pattern += QLatin1String("\\d");
        } else {
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(pattern);
}

// Scans a legal list for an entry (single value or range) that holds the value.
// read() gives a comparable number, or a negative one for an invalid entry.
template <typename Reader>
bool scanLegalList(const QString &legal, const QRegularExpression &pattern, qint64 value, Reader read)
{
    qsizetype position = 0;
    while (position <= legal.size()) {
        const QRegularExpressionMatch first = pattern.match(legal, position);
        if (!first.hasMatch())
            return false;
        const qint64 lower = read(first.captured(0));
        if (lower < 0)
            return false;
        qint64 upper = lower;
        position = first.capturedEnd(0);
        if (position < legal.size()
            && (legal.at(position) == QLatin1Char('-') || legal.at(position) == QLatin1Char('~'))) {
            const QRegularExpressionMatch second = pattern.match(legal, position + 1);
            if (second.hasMatch()) {
                upper = read(second.captured(0));
                if (upper < 0)
                    return false;
                position = second.capturedEnd(0);
            }
        }
        if (lower <= value && value <= upper)
            return true;
    }
    return false;
}

} // namespace

qint64 parseImputedDate(const QString &value, const QString &format, int pivot, int mode)
{
    QString text = value;
    QString fmt = format;

    bool monthImputed = false;
    const qsizetype monthAt = fmt.indexOf(QLatin1Char('M'));
    const int monthLetters = int(fmt.count(QLatin1Char('M')));
    if (monthAt >= 0 && text.mid(monthAt, 2) == QLatin1String("00")) {
        static const char *const numeric[] = {nullptr, "01", "07", "12"};
        static const char *const named[] = {nullptr, "Jan", "Jul", "Dec"};
        if (mode < 1 || mode > 3)
            return 0;
        qsizetype run = 0;
        while (monthAt + run < fmt.size() && fmt.at(monthAt + run) == QLatin1Char('M'))
            ++run;
        text.replace(monthAt, run, QLatin1String(monthLetters <= 2 ? numeric[mode] : named[mode]));
        monthImputed = true;
    }

    bool dayImputed = false;
    const qsizetype dayAt = fmt.indexOf(QLatin1Char('d'));
    if (dayAt >= 0 && text.mid(dayAt, 2) == QLatin1String("00")) {
        if (mode < 1 || mode > 3)
            return 0;
        const char *day = mode == 1 ? "01" : mode == 2 ? (monthImputed ? "01" : "15") : "28";
        text.replace(dayAt, 2, QLatin1String(day));
        dayImputed = true;
    }
    if (monthImputed && !dayImputed && dayAt >= 0)
        return 0;

    const qsizetype nameAt = fmt.indexOf(QLatin1String("MMM"));
    if (nameAt >= 0) {
        qsizetype run = 0;
        while (nameAt + run < fmt.size() && fmt.at(nameAt + run) == QLatin1Char('M'))
            ++run;
        QString name = text.mid(nameAt, run).toLower();
        if (!name.isEmpty())
            name[0] = name.at(0).toUpper();
        int month = 0;
        for (int i = 0; i <= 12; ++i) {
            if (name == QLatin1String(monthNames[i])) {
                month = i;
                break;
            }
        }
        text.replace(nameAt, run, QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
        fmt.replace(nameAt, run, QLatin1String("MM"));
    }

    if (fmt.count(QLatin1Char('y')) == 2) {
        const qsizetype yearAt = fmt.indexOf(QLatin1String("yy"));
        bool ok = false;
        const int twoDigits = text.mid(yearAt, 2).toInt(&ok);
        if (!ok)
            return 0;
        int year = twoDigits + (pivot / 100) * 100;
        if (year < pivot)
            year += 100;
        text.replace(yearAt, 2, QString::number(year));
        fmt.replace(yearAt, 2, QLatin1String("yyyy"));
    }

    QDate date = QDate::fromString(text, fmt);
    if (!date.isValid())
        return 0;
    if (mode == 3 && dayImputed)
        date = QDate(date.year(), date.month(), date.daysInMonth());
    return date.toJulianDay();
}

QString dateInFormat(const QDate &date, const QString &format)
{
    const QString normal = normalisedFormat(format);
    if (!normal.contains(QLatin1String("MMM")))
        return date.toString(normal);
    const int yearDigits = int(normal.count(QLatin1Char('y')));
    QString written = normal;
    written.replace(QLatin1String("dd"), QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')));
    written.replace(QLatin1String("MMM"), QLatin1String(monthNames[date.month()]));
    const QString year = QString::number(date.year()).right(yearDigits);
    const qsizetype yearAt = written.indexOf(QLatin1Char('y'));
    if (yearAt >= 0)
        written.replace(yearAt, yearDigits, year);
    return written;
}

void replaceToday(QString &text, const QString &format)
{
    text.replace(QLatin1String("today"), dateInFormat(Clock::today(), format));
}

bool checkDateFormat(const QString &value, const QString &legal, const QString &format, int pivot,
                     int mode)
{
    // Text after the date (or a date cut short) makes no valid value of the field.
    if (value.size() != format.size() || !partsAcceptable(value, format))
        return false;

    QString legalText = legal;
    legalText.remove(QLatin1Char('"'));
    const QString normal = normalisedFormat(format);
    replaceToday(legalText, format);
    const QRegularExpression pattern = entryPattern(normal, false);

    const qint64 day = parseImputedDate(value, normal, pivot, mode);
    if (day == 0)
        return false;
    if (legalText.isEmpty() || legalText == value)
        return true;

    const qsizetype length = format.size();
    return scanLegalList(legalText, pattern, day, [&](const QString &entry) -> qint64 {
        const qint64 bound = parseImputedDate(entry.left(length), normal, pivot, mode);
        return bound == 0 ? -1 : bound;
    });
}

bool checkTimeFormat(const QString &value, const QString &legal, const QString &format)
{
    QString legalText = legal;
    legalText.remove(QLatin1Char('"'));
    const QTime time = QTime::fromString(value, format);
    if (!time.isValid())
        return false;
    if (legalText.isEmpty() || legalText == value)
        return true;
    const QRegularExpression pattern = entryPattern(format, true);
    return scanLegalList(legalText, pattern, time.msecsSinceStartOfDay(), [&](const QString &entry) -> qint64 {
        const QTime bound = QTime::fromString(entry, format);
        return bound.isValid() ? bound.msecsSinceStartOfDay() : -1;
    });
}

bool DateConverter::checkDateList(const QString &list, const QString &format) const
{
    QString text = list;
    if (text.contains(QLatin1String("today"))) {
        QString today = QStringLiteral("today");
        replaceToday(today, format);
        text.replace(QLatin1String("today"), QLatin1Char('"') + today + QLatin1Char('"'));
    }
    const qsizetype length = format.size();
    if (text.size() < length)
        return false;

    QStringList entries;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            entries.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        entries.append(current);

    for (const QString &raw : entries) {
        const QString entry = raw.trimmed();
        const bool range = entry.size() > length
            && (entry.contains(QLatin1Char('-')) || entry.contains(QLatin1Char('~')));
        if (range) {
            const QString lower = entry.left(length);
            const QString upper = entry.right(length);
            const QString between = entry.mid(length, entry.size() - 2 * length);
            if (between != QLatin1String("-") && between != QLatin1String("~"))
                return false;
            if (!checkDateFormat(lower, entry, format, m_pivotYear, 0)
                || !checkDateFormat(upper, entry, format, m_pivotYear, 0))
                return false;
        } else {
            if (entry.size() != length || !checkDateFormat(entry, entry, format, m_pivotYear, 0))
                return false;
        }
    }
    return true;
}

int DateConverter::julianDay(const QString &value, const QString &format, int pivot, int mode) const
{
    if (value.isEmpty() || format.isEmpty() || value.size() != format.size())
        return -1;
    return ecParseDate(value.toLatin1(), format.toLatin1(), pivot == 0 ? m_pivotYear : pivot, mode);
}

QString DateConverter::reformatDate(const QString &value, const QString &format, int pivot, int mode,
                                    const QString &outputFormat) const
{
    QString output = outputFormat.toUpper();
    int twoYearRuns = 0;
    for (qsizetype at = output.indexOf(QLatin1String("YY")); at >= 0; at = output.indexOf(QLatin1String("YY"), at + 1))
        ++twoYearRuns;
    if (twoYearRuns == 1)
        output.replace(QLatin1String("YY"), QLatin1String("YYYY"));
    return QString::fromLatin1(ecFormatDate(julianDay(value, format, pivot, mode), output.toLatin1()));
}

QString DateConverter::toDisplayDate(const QString &value, const QString &format, int pivot, int mode) const
{
    const int day = julianDay(value, format, pivot, mode);
    if (day <= 0)
        return value;
    return QString::fromLatin1(ecFormatDate(day, "dd/mm/yyyy"));
}

QString DateConverter::toIsoDate(const QString &value, const QString &format, int pivot, int mode) const
{
    return QString::fromLatin1(ecIsoDate(julianDay(value, format, pivot, mode)));
}

QString DateConverter::todayText(const QString &format)
{
    QString text = QStringLiteral("today");
    replaceToday(text, format);
    return text;
}

QString DateConverter::centuryOf(const QString &twoDigitYear) const
{
    int year = twoDigitYear.toInt() + (m_pivotYear / 100) * 100;
    if (year < m_pivotYear)
        year += 100;
    return QString::number(year / 100);
}

bool DateConverter::convertDateList(const QString &list, QString &output, const QString &format) const
{
    const qsizetype length = format.size();
    if (list.size() < length || list.isEmpty() || !list.at(0).isDigit())
        return false;

    const auto dayOf = [&](const QString &date, QString &dayNumber) {
        if (date.size() != length || !checkDateFormat(date, date, format, m_pivotYear, 0))
            return false;
        const QString widened = centuryOf(date.left(2)) + date;
        dayNumber = QString::number(julianDay(widened, QStringLiteral("yyyy/MM/dd"), m_pivotYear, 0));
        return true;
    };

    QStringList converted;
    for (const QString &raw : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString entry = raw.trimmed();
        qsizetype separator = entry.indexOf(QLatin1Char('-'));
        if (separator < 0)
            separator = entry.indexOf(QLatin1Char('~'));
        if (separator < 0) {
            QString day;
            if (!dayOf(entry, day))
                return false;
            converted.append(day);
            continue;
        }
        const QString lower = entry.left(separator).trimmed();
        const QString upper = entry.mid(separator + 1).trimmed();
        QString lowerDay, upperDay;
        if (!dayOf(lower, lowerDay) || !dayOf(upper, upperDay))
            return false;
        // Year-first texts widened alike compare in calendar order.
        if (centuryOf(lower.left(2)) + lower > centuryOf(upper.left(2)) + upper)
            return false;
        converted.append(lowerDay + QLatin1Char('~') + upperDay);
    }
    output = converted.join(QLatin1Char(','));
    return true;
}

QString DateConverter::serverToLocalTime(const QString &text, int kind) const
{
    QString word;
    QString stamp;
    if (kind == 0) {
        stamp = text;
    } else if (kind == 1 || kind == 2) {
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        if (blank < 0)
            return text;
        word = text.left(blank);
        stamp = text.mid(blank + 1);
    } else {
        return text;
    }
    if (stamp.isEmpty())
        return text;
    QDateTime time = QDateTime::fromString(centuryOf(stamp.left(2)) + stamp,
                                           QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    if (!time.isValid())
        return text;
    time = time.addSecs(m_serverOffset);
    const QString local = time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return kind == 0 ? local : word + QLatin1Char(' ') + local;
}

QString DateConverter::serverNow() const
{
    const QDateTime now = Clock::now().toLocalTime();
    if (now.date().year() < 2008)
        return QString();
    return now.addSecs(-m_serverOffset).toString(QStringLiteral("yy/MM/dd HH:mm:ss"));
}
