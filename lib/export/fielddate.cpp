#include "export/fielddate.h"

#include "export/calendarday.h"

namespace FieldDate {

namespace {

const char *const monthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool digitsAt(const QString &text, int at, int count, int *value)
{
    if (at + count > text.size())
        return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text.at(at + i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
    }
    *value = v;
    return true;
}

int runLength(const QString &format, int at)
{
    const QChar letter = format.at(at).toLower();
    int n = at;
    while (n < format.size() && format.at(n).toLower() == letter)
        ++n;
    return n - at;
}

// The calendar in effect on that date: Julian leap years before the change.
bool existsInCalendar(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1)
        return false;
    const bool julian = year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day < 15)));
    int length = CalendarDay::daysInMonth(year, month);
    if (julian && month == 2)
        length = year % 4 == 0 ? 29 : 28;
    if (day > length)
        return false;
    return CalendarDay::dayOf(year, month, day) != 0;
}

bool impute(Date *d, bool monthMayMiss, bool dayMayMiss, int imputation)
{
    const bool monthMissing = d->month == 0;
    const bool dayMissing = d->day == 0;
    if ((monthMissing && !monthMayMiss) || (dayMissing && !dayMayMiss))
        return false;
    if (monthMissing && !dayMissing)
        return false;
    if (!monthMissing && !dayMissing)
        return true;
    switch (imputation) {
    case 1:
        d->month = monthMissing ? 1 : d->month;
        d->day = 1;
        return true;
    case 2:
        if (monthMissing) {
            d->month = 7;
            d->day = 1;
        } else {
            d->day = 15;
        }
        return true;
    case 3:
        d->month = monthMissing ? 12 : d->month;
        d->day = CalendarDay::daysInMonth(d->year, d->month);
        return true;
    default:
        return false;
    }
}

} // namespace

bool read(const QString &text, const QString &rawFormat, int pivotYear, int imputation, Date *date)
{
    QString format = rawFormat;
    format.remove(QLatin1Char('"'));
    if (text.isEmpty() || format.isEmpty() || text.size() != format.size())
        return false;
    Date d;
    d.year = -1;
    d.month = -1;
    d.day = -1;
    bool monthMayMiss = false;
    bool dayMayMiss = false;
    for (int f = 0; f < format.size();) {
        const QChar letter = format.at(f);
        const QChar lower = letter.toLower();
        const int run = (lower == QLatin1Char('y') || lower == QLatin1Char('m') || lower == QLatin1Char('d'))
            ? runLength(format, f)
            : 1;
        if (lower == QLatin1Char('y') && (run == 2 || run == 4)) {
            int y = 0;
            if (!digitsAt(text, f, run, &y))
                return false;
            d.year = run == 4 ? y : CalendarDay::widenYear(y, pivotYear);
        } else if (lower == QLatin1Char('m') && run == 3) {
            const QString name = text.mid(f, 3).toUpper();
            d.month = name == QLatin1String("000") ? 0 : -1;
            for (int m = 0; m < 12; ++m) {
                if (name == QLatin1String(monthNames[m]))
                    d.month = m + 1;
            }
            if (d.month < 0)
                return false;
            monthMayMiss = letter.isLower();
        } else if (lower == QLatin1Char('m') && run == 2) {
            if (!digitsAt(text, f, 2, &d.month))
                return false;
            monthMayMiss = letter.isLower();
        } else if (lower == QLatin1Char('d') && run == 2) {
            if (!digitsAt(text, f, 2, &d.day))
                return false;
            dayMayMiss = letter.isLower();
        } else if (lower == QLatin1Char('y') || lower == QLatin1Char('m') || lower == QLatin1Char('d')) {
            return false;
        } else if (text.at(f) != letter) {
            return false;
        }
        f += run;
    }
    if (d.year < 0 || d.month < 0 || d.day < 0)
        return false;
    if (!impute(&d, monthMayMiss, dayMayMiss, imputation) || !existsInCalendar(d.year, d.month, d.day))
        return false;
    *date = d;
    return true;
}

qint64 dayNumber(const QString &text, const QString &format, int pivotYear, int imputation)
{
    Date d;
    if (!read(text, format, pivotYear, imputation, &d))
        return 0;
    return CalendarDay::dayOf(d.year, d.month, d.day);
}

qint64 exportDay(const QString &text, const QString &format, int pivotYear, int imputation)
{
    const qint64 day = dayNumber(text, format, pivotYear, imputation);
    return day > 0 ? day - 1 : -1;
}

bool fromExportDay(qint64 day, Date *date)
{
    return CalendarDay::dateOf(day + 1, &date->year, &date->month, &date->day);
}

QString calendarText(const Date &date, const QString &rawFormat)
{
    QString format = rawFormat.toUpper();
    format.remove(QLatin1Char('"'));
    if (format.count(QLatin1String("YYYY")) == 0 && format.count(QLatin1String("YY")) == 1)
        format.replace(QLatin1String("YY"), QLatin1String("YYYY"));
    QString out;
    for (int f = 0; f < format.size();) {
        const QChar c = format.at(f);
        const int run = (c == QLatin1Char('Y') || c == QLatin1Char('M') || c == QLatin1Char('D'))
            ? runLength(format, f)
            : 1;
        if (c == QLatin1Char('Y'))
            out += QString::number(date.year).rightJustified(run, QLatin1Char('0')).right(run);
        else if (c == QLatin1Char('M') && run == 3)
            out += QString::fromLatin1(monthNames[qBound(1, date.month, 12) - 1]);
        else if (c == QLatin1Char('M'))
            out += QString::number(date.month).rightJustified(run, QLatin1Char('0'));
        else if (c == QLatin1Char('D'))
            out += QString::number(date.day).rightJustified(run, QLatin1Char('0'));
        else
            out += c;
        f += run;
    }
    return out;
}

} // namespace FieldDate
