#include "login/studychooserpaint.h"

#include "login/studyitem.h"
#include "net/localdb.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

namespace StudyChooserPaint {

void paintNoStudy(QWidget *viewport, const char *context)
{
    QPainter painter(viewport);
    QFont font = viewport->font();
    font.setPointSize((font.pointSize() / 2) * 2 + 10);
    painter.setFont(font);
    painter.setPen(QColor(Qt::lightGray));
    painter.drawText(viewport->rect(), Qt::AlignCenter, QCoreApplication::translate(context, "No Study"));
}

QPixmap logoOf(const LocalDB *db, const StudyItem *item)
{
    if (!db || !item)
        return QPixmap();
    return db->logoPixmap(item->number);
}

} // namespace StudyChooserPaint
