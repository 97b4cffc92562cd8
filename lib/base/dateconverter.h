#pragma once

#include <QString>

// Reads and checks the dates of study fields in the study's own formats:
// D/d day, M/m month ("MMM" an English month name), Y/y year; upper-case day
// and month letters require a known part, lower-case ones also take "00" for a
// missing part, which is then imputed by the caller's mode (0 none, 1 first,
// 2 middle, 3 last).
class DateConverter
{
public:
    DateConverter() = default;

    int pivotYear() const { return m_pivotYear; }
    void setPivotYear(int year) { m_pivotYear = year; }
    int serverOffset() const { return m_serverOffset; }
    void setServerOffset(int seconds) { m_serverOffset = seconds; }

    // Whether a legal list of dates and date ranges, as the design client
    // stores it, is well formed in the format ("today" allowed).
    bool checkDateList(const QString &list, const QString &format) const;

private:
    int m_pivotYear = 1990;
    int m_serverOffset = 0;
};

// True when the value is a valid date in the format (missing parts imputed by
// mode) and the legal list admits it; an empty legal list admits every date.
bool checkDateFormat(const QString &value, const QString &legal, const QString &format, int pivot,
                     int mode);

// True when the value is a valid time in the format (h, m, s) and the legal
// list admits it.
bool checkTimeFormat(const QString &value, const QString &legal, const QString &format);

// A day number for comparisons, 0 when the value is no valid date in the
// format (already normalised to d, M and y).
qint64 parseImputedDate(const QString &value, const QString &format, int pivot, int mode);

// Replaces every "today" in the text by today's date written in the format.
void replaceToday(QString &text, const QString &format);
