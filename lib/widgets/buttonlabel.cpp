#include "widgets/buttonlabel.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

void paintPushButtonLabel(QWidget *button, QPainter *painter, const QColor &textColour,
                          const QIcon &icon, const QSize &iconSize)
{
    QStyleOptionButton option;
    option.initFrom(button);
    if (auto *pushButton = qobject_cast<QAbstractButton *>(button)) {
        option.text = pushButton->text();
        option.icon = pushButton->icon();
        option.iconSize = pushButton->iconSize();
    }
    if (!icon.isNull()) {
        option.icon = icon;
        option.iconSize = iconSize;
    }
    QPalette palette = option.palette;
    palette.setColor(QPalette::ButtonText, textColour);
    option.palette = palette;
    button->style()->drawControl(QStyle::CE_PushButtonLabel, &option, painter, button);
}
