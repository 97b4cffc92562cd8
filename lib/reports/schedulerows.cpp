#include "reports/schedulerows.h"

namespace {

QVariant storedField(const ScheduleRow &row, int column, int count)
{
    return column >= 0 && column < count ? row.fields.value(column) : QVariant();
}

QString codeText(int code, const QStringList &texts)
{
    return code >= 0 && code < texts.size() ? texts.at(code) : QString::number(code);
}

} // namespace

void ScheduleRow::read(const QStringList &parts, const char *kinds)
{
    for (int i = 0; kinds[i]; ++i) {
        const QString part = parts.value(i);
        switch (kinds[i]) {
        case 'L':
            fields.append(part.toLongLong());
            break;
        case 'I':
            fields.append(part.toInt());
            break;
        default:
            fields.append(part);
            break;
        }
    }
}

QVariant ScheduleRow::plate(int index) const
{
    return number(index) > 0 ? QVariant(number(index)) : QVariant();
}

// ---- subject rows -------------------------------------------------------------

ScheduleSubjectRow::ScheduleSubjectRow(const QStringList &parts)
{
    read(parts, "LITTTIITTTITTTII");
}

QString ScheduleSubjectRow::dateText(const QString &code)
{
    if (code == QLatin1String("unknown"))
        return QStringLiteral("Entry or Last Follow-up Completed, VDATE is NA");
    if (code == QLatin1String("notDone"))
        return QStringLiteral("Entry or Last Follow-up Missed");
    if (code == QLatin1String("pending"))
        return QStringLiteral("No Entry Date, Visit Is Not Overdue");
    if (code == QLatin1String("overdue"))
        return QStringLiteral("No Entry Date, Visit Is Overdue");
    if (code == QLatin1String("?"))
        return QStringLiteral("Next Follow-up Cannot Be Calculated");
    if (code == QLatin1String("done"))
        return QStringLiteral("No Next Visit, or Early Terminated");
    return code;
}

QVariant ScheduleSubjectRow::value(int column, bool display) const
{
    switch (column) {
    case 4:
    case 9:
    case 13:
        return display ? QVariant(dateText(text(column))) : fields.at(column);
    case 5:
        if (!display)
            return fields.at(5);
        return text(4) == QLatin1String("pending") || text(4) == QLatin1String("overdue") ? fields.at(5) : QVariant();
    case 14:
        return !display || !text(11).isEmpty() ? fields.at(14) : QVariant();
    case 6:
    case 10:
    case 15:
        return plate(column);
    default:
        return storedField(*this, column, 16);
    }
}

// ---- visit rows ---------------------------------------------------------------

ScheduleVisitRow::ScheduleVisitRow(const QStringList &parts)
{
    read(parts, "LITTTTTIII");
}

QVariant ScheduleVisitRow::value(int column, bool display) const
{
    const bool hasStatus = !text(4).isEmpty();
    switch (column) {
    case 7:
        return !display || !hasStatus ? fields.at(7) : QVariant();
    case 8:
        return !display || hasStatus ? fields.at(8) : QVariant();
    case 9:
        return plate(9);
    default:
        return storedField(*this, column, 10);
    }
}

// ---- unexpected, missing and cycle rows ---------------------------------------------

ScheduleUnexpectedRow::ScheduleUnexpectedRow(const QStringList &parts)
{
    read(parts, "LITTTTT");
}

QVariant ScheduleUnexpectedRow::value(int column, bool) const
{
    return storedField(*this, column, 7);
}

ScheduleMissingRow::ScheduleMissingRow(const QStringList &parts)
{
    read(parts, "LIITTTT");
    const QStringList conditions = {
        text(4).isEmpty() ? QString() : QStringLiteral("ZTcterm_map: ") + text(4),
        text(5).isEmpty() ? QString() : QStringLiteral("ZTcvisit_map: ") + text(5),
        text(6).isEmpty() ? QString() : QStringLiteral("ZTcplate_map: ") + text(6),
    };
    for (const QString &condition : conditions) {
        if (!condition.isEmpty())
            conditionsMet += (conditionsMet.isEmpty() ? QString() : QStringLiteral("; ")) + condition;
    }
}

QVariant ScheduleMissingRow::value(int column, bool) const
{
    switch (column) {
    case 0:
    case 1:
        return fields.at(column);
    case 2:
        return visitName;
    case 3:
        return fields.at(2);
    case 4:
        return plateName;
    case 5:
        return fields.at(3);
    case 6:
        return conditionsMet;
    default:
        return {};
    }
}

ScheduleCycleRow::ScheduleCycleRow(const QStringList &parts)
{
    read(parts, "LITTTTTT");
}

QVariant ScheduleCycleRow::value(int column, bool) const
{
    return storedField(*this, column, 8);
}

// ---- cycle visits ---------------------------------------------------------------------

ScheduleCycleVisitRow::ScheduleCycleVisitRow(const QStringList &parts)
{
    read(parts, "LIITTTTTTIIIIIIITT");
}

QString ScheduleCycleVisitRow::statusText(const QString &code)
{
    if (code == QLatin1String("D"))
        return QStringLiteral("Visit Done");
    if (code == QLatin1String("T"))
        return QStringLiteral("Visit Done and Cycle Terminated");
    if (code == QLatin1String("A"))
        return QStringLiteral("Visit Done and All Cycle Terminated");
    if (code == QLatin1String("L"))
        return QStringLiteral("Visit Recorded As Missed");
    if (code == QLatin1String("."))
        return QStringLiteral("Visit Not Received And Not Overdue");
    if (code == QLatin1String("*"))
        return QStringLiteral("Visit Not Received And Overdue");
    return code;
}

QVariant ScheduleCycleVisitRow::value(int column, bool display) const
{
    const QString status = text(6);
    const bool notReceived = status == QLatin1String(".") || status == QLatin1String("*");
    switch (column) {
    case 6:
        return display ? QVariant(statusText(status)) : fields.at(6);
    case 11:
        return notReceived ? fields.at(11) : QVariant();
    case 12:
        return notReceived ? QVariant() : fields.at(12);
    case 13:
    case 14:
    case 15:
        return plate(column);
    default:
        return storedField(*this, column, 18);
    }
}

// ---- queries ---------------------------------------------------------------------------

ScheduleQueryRow::ScheduleQueryRow(const QStringList &parts)
{
    read(parts, "LIIIIIIITTTTTTTT");
    // A query line without its status is of unknown status.
    if (parts.size() <= 4)
        fields[4] = 8;
}

QVariant ScheduleQueryRow::value(int column, bool display) const
{
    static const QStringList statuses = {"Pending",           "Outstanding",        "Outstanding",
                                         "Resolved NA",       "Resolved irrelevant", "Resolved corrected",
                                         "Outstanding",       "Pending delete",     "Unknown"};
    static const QStringList types = {"None", "Clarification", "Correction"};
    static const QStringList uses = {"None", "External", "Internal"};
    switch (column) {
    case 3:
        return display ? number(3) + 1 : number(3);
    case 4:
        return display && number(4) >= 0 && number(4) <= 8 ? QVariant(codeText(number(4), statuses)) : fields.at(4);
    case 6:
        return display && number(6) >= 0 && number(6) <= 2 ? QVariant(codeText(number(6), types)) : fields.at(6);
    case 7:
        return display && number(7) >= 0 && number(7) <= 2 ? QVariant(codeText(number(7), uses)) : fields.at(7);
    default:
        return storedField(*this, column, 16);
    }
}
