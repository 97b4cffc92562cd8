#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

// The lines of a server reply, read one at a time. A body in Qt's compressed form (four
// bytes of length, then a zlib stream) is inflated piece by piece as the lines are read,
// so a reply of a million records never stands uncompressed in memory. The body may be
// given whole or fed in the pieces it arrives in; a line or a character split between
// two pieces comes out whole.
class ReplyLines
{
public:
    // The whole body at once.
    ReplyLines(const QByteArray &body, bool compressed);
    // A body to come: append() each piece as it arrives, finish() after the last.
    explicit ReplyLines(bool compressed);
    ~ReplyLines();
    ReplyLines(const ReplyLines &) = delete;
    ReplyLines &operator=(const ReplyLines &) = delete;

    void append(const QByteArray &piece);
    // No more pieces: a line without its line end becomes the last line, and a compressed
    // body that stops before its end mark counts as broken.
    void finish();

    // The next line without its line end (LF or CR LF), decoded from UTF-8; false when no
    // complete line is left (before finish(): of what arrived so far).
    bool next(QString *line);
    // The same line as its bytes, valid until the next call.
    bool nextBytes(QByteArrayView *line);
    // True when a compressed body was broken; the lines read until then stay valid.
    bool failed() const { return m_failed; }

    // The whole body, inflated when compressed; empty for a broken one.
    static QByteArray inflated(const QByteArray &body);

private:
    bool fill();
    bool inflateMore();
    void takeLengthPrefix();
    void fail();

    struct Inflater;
    bool m_compressed;
    bool m_ended = false;    // every piece is in
    bool m_finished = false; // nothing more comes out
    bool m_failed = false;
    std::unique_ptr<Inflater> m_inflater;
    QByteArray m_input; // compressed bytes not yet inflated, from m_inputPosition
    qsizetype m_inputPosition = 0;
    int m_prefixSeen = 0; // bytes of the four-byte length read so far
    bool m_prefixZero = true;
    QByteArray m_buffer; // plain bytes, the unread ones from m_position
    qsizetype m_position = 0;
};
