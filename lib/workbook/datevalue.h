#pragma once

#include <QByteArray>

// A date or date-and-time cell value: the day serial number of spreadsheets (days since
// 30 December 1899) with a day fraction when the format carries a time of day.
class DateValue
{
public:
    DateValue(const QByteArray &value, const QByteArray &format, int pivotYear, int imputation);

    bool IsValid() const;
    QByteArray SerialText() const;

    static constexpr int NoDate = -2415019;

private:
    bool hasTimePart() const;
    int timeSeconds() const;

    int m_dayNumber = NoDate;
    QByteArray m_format;
    int m_pivotYear = 0;
    int m_imputation = 0;
    QByteArray m_dateText;
    QByteArray m_timeText;
    QByteArray m_dateFormat;
    QByteArray m_timeFormat;
};
