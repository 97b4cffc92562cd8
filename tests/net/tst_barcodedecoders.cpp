#include "net/barcodedecoders.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The run widths of one image row: dark runs positive, light runs negative.
QList<int> rowRuns(const QImage &image, int y)
{
    QList<int> runs;
    for (int x = 0; x < image.width(); ++x) {
        const bool dark = qGray(image.pixel(x, y)) < 128;
        if (!runs.isEmpty() && (runs.last() > 0) == dark)
            runs.last() += dark ? 1 : -1;
        else
            runs.append(dark ? 1 : -1);
    }
    return runs;
}

QString readPitch(const QList<int> &runs)
{
    return decodePitchBarcode(int(runs.size()), runs.constData());
}

QString readCode39(const QList<int> &runs, bool withCheck)
{
    return decodeCode39(int(runs.size()), runs.constData(), withCheck);
}

struct PitchLayout
{
    int leadingQuiet = 60;
    int trailingQuiet = 200;
    int pitch = 14;
    int narrow = 3;
    int wide = 8;
    int breakAfterBar = -1;  // a wide gap after this bar
    int wanderAtBar = -1;    // this bar's pair is 15 % wider than the pitch
};

// Draws a pitch code: each bit a narrow or wide bar starting at a constant pitch.
QImage drawPitchCode(const QList<int> &bits, const PitchLayout &layout = {})
{
    int width = layout.leadingQuiet + int(bits.size()) * layout.pitch * 2 + layout.trailingQuiet + 120;
    QImage image(width, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    int x = layout.leadingQuiet;
    for (int k = 0; k < bits.size(); ++k) {
        painter.fillRect(x, 0, bits.at(k) ? layout.wide : layout.narrow, 40, Qt::black);
        x += layout.pitch;
        if (k == layout.wanderAtBar)
            x += layout.pitch * 15 / 100 + 1;
        if (k == layout.breakAfterBar)
            x += 3 * layout.pitch;
    }
    painter.end();
    return image.copy(0, 0, x + layout.trailingQuiet, 40);
}

QList<int> bitsOf(int value, int count)
{
    QList<int> bits;
    for (int k = count - 1; k >= 0; --k)
        bits.append((value >> k) & 1);
    return bits;
}

QList<int> pitchBits(const QList<int> &numbers)
{
    QList<int> bits = bitsOf(numbers.at(0), 8);
    for (qsizetype i = 1; i < numbers.size(); ++i)
        bits += bitsOf(numbers.at(i), 9);
    return bits;
}

} // namespace

Q_DECLARE_METATYPE(PitchLayout)

class TestBarcodeDecoders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void pitchCode_data();
    void pitchCode();

    void code39_data();
    void code39();
    void code39AfterABrokenStart();
    void tooFewRuns();

private:
    QList<int> zintRuns(const QString &data, bool withCheck);

    QTemporaryDir m_dir;
};

void TestBarcodeDecoders::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestBarcodeDecoders::pitchCode_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<PitchLayout>("layout");
    QTest::addColumn<QString>("expected");

    QTest::newRow("17 bars") << QList<int> { 254, 300 } << PitchLayout {} << "254 300";
    QTest::newRow("17 bars, all narrow") << QList<int> { 0, 0 } << PitchLayout {} << "0 0";
    QTest::newRow("26 bars") << QList<int> { 1, 2, 511 } << PitchLayout {} << "1 2 511";
    QTest::newRow("26 bars, all wide") << QList<int> { 255, 511, 511 } << PitchLayout {} << "255 511 511";
    PitchLayout far;
    far.leadingQuiet = 700;
    QTest::newRow("start beyond the first fifth") << QList<int> { 254, 300 } << far << "";
    PitchLayout wander;
    wander.wanderAtBar = 9;
    QTest::newRow("pitch wanders by 15 %") << QList<int> { 254, 300 } << wander << "";
    PitchLayout broken;
    broken.leadingQuiet = 30;
    broken.trailingQuiet = 40;
    broken.breakAfterBar = 19;
    QTest::newRow("26 bars broken after 20") << QList<int> { 77, 300, 12 } << broken << "";
}

void TestBarcodeDecoders::pitchCode()
{
    QFETCH(QList<int>, numbers);
    QFETCH(PitchLayout, layout);
    QFETCH(QString, expected);

    const QImage image = drawPitchCode(pitchBits(numbers), layout);
    const QString decoded = readPitch(rowRuns(image, 20));
    QCOMPARE(decoded, expected);
    QCOMPARE(decoded.isNull(), expected.isEmpty());
}

// Code 39 symbols drawn by zint, an independent encoder.
QList<int> TestBarcodeDecoders::zintRuns(const QString &data, bool withCheck)
{
    const QString file = m_dir.filePath(QStringLiteral("code.png"));
    QStringList arguments { "--barcode=CODE39", "--notext", "--quietzones", "--scale=2", "--data=" + data,
                            "--output=" + file };
    if (withCheck)
        arguments << "--vers=1";
    QProcess zint;
    zint.start(QStringLiteral("zint"), arguments);
    if (!zint.waitForFinished(30000) || zint.exitCode() != 0)
        return {};
    const QImage image(file);
    if (image.isNull())
        return {};
    return rowRuns(image, image.height() / 2);
}

void TestBarcodeDecoders::code39_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("drawnWithCheck");
    QTest::addColumn<bool>("readWithCheck");
    QTest::addColumn<QString>("expected");

    const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    QTest::newRow("digits") << "123" << false << false << "123";
    QTest::newRow("every character") << alphabet << false << false << alphabet;
    QTest::newRow("check character") << "12" << true << true << "12";
    QTest::newRow("every character with check") << alphabet << true << true << alphabet;
    QTest::newRow("check character kept when not asked") << "12" << true << false << "123";
    QTest::newRow("wrong check character") << "124" << false << true << "";
    QTest::newRow("study keys") << "254-3-12" << true << true << "254-3-12";
}

void TestBarcodeDecoders::code39()
{
    QFETCH(QString, data);
    QFETCH(bool, drawnWithCheck);
    QFETCH(bool, readWithCheck);
    QFETCH(QString, expected);

    const QList<int> runs = zintRuns(data, drawnWithCheck);
    QVERIFY2(runs.size() > 10, "zint drew no code");
    const QString decoded = readCode39(runs, readWithCheck);
    QCOMPARE(decoded, expected);
    QCOMPARE(decoded.isNull(), expected.isEmpty());
}

void TestBarcodeDecoders::code39AfterABrokenStart()
{
    const QList<int> code = zintRuns(QStringLiteral("ABC"), false);
    QVERIFY(code.size() > 20);
    // The quiet zone, the start character and its gap of a code, then nine
    // runs that are no character, then a wide space and the whole code.
    QList<int> runs = code.mid(0, 11);
    runs += QList<int> { 4, -4, 4, -4, 4, -4, 4, -4, 4 };
    runs += -40 + code.first();
    runs += code.mid(1);
    QCOMPARE(readCode39(runs, false), QStringLiteral("ABC"));
}

void TestBarcodeDecoders::tooFewRuns()
{
    const QList<int> code = zintRuns(QStringLiteral("1"), false);
    QVERIFY(readCode39(code.mid(0, 9), false).isNull());
    QVERIFY(readCode39({}, false).isNull());
    QVERIFY(readPitch(code.mid(0, 9)).isNull());
    QVERIFY(decodePitchBarcode(0, nullptr).isNull());
    QVERIFY(decodeCode39(0, nullptr, true).isNull());
}

QTEST_GUILESS_MAIN(TestBarcodeDecoders)
#include "tst_barcodedecoders.moc"
