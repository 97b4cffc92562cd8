#include "records/rescaleimage.h"

#include <QImage>
#include <QtTest>

class TestRescaleImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scalesFrom300DotsPerInch();
};

void TestRescaleImage::scalesFrom300DotsPerInch()
{
    QImage image(2550, 3300, QImage::Format_Grayscale8);
    image.fill(255);
    rescaleImage(image, 306, 294);
    QCOMPARE(image.size(), QSize(2601, 3234));
    QCOMPARE(image.dotsPerMeterX(), 12048);
    QCOMPARE(image.dotsPerMeterY(), 11575);
}

QTEST_GUILESS_MAIN(TestRescaleImage)
#include "tst_rescaleimage.moc"
