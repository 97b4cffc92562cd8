#pragma once

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <memory>

// Buffered output file of one package part. Writes are collected in a large buffer
// and go to the file in big blocks; any failure raises XLSX_internal_error naming the path.
class XlsxStream
{
public:
    explicit XlsxStream(const QByteArray &path);
    ~XlsxStream();

    XlsxStream(const XlsxStream &) = delete;
    XlsxStream &operator=(const XlsxStream &) = delete;

    // Opens for writing, emptying the file, or for appending; false when it cannot be opened.
    bool open(bool append);
    bool isOpen() const { return m_file.isOpen(); }
    // Flushes and closes; throws when anything written did not reach the file.
    void close();
    // Closes without throwing; a failure is kept and raised by the next write or close.
    void suspend();

    void write(const char *data, qsizetype size)
    {
        if (m_used + size > Capacity) {
            flush();
            if (size > Capacity) {
                writeThrough(data, size);
                return;
            }
        }
        memcpy(m_buffer.get() + m_used, data, size_t(size));
        m_used += size;
    }
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    template<qsizetype N>
    void write(const char (&literal)[N]) { write(literal, N - 1); }
    void writeNumber(quint64 value);

    const QByteArray &path() const { return m_path; }

private:
    static constexpr qsizetype Capacity = 256 * 1024;
    void flush();
    void writeThrough(const char *data, qsizetype size);
    [[noreturn]] void fail();

    QByteArray m_path;
    QFile m_file;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_used = 0;
    bool m_failed = false;
};
