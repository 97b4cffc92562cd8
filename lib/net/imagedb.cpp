#include "net/imagedb.h"

#include <QBuffer>

namespace {

const QString kTable = QStringLiteral("ztimage");

} // namespace

ImageDB::ImageDB(const QString &path, QObject *parent)
    : ZTsqlite(path, parent)
{
}

bool ImageDB::create(QString &error)
{
    if (open(false)
        && exec(QStringLiteral("CREATE TABLE %1 (%2 TEXT PRIMARY KEY, %3 TEXT)").arg(kTable, "ztkey", "ztdata")))
        return true;
    error = lastError();
    return false;
}

void ImageDB::storeImage(const QString &key, const QImage &image)
{
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", -1))
        return;
    SqlRow row { SqlValue(SqlValue::Text, key), SqlValue(SqlValue::Blob, png) };
    execBound(QStringLiteral("INSERT OR REPLACE INTO %1 VALUES (:v1, :v2)").arg(kTable), SqlRowList { &row });
}

QImage ImageDB::image(const QString &key)
{
    QImage result;
    SqlRow row { SqlValue(SqlValue::Text, key) };
    if (!execBound(QStringLiteral("SELECT ztdata FROM %1 WHERE ztkey = :v1").arg(kTable), SqlRowList { &row }))
        return result;
    QByteArray bytes;
    bool isBlob = false;
    if (fetchText(bytes, isBlob) > 0 && !bytes.isEmpty())
        result.loadFromData(bytes, "PNG");
    return result;
}

void ImageDB::clear()
{
    exec(QStringLiteral("DELETE FROM %1").arg(kTable));
}

#include "moc_imagedb.cpp"
