#include "fields/webframe.h"

#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/webfield.h"
#include "fields/webscreen.h"
#include "fields/webtable.h"

#include <QVBoxLayout>

WebFrame::WebFrame(WebScreen *bar, QWidget *parent)
    : QFrame(parent), m_screen(bar)
{
    layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("webfm_lyt"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    setMinimumHeight(0);
    setFixedWidth(860);
}

void WebFrame::setWide(bool on)
{
    wide = on;
    setFixedWidth(on ? 1100 : 860);
}

void WebFrame::addField(WebField *row)
{
    layout->addWidget(row, 0);
    rows.append(row);
}

void WebFrame::addWidget(QWidget *widget)
{
    layout->addWidget(widget);
}

void WebFrame::setShown(bool show)
{
    if (show != shown) {
        shown = show;
        setVisible(show);
        if (m_screen && m_screen->expanded != show) {
            m_screen->expanded = show;
            Q_EMIT m_screen->ShowScreen(m_screen->id, show);
            m_screen->repaint();
        }
    }
    changed = false;
    if (m_screen)
        m_screen->repaint();
}

WebScreen *WebFrame::screen() const
{
    return m_screen.data();
}

bool WebFrame::isLocked() const
{
    if (screenCount <= 1)
        return true;
    const FieldWidget *current = currentFieldWidget();
    for (const WebField *row : rows) {
        if (current && row->fieldWidget == current)
            return true;
    }
    return false;
}

void WebFrame::slotValueChanged(FieldWidget *w)
{
    if (!w)
        return;
    for (const WebField *row : std::as_const(rows)) {
        if (row->fieldWidget == w && w->displayMode != 2) {
            changed = true;
            if (m_screen)
                m_screen->repaint();
            return;
        }
    }
}

int WebFrame::layoutFieldRects(int x, int y, int *nextY)
{
    if (m_screen)
        y += m_screen->height();
    *nextY = y;
    if (!shown)
        return y + 2;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *item = layout->itemAt(i)->widget();
        if (auto *table = qobject_cast<WebTable *>(item)) {
            table->setFieldRects(x, y);
            y += table->layoutHeight();
        } else if (auto *row = qobject_cast<WebField *>(item)) {
            if (row->fieldWidget)
                row->fieldWidget->setWebGeometry(QRect(x, y, row->width(), row->height()));
            if (!row->isHidden())
                y += row->height();
        }
    }
    *nextY = y;
    return y;
}

#include "moc_webframe.cpp"
