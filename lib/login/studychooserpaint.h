#pragma once

class LocalDB;
class QPainter;
class QWidget;
struct StudyItem;

#include <QPixmap>

// What the two chooser views draw alike: the "No Study" notice of an empty list,
// and the logo of a study from the local store.
namespace StudyChooserPaint {

void paintNoStudy(QWidget *viewport, const char *context);
QPixmap logoOf(const LocalDB *db, const StudyItem *item);

} // namespace StudyChooserPaint
