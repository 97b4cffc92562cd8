#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What the server's report commands need of a study's definition files: the
// visits of the visit map, the position of each plate's visit-date field in
// its record line, and the subject ranges of the sites.
class StudyLayout
{
public:
    struct Visit
    {
        int number = 0;
        QString type;  // X screening, B baseline, S scheduled, O optional, T termination, A abort
        QString label; // with "%S" replaced by the visit number
        int datePlate = 0;
        int due = 0;
        int overdue = 0;
        QList<int> requiredPlates;
    };

    void readSetup(const QByteArray &setup);
    void readVisitMap(const QByteArray &visitMap);
    void readSites(const QByteArray &centers);

    const QList<Visit> &visits() const { return m_visits; }
    const Visit *visit(int number) const;
    // Position of the plate's visit-date field in a record line; -1 when none.
    int visitDatePosition(int plate) const { return m_datePositions.value(plate, -1); }
    // The site whose subject ranges hold the subject; 0 when none.
    int siteOf(quint64 subject) const;

private:
    struct SubjectRange
    {
        int site = 0;
        quint64 low = 0;
        quint64 high = 0;
    };
    QList<Visit> m_visits;
    QHash<int, int> m_datePositions;
    QList<SubjectRange> m_ranges;
};

// The values of a stored record's data line ("d|...|"), without the "d|".
QStringList recordValues(const QByteArray &lines);
// The record's query lines (without "q|").
QList<QStringList> recordQueries(const QByteArray &lines);

// Decimal numbers and ranges ("1-5", "7~9", "*") as a test of membership.
class NumberSet
{
public:
    // False for a text that is not such a list.
    bool parse(const QString &text);
    bool contains(qint64 value) const;

private:
    bool m_all = true;
    QList<QPair<qint64, qint64>> m_ranges;
};
