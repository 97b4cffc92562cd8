#include "widgets/calendarwidget.h"

#include <QSpinBox>

CalendarWidget::CalendarWidget(QWidget *parent)
    : QCalendarWidget(parent)
{
    // The calendar's own year editor.
    if (auto *yearEdit = findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"))) {
        connect(yearEdit, &QSpinBox::valueChanged, this, [this](int year) { setCurrentPage(year, monthShown()); });
    }
}

#include "moc_calendarwidget.cpp"
