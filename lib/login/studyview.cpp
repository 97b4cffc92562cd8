#include "login/studyview.h"

#include "login/studylist.h"
#include "login/studymodel.h"
#include "login/studytable.h"
#include "widgets/loginbuttonfaces.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

QColor grey(int value)
{
    return QColor(value, value, value);
}

// A rectangle rounded at one end only: the other end reaches 8 pixels past the edge
// and is cut off by the button's own clipping.
QPainterPath endRounded(const QRectF &rect, bool left, bool right)
{
    QRectF shape = rect;
    if (!left)
        shape.setLeft(shape.left() - 8);
    if (!right)
        shape.setRight(shape.right() + 8);
    QPainterPath path;
    if (left || right)
        path.addRoundedRect(shape, 2, 2);
    else
        path.addRect(shape);
    return path;
}

} // namespace

StudyView::StudyView(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    studyBtn->setDefault(false);

    auto *body = new QVBoxLayout(styFm);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_model = new StudyModel(this);
    m_selection = new QItemSelectionModel(m_model, this);
    m_list = new StudyList(styFm);
    m_table = new StudyTable(styFm);
    m_list->setModel(m_model);
    m_list->setSelectionModel(m_selection);
    m_table->setModel(m_model);
    m_table->setSelectionModel(m_selection);
    body->addWidget(m_list);
    body->addWidget(m_table);
    m_table->hide();

    QPalette palette = sFm->palette();
    palette.setColor(QPalette::Window, QColor(84, 89, 95));
    sFm->setPalette(palette);
    sFm->setAutoFillBackground(true);

    connect(tvBtn, &QToolButton::toggled, this, &StudyView::slotShowListView);
    connect(lwBtn, &QToolButton::toggled, this, &StudyView::slotShowIconView);
    connect(sortIdBtn, &QToolButton::clicked, this, &StudyView::slotSortId);
    connect(sortNmBtn, &QToolButton::clicked, this, &StudyView::slotSortName);
    connect(sortStBtn, &QToolButton::clicked, this, &StudyView::slotSortStatus);
    for (QWidget *button : {static_cast<QWidget *>(tvBtn), static_cast<QWidget *>(lwBtn),
                            static_cast<QWidget *>(sortIdBtn), static_cast<QWidget *>(sortNmBtn),
                            static_cast<QWidget *>(sortStBtn), static_cast<QWidget *>(studyBtn)})
        button->installEventFilter(this);
    studyBtn->setFixedSize(100, 22);
}

StudyView::~StudyView() = default;

void StudyView::slotSortId()
{
    m_table->slotSortColumn(0);
}

void StudyView::slotSortName()
{
    m_table->slotSortColumn(1);
}

void StudyView::slotSortStatus()
{
    m_table->slotSortColumn(2);
}

void StudyView::showIcons(bool icons)
{
    m_model->setIconMode(icons);
    m_table->setVisible(!icons);
    m_list->setVisible(icons);
    if (icons)
        m_list->setFocus();
    else
        m_table->setFocus();
}

void StudyView::slotShowIconView(bool b)
{
    lwBtn->setChecked(b);
    showIcons(b);
}

void StudyView::slotShowListView(bool b)
{
    tvBtn->setChecked(b);
    showIcons(!b);
}

void StudyView::paintSortGlyph(QToolButton *button, QPainter *painter) const
{
    const QRectF r = button->rect();
    const qreal cx = r.center().x();
    const qreal x6 = cx + 6;
    const qreal y = r.y();
    const qreal h = r.height();
    painter->setPen(QPen(grey(127), 1));
    painter->setBrush(grey(127));
    painter->drawLine(QPointF(x6, y + 4), QPointF(x6, y + h - 4));
    painter->drawPolygon(QPolygonF({QPointF(cx + 4, y + 6), QPointF(x6, y + 2), QPointF(cx + 8, y + 6)}));
    painter->drawPolygon(QPolygonF({QPointF(cx + 4, y + h - 6), QPointF(x6, y + h - 2), QPointF(cx + 8, y + h - 6)}));
    painter->setBrush(Qt::NoBrush);
    if (button == sortStBtn) {
        const qreal m = y + h / 2;
        const qreal x = r.x();
        painter->drawPolyline(QPolygonF({QPointF(x + 3, m), QPointF(x + 5, m), QPointF(x + 7, y + 4),
                                         QPointF(x + 9, y + h - 4), QPointF(x + 11, m), QPointF(x + 13, m)}));
        return;
    }
    QFont font = painter->font();
    font.setPointSize(qMax(1, font.pointSize() - 2));
    painter->setFont(font);
    const QRectF half(r.x() + 3, r.y(), r.width() / 2 - (button == sortIdBtn ? 1 : 0), r.height());
    const bool numbers = button == sortIdBtn;
    painter->drawText(half, Qt::AlignLeft | Qt::AlignTop, numbers ? QStringLiteral("1") : QStringLiteral("A"));
    painter->drawText(half, Qt::AlignRight | Qt::AlignBottom, numbers ? QStringLiteral("9") : QStringLiteral("Z"));
}

void StudyView::paintToolButton(QToolButton *button, QPainter *painter) const
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->fillRect(button->rect(), Qt::transparent);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF r = button->rect();
    if (button == lwBtn || button == tvBtn) {
        const bool checked = button->isChecked();
        painter->fillPath(endRounded(r, button == lwBtn, button == tvBtn), checked ? grey(179) : grey(250));
        painter->setPen(QPen(checked ? grey(250) : grey(127), 1));
        if (button == lwBtn) {
            for (const QPointF &corner : {QPointF(4, 4), QPointF(4, 10), QPointF(13, 4), QPointF(13, 10)})
                painter->drawRect(QRectF(corner, QSizeF(5, 4)));
        } else {
            for (int y : {5, 9, 13})
                painter->fillRect(QRectF(4, y, 14, 1), checked ? grey(250) : grey(127));
        }
        return;
    }
    const QColor fill = button == m_pressedSort ? grey(220) : grey(250);
    painter->fillPath(endRounded(r, button == sortIdBtn, button == sortStBtn), fill);
    paintSortGlyph(button, painter);
}

bool StudyView::eventFilter(QObject *watched, QEvent *event)
{
    auto *tool = qobject_cast<QToolButton *>(watched);
    const bool sortButton = watched == sortIdBtn || watched == sortNmBtn || watched == sortStBtn;
    switch (event->type()) {
    case QEvent::Paint:
        if (tool) {
            QPainter painter(tool);
            paintToolButton(tool, &painter);
            return true;
        }
        if (watched == studyBtn) {
            QPainter painter(studyBtn);
            paintPrimaryButton(studyBtn, &painter, false, m_pressed, m_hover);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (sortButton) {
            m_pressedSort = tool;
            tool->update();
        } else if (watched == studyBtn) {
            m_hover = false;
            m_pressed = studyBtn->isEnabled();
            studyBtn->update();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (sortButton) {
            m_pressedSort = nullptr;
            tool->update();
        } else if (watched == studyBtn) {
            m_hover = true;
            m_pressed = false;
            studyBtn->update();
        }
        break;
    case QEvent::Enter:
        if (watched == studyBtn) {
            m_hover = studyBtn->isEnabled();
            studyBtn->update();
        }
        break;
    case QEvent::Leave:
        if (watched == studyBtn) {
            m_hover = false;
            studyBtn->update();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_studyview.cpp"
