#include "recordview/qcprobview.h"

#include "recordview/probdatalist.h"
#include "recordview/probdatamodel.h"
#include "recordview/probheaderview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

QcProbView::QcProbView(QWidget *parent)
    : QTableView(parent)
{
    m_list = new ProbDataList(this);
    m_model = new ProbDataModel(m_list, this);
    m_header = new ProbHeaderView(this);
    setHorizontalHeader(m_header);
    setModel(m_model);
    setStyleSheet(QStringLiteral("QTableView::item:selected { background-color: #d1e7fd; color: black;};"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    m_header->setDefaultAlignment(Qt::AlignCenter);
    m_header->setStretchLastSection(true);
    m_header->setHighlightSections(false);
    m_header->hide();
    verticalHeader()->hide();
    connect(m_header, &ProbHeaderView::Toggled, this, &QcProbView::slotSetShowAll);
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
            column = ProbDataList::ColSort;
        slotSortByColumn(column);
    });
    installEventFilter(this);
    viewport()->installEventFilter(this);
    m_header->viewport()->installEventFilter(this);
}

QcProbView::~QcProbView() = default;

void QcProbView::setStudy(Study *study)
{
    m_study = study;
    m_list->setStudy(study);
    m_model->reportLayoutChange();
    resizeColumnsToContents();
    setColumnWidth(ProbDataList::ColCheck, 22);
    sizeRows();
    setCurrentIndex(m_model->index(0, 0));
    m_range.clear();
}

void QcProbView::setCounts(const QMap<int, QString> &counts)
{
    m_list->setCounts(counts);
    m_model->reportLayoutChange();
    sizeRows();
    setCurrentIndex(m_model->index(0, 0));
    m_range.clear();
}

void QcProbView::slotSetShowAll(bool show_all)
{
    m_list->setShowAll(show_all);
    m_model->reportLayoutChange();
    sizeRows();
    Q_EMIT AllQcToggled();
}

void QcProbView::setShowAll(bool showAll)
{
    slotSetShowAll(showAll);
    m_header->setChecked(showAll);
}

void QcProbView::setShowAllToggle(bool shown, bool checked)
{
    m_header->setToggleShown(shown);
    if (shown && checked != m_header->isChecked()) {
        m_header->setChecked(checked);
        Q_EMIT m_header->Toggled(checked);
    }
    m_model->headerDrawsLabel = shown;
}

void QcProbView::setRowHeight(int height)
{
    m_rowHeight = height;
    sizeRows();
}

void QcProbView::sizeRows()
{
    resizeRowsToContents();
    if (m_rowHeight <= 0)
        return;
    for (int row = 0; row < m_list->visibleCount(); ++row)
        QTableView::setRowHeight(row, m_rowHeight);
}

void QcProbView::reset()
{
    QTableView::reset();
    if (!m_list)
        return;
    m_list->resetCounts();
    m_model->reportLayoutChange();
    m_range.clear();
    m_header->setSortIndicatorShown(false);
}

void QcProbView::slotSelectAll()
{
    bool changed = false;
    for (int row = 0; row < m_list->visibleCount(); ++row) {
        ProbRow *entry = m_list->visibleRow(row);
        changed = changed || !entry->checked;
        entry->checked = true;
    }
    if (changed)
        afterRowsChanged(true);
}

void QcProbView::slotDeselectAll()
{
    bool changed = false;
    for (int row = 0; row < m_list->visibleCount(); ++row) {
        ProbRow *entry = m_list->visibleRow(row);
        changed = changed || entry->checked;
        entry->checked = false;
    }
    if (changed)
        afterRowsChanged(true);
}

void QcProbView::afterRowsChanged(bool emitSignal)
{
    m_model->reportLayoutChange();
    if (emitSignal)
        Q_EMIT ProbCodeSelectionChanged();
}

void QcProbView::slotSortByColumn(int column)
{
    if (m_list->visibleCount() == 0)
        return;
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    setAutoScroll(false);
    m_model->sort(column, m_sortOrder);
    setAutoScroll(true);
}

QList<int> QcProbView::checkedCodes() const
{
    QList<int> codes;
    for (int row = 0; row < m_list->visibleCount(); ++row) {
        if (m_list->visibleRow(row)->checked)
            codes << m_list->visibleRow(row)->code;
    }
    return codes;
}

