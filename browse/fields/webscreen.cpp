#include "fields/webscreen.h"

#include "fields/webframe.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const int kNarrow = 860;
const int kWide = 1100;

QPen thinPen(const QColor &colour)
{
    QPen pen(colour);
    pen.setWidth(1);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

} // namespace

WebScreen::WebScreen(int screenId, const QString &screenTitle, QWidget *parent)
    : QLabel(parent), id(screenId), title(screenTitle)
{
    setFixedSize(kNarrow, 26);
    titleRect = QRect(rect().x(), rect().y() + 8, fontMetrics().horizontalAdvance(title) + 36, 18);
}

void WebScreen::setWide(bool on)
{
    wide = on;
    setFixedWidth(on ? kWide : kNarrow);
}

WebFrame *WebScreen::frame() const
{
    return m_frame.data();
}

void WebScreen::setFrame(WebFrame *body)
{
    m_frame = body;
}

bool WebScreen::isBodyLocked() const
{
    return m_frame && m_frame->isLocked();
}

void WebScreen::slotShowScreen()
{
    expanded = !expanded;
    repaint();
    Q_EMIT ShowScreen(id, expanded);
}

bool WebScreen::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonPress: {
        if (isBodyLocked())
            return true;
        const QPoint position = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (titleRect.isValid() && titleRect.contains(position)) {
            expanded = !expanded;
            repaint();
            Q_EMIT ShowScreen(id, expanded);
        }
        return true;
    }
    case QEvent::Enter:
        if (!isBodyLocked() && titleRect.contains(mapFromGlobal(QCursor::pos()))) {
            QFont underlined = font();
            underlined.setUnderline(true);
            setFont(underlined);
            repaint();
        }
        break;
    case QEvent::Leave: {
        QFont plain = font();
        plain.setUnderline(false);
        setFont(plain);
        repaint();
        break;
    }
    default:
        break;
    }
    return QLabel::event(event);
}

void WebScreen::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect bar = rect();
    const QRect tab(bar.x(), bar.y() + 8, fontMetrics().horizontalAdvance(title) + 36, 18);
    QFont titleFont = font();
    titleFont.setPointSize(qMax(1, titleFont.pointSize() - 1));
    const bool locked = isBodyLocked();
    if (!expanded && locked)
        expanded = true;

    QPainterPath outline;
    outline.moveTo(tab.left(), tab.bottom());
    outline.lineTo(tab.left(), tab.top());
    outline.lineTo(tab.right() - 4, tab.top());
    outline.lineTo(tab.right(), tab.top() + 4);
    outline.lineTo(tab.right(), tab.bottom());
    outline.closeSubpath();
    const bool changedAway = m_frame && m_frame->changed && !m_frame->shown && !expanded;
    painter.fillPath(outline, changedAway ? QColor(255, 128, 0) : QColor(128, 128, 128));

    const int rx = tab.x();
    const int ry = tab.y();
    QPolygon arrow;
    if (expanded)
        arrow << QPoint(rx + 5, ry + 6) << QPoint(rx + 13, ry + 6) << QPoint(rx + 9, ry + 14);
    else
        arrow << QPoint(rx + 5, ry + 6) << QPoint(rx + 13, ry + 10) << QPoint(rx + 5, ry + 14);
    if (locked) {
        const QColor lightGrey(230, 230, 230);
        painter.setPen(Qt::NoPen);
        painter.setBrush(lightGrey);
        painter.drawPolygon(arrow);
        painter.setPen(thinPen(lightGrey));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRect(rx + 2, ry + 2, 14, 14));
        painter.drawLine(rx + 13, ry + 5, rx + 5, ry + 13);
        titleFont.setBold(true);
    } else {
        painter.setPen(thinPen(Qt::white));
        painter.setBrush(Qt::white);
        painter.drawPolygon(arrow);
    }
    painter.setFont(titleFont);
    const QString text = changedAway ? title + QStringLiteral(" *") : title;
    painter.drawText(QRect(rx + 20, ry, tab.width() - 20, 18), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                     text);
    painter.setPen(thinPen(QColor(128, 128, 128)));
    painter.drawLine(bar.left(), bar.top() + bar.height(), bar.right(), bar.top() + bar.height());
}

#include "moc_webscreen.cpp"
