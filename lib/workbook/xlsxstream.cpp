#include "workbook/xlsxstream.h"

#include "workbook/xlsx_internal_error.h"

#include <cstring>

XlsxStream::XlsxStream(const QByteArray &path)
    : m_path(path), m_file(QString::fromUtf8(path)), m_buffer(new char[Capacity])
{
}

XlsxStream::~XlsxStream()
{
    if (m_file.isOpen()) {
        if (!m_failed && m_used > 0)
            m_file.write(m_buffer.get(), m_used);
        m_used = 0;
        m_file.close();
    }
}

bool XlsxStream::open(bool append)
{
    if (m_file.isOpen())
        return true;
    m_used = 0;
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered
                                     | (append ? QIODevice::Append : QIODevice::Truncate);
    return m_file.open(mode);
}

void XlsxStream::flush()
{
    if (m_used == 0)
        return;
    const qsizetype n = m_used;
    m_used = 0;
    writeThrough(m_buffer.get(), n);
}

void XlsxStream::writeThrough(const char *data, qsizetype size)
{
    if (m_failed || !m_file.isOpen() || m_file.write(data, size) != size) {
        m_failed = true;
        fail();
    }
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
        flush();
    } catch (...) {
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
    if (m_used > 0 && !m_failed && m_file.write(m_buffer.get(), m_used) != m_used)
        m_failed = true;
    m_used = 0;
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
