#include "recordview/probdatalist.h"

#include "model/qcproblemmap.h"

#include <algorithm>

namespace {

ProbRow countsRow(int code, const QString &text)
{
    ProbRow row;
    row.code = code;
    row.resolved = text.section(QLatin1Char('|'), 0, 0).toInt();
    row.outstanding = text.section(QLatin1Char('|'), 1, 1).toInt();
    row.pending = text.section(QLatin1Char('|'), 2, 2).toInt();
    return row;
}

// Numbers compare as numbers, anything else as text.
int compareNumeric(const QString &a, const QString &b)
{
    bool okA = false;
    bool okB = false;
    const qint64 x = a.toLongLong(&okA);
    const qint64 y = b.toLongLong(&okB);
    if (okA && okB)
        return x < y ? -1 : (x > y ? 1 : 0);
    return a.compare(b);
}

} // namespace

ProbDataList::ProbDataList(QObject *parent)
    : QObject(parent)
{
    m_headings = {QStringLiteral(" "), tr("Code"),        tr("Sort"),     tr("Query Category"),
                  tr("Pending"),       tr("Outstanding"), tr("Resolved"), tr("Count")};
}

ProbDataList::~ProbDataList()
{
    clearRows();
}

void ProbDataList::clearRows()
{
    qDeleteAll(m_rows);
    m_rows.clear();
    m_visible.clear();
}

void ProbDataList::setStudy(Study *study)
{
    m_study = study;
    clearRows();
    const QCProblemMap *map = study ? study->qcProblemMap() : nullptr;
    if (map) {
        const QList<qint32> codes = map->getCodes(true);
        const QStringList labels = map->getLabels(true);
        for (int i = 0; i < codes.size() && i < labels.size(); ++i) {
            auto *row = new ProbRow;
            row->code = codes.at(i);
            row->label = labels.at(i);
            row->sortIndex = i;
            m_rows << row;
        }
    }
    rebuildVisible();
}

void ProbDataList::setCounts(const QMap<int, QString> &counts)
{
    const bool showAllBefore = m_showAll;
    m_showAll = true;
    QMap<int, QString> left = counts;
    const QCProblemMap *map = m_study ? m_study->qcProblemMap() : nullptr;
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        ProbRow *row = m_rows.at(i);
        if (left.contains(row->code)) {
            const ProbRow counted = countsRow(row->code, left.take(row->code));
            row->resolved = counted.resolved;
            row->outstanding = counted.outstanding;
            row->pending = counted.pending;
        } else {
            row->resolved = row->outstanding = row->pending = 0;
            if (!map || !map->hasCode(row->code))
                delete m_rows.takeAt(i);
        }
    }
    // Codes the map lacks go on top, in ascending order.
    const QList<int> extra = left.keys();
    for (auto code = extra.crbegin(); code != extra.crend(); ++code) {
        auto *row = new ProbRow(countsRow(*code, left.value(*code)));
        row->label = QStringLiteral("%1 %2").arg(tr("Query Category Code")).arg(*code);
        m_rows.prepend(row);
    }
    m_showAll = showAllBefore;
    rebuildVisible();
}

void ProbDataList::setShowAll(bool on)
{
    m_showAll = on;
    rebuildVisible();
}

void ProbDataList::rebuildVisible()
{
    m_visible.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_showAll || m_rows.at(i)->count() > 0)
            m_visible << i;
    }
}

void ProbDataList::resetCounts()
{
    for (ProbRow *row : std::as_const(m_rows)) {
        row->checked = false;
        row->resolved = row->outstanding = row->pending = 0;
    }
    rebuildVisible();
}

ProbRow *ProbDataList::visibleRow(int row) const
{
    return row >= 0 && row < m_visible.size() ? m_rows.value(m_visible.at(row)) : nullptr;
}

QString ProbDataList::cellText(const ProbRow *row, int column) const
{
    switch (column) {
    case ColCheck:
        return row->checked ? QStringLiteral("1") : QStringLiteral("0");
    case ColCode:
        return QString::number(row->code);
    case ColSort:
        return QString::number(row->sortIndex);
    case ColLabel:
        return row->label;
    case ColPending:
        return QString::number(row->pending);
    case ColOutstanding:
        return QString::number(row->outstanding);
    case ColResolved:
        return QString::number(row->resolved);
    default:
        return QString::number(row->count());
    }
}

void ProbDataList::sortBy(int column, bool descending)
{
    if (m_visible.isEmpty())
        return;
    const auto less = [this, column, descending](const ProbRow *a, const ProbRow *b) {
        if (descending)
            std::swap(a, b);
        const QString x = cellText(a, column);
        const QString y = cellText(b, column);
        int order = column == ColLabel ? x.compare(y) : compareNumeric(x, y);
        if (order == 0 && column == ColCount)
            order = a->label.compare(b->label);
        return order < 0;
    };
    std::sort(m_rows.begin(), m_rows.end(), less);
    rebuildVisible();
}

#include "moc_probdatalist.cpp"
