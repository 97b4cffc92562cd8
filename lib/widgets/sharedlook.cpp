#include "widgets/sharedlook.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>

#include <cmath>

namespace {

bool holds(const QRect &area, const QPoint &topLeft, const QSize &size)
{
    return area.contains(topLeft) && area.contains(topLeft + QPoint(size.width(), size.height()));
}

} // namespace

void moveWidgetOntoScreen(QWidget *widget, const QPoint &position, const QSize &size)
{
    if (!widget)
        return;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary && holds(primary->availableGeometry(), position, size)) {
        widget->move(position);
        return;
    }
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        return;
    for (QScreen *screen : screens) {
        if (holds(screen->geometry(), position, size)) {
            widget->move(position);
            return;
        }
    }
}

QFont fixedPitchFont()
{
    static bool computed = false;
    static QFont font;
    if (!computed) {
        computed = true;
        const bool mingLiU = QFontDatabase::families().contains(QStringLiteral("MingLiU"));
        const QString family = mingLiU ? QStringLiteral("MingLiU") : QStringLiteral("Lucida Console");
        for (int points = mingLiU ? 18 : 13; points >= 6; --points) {
            QFont candidate(family, points, QFont::Bold, false);
            if (QFontMetrics(candidate).height() <= 21) {
                font = candidate;
                break;
            }
        }
    }
    return font;
}

QPointer<QStyle> fusionStyle()
{
    static QPointer<QStyle> style;
    if (!style)
        style = QStyleFactory::create(QStringLiteral("Fusion"));
    return style;
}
