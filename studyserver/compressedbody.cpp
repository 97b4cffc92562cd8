#include "compressedbody.h"

#include <QtEndian>

#include <zlib.h>

namespace {

constexpr qsizetype sizeHeader = 4;
constexpr qsizetype portion = 64 * 1024;

} // namespace

CompressedBody::Result CompressedBody::inflate(const QByteArray &compressed, qint64 maxBytes, QByteArray *plain)
{
    plain->clear();
    if (compressed.size() < sizeHeader)
        return Result::Malformed;
    const quint32 declared = qFromBigEndian<quint32>(compressed.constData());
    if (compressed.size() == sizeHeader) // how qCompress writes an empty text
        return declared == 0 ? Result::Ok : Result::Malformed;

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return Result::Malformed;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData() + sizeHeader));
    stream.avail_in = uInt(compressed.size() - sizeHeader);
    QByteArray out;
    out.reserve(portion);
    Result result = Result::Malformed;
    for (;;) {
        const qsizetype before = out.size();
        out.resize(before + portion);
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        stream.avail_out = uInt(portion);
        const int rc = ::inflate(&stream, Z_NO_FLUSH);
        out.resize(before + (portion - qsizetype(stream.avail_out)));
        // A stream that reads and claims more than the limit is refused without going on.
        const bool reads = rc == Z_OK || rc == Z_STREAM_END;
        if (out.size() > maxBytes || (reads && declared > maxBytes)) {
            result = Result::TooLarge;
            break;
        }
        if (rc == Z_STREAM_END) {
            result = stream.avail_in == 0 ? Result::Ok : Result::Malformed;
            break;
        }
        // No progress with input left, or a broken stream: the body is not what it claims.
        if (rc != Z_OK || (stream.avail_out != 0 && stream.avail_in == 0))
            break;
    }
    inflateEnd(&stream);
    if (result == Result::Ok)
        *plain = out;
    return result;
}
