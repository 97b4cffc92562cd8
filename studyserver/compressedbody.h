#pragma once

#include <QByteArray>

// A request body in Qt's compressed form (what qCompress writes: the plain size as four
// big-endian bytes, then a zlib stream), undone in portions so that a small body claiming
// or holding a huge plain text is refused once it passes the limit, never expanded whole.
class CompressedBody
{
public:
    enum class Result { Ok, Malformed, TooLarge };

    static Result inflate(const QByteArray &compressed, qint64 maxBytes, QByteArray *plain);
};
