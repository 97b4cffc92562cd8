#include "base/ecdate.h"

#include "base/clock.h"

#include <QDate>
#include <QTime>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const char *const monthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool leapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Two characters: both digits give their value, anything else 0 (unknown).
int readTwo(const char *text, int length, int &at)
{
    int value = 0;
    if (at + 1 < length && isDigit(text[at]) && isDigit(text[at + 1]))
        value = (text[at] - '0') * 10 + (text[at + 1] - '0');
    at += 2;
    return value;
}

} // namespace

int ecDayNumber(int year, int month, int day)
{
    long y = year;
    long m = month;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    long g = 0;
    if (m * 100 + y * 10000 + day >= 15821015) {
        const long a = y / 100;
        g = 2 - a + a / 4;
    }
    const double c = y < 1 ? 0.75 : 0.0;
    return int(g + long(365.25 * y - c) + long(30.6001 * (m + 1)) + day + 1720994);
}

void ecDateOfDayNumber(int dayNumber, int *year, int *month, int *day)
{
    long j = long(dayNumber) + 1;
    if (j >= 2299161) {
        const long alpha = long(std::floor((j - 1867216.25) / 36524.25));
        j = j + 1 + alpha - alpha / 4;
    }
    const long b = j + 1524;
    const long c = long(std::floor((b - 122.1) / 365.25));
    const long d = long(std::floor(365.25 * c));
    const long e = long(std::floor((b - d) / 30.6001));
    const int dd = int(b - d - long(std::floor(30.6001 * e)));
    const int mm = int(e <= 13 ? e - 1 : e - 13);
    const int yy = int(mm > 2 ? c - 4716 : c - 4715);
    *year = yy;
    *month = mm;
    *day = dd;
}

int ecToday()
{
    const QDate today = Clock::today();
    return ecDayNumber(today.year(), today.month(), today.day());
}

int ecParseDate(const QByteArray &textIn, const QByteArray &formatIn, int pivot, int flags)
{
    if (textIn == "today")
        return ecToday();
    const QByteArray format = formatIn.isEmpty() ? QByteArray("YY/MM/DD") : formatIn;
    const char *text = textIn.constData();
    const int length = int(textIn.size());
    if (pivot <= 0)
        pivot = 1940;
    int year = 0, yearDigits = 0, month = 0, day = 0;
    bool formatHasDay = false;
    int at = 0;
    for (int f = 0; f < format.size();) {
        const char c = format[f];
        if (c == 'Y' || c == 'y') {
            int run = 0;
            while (f + run < format.size() && (format[f + run] == 'Y' || format[f + run] == 'y'))
                ++run;
            if (run != 2 && run != 4)
                return -1;
            for (int i = 0; i < run; ++i, ++at) {
                if (at >= length || !isDigit(text[at]))
                    return -1;
                year = year * 10 + (text[at] - '0');
            }
            yearDigits = run;
            f += run;
        } else if (c == 'D' || c == 'd') {
            if (f + 1 >= format.size() || (format[f + 1] != 'D' && format[f + 1] != 'd'))
                return -1;
            if (c == 'd')
                flags |= EcDayMayBeMissing;
            formatHasDay = true;
            day = readTwo(text, length, at);
            f += 2;
        } else if (c == 'M' || c == 'm') {
            if (c == 'm')
                flags |= EcMonthMayBeMissing;
            if (f + 2 < format.size() && (format[f + 1] == 'M' || format[f + 1] == 'm')
                && (format[f + 2] == 'M' || format[f + 2] == 'm')) {
                if (at + 3 > length)
                    return -1;
                char name[4] = {0, 0, 0, 0};
                for (int i = 0; i < 3; ++i)
                    name[i] = char(std::toupper(static_cast<unsigned char>(text[at + i])));
                if (std::strcmp(name, "000") == 0) {
                    month = 0;
                } else {
                    month = -1;
                    for (int i = 0; i < 12; ++i)
                        if (std::strcmp(name, monthNames[i]) == 0)
                            month = i + 1;
                    if (month < 0)
                        return -1;
                }
                at += 3;
                f += 3;
            } else {
                if (f + 1 >= format.size() || (format[f + 1] != 'M' && format[f + 1] != 'm'))
                    return -1;
                month = readTwo(text, length, at);
                f += 2;
            }
        } else {
            if (at >= length || text[at] != c)
                return -1;
            ++at;
            ++f;
        }
    }
    if (yearDigits < 4 && year <= 99) {
        year += (pivot / 100) * 100;
        if (year < pivot)
            year += 100;
    }
    const int impute = flags & 3;
    if (month == 0) {
        if (!(flags & EcMonthMayBeMissing) || day != 0)
            return -1;
        switch (impute) {
        case 1: month = 1; day = 1; break;
        case 2: month = 7; day = 1; break;
        case 3: month = 12; day = 31; break;
        default: return -1;
        }
    }
    if (month < 1 || month > 12)
        return -1;
    if (day == 0 && ((flags & EcDayMayBeMissing) || !formatHasDay)) {
        switch (impute) {
        case 1: day = 1; break;
        case 2: day = 15; break;
        case 3: day = daysInMonth(year, month); break;
        default: return -1;
        }
    }
    if (day < 1 || day > daysInMonth(year, month))
        return -1;
    return ecDayNumber(year, month, day);
}

