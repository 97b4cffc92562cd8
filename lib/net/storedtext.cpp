#include "net/storedtext.h"

#include "base/clock.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QTime>

namespace {

const char kLeadPool[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kLeadPoolSize = sizeof(kLeadPool) - 1;

} // namespace

QString encodeStoredText(const QString &text)
{
    if (text.isEmpty())
        return QString();
    const QChar lead = QLatin1Char(kLeadPool[Clock::currentTime().msec() % kLeadPoolSize]);
    const QByteArray compressed = qCompress((QString(lead) + text).toUtf8(), -1);
    // The first 4 bytes are qCompress's length header, which the stored form omits.
    if (compressed.size() <= 4)
        return QString();
    return QString::fromLatin1(compressed.mid(4).toBase64());
}

QString decodeStoredText(const QString &text)
{
    if (text.isEmpty())
        return QString();
    const QByteArray deflated = QByteArray::fromBase64(text.toUtf8());
    if (deflated.isEmpty())
        return QString();
    // qUncompress treats the header only as a size hint and grows its buffer.
    const QByteArray header("\x00\x00\x00\x02", 4);
    const QByteArray plain = qUncompress(header + deflated);
    if (plain.isEmpty())
        return QString();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(plain);
    if (utf8.hasError() || decoded.isEmpty())
        return QString();
    return decoded.mid(1);
}
