#include "records/filetypedetection.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QtEndian>
#include <QtTest>

namespace {

QByteArray imageFile(const char *format)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        return QByteArray();
    return bytes;
}

QByteArray pdfFile()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("page"));
    }
    return bytes;
}

// A playable one-second 8 kHz mono PCM file.
QByteArray wavFile()
{
    const quint32 samples = 8000;
    QByteArray bytes;
    const auto u32 = [&bytes](quint32 v) { char b[4]; qToLittleEndian(v, b); bytes.append(b, 4); };
    const auto u16 = [&bytes](quint16 v) { char b[2]; qToLittleEndian(v, b); bytes.append(b, 2); };
    bytes += "RIFF";
    u32(36 + samples);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    bytes += "data";
    u32(samples);
    bytes += QByteArray(int(samples), char(0x80));
    return bytes;
}

} // namespace

class TestFileTypeDetection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void realImageFiles_data();
    void realImageFiles();
    void imageHeaders_data();
    void imageHeaders();
    void mediaHeaders_data();
    void mediaHeaders();
    void categories_data();
    void categories();
};

void TestFileTypeDetection::realImageFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");

    QTest::newRow("png") << imageFile("PNG") << "png";
    QTest::newRow("jpeg") << imageFile("JPEG") << "jpg";
    QTest::newRow("bmp") << imageFile("BMP") << "bmp";
    QTest::newRow("tiff") << imageFile("TIFF") << "tif";
    QTest::newRow("ppm") << imageFile("PPM") << "ppm";
    QTest::newRow("pgm") << imageFile("PGM") << "pgm";
    QTest::newRow("pbm") << imageFile("PBM") << "pbm";
    QTest::newRow("xpm") << imageFile("XPM") << "xpm";
    QTest::newRow("pdf") << pdfFile() << "pdf";
}

void TestFileTypeDetection::realImageFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);
    QVERIFY2(!bytes.isEmpty(), "the image writer of this format is missing");
    QCOMPARE(detectImageFileType(bytes), type);
    // The media manager tries images first; no image may pass for media either.
    QCOMPARE(detectMediaFileType(bytes), QString());
}

void TestFileTypeDetection::imageHeaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");

    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("single B") << QByteArray("\x42", 1) << "";
    QTest::newRow("jpeg 2000") << QByteArray::fromHex("0000000c6a5020200d0a870a") << "jp2";
    QTest::newRow("dicom preamble") << QByteArray(128, '\0') + "DICM" << "dcm";
    QTest::newRow("big-endian tiff") << QByteArray::fromHex("4d4d002a00000008") << "tif";
    QTest::newRow("gif") << QByteArray("GIF89a") << "gif";
    QTest::newRow("sun raster") << QByteArray::fromHex("59a66a9500000010") << "ras";
    QTest::newRow("text") << QByteArray("hello world") << "";
    // An empty zip archive: only its end-of-directory record.
    QTest::newRow("zip") << QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0') << "";
}

void TestFileTypeDetection::imageHeaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);
    QCOMPARE(detectImageFileType(bytes), type);
}

void TestFileTypeDetection::mediaHeaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");

    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("wav") << wavFile() << "wav";
    QTest::newRow("other riff") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) << "";
    QTest::newRow("avi") << QByteArray("RIFF\x10\0\0\0" "AVI LIST", 16) << "avi";
    QTest::newRow("mp4 with box length 0x1c") << QByteArray::fromHex("0000001c667479706d703432") << "mp4";
    QTest::newRow("3gp5 is mp4") << QByteArray::fromHex("000000146674797033677035") << "mp4";
    QTest::newRow("3gp") << QByteArray::fromHex("000000146674797033677034") << "3gp";
    QTest::newRow("quicktime") << QByteArray::fromHex("00000014667479707174202000000000") << "mov";
    QTest::newRow("m4v") << QByteArray::fromHex("00000018667479706d703432") << "m4v";
    QTest::newRow("m4a") << QByteArray::fromHex("00000020667479704d344120") << "m4a";
    QTest::newRow("box 0x20 unknown brand") << QByteArray::fromHex("0000002066747970abcdabcd") << "mp4";
    QTest::newRow("mpeg video") << QByteArray::fromHex("000001b3") << "mav";
    QTest::newRow("mpeg program") << QByteArray::fromHex("000001ba") << "mpg";
    QTest::newRow("zeros without ftyp") << QByteArray::fromHex("0000000877696465") << "mov";
    QTest::newRow("matroska") << QByteArray::fromHex("1a45dfa3") << "mkv";
    QTest::newRow("mp3 tag") << QByteArray("ID3\x03") << "mp3";
    QTest::newRow("aac") << QByteArray::fromHex("fff15080") << "aac";
    QTest::newRow("mpeg audio") << QByteArray::fromHex("fffb9064") << "mpg";
    QTest::newRow("flac") << QByteArray::fromHex("664c614300000022") << "flac";
    QTest::newRow("ogg") << QByteArray("OggS") << "ogg";
    QTest::newRow("midi") << QByteArray("MThd") << "mid";
}

void TestFileTypeDetection::mediaHeaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);
    QCOMPARE(detectMediaFileType(bytes), type);
}

void TestFileTypeDetection::categories_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("category");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("png is a page image") << "png" << "CRF";
    QTest::newRow("raster") << "ras" << "CRF";
    QTest::newRow("pdf") << "pdf" << "PDF";
    QTest::newRow("dicom") << "dcm" << "DCM";
    QTest::newRow("jpeg") << "jpg" << "IMG";
    QTest::newRow("pbm is not in the image list") << "pbm" << "AV";
    QTest::newRow("upper-case PNG") << "PNG" << "AV";
    QTest::newRow("video") << "mp4" << "AV";
}

void TestFileTypeDetection::categories()
{
    QFETCH(QString, type);
    QFETCH(QString, category);
    QCOMPARE(mediaCategory(type), category);
}

QTEST_MAIN(TestFileTypeDetection)
#include "tst_filetypedetection.moc"
