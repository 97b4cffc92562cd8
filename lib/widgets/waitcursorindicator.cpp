#include "widgets/waitcursorindicator.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

bool WaitCursorIndicator::isWaitShown() const
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

void WaitCursorIndicator::showWait()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void WaitCursorIndicator::hideWait()
{
    QGuiApplication::restoreOverrideCursor();
}

QString WaitCursorIndicator::activeWindowTitle() const
{
    const QWidget *window = QApplication::activeWindow();
    return window ? window->windowTitle() : QString();
}

void WaitCursorIndicator::rememberActiveWindow()
{
    rememberedWindow = QApplication::activeWindow();
}

void WaitCursorIndicator::raiseRememberedWindow()
{
    if (!rememberedWindow)
        return;
    rememberedWindow->activateWindow();
    rememberedWindow->raise();
}
