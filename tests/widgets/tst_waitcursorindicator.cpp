#include "net/zteventloop.h"
#include "widgets/waitcursorindicator.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QWidget>
#include <QtTest>

// The desktop indicator drives the application's real override cursor while a
// loop waits, and leaves a caller's own cursor as it was.
class TestWaitCursorIndicator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { BusyIndicator::install(&indicator); }
    void cleanup();
    void waitShowsTheWaitCursorAndRestoresTheCallers();
    void titleAndWindowAreTheActiveWindows();

private:
    WaitCursorIndicator indicator;
};

void TestWaitCursorIndicator::cleanup()
{
    BusyIndicator::install(nullptr);
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TestWaitCursorIndicator::waitShowsTheWaitCursorAndRestoresTheCallers()
{
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    ZTeventLoop loop;
    Qt::CursorShape during = Qt::ArrowCursor;
    QTimer::singleShot(10, &loop, [&] {
        during = QGuiApplication::overrideCursor()->shape();
        loop.slotQuit(1);
    });
    QCOMPARE(loop.exec(), 1);
    QCOMPARE(during, Qt::WaitCursor);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
}

void TestWaitCursorIndicator::titleAndWindowAreTheActiveWindows()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("ZTbrowse - Study 254"));
    window.show();
    QApplication::setActiveWindow(&window);
    QTRY_COMPARE(indicator.activeWindowTitle(), QStringLiteral("ZTbrowse - Study 254"));
    indicator.rememberActiveWindow();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    indicator.raiseRememberedWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

QTEST_MAIN(TestWaitCursorIndicator)
#include "tst_waitcursorindicator.moc"
