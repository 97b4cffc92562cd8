#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The row records of a subject schedule ("scheduleinfo" reply), one per reply
// line. Each keeps the line's fields in order: subject ids as 64-bit integers,
// the other numbers as ints (0 when absent or no number), texts (empty when
// absent). value() gives a cell: display = true what a person sees, false the
// stored value for decisions; a null variant is an empty cell.
struct ScheduleRow
{
    QVariantList fields;

    qint64 subject() const { return fields.value(0).toLongLong(); }
    int number(int index) const { return fields.value(index).toInt(); }
    QString text(int index) const { return fields.value(index).toString(); }

protected:
    // kinds: one letter per field, 'L' 64-bit, 'I' int, 'T' text.
    void read(const QStringList &parts, const char *kinds);
    // The plate number of a column, empty when not above 0.
    QVariant plate(int index) const;
};

// "S|": a subject's entry, last and next follow-up visits.
struct ScheduleSubjectRow : ScheduleRow
{
    explicit ScheduleSubjectRow(const QStringList &parts);
    QVariant value(int column, bool display) const;
    static QString dateText(const QString &code);
};

// "V|": one scheduled visit of a subject.
struct ScheduleVisitRow : ScheduleRow
{
    explicit ScheduleVisitRow(const QStringList &parts);
    QVariant value(int column, bool display) const;
};

// "U|": an unexpected visit or plate.
struct ScheduleUnexpectedRow : ScheduleRow
{
    explicit ScheduleUnexpectedRow(const QStringList &parts);
    QVariant value(int column, bool display) const;
};

// "Q|": a missing or overdue plate, with the names and conditions made when read.
struct ScheduleMissingRow : ScheduleRow
{
    explicit ScheduleMissingRow(const QStringList &parts);
    QVariant value(int column, bool display) const;

    QString visitName;
    QString plateName;
    QString conditionsMet;
};

// "C|": a cycle of a subject.
struct ScheduleCycleRow : ScheduleRow
{
    explicit ScheduleCycleRow(const QStringList &parts);
    QVariant value(int column, bool display) const;
};

// "CV|": a visit within a cycle.
struct ScheduleCycleVisitRow : ScheduleRow
{
    explicit ScheduleCycleVisitRow(const QStringList &parts);
    QVariant value(int column, bool display) const;
    static QString statusText(const QString &code);
};

// "FQ|" (correction) and "QQ|" (clarification): an outstanding query.
struct ScheduleQueryRow : ScheduleRow
{
    explicit ScheduleQueryRow(const QStringList &parts);
    QVariant value(int column, bool display) const;
};