QByteArray ecFormatDate(int dayNumber, const QByteArray &formatIn)
{
    const QByteArray format = formatIn.isEmpty() ? QByteArray("YY/MM/DD") : formatIn;
    if (format.size() > 64 || dayNumber == -1)
        return "*";
    int year, month, day;
    ecDateOfDayNumber(dayNumber, &year, &month, &day);
    QByteArray out;
    char buffer[16];
    const auto upper = [&](int i) { return i < format.size() ? char(std::toupper(static_cast<unsigned char>(format[i]))) : '\0'; };
    for (int f = 0; f < format.size();) {
        const char c = upper(f);
        if (c == 'D') {
            if (upper(f + 1) != 'D')
                return "*";
            std::snprintf(buffer, sizeof buffer, "%2.2d", day);
            out += buffer;
            f += 2;
        } else if (c == 'M') {
            if (upper(f + 1) == 'M' && upper(f + 2) == 'M') {
                out += month >= 1 && month <= 12 ? monthNames[month - 1] : "000";
                f += 3;
            } else if (upper(f + 1) == 'M') {
                std::snprintf(buffer, sizeof buffer, "%2.2d", month);
                out += buffer;
                f += 2;
            } else {
                return "*";
            }
        } else if (c == 'Y') {
            if (upper(f + 1) == 'Y' && upper(f + 2) == 'Y' && upper(f + 3) == 'Y') {
                std::snprintf(buffer, sizeof buffer, "%4.4d", ((year % 10000) + 10000) % 10000);
                f += 4;
            } else if (upper(f + 1) == 'Y') {
                std::snprintf(buffer, sizeof buffer, "%2.2d", ((year % 100) + 100) % 100);
                f += 2;
            } else {
                return "*";
            }
            out += buffer;
        } else {
            out += format[f];
            ++f;
        }
    }
    return out;
}

QByteArray ecIsoDate(int dayNumber)
{
    if (dayNumber <= 0)
        return {};
    int year, month, day;
    ecDateOfDayNumber(dayNumber, &year, &month, &day);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%4d-%02d-%02d", year % 10000, month, day);
    return buffer;
}

int ecParseTime(const QByteArray &textIn, const QByteArray &formatIn)
{
    if (textIn == "now") {
        const QTime now = Clock::currentTime();
        return now.hour() * 3600 + now.minute() * 60 + now.second();
    }
    if (formatIn.isEmpty() && !formatIn.isNull())
        return 0;
    const QByteArray format = formatIn.isNull() ? QByteArray("HH:MM:SS") : formatIn;
    const char *text = textIn.constData();
    const int length = int(textIn.size());
    int hours = 0, minutes = 0, seconds = 0, at = 0;
    for (int f = 0; f < format.size();) {
        const char c = char(std::toupper(static_cast<unsigned char>(format[f])));
        if (c == 'H') {
            int run = 0;
            while (f + run < format.size() && std::toupper(static_cast<unsigned char>(format[f + run])) == 'H')
                ++run;
            if (run < 2)
                return -1;
            for (int i = 0; i < run; ++i, ++at) {
                if (at >= length || !isDigit(text[at]))
                    return -1;
                hours = hours * 10 + (text[at] - '0');
            }
            f += run;
        } else if ((c == 'M' || c == 'S') && f + 1 < format.size()
                   && std::toupper(static_cast<unsigned char>(format[f + 1])) == c) {
            (c == 'M' ? minutes : seconds) = readTwo(text, length, at);
            f += 2;
        } else {
            if (at >= length || text[at] != format[f])
                return -1;
            ++at;
            ++f;
        }
    }
    if (hours > 23 || minutes > 59 || seconds > 59)
        return -1;
    return hours * 3600 + minutes * 60 + seconds;
}

QByteArray ecFormatTime(int seconds, const QByteArray &formatIn)
{
    const QByteArray format = formatIn.isEmpty() ? QByteArray("HH:MM:SS") : formatIn;
    if (seconds < 0 || seconds > 86399 || format.size() > 64)
        return "*";
    QByteArray out;
    char buffer[8];
    for (int f = 0; f < format.size();) {
        const char c = char(std::toupper(static_cast<unsigned char>(format[f])));
        if (c == 'H' || c == 'M' || c == 'S') {
            if (f + 1 >= format.size() || std::toupper(static_cast<unsigned char>(format[f + 1])) != c)
                return "*";
            const int value = c == 'H' ? seconds / 3600 : c == 'M' ? seconds / 60 % 60 : seconds % 60;
            std::snprintf(buffer, sizeof buffer, "%2.2d", value);
            out += buffer;
            f += 2;
        } else {
            out += format[f];
            ++f;
        }
    }
    return out;
}
