#pragma once

#include <QCalendarWidget>

// The calendar the clients pop up to pick a date; its page follows the year
// editor at once, not only when the edit is finished.
class CalendarWidget : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit CalendarWidget(QWidget *parent = nullptr);
};
