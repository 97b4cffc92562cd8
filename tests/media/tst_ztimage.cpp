#include "media/ztimage.h"

#include <QPainter>
#include <QtTest>

// Page images with printed boxes and scale lines, drawn at test time.
class TestZTImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findBox_data();
    void findBox();
    void fitFieldBox();
    void fitFieldLine_data();
    void fitFieldLine();
    void monoImagesBecomeMsbFirst();
};

namespace {

QImage pageWithBox(const QRect &box)
{
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(Qt::black);
    painter.drawRect(box); // walls on box.left() .. box.left() + width
    return page;
}

} // namespace

void TestZTImage::findBox_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<QRect>("found");

    QTest::newRow("40 x 20 box") << QRect(50, 60, 40, 20) << QPoint(60, 70) << QRect(49, 59, 42, 22);
    QTest::newRow("seed outside every box") << QRect(50, 60, 40, 20) << QPoint(200, 200) << QRect();
    QTest::newRow("walls too close") << QRect(50, 60, 4, 20) << QPoint(52, 70) << QRect();
    QTest::newRow("box of 100 rows") << QRect(50, 60, 40, 100) << QPoint(60, 70) << QRect();
    QTest::newRow("seed off the page") << QRect(50, 60, 40, 20) << QPoint(-1, 70) << QRect();
}

void TestZTImage::findBox()
{
    QFETCH(QRect, box);
    QFETCH(QPoint, seed);
    QFETCH(QRect, found);
    const ZTImage page(pageWithBox(box));
    QCOMPARE(page.findBox(seed), found);
}

void TestZTImage::fitFieldBox()
{
    QImage image = pageWithBox(QRect(50, 60, 40, 20));
    {
        // Printed text over the middle of the box: a later seed still finds it.
        QPainter painter(&image);
        painter.fillRect(QRect(55, 63, 12, 6), Qt::black);
    }
    const ZTImage page(image);
    QCOMPARE(page.fitFieldBox(QRect(52, 62, 36, 16)), QRect(49, 59, 42, 22));
    QCOMPARE(page.fitFieldBox(QRect()), QRect());
    QCOMPARE(ZTImage().fitFieldBox(QRect(52, 62, 36, 16)), QRect());
}

void TestZTImage::fitFieldLine_data()
{
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<bool>("found");

    QTest::newRow("195 pixels under a 200-pixel field") << 195 << true;
    QTest::newRow("150 pixels is too short") << 150 << false;
}

void TestZTImage::fitFieldLine()
{
    QFETCH(int, lineLength);
    QFETCH(bool, found);

    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int left = 200 - lineLength / 2;
    for (int x = left; x < left + lineLength; ++x)
        image.setPixel(x, 50, qRgb(0, 0, 0));
    const ZTImage page(image);
    const QRect line = page.fitFieldLine(QRect(100, 40, 200, 10));
    QCOMPARE(line.isValid(), found);
    if (found)
        QCOMPARE(line, QRect(left - 1, 50, lineLength + 2, 1));
    QCOMPARE(page.fitFieldLine(QRect(500, 40, 200, 10)), QRect());
}

void TestZTImage::monoImagesBecomeMsbFirst()
{
    QImage lsb(16, 4, QImage::Format_MonoLSB);
    lsb.fill(0);
    lsb.setPixel(3, 1, 1);
    const ZTImage page(lsb);
    QCOMPARE(page.format(), QImage::Format_Mono);
    QCOMPARE(page.pixelIndex(3, 1), 1);
}

QTEST_GUILESS_MAIN(TestZTImage)
#include "tst_ztimage.moc"
