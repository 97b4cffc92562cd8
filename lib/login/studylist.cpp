#include "login/studylist.h"

#include "login/studychooserpaint.h"
#include "login/studymodel.h"
#include "net/studylistreply.h"
#include "widgets/itemglyphs.h"

#include <QKeyEvent>
#include <QPainter>

StudyList::StudyList(QWidget *parent)
    : QListView(parent)
{
    setWrapping(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setFocusPolicy(Qt::StrongFocus);
    setGridSize(QSize(128, 96));
    setStyleSheet(QStringLiteral("QListView::item:selected { background-color: #d1e7fd; color: black;};"));
    connect(this, &QListView::activated, this, &StudyList::slotOpenStudy);
    installEventFilter(this);
}

int StudyList::studyCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

void StudyList::refresh()
{
    update();
    viewport()->update();
}

void StudyList::setModel(QAbstractItemModel *model)
{
    m_model = qobject_cast<StudyModel *>(model);
    QListView::setModel(model);
}

void StudyList::setSelectionModel(QItemSelectionModel *selectionModel)
{
    QListView::setSelectionModel(selectionModel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
}

void StudyList::slotOpenStudy(const QModelIndex &index)
{
    if (StudyItem *item = m_model ? m_model->item(index) : nullptr)
        emit OpenStudy(item);
}

bool StudyList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && studyCount() > 0 && currentIndex().isValid())
            slotOpenStudy(currentIndex());
    }
    return QListView::eventFilter(watched, event);
}

void StudyList::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (!m_model || m_model->rowCount() == 0) {
        StudyChooserPaint::paintNoStudy(viewport(), "StudyList");
        return;
    }
    QPainter painter(viewport());
    QFont font = painter.font();
    font.setPointSize(qMax(1, font.pointSize() - 1));
    painter.setFont(font);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        const QRect cell = visualRect(index);
        if (!cell.isValid() || !viewport()->rect().intersects(cell))
            continue;
        const QRect icon(cell.x() + (cell.width() - 64) / 2, cell.y(), 64, 64);
        const StudyItem *item = m_model->item(row);
        painter.save();
        paintStudyCard(&painter, icon, StudyListReply::availability(item->status), QString::number(item->number),
                       StudyChooserPaint::logoOf(m_db, item));
        painter.restore();
    }
}

void StudyList::resizeEvent(QResizeEvent *event)
{
    setUpdatesEnabled(false);
    QListView::resizeEvent(event);
    if (isVisible() && m_model)
        m_model->setIconMode(true);
    setUpdatesEnabled(true);
}

void StudyList::showEvent(QShowEvent *event)
{
    QListView::showEvent(event);
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (!selected.isEmpty())
        scrollTo(selected.first(), QAbstractItemView::EnsureVisible);
    refresh();
}

#include "moc_studylist.cpp"
