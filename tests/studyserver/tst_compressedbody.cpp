#include "compressedbody.h"

#include <QtEndian>
#include <QtTest>

Q_DECLARE_METATYPE(CompressedBody::Result)

namespace {

QByteArray withDeclaredSize(QByteArray compressed, quint32 size)
{
    qToBigEndian(size, compressed.data());
    return compressed;
}

} // namespace

class tst_CompressedBody : public QObject
{
    Q_OBJECT

private slots:
    void inflate_data();
    void inflate();
};

void tst_CompressedBody::inflate_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<CompressedBody::Result>("result");
    QTest::addColumn<QByteArray>("plain");

    const QByteArray text = QByteArray("[{\"name\":\"SETUP\",\"timestamp\":\"t\"}]").repeated(100);
    const QByteArray zeros(4 * 1024 * 1024, '\0');
    using R = CompressedBody::Result;
    QTest::newRow("as qCompress wrote it") << qCompress(text) << qint64(1 << 20) << R::Ok << text;
    QTest::newRow("exactly at the limit") << qCompress(text) << qint64(text.size()) << R::Ok << text;
    QTest::newRow("one byte over the limit") << qCompress(text) << qint64(text.size() - 1) << R::TooLarge << QByteArray();
    QTest::newRow("expands far beyond the limit") << qCompress(zeros, 9) << qint64(64 * 1024) << R::TooLarge
                                                  << QByteArray();
    QTest::newRow("claims more than the limit") << withDeclaredSize(qCompress(text), 0x7fffffff) << qint64(1 << 20)
                                                << R::TooLarge << QByteArray();
    QTest::newRow("claims less than it holds") << withDeclaredSize(qCompress(text), 3) << qint64(1 << 20) << R::Ok
                                               << text;
    QTest::newRow("not compressed at all") << QByteArray("not compressed") << qint64(1 << 20) << R::Malformed
                                           << QByteArray();
    QTest::newRow("cut short") << qCompress(text).chopped(5) << qint64(1 << 20) << R::Malformed << QByteArray();
    QTest::newRow("bytes after the stream") << qCompress(text) + "tail" << qint64(1 << 20) << R::Malformed
                                            << QByteArray();
    QTest::newRow("size only") << QByteArray("\0\0\0\5", 4) << qint64(1 << 20) << R::Malformed << QByteArray();
    QTest::newRow("empty text") << qCompress(QByteArray()) << qint64(1 << 20) << R::Ok << QByteArray();
    QTest::newRow("shorter than its size") << QByteArray("\0\0", 2) << qint64(1 << 20) << R::Malformed
                                           << QByteArray();
}

void tst_CompressedBody::inflate()
{
    QFETCH(QByteArray, body);
    QFETCH(qint64, limit);
    QFETCH(CompressedBody::Result, result);
    QFETCH(QByteArray, plain);
    QByteArray out = "stale";
    QCOMPARE(CompressedBody::inflate(body, limit, &out), result);
    QCOMPARE(out, plain);
}

QTEST_GUILESS_MAIN(tst_CompressedBody)
#include "tst_compressedbody.moc"
