#include "fields/ztlinecell.h"

#include "fields/celleditorset.h"
#include "model/field.h"
#include "records/fielddata.h"
#include "widgets/zteditmenu.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>

ZTlineCell::ZTlineCell(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setMinimumSize(16, 24);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setTextMargins(3, 0, 3, 0);
    connect(this, &QWidget::customContextMenuRequested, this, &ZTlineCell::slotCustomContextMenuRequested);
    connect(this, &QLineEdit::textChanged, this, &ZTlineCell::slotValueChanged);
}

void ZTlineCell::setFieldData(FieldData *value)
{
    data = value;
    colorState = data ? data->colorState : 0;
    applyCellColors(this, colorState);
    if (!data)
        return;
    const int width = data->field ? int(data->field->getStore()) : data->storeWidth;
    setMaxLength(2 * qMax(int(data->value.size()), width));
}

bool ZTlineCell::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->text().contains(QLatin1Char('|'))) {
            QApplication::beep();
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            break;
        default:
            if (isFixedCellValue(data) || isReadOnly())
                return true;
            break;
        }
    }
    return QLineEdit::event(event);
}

void ZTlineCell::focusInEvent(QFocusEvent *event)
{
    deselect();
    QLineEdit::focusInEvent(event);
}

void ZTlineCell::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    const QRect outer(0, 0, width() - 1, height() - 1);
    painter.drawRect(outer);
    painter.drawRect(outer.adjusted(1, 1, -1, -1));
}

void ZTlineCell::slotCustomContextMenuRequested()
{
    if (menu)
        menu->popup(QCursor::pos());
}

void ZTlineCell::slotValueChanged()
{
    if (!data)
        return;
    data->value = text();
    Q_EMIT data->FieldDataChanged();
}

#include "moc_ztlinecell.cpp"
