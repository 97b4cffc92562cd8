#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

// The lines of a server reply, read one at a time. A body in Qt's compressed form (four
// bytes of length, then a zlib stream) is inflated piece by piece as the lines are read,
// so a reply of a million records never stands uncompressed in memory.
class ReplyLines
{
public:
    ReplyLines(const QByteArray &body, bool compressed);
    ~ReplyLines();
    ReplyLines(const ReplyLines &) = delete;
    ReplyLines &operator=(const ReplyLines &) = delete;

    // The next line without its line end (LF or CR LF), decoded from UTF-8; false at the end.
    bool next(QString *line);
    // The same line as its bytes, valid until the next call.
    bool nextBytes(QByteArrayView *line);
    // True when a compressed body was broken; the lines read until then stay valid.
    bool failed() const { return m_failed; }

    // The whole body, inflated when compressed; empty for a broken one.
    static QByteArray inflated(const QByteArray &body);

private:
    bool fill();

    struct Inflater;
    QByteArray m_body;
    bool m_compressed;
    bool m_failed = false;
    bool m_finished = false;
    std::unique_ptr<Inflater> m_inflater;
    QByteArray m_buffer;
    qsizetype m_position = 0;
};
