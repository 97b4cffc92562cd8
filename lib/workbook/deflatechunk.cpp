#include "workbook/deflatechunk.h"

#include <QThread>
#include <QThreadPool>

#include <zlib.h>

namespace {

// The workers of every workbook in the process: at most four, and one core left to the
// thread that writes the cells.
QThreadPool *workers()
{
    static QThreadPool *pool = [] {
        const int threads = qBound(0, QThread::idealThreadCount() - 1, 4);
        if (threads == 0)
            return static_cast<QThreadPool *>(nullptr);
        auto *created = new QThreadPool;
        created->setMaxThreadCount(threads);
        return created;
    }();
    return pool;
}

} // namespace

DeflateChunk::DeflateChunk(QByteArray input, QByteArray dictionary, bool last)
    : m_input(std::move(input))
    , m_dictionary(std::move(dictionary))
    , m_last(last)
    , m_inputSize(m_input.size())
{
}

void DeflateChunk::start(const std::shared_ptr<DeflateChunk> &chunk)
{
    QThreadPool *pool = workers();
    if (!pool) {
        chunk->run();
        return;
    }
    pool->start([chunk] { chunk->run(); });
}

void DeflateChunk::run()
{
    z_stream z{};
    bool ok = deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    if (ok && !m_dictionary.isEmpty())
        ok = deflateSetDictionary(&z, reinterpret_cast<const Bytef *>(m_dictionary.constData()),
                                  uInt(m_dictionary.size()))
            == Z_OK;
    if (ok) {
        m_output.resize(qsizetype(deflateBound(&z, uLong(m_input.size()))) + 16);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_input.constData()));
        z.avail_in = uInt(m_input.size());
        z.next_out = reinterpret_cast<Bytef *>(m_output.data());
        z.avail_out = uInt(m_output.size());
        const int result = deflate(&z, m_last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = m_last ? result == Z_STREAM_END : (result == Z_OK && z.avail_in == 0);
        m_output.resize(m_output.size() - qsizetype(z.avail_out));
    }
    deflateEnd(&z);
    m_crc = quint32(crc32(0L, reinterpret_cast<const Bytef *>(m_input.constData()), uInt(m_input.size())));
    m_dictionary = QByteArray();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ok = ok;
        m_done = true;
    }
    m_doneSignal.notify_all();
}

void DeflateChunk::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_doneSignal.wait(lock, [this] { return m_done; });
}

bool DeflateChunk::isDone()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_done;
}
