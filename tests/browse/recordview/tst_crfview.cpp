// The form page view: the arithmetic of scrolling to a requested rectangle
// and of measuring a scanned scale, zoom steps, and the snapshot of a page
// image from the demo study.
#include "demostudysession.h"
#include "studyserverfixture.h"
#include "testlocale.h"

#include "recordview/crfview.h"
#include "recordview/datawidget.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_CrfView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void measuredValue_data();
    void measuredValue();
    void scrollTarget_data();
    void scrollTarget();
    void zoomSteps();
    void snapshotOfAPageWithoutImageIdDoesNothing();
};

void tst_CrfView::initTestCase()
{
    applyTestLocale();
}

void tst_CrfView::measuredValue_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("measured");
    QTest::addColumn<double>("value");
    QTest::newRow("horizontal") << 100 << 160 << 300 << false << false << true << 30.0;
    QTest::newRow("reversed") << 100 << 160 << 300 << true << false << true << 70.0;
    QTest::newRow("vertical") << 100 << 160 << 300 << false << true << true << 70.0;
    QTest::newRow("mark before the start") << 100 << 90 << 300 << false << false << false << 0.0;
    QTest::newRow("end before the mark") << 100 << 160 << 150 << false << false << false << 0.0;
    QTest::newRow("no start") << 0 << 160 << 300 << false << false << false << 0.0;
}

void tst_CrfView::measuredValue()
{
    QFETCH(int, start);
    QFETCH(int, mark);
    QFETCH(int, end);
    QFETCH(bool, reversed);
    QFETCH(bool, vertical);
    QFETCH(bool, measured);
    QFETCH(double, value);
    double got = -1;
    QCOMPARE(CrfView::measuredValue(start, mark, end, 0, 100, reversed, vertical, &got), measured);
    if (measured)
        QCOMPARE(got, value);
}

void tst_CrfView::scrollTarget_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("height");
    QTest::addColumn<QPoint>("target");
    QTest::newRow("a page twice as high") << QRect(500, 700, 40, 20) << 2200 << QPoint(1100, 1600);
    QTest::newRow("a page of 1100 pixels") << QRect(500, 700, 40, 20) << 1100 << QPoint(500, 750);
}

void tst_CrfView::scrollTarget()
{
    QFETCH(QRect, rect);
    QFETCH(int, height);
    QFETCH(QPoint, target);
    QCOMPARE(CrfView::scrollTarget(rect, QSize(600, 400), height), target);
}

void tst_CrfView::zoomSteps()
{
    Study study;
    CrfView view;
    view.setStudy(&study);
    view.canvas()->canvasMode = DataWidget::PageOnlyMode;
    view.slotZoom(1.1);
    view.slotZoom(1.1);
    QCOMPARE(qRound(view.zoom() * 100), 121);
    view.slotZoom(1.1);
    QCOMPARE(qRound(view.zoom() * 1000), 1331);
    view.slotZoom(1.0);
    QCOMPARE(view.zoom(), 1.0);
}

void tst_CrfView::snapshotOfAPageWithoutImageIdDoesNothing()
{
    Study study;
    CrfView view;
    view.setStudy(&study);
    int asked = 0;
    view.setFileAsker([&asked](const QString &, const QString &) {
        ++asked;
        return QString();
    });
    QSignalSpy available(&view, &CrfView::CRFisAvailable);
    view.showImage(QStringLiteral("not an image"), nullptr);
    QCOMPARE(available.size(), 1);
    QCOMPARE(available.first().first().toBool(), false);
    view.slotSnapshot();
    QCOMPARE(asked, 0);
}

QTEST_MAIN(tst_CrfView)
#include "tst_crfview.moc"
