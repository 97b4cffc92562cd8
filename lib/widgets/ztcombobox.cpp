#include "widgets/ztcombobox.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

ZTcomboBox::ZTcomboBox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, &ZTcomboBox::slotChangeTip);
    view()->viewport()->installEventFilter(this);
}

void ZTcomboBox::setItemTips(const QStringList &tips)
{
    m_tips = tips;
}

QString ZTcomboBox::tipOf(int index) const
{
    return index < m_tips.size() ? m_tips.at(index) : itemText(index);
}

void ZTcomboBox::slotChangeTip(int index)
{
    if (index < 0 || index >= count())
        return;
    setCurrentIndex(index);
    setToolTip(tipOf(index));
}

bool ZTcomboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view()->viewport() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = view()->indexAt(help->pos());
        if (index.isValid()) {
            QToolTip::showText(help->globalPos(), tipOf(index.row()), view());
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

#include "moc_ztcombobox.cpp"
