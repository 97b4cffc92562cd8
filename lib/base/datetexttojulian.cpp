#include "base/datetexttojulian.h"

#include "base/clock.h"

namespace {

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Julian Day Number of a proleptic Gregorian date.
qint64 julianDayNumber(int y, int m, int d)
{
    const qint64 a = (14 - m) / 12;
    const qint64 yy = qint64(y) + 4800 - a;
    const qint64 mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool startsWithNoCase(const QByteArray &s, int at, const char *word)
{
    for (int i = 0; word[i]; ++i) {
        if (at + i >= s.size() || asciiUpper(s[at + i]) != word[i])
            return false;
    }
    return true;
}

bool hasLowerCase(const QByteArray &s, int at, int n)
{
    for (int i = 0; i < n; ++i) {
        if (s[at + i] >= 'a' && s[at + i] <= 'z')
            return true;
    }
    return false;
}

bool readDigits(const QByteArray &text, int at, int n, int *value)
{
    if (at + n > text.size())
        return false;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

int monthFromName(const QByteArray &text, int at)
{
    static const char *names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (at + 3 > text.size())
        return -1;
    if (text.mid(at, 3) == "000")
        return 0;
    for (int m = 0; m < 12; ++m) {
        if (startsWithNoCase(text, at, names[m]))
            return m + 1;
    }
    return -1;
}

} // namespace

int dateTextToJulian(const QByteArray &text, const QByteArray &format, int pivotYear, int imputation)
{
    if (text == "today") {
        const QDate d = Clock::today();
        return d.isValid() ? int(julianDayNumber(d.year(), d.month(), d.day()) - 1) : -1;
    }
    int year = -1, month = -1, day = -1;
    bool monthMayMiss = false, dayMayMiss = false, hasDay = false;
    int t = 0; // position in text, which follows the format byte by byte
    for (int f = 0; f < format.size();) {
        if (startsWithNoCase(format, f, "YYYY")) {
            if (!readDigits(text, t, 4, &year))
                return -1;
            f += 4; t += 4;
        } else if (startsWithNoCase(format, f, "YY")) {
            int yy;
            if (!readDigits(text, t, 2, &yy))
                return -1;
            const int pivot = pivotYear == 0 ? 1940 : pivotYear;
            year = pivot + ((yy - pivot % 100) % 100 + 100) % 100;
            f += 2; t += 2;
        } else if (startsWithNoCase(format, f, "MMM")) {
            monthMayMiss = hasLowerCase(format, f, 3);
            month = monthFromName(text, t);
            if (month < 0)
                return -1;
            f += 3; t += 3;
        } else if (startsWithNoCase(format, f, "MM")) {
            monthMayMiss = hasLowerCase(format, f, 2);
            if (!readDigits(text, t, 2, &month))
                return -1;
            f += 2; t += 2;
        } else if (startsWithNoCase(format, f, "DD")) {
            hasDay = true;
            dayMayMiss = hasLowerCase(format, f, 2);
            if (!readDigits(text, t, 2, &day))
                return -1;
            f += 2; t += 2;
        } else {
            if (t >= text.size() || text[t] != format[f])
                return -1;
            ++f; ++t;
        }
    }
    if (year < 0 || month < 0)
        return -1;
    const bool monthMissing = month == 0;
    const bool dayMissing = !hasDay || day == 0;
    if (monthMissing && !monthMayMiss)
        return -1;
    if (hasDay && day == 0 && !dayMayMiss)
        return -1;
    if (monthMissing) {
        if (!dayMissing)
            return -1;
        switch (imputation) {
        case 1: month = 1; day = 1; break;
        case 2: month = 7; day = 1; break;
        case 3: month = 12; day = 31; break;
        default: return -1;
        }
    } else if (dayMissing) {
        if (month > 12)
            return -1;
        switch (imputation) {
        case 1: day = 1; break;
        case 2: day = 15; break;
        case 3: day = daysInMonth(year, month); break;
        default: return -1;
        }
    }
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return -1;
    return int(julianDayNumber(year, month, day) - 1);
}
