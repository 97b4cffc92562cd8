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

ReplyLines::ReplyLines(const QByteArray &body, bool compressed)
    : m_body(body)
    , m_compressed(compressed)
{
    if (!compressed) {
        m_buffer = m_body;
        m_finished = true;
        return;
    }
    // Qt's form: the uncompressed length in four bytes, then the zlib stream.
    if (m_body.size() < 4) {
        m_failed = !m_body.isEmpty();
        m_finished = true;
        return;
    }
    m_inflater = std::make_unique<Inflater>();
    z_stream &z = m_inflater->stream;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_body.constData() + 4));
    z.avail_in = uInt(m_body.size() - 4);
    if (inflateInit(&z) != Z_OK) {
        m_failed = true;
        m_finished = true;
        return;
    }
    m_inflater->open = true;
}

ReplyLines::~ReplyLines() = default;

// Inflates the next piece behind what is left of the buffer.
bool ReplyLines::fill()
{
    if (m_finished)
        return false;
    m_buffer.remove(0, m_position);
    m_position = 0;
    const qsizetype kept = m_buffer.size();
    m_buffer.resize(kept + chunkBytes);
    z_stream &z = m_inflater->stream;
    z.next_out = reinterpret_cast<Bytef *>(m_buffer.data() + kept);
    z.avail_out = uInt(chunkBytes);
    const int result = inflate(&z, Z_NO_FLUSH);
    m_buffer.resize(kept + chunkBytes - qsizetype(z.avail_out));
    if (result == Z_STREAM_END) {
        m_finished = true;
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
        m_failed = true;
        m_finished = true;
    } else if (result == Z_BUF_ERROR && z.avail_in == 0) {
        m_failed = true; // the stream ends before its end mark
        m_finished = true;
    }
    return m_buffer.size() > kept || !m_finished;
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
            if (m_position >= m_buffer.size())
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
    QByteArray out;
    while (!lines.m_finished)
        lines.fill();
    if (lines.m_failed)
        return QByteArray();
    return lines.m_buffer;
}
