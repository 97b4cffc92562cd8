#pragma once

#include <QDate>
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
    // The local clock minus the server's clock, in seconds.
    void setServerOffset(int seconds) { m_serverOffset = seconds; }

    // The day number (Julian Day Number minus one) of a date in the format;
    // -1 when it is none, including a value longer or shorter than its format.
    // A pivot of 0 means the converter's own.
    int julianDay(const QString &value, const QString &format, int pivot = 0, int mode = 0) const;
    // The date written in another format ("*" for no date); a lone "YY" in the
    // output format is widened to "YYYY".
    QString reformatDate(const QString &value, const QString &format, int pivot, int mode,
                         const QString &outputFormat) const;
    // "dd/mm/yyyy", or the value itself when it is no date.
    QString toDisplayDate(const QString &value, const QString &format, int pivot = 0, int mode = 0) const;
    // "yyyy-mm-dd", or empty when the value is no date.
    QString toIsoDate(const QString &value, const QString &format, int pivot = 0, int mode = 0) const;
    static QString todayText(const QString &format);

    // A selection of dates and ranges ("20/01/01-20/12/31, 21/06/15") turned into
    // day numbers ("7305~7669,7836"); false, with the output untouched, when an
    // entry is no date of the format or a range runs backwards. The format must
    // begin with the two-digit year.
    bool convertDateList(const QString &list, QString &output, const QString &format) const;

    // Whether a legal list of dates and date ranges, as the design client
    // stores it, is well formed in the format ("today" allowed).
    bool checkDateList(const QString &list, const QString &format) const;

    // A server time stamp ("yy/MM/dd HH:mm:ss") as local time "yyyy-MM-dd HH:mm:ss".
    // Kind 0: the whole text is the stamp; kinds 1 and 2: the text after the first
    // blank, the word before it kept in front. Anything unreadable comes back unchanged.
    QString serverToLocalTime(const QString &text, int kind) const;
    // The server's time now as "yy/MM/dd HH:mm:ss"; empty while the local clock
    // says a year before 2008.
    QString serverNow() const;

private:
    // The century digits ("19", "20") a two-digit year gets from the pivot.
    QString centuryOf(const QString &twoDigitYear) const;

    int m_pivotYear = 1990;
    int m_serverOffset = 0;
};

// True when the value is a valid date in the format (missing parts imputed by
// mode) and the legal list admits it; an empty legal list admits every date. A
// value with more or fewer characters than its format is no date.
bool checkDateFormat(const QString &value, const QString &legal, const QString &format, int pivot,
                     int mode);

// True when the value is a valid time in the format (h, m, s) and the legal
// list admits it.
bool checkTimeFormat(const QString &value, const QString &legal, const QString &format);

// A day number for comparisons, 0 when the value is no valid date in the
// format (already normalised to d, M and y).
qint64 parseImputedDate(const QString &value, const QString &format, int pivot, int mode);

// The date written in a study date format (d, m, y, "mmm" an English month name).
QString dateInFormat(const QDate &date, const QString &format);

// Replaces every "today" in the text by today's date written in the format.
void replaceToday(QString &text, const QString &format);
