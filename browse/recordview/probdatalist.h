#pragma once

#include "model/study.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// One query category of the count view: its code and label, its place in the
// study's map (-1 for a code that came with the counts), its counts and check.
struct ProbRow
{
    int code = 0;
    QString label;
    int sortIndex = -1;
    int resolved = 0;
    int outstanding = 0;
    int pending = 0;
    bool checked = false;

    int count() const { return pending + outstanding + resolved; }
};

// The rows of the query category count view: every category, the ones shown
// (all, or only those with queries), sorted by a column.
class ProbDataList : public QObject
{
    Q_OBJECT

public:
    enum Column { ColCheck = 0, ColCode, ColSort, ColLabel, ColPending, ColOutstanding, ColResolved, ColCount };

    explicit ProbDataList(QObject *parent = nullptr);
    ~ProbDataList() override;

    void setStudy(Study *study);
    // counts: code to "resolved|outstanding|pending".
    void setCounts(const QMap<int, QString> &counts);
    void setShowAll(bool on);
    bool showAll() const { return m_showAll; }
    void rebuildVisible();
    void sortBy(int column, bool descending);
    void resetCounts();

    int visibleCount() const { return int(m_visible.size()); }
    ProbRow *visibleRow(int row) const;
    QString cellText(const ProbRow *row, int column) const;
    QStringList headings() const { return m_headings; }
    QList<ProbRow *> rows() const { return m_rows; }

private:
    void clearRows();

    QPointer<Study> m_study;
    QList<ProbRow *> m_rows;
    QList<int> m_visible;
    QStringList m_headings;
    bool m_showAll = true;
};
