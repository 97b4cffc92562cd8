#include "workbook/xlsxstream.h"

#include "workbook/deflatechunk.h"
#include "workbook/xlsx_internal_error.h"
#include "workbook/xlsxtext.h"

#include <zlib.h>

XlsxStream::XlsxStream(const QByteArray &path)
    : m_path(path)
    , m_file(QString::fromUtf8(path))
    , m_chunk(Capacity, Qt::Uninitialized)
{
    m_buffer = m_chunk.data();
}

XlsxStream::~XlsxStream()
{
    // Pieces still being compressed hold their own data; nothing here waits for them.
    if (m_file.isOpen())
        m_file.close();
}

bool XlsxStream::open(bool append)
{
    if (m_file.isOpen())
        return true;
    if (!append) {
        m_used = 0;
        m_pending.clear();
        m_dictionary.clear();
        m_crc = 0;
        m_size = 0;
        m_failed = false;
    }
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered
                                     | (append ? QIODevice::Append : QIODevice::Truncate);
    return m_file.open(mode);
}

void XlsxStream::writeLong(const char *data, qsizetype size)
{
    while (size > 0) {
        const qsizetype n = qMin(Capacity - m_used, size);
        memcpy(m_buffer + m_used, data, size_t(n));
        m_used += n;
        data += n;
        size -= n;
        if (m_used == Capacity)
            compressBuffer(false);
    }
}

// The full buffer goes to a worker; the next one is a buffer whose piece is written.
void XlsxStream::compressBuffer(bool last)
{
    if (m_failed)
        fail();
    QByteArray input = std::move(m_chunk);
    input.resize(m_used);
    QByteArray dictionary = m_used >= DeflateChunk::DictionarySize
        ? input.right(DeflateChunk::DictionarySize)
        : m_dictionary.right(DeflateChunk::DictionarySize - m_used) + input;
    auto chunk = std::make_shared<DeflateChunk>(std::move(input), std::move(m_dictionary), last);
    m_dictionary = std::move(dictionary);
    m_size += quint64(m_used);
    m_used = 0;
    DeflateChunk::start(chunk);
    m_pending.push_back(chunk);
    m_chunk = m_spare.isNull() ? QByteArray(Capacity, Qt::Uninitialized) : std::move(m_spare);
    m_spare = QByteArray();
    m_chunk.resize(Capacity);
    m_buffer = m_chunk.data();
    writeDone(false);
}

// Writes the pieces compressed so far, in order; waits for the oldest while too many
// are on their way, and for all of them when asked.
void XlsxStream::writeDone(bool waitForAll)
{
    // A suspended part keeps its pieces until it is open again, unless they pile up.
    if (!m_file.isOpen() && !waitForAll && m_pending.size() < MaxPending)
        return;
    while (!m_pending.empty()) {
        const std::shared_ptr<DeflateChunk> front = m_pending.front();
        if (waitForAll || m_pending.size() >= MaxPending)
            front->wait();
        else if (!front->isDone())
            return;
        m_pending.pop_front();
        writeOutput(*front);
        m_spare = front->takeInput();
    }
}

void XlsxStream::writeOutput(DeflateChunk &chunk)
{
    const QByteArray &output = chunk.output();
    if (m_failed || !chunk.ok() || !m_file.isOpen() || m_file.write(output) != output.size()) {
        m_failed = true;
        fail();
    }
    m_crc = quint32(crc32_combine(m_crc, chunk.crc(), z_off_t(chunk.inputSize())));
}

void XlsxStream::fail()
{
    throw XLSX_internal_error("Unable to write " + m_path.toStdString());
}

void XlsxStream::close()
{
    if (!m_file.isOpen()) {
        if (m_failed)
            fail();
        return;
    }
    try {
        compressBuffer(true);
        writeDone(true);
    } catch (...) {
        m_pending.clear();
        m_file.close();
        throw;
    }
    m_file.close();
    if (m_file.error() != QFileDevice::NoError || m_failed) {
        m_failed = true;
        fail();
    }
}

void XlsxStream::suspend()
{
    if (!m_file.isOpen())
        return;
    try {
        writeDone(true);
    } catch (const XLSX_internal_error &) {
        m_pending.clear(); // m_failed is set: the next write or close raises it
    }
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        m_failed = true;
}

void XlsxStream::writeNumber(quint64 value)
{
    char buf[24];
    int n = 24;
    do {
        buf[--n] = char('0' + value % 10);
        value /= 10;
    } while (value);
    write(buf + n, 24 - n);
}

void XlsxStream::writeEscaped(const char *data, qsizetype size)
{
    const char *end = data + size;
    while (data < end) {
        const char *special = FindCellTextSpecial(data, end);
        write(data, special - data);
        if (special == end)
            return;
        char replacement[16];
        int consumed = 1;
        write(replacement, CellTextReplacement(special, end, replacement, &consumed));
        data = special + consumed;
    }
}
