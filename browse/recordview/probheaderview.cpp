#include "recordview/probheaderview.h"

#include "recordview/probdatalist.h"

#include <QMouseEvent>
#include <QPainter>

ProbHeaderView::ProbHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
}

ProbHeaderView::~ProbHeaderView() = default;

void ProbHeaderView::setToggleShown(bool shown)
{
    m_toggleShown = shown;
    viewport()->update();
}

void ProbHeaderView::setChecked(bool checked)
{
    m_checked = checked;
    viewport()->update();
}

void ProbHeaderView::mousePressEvent(QMouseEvent *event)
{
    if (m_toggleShown && m_toggleRect.isValid() && m_toggleRect.contains(event->position().toPoint())) {
        m_checked = !m_checked;
        viewport()->update();
        Q_EMIT Toggled(m_checked);
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void ProbHeaderView::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    if (!m_toggleShown)
        return;
    QPainter painter(viewport());
    for (int section = 0; section < count(); ++section) {
        if (isSectionHidden(section))
            continue;
        const QRect box(sectionViewportPosition(section), 0, sectionSize(section), height());
        if (section != ProbDataList::ColLabel) {
            painter.fillRect(box.adjusted(1, 0, -1, 0), palette().button());
            painter.drawText(box, Qt::AlignCenter, model()->headerData(section, Qt::Horizontal).toString());
            continue;
        }
        const QRect label(box.x() + 24, box.y(), box.width() / 2, box.height());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, tr("Query Category"));
        m_toggleRect = QRect(label.right() + 4, box.y() + (box.height() - 16) / 2, 16, 16);
        painter.setPen(Qt::darkGray);
        painter.setBrush(Qt::white);
        painter.drawRect(m_toggleRect.adjusted(0, 0, -1, -1));
        if (m_checked) {
            painter.setPen(QPen(QColor(0, 160, 0), 2));
            painter.drawLine(m_toggleRect.left() + 3, m_toggleRect.center().y(), m_toggleRect.center().x() - 1,
                             m_toggleRect.bottom() - 3);
            painter.drawLine(m_toggleRect.center().x() - 1, m_toggleRect.bottom() - 3, m_toggleRect.right() - 3,
                             m_toggleRect.top() + 3);
        }
        painter.setPen(palette().color(QPalette::ButtonText));
        const QRect all(m_toggleRect.right() + 8, box.y(), box.right() - m_toggleRect.right() - 8, box.height());
        painter.drawText(all, Qt::AlignLeft | Qt::AlignVCenter, tr("All"));
    }
}

#include "moc_probheaderview.cpp"
