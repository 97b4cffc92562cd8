#pragma once

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <deque>
#include <memory>

class DeflateChunk;

// Output file of one package part, compressed while it is written. Writes are collected
// in a buffer; each full buffer is compressed on a worker thread (DeflateChunk) and the
// compressed pieces go to the file in order, so that at the end the file holds the
// part's deflate stream, ready to be put in the package as it is, with its CRC and
// size. Any failure raises XLSX_internal_error naming the path.
class XlsxStream
{
public:
    explicit XlsxStream(const QByteArray &path);
    ~XlsxStream();

    XlsxStream(const XlsxStream &) = delete;
    XlsxStream &operator=(const XlsxStream &) = delete;

    // Opens for writing, starting a new part and emptying the file, or for appending to
    // the part after suspend(); false when it cannot be opened.
    bool open(bool append);
    bool isOpen() const { return m_file.isOpen(); }
    // Ends the part: compresses the rest, writes it and closes; throws when anything
    // written did not reach the file. The part is complete only after close().
    void close();
    // Closes the file without ending the part, keeping what is not yet compressed;
    // never throws: a failure is kept and raised by the next write or close.
    void suspend();

    void write(const char *data, qsizetype size)
    {
        if (m_used + size > Capacity) {
            writeLong(data, size);
            return;
        }
        memcpy(m_buffer + m_used, data, size_t(size));
        m_used += size;
    }
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    template<qsizetype N>
    void write(const char (&literal)[N]) { write(literal, N - 1); }
    void writeNumber(quint64 value);
    // Cell text with the characters XML cannot hold and the markup characters escaped,
    // as EscapeCellText gives it.
    void writeEscaped(const char *data, qsizetype size);

    const QByteArray &path() const { return m_path; }
    // The part as the package needs it, valid after close().
    quint32 crc() const { return m_crc; }
    quint64 size() const { return m_size; }

private:
    static constexpr qsizetype Capacity = 256 * 1024;
    static constexpr size_t MaxPending = 8;
    void writeLong(const char *data, qsizetype size);
    void compressBuffer(bool last);
    void writeDone(bool waitForAll);
    void writeOutput(DeflateChunk &chunk);
    [[noreturn]] void fail();

    QByteArray m_path;
    QFile m_file;
    QByteArray m_chunk; // the buffer being filled
    char *m_buffer = nullptr;
    qsizetype m_used = 0;
    QByteArray m_dictionary;
    QByteArray m_spare;
    std::deque<std::shared_ptr<DeflateChunk>> m_pending;
    quint32 m_crc = 0;
    quint64 m_size = 0;
    bool m_failed = false;
};
