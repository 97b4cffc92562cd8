#include "widgets/busyform.h"
#include "widgets/ztprogress.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The busy and progress dialogs. Their timer slots must not pump events: an
// event delivered from inside the slot could delete the dialog under it.
class TestBusyDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void angleSequence();
    void timerSlotsDeliverNoEvents();
    void ownerDeletesTurningForm();
    void notCancelableIgnoresEscape();
    void cancelableCancels_data();
    void cancelableCancels();
    void keyCloseIsExact();
    void keepsPositionWithoutActiveWindow();
    void ringIsPainted();
    void progressCreepsToItsLimit_data();
    void progressCreepsToItsLimit();
    void progressNeverReachesItsMaximumByItself();
    void cancelStopsTheTimer_data();
    void cancelStopsTheTimer();
};

void TestBusyDialogs::angleSequence()
{
    BusyForm busy;
    QCOMPARE(busy.angle(), 360.0);
    for (int expected = 359; expected >= 1; --expected) {
        busy.slotUpdate();
        QCOMPARE(busy.angle(), double(expected));
    }
    busy.slotUpdate();
    QCOMPARE(busy.angle(), 360.0); // 0 is never kept
}

void TestBusyDialogs::timerSlotsDeliverNoEvents()
{
    bool delivered = false;
    QTimer::singleShot(0, this, [&] { delivered = true; });

    BusyForm busy;
    busy.show();
    busy.slotUpdate();
    QVERIFY(!delivered);

    ZTprogress progress;
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setRange(0, 60);
    progress.show();
    progress.slotUpdateValue();
    QVERIFY(!delivered); // setValue() on a modal progress dialog would have pumped it
    QCOMPARE(progress.value(), 0);
    busy.close();
    QTRY_VERIFY(delivered);
}

void TestBusyDialogs::ownerDeletesTurningForm()
{
    // The owner deletes the form on the reply it was waiting for, while it turns.
    QPointer<BusyForm> busy = new BusyForm;
    busy->show();
    QVERIFY(busy->isTurning());
    QTimer::singleShot(40, [&] { delete busy; });
    QTRY_VERIFY(busy.isNull());
    QTest::qWait(40);
}

void TestBusyDialogs::notCancelableIgnoresEscape()
{
    BusyForm busy;
    busy.setCancelable(false);
    QSignalSpy canceled(&busy, &BusyForm::Canceled);
    busy.show();
    QVERIFY(QTest::qWaitForWindowExposed(&busy));
    QVERIFY(busy.findChild<QLabel *>(QStringLiteral("titleLb"))->isHidden());
    QTest::keyClick(&busy, Qt::Key_Escape);
    QVERIFY(busy.isVisible());
    QVERIFY(busy.isTurning());
    QCOMPARE(canceled.count(), 0);
    busy.close();
    QVERIFY(!busy.isTurning());
}

void TestBusyDialogs::cancelableCancels_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("escape") << "escape";
    QTest::newRow("title bar press") << "title";
    QTest::newRow("slot") << "slot";
}

void TestBusyDialogs::cancelableCancels()
{
    QFETCH(QString, how);
    BusyForm busy;
    busy.setTitle(QStringLiteral("Downloading..."));
    QSignalSpy canceled(&busy, &BusyForm::Canceled);
    busy.show();
    QVERIFY(QTest::qWaitForWindowExposed(&busy));
    auto *title = busy.findChild<QLabel *>(QStringLiteral("titleLb"));
    QCOMPARE(title->text(), QStringLiteral("Downloading..."));
    if (how == QLatin1String("escape"))
        QTest::keyClick(&busy, Qt::Key_Escape);
    else if (how == QLatin1String("title"))
        QTest::mousePress(title, Qt::LeftButton);
    else
        busy.slotClose();
    QVERIFY(!busy.isVisible());
    QVERIFY(!busy.isTurning());
    QCOMPARE(canceled.count(), 1);
}