QString QcProbView::codesText(QList<int> codes)
{
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    QStringList parts;
    for (int i = 0; i < codes.size();) {
        int j = i;
        while (j + 1 < codes.size() && codes.at(j + 1) == codes.at(j) + 1)
            ++j;
        parts << (j > i ? QStringLiteral("%1~%2").arg(codes.at(i)).arg(codes.at(j)) : QString::number(codes.at(i)));
        i = j + 1;
    }
    return parts.join(QLatin1Char(','));
}

QString QcProbView::checkedCodesText() const
{
    return codesText(checkedCodes());
}

void QcProbView::setCheckedCodes(const QList<int> &codes)
{
    for (int row = 0; row < m_list->visibleCount(); ++row)
        m_list->visibleRow(row)->checked = codes.contains(m_list->visibleRow(row)->code);
    afterRowsChanged(false);
}

bool QcProbView::allChecked() const
{
    return int(checkedCodes().size()) == m_list->visibleCount();
}

int QcProbView::visibleRowCount() const
{
    return m_list->visibleCount();
}

ProbRow *QcProbView::categoryAt(int row) const
{
    return m_list->visibleRow(row);
}

QString QcProbView::labelAt(int row) const
{
    const ProbRow *entry = m_list->visibleRow(row);
    return entry ? entry->label : QString();
}

int QcProbView::countAt(int row) const
{
    const ProbRow *entry = m_list->visibleRow(row);
    return entry ? entry->count() : 0;
}

int QcProbView::visibleColumnsWidth() const
{
    int width = 0;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (!isColumnHidden(column))
            width += columnWidth(column);
    }
    if (verticalScrollBar()->isVisible())
        width += verticalScrollBar()->width();
    return width;
}

void QcProbView::toggleRow(int row)
{
    ProbRow *entry = m_list->visibleRow(row);
    if (!entry)
        return;
    entry->checked = !entry->checked;
    afterRowsChanged(true);
}

void QcProbView::shiftPress(int row)
{
    const int anchor = currentIndex().row();
    if (anchor < 0)
        return;
    if (row == anchor) {
        if (m_range.size() <= 1) {
            toggleRow(row);
            return;
        }
        const bool state = !m_list->visibleRow(anchor)->checked;
        for (int at : std::as_const(m_range)) {
            if (ProbRow *entry = m_list->visibleRow(at))
                entry->checked = state;
        }
        m_range.clear();
        afterRowsChanged(true);
        return;
    }
    const bool state = m_list->visibleRow(anchor)->checked;
    for (int at : std::as_const(m_range)) {
        if ((at - anchor) * (row - anchor) < 0 || qAbs(at - anchor) > qAbs(row - anchor)) {
            if (ProbRow *entry = m_list->visibleRow(at))
                entry->checked = !state;
        }
    }
    m_range.clear();
    const int step = row > anchor ? 1 : -1;
    for (int at = anchor;; at += step) {
        m_range << at;
        if (ProbRow *entry = m_list->visibleRow(at))
            entry->checked = state;
        if (at == row)
            break;
    }
    afterRowsChanged(true);
}

bool QcProbView::eventFilter(QObject *watched, QEvent *event)
{
    if (!isEnabled() || isColumnHidden(ProbDataList::ColCheck))
        return QTableView::eventFilter(watched, event);
    if (watched == viewport()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const QModelIndex index = indexAt(mouse->position().toPoint());
            if (!index.isValid())
                return true;
            if (mouse->modifiers() & Qt::ShiftModifier) {
                shiftPress(index.row());
                return true;
            }
            if (index != currentIndex()) {
                setCurrentIndex(index);
                m_range.clear();
            }
            toggleRow(index.row());
            return true;
        }
        case QEvent::MouseMove:
            if (mouse->buttons() != Qt::NoButton)
                return true;
            break;
        case QEvent::MouseButtonDblClick: {
            if (mouse->modifiers() & Qt::ShiftModifier)
                return true;
            const QModelIndex index = indexAt(mouse->position().toPoint());
            const ProbRow *entry = m_list->visibleRow(index.row());
            if (!entry)
                return true;
            QString status = QStringLiteral("*");
            if (index.column() == ProbDataList::ColPending)
                status = QStringLiteral("0");
            else if (index.column() == ProbDataList::ColOutstanding)
                status = QStringLiteral("1,2,6");
            else if (index.column() == ProbDataList::ColResolved)
                status = QStringLiteral("3,4,5");
            Q_EMIT ProbCodeSelected(entry->code, status);
            return true;
        }
        default:
            break;
        }
    } else if (watched == this && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
            if (ProbRow *entry = m_list->visibleRow(currentIndex().row())) {
                entry->checked = !entry->checked;
                m_model->reportLayoutChange();
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}

#include "moc_qcprobview.cpp"
