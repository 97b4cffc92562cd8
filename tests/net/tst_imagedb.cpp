#include "net/imagedb.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QImage filled(const QColor &color)
{
    QImage image(16, 12, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

class TestImageDB : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeReplaceAndRead();
    void createExpectsANewFile();
};

void TestImageDB::storeReplaceAndRead()
{
    QTemporaryDir dir;
    ImageDB store(dir.filePath(QStringLiteral("pages.db")));
    QString error;
    QVERIFY2(store.create(error), qPrintable(error));

    const QString key = QStringLiteral("0001/page's 1%_");
    store.storeImage(key, filled(Qt::red));
    store.storeImage(key, filled(Qt::blue));
    QCOMPARE(store.image(key).pixelColor(3, 3), QColor(Qt::blue));

    // A null image leaves the earlier one in place.
    store.storeImage(key, QImage());
    QCOMPARE(store.image(key).pixelColor(3, 3), QColor(Qt::blue));
    QCOMPARE(store.image(key).size(), QSize(16, 12));

    QVERIFY(store.image(QStringLiteral("never stored")).isNull());
    QVERIFY(store.image(QStringLiteral("0001/page's 1%")).isNull());

    store.clear();
    QVERIFY(store.image(key).isNull());
}

void TestImageDB::createExpectsANewFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.db"));
    {
        ImageDB first(path);
        QString error;
        QVERIFY(first.create(error));
    }
    ImageDB second(path);
    QString error;
    QVERIFY(!second.create(error));
    QVERIFY2(error.startsWith(QLatin1String("Error executing SQL: ")), qPrintable(error));

    ImageDB nowhere(dir.filePath(QStringLiteral("missing/folder/pages.db")));
    QVERIFY(!nowhere.create(error));
    QVERIFY2(error.startsWith(QLatin1String("Error opening database: ")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestImageDB)
#include "tst_imagedb.moc"