void TestBusyDialogs::keyCloseIsExact()
{
    BusyForm busy;
    busy.setKey(QStringLiteral("Report7"));
    QSignalSpy canceled(&busy, &BusyForm::Canceled);
    busy.show();
    busy.slotClose(QStringLiteral("report7"));
    QVERIFY(busy.isVisible());
    busy.slotClose(QStringLiteral("Report7"));
    QVERIFY(!busy.isVisible());
    QCOMPARE(canceled.count(), 0); // closing by key is no cancel
}

void TestBusyDialogs::keepsPositionWithoutActiveWindow()
{
    BusyForm busy;
    busy.move(123, 45);
    QVERIFY(!QApplication::activeWindow());
    busy.show();
    QCOMPARE(busy.pos(), QPoint(123, 45));
    busy.close();
}

void TestBusyDialogs::ringIsPainted()
{
    BusyForm busy;
    busy.show();
    QVERIFY(QTest::qWaitForWindowExposed(&busy));
    auto *frame = busy.findChild<QFrame *>(QStringLiteral("busyFm"));
    QImage image(frame->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    frame->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The ring is 10 pixels thick, 10 below the frame's top: its left edge at
    // x = (w - s) / 2 with s = min(w, h) - 20; the middle is empty.
    const int s = qMin(frame->width(), frame->height()) - 20;
    const int left = (frame->width() - s) / 2;
    const QColor ring = image.pixelColor(left + 5, 10 + s / 2);
    QVERIFY2(ring.alpha() == 255 && ring.blue() > ring.red(), qPrintable(ring.name(QColor::HexArgb)));
    QCOMPARE(image.pixelColor(left + s / 2, 10 + s / 2).alpha(), 0);
    busy.close();
}

void TestBusyDialogs::progressCreepsToItsLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("reached");

    QTest::newRow("stops at limit + 1") << 48 << 40 << 20 << 49;
    QTest::newRow("no limit: one per tick") << 0 << 3 << 5 << 8;
    QTest::newRow("already past the limit") << 10 << 30 << 3 << 30;
}

void TestBusyDialogs::progressCreepsToItsLimit()
{
    QFETCH(int, limit);
    QFETCH(int, start);
    QFETCH(int, ticks);
    QFETCH(int, reached);
    ZTprogress progress;
    progress.setRange(0, 60);
    progress.setLimit(limit);
    progress.setValue(start);
    for (int i = 0; i < ticks; ++i)
        progress.slotUpdateValue();
    QCOMPARE(progress.value(), reached);
}

void TestBusyDialogs::progressNeverReachesItsMaximumByItself()
{
    ZTprogress progress;
    progress.setRange(0, 60);
    progress.setAutoClose(true);
    progress.setMinimumDuration(0);
    progress.setValue(55);
    progress.show();
    QSignalSpy canceled(&progress, &QProgressDialog::canceled);
    for (int i = 0; i < 10; ++i)
        progress.slotUpdateValue();
    QCOMPARE(progress.value(), 59);
    QVERIFY(progress.isVisible()); // not closed as finished while the step still runs
    progress.setValue(60);
    QVERIFY(!progress.isVisible());
}

void TestBusyDialogs::cancelStopsTheTimer_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel slot") << "cancel";
    QTest::newRow("cancel button") << "button";
    QTest::newRow("reject") << "reject";
    QTest::newRow("accept") << "accept";
    QTest::newRow("stop") << "stop";
}

void TestBusyDialogs::cancelStopsTheTimer()
{
    QFETCH(QString, how);
    ZTprogress progress;
    progress.setRange(0, 60);
    progress.setCancelButtonText(QStringLiteral("&Cancel"));
    progress.setValue(1);
    progress.show();
    progress.startUpdates(5);
    QTRY_VERIFY(progress.value() > 2);
    if (how == QLatin1String("cancel"))
        progress.cancel();
    else if (how == QLatin1String("button"))
        progress.findChild<QPushButton *>()->click();
    else if (how == QLatin1String("reject"))
        progress.reject();
    else if (how == QLatin1String("accept"))
        progress.accept();
    else
        progress.stopUpdates();
    QVERIFY(!progress.isUpdating());
    const int value = progress.value();
    QTest::qWait(50);
    QCOMPARE(progress.value(), value);
}

QTEST_MAIN(TestBusyDialogs)
#include "tst_busydialogs.moc"
