#include "fields/ztcombocell.h"

#include "records/fielddata.h"

#include <QPainter>

ZTcomboCell::ZTcomboCell(QWidget *parent)
    : QComboBox(parent)
{
    setFrame(false);
    setMinimumSize(40, 24);
    connect(this, &QComboBox::currentIndexChanged, this, &ZTcomboCell::slotValueChanged);
}

void ZTcomboCell::setEditable(bool on)
{
    editable = on;
    if (!on)
        connect(this, &QComboBox::currentIndexChanged, this, &ZTcomboCell::slotRevertValue, Qt::UniqueConnection);
}

void ZTcomboCell::slotRevertValue(int new_idx)
{
    if (keptIndex < 0 || new_idx == keptIndex)
        return;
    const QSignalBlocker quiet(this);
    setCurrentIndex(keptIndex);
}

void ZTcomboCell::slotValueChanged()
{
    if (!editable || !data)
        return;
    data->value = currentText().section(QLatin1Char(':'), 0, 0);
    Q_EMIT data->FieldDataChanged();
}

bool ZTcomboCell::event(QEvent *event)
{
    return QComboBox::event(event);
}

void ZTcomboCell::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    const QRect outer(0, 0, width() - 1, height() - 1);
    painter.drawRect(outer);
    painter.drawRect(outer.adjusted(1, 1, -1, -1));
}

#include "moc_ztcombocell.cpp"
