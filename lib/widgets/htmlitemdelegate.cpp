#include "widgets/htmlitemdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextDocument>

void HtmlItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() == 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString html = opt.text;
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    QTextDocument document;
    document.setHtml(html);
    painter->save();
    painter->translate(opt.rect.topLeft());
    const QRect clip(0, 0, opt.rect.width(), opt.rect.height());
    painter->setClipRect(clip);
    document.drawContents(painter, clip);
    painter->restore();
}

QSize HtmlItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index);
}

#include "moc_htmlitemdelegate.cpp"
