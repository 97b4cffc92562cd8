#include "login/studytable.h"

#include "login/studychooserpaint.h"
#include "login/studymodel.h"
#include "net/studylistreply.h"
#include "widgets/itemglyphs.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>

StudyTable::StudyTable(QWidget *parent)
    : QTableView(parent)
{
    setWordWrap(false);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    QHeaderView *header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setFixedHeight(24);
    QFont font = header->font();
    font.setPointSize(qMax(1, font.pointSize() - 2));
    header->setFont(font);
    verticalHeader()->setMinimumWidth(24);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setStyleSheet(QStringLiteral("QTableView::item:selected { background-color: #d1e7fd; color: black;};"));
    connect(this, &QTableView::activated, this, &StudyTable::slotOpenStudy);
    connect(header, &QHeaderView::sectionClicked, this, &StudyTable::slotSortColumn);
    verticalHeader()->viewport()->installEventFilter(this);
    viewport()->installEventFilter(this);
    installEventFilter(this);
    horizontalHeader()->hide();
    verticalHeader()->hide();
}

int StudyTable::studyCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

StudyItem *StudyTable::currentItem() const
{
    return m_model ? m_model->item(currentIndex()) : nullptr;
}

void StudyTable::selectRowQuietly(int row)
{
    // The study stays the same: nobody is told it was selected again.
    const QSignalBlocker blocker(this);
    selectRow(row);
}

void StudyTable::selectStudy(int number)
{
    if (!m_model)
        return;
    for (int row = 1; row < m_model->rowCount(); ++row) {
        if (m_model->item(row)->number == number) {
            selectRow(row);
            return;
        }
    }
}

void StudyTable::fitRows()
{
    if (m_model) {
        for (int row = 0; row < m_model->rowCount(); ++row)
            setRowHeight(row, 24);
    }
    setColumnWidth(0, 60);
    resizeColumnToContents(1);
    viewport()->update();
    verticalHeader()->viewport()->update();
}

void StudyTable::setModel(QAbstractItemModel *model)
{
    m_model = qobject_cast<StudyModel *>(model);
    QTableView::setModel(model);
    if (m_model)
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &StudyTable::slotLayoutChanged);
    slotLayoutChanged();
}

void StudyTable::setSelectionModel(QItemSelectionModel *selectionModel)
{
    QTableView::setSelectionModel(selectionModel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(selectionModel, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) { slotSelected(current); });
}

void StudyTable::slotSortColumn(int col)
{
    if (!m_model)
        return;
    const StudyItem *current = currentItem();
    const int number = current ? current->number : 0;
    m_model->sort(col, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_descending = !m_descending;
    if (number <= 0)
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->item(row)->number == number) {
            selectRowQuietly(row);
            break;
        }
    }
}

void StudyTable::slotLayoutChanged()
{
    const bool rows = studyCount() > 0;
    horizontalHeader()->setVisible(rows);
    verticalHeader()->setVisible(rows);
}

void StudyTable::slotSelected(const QModelIndex &index)
{
    emit StudySelected(m_model ? m_model->item(index) : nullptr);
}

void StudyTable::slotOpenStudy(const QModelIndex &index)
{
    if (StudyItem *item = m_model ? m_model->item(index) : nullptr)
        emit OpenStudy(item);
}

void StudyTable::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    fitRows();
}

void StudyTable::paintHeaderCards()
{
    QHeaderView *header = verticalHeader();
    QPainter painter(header->viewport());
    const int rows = m_model->rowCount();
    int first = qMax(0, header->visualIndexAt(0) - 1);
    int last = header->visualIndexAt(header->viewport()->height() - 1);
    if (last < 0)
        last = rows - 1;
    for (int row = first; row <= last && row < rows; ++row) {
        const StudyItem *item = m_model->item(row);
        const QRect card(4, header->sectionViewportPosition(row) + 3, 18, 18);
        painter.save();
        paintStudyCardSmall(&painter, card, StudyListReply::availability(item->status),
                            StudyChooserPaint::logoOf(m_db, item));
        painter.restore();
    }
}

bool StudyTable::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        if (watched == viewport() && studyCount() == 0) {
            StudyChooserPaint::paintNoStudy(viewport(), "StudyTable");
            return true;
        }
        if (watched == verticalHeader()->viewport() && studyCount() > 0) {
            paintHeaderCards();
            return true;
        }
    } else if (watched == this && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && studyCount() > 0 && currentIndex().isValid())
            slotOpenStudy(currentIndex());
    }
    return QTableView::eventFilter(watched, event);
}

#include "moc_studytable.cpp"
