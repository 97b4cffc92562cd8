#include "export/replylines.h"

#include <zlib.h>

namespace {

constexpr qsizetype chunkBytes = 256 * 1024;

// Decodes a line into the caller's string, reusing its storage: most lines are plain
// ASCII, which needs neither a decoder nor a new allocation.
void assignUtf8(QString *line, const char *data, qsizetype size)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data);
    uchar high = 0;
    for (qsizetype i = 0; i < size; ++i)
        high |= bytes[i];
    if (high & 0x80) {
        *line = QString::fromUtf8(data, size);
        return;
    }
    line->resize(size);
    char16_t *out = reinterpret_cast<char16_t *>(line->data());
    for (qsizetype i = 0; i < size; ++i)
        out[i] = bytes[i];
}

} // namespace

struct ReplyLines::Inflater
{
    z_stream stream{};
    bool open = false;

    ~Inflater()
    {
        if (open)
            inflateEnd(&stream);
    }
};

ReplyLines::ReplyLines(bool compressed)
    : m_compressed(compressed)
{
}

ReplyLines::ReplyLines(const QByteArray &body, bool compressed)
    : ReplyLines(compressed)
{
    append(body);
    finish();
}

ReplyLines::~ReplyLines() = default;

// Only what is still unread is kept, so that a reply fed in pieces is held a piece at a
// time; a first piece is shared, not copied.
void ReplyLines::append(const QByteArray &piece)
{
    if (m_ended || m_finished || piece.isEmpty())
        return;
    QByteArray &kept = m_compressed ? m_input : m_buffer;
    qsizetype &position = m_compressed ? m_inputPosition : m_position;
    if (position >= kept.size()) {
        kept = piece;
    } else {
        kept.remove(0, position);
        kept += piece;
    }
    position = 0;
    if (m_compressed)
        takeLengthPrefix();
}

void ReplyLines::finish()
{
    m_ended = true;
}

void ReplyLines::takeLengthPrefix()
{
    while (m_prefixSeen < 4 && m_inputPosition < m_input.size()) {
        m_prefixZero = m_prefixZero && m_input.at(m_inputPosition) == 0;
        ++m_inputPosition;
        ++m_prefixSeen;
    }
}

void ReplyLines::fail()
{
    m_failed = true;
    m_finished = true;
}

// More plain bytes behind what is left of the buffer; false when none came (the body is
// used up, or what arrived so far is).
bool ReplyLines::fill()
{
    if (m_finished)
        return false;
    if (!m_compressed) {
        m_finished = m_ended;
        return false;
    }
    return inflateMore();
}

bool ReplyLines::inflateMore()
{
    const qsizetype available = m_input.size() - m_inputPosition;
    if (!m_inflater) {
        if (available == 0) {
            // No stream at all is an empty body (Qt writes an empty one as four zero bytes);
            // a length alone that promises content, or part of one, is a broken body.
            if (m_ended) {
                m_finished = true;
                m_failed = m_prefixSeen != 0 && (m_prefixSeen < 4 || !m_prefixZero);
            }
            return false;
        }
        m_inflater = std::make_unique<Inflater>();
        if (inflateInit(&m_inflater->stream) != Z_OK) {
            fail();
            return false;
        }
        m_inflater->open = true;
    }
    m_buffer.remove(0, m_position);
    m_position = 0;
    const qsizetype kept = m_buffer.size();
    m_buffer.resize(kept + chunkBytes);
    z_stream &z = m_inflater->stream;
    const uInt given = uInt(qMin<qsizetype>(available, 1 << 30));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_input.constData() + m_inputPosition));
    z.avail_in = given;
    z.next_out = reinterpret_cast<Bytef *>(m_buffer.data() + kept);
    z.avail_out = uInt(chunkBytes);
    const int result = inflate(&z, Z_NO_FLUSH);
    m_inputPosition += qsizetype(given - z.avail_in);
    const qsizetype produced = chunkBytes - qsizetype(z.avail_out);
    m_buffer.resize(kept + produced);
    if (m_inputPosition >= m_input.size()) {
        m_input = QByteArray();
        m_inputPosition = 0;
    }
    if (result == Z_STREAM_END) {
        m_finished = true;
        m_input = QByteArray();
        m_inputPosition = 0;
        return produced > 0;
    }
    if (result != Z_OK && result != Z_BUF_ERROR) {
        fail();
        return produced > 0;
    }
    if (produced > 0)
        return true;
    // Nothing came out: the stream waits for more, or stops before its end mark.
    if (z.avail_in > 0 || m_ended)
        fail();
    return false;
}

bool ReplyLines::next(QString *line)
{
    QByteArrayView bytes;
    if (!nextBytes(&bytes))
        return false;
    assignUtf8(line, bytes.data(), bytes.size());
    return true;
}

bool ReplyLines::nextBytes(QByteArrayView *line)
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', m_position);
        if (end >= 0) {
            qsizetype stop = end;
            if (stop > m_position && m_buffer.at(stop - 1) == '\r')
                --stop;
            *line = QByteArrayView(m_buffer.constData() + m_position, stop - m_position);
            m_position = end + 1;
            return true;
        }
        if (!fill()) {
            // A line without its end waits for the next piece, or is the last line.
            if (!m_finished || m_position >= m_buffer.size())
                return false;
            qsizetype stop = m_buffer.size();
            if (m_buffer.at(stop - 1) == '\r')
                --stop;
            *line = QByteArrayView(m_buffer.constData() + m_position, stop - m_position);
            m_position = m_buffer.size();
            return true;
        }
    }
}

QByteArray ReplyLines::inflated(const QByteArray &body)
{
    ReplyLines lines(body, true);
    while (lines.fill()) {
    }
    if (lines.m_failed)
        return QByteArray();
    return lines.m_buffer;
}
