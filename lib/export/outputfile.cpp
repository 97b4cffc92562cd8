#include "export/outputfile.h"

#include <QFile>
#include <QFileInfo>

OutputFile::OutputFile(const QString &path)
    : m_path(path)
{
}

OutputFile::~OutputFile()
{
    discard();
}

QIODevice *OutputFile::device() const
{
    return m_direct ? static_cast<QIODevice *>(m_direct.get()) : m_file.get();
}

bool OutputFile::open(bool append)
{
    const QFileInfo target(m_path);
    if (target.exists() && !target.isFile()) {
        m_direct = std::make_unique<QFile>(m_path);
        if (!m_direct->open(QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::NotOpen))) {
            m_error = m_direct->errorString();
            m_direct.reset();
            return false;
        }
        return true;
    }
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_error = m_file->errorString();
        m_file.reset();
        return false;
    }
    if (!append || !QFile::exists(m_path))
        return true;
    QFile old(m_path);
    if (!old.open(QIODevice::ReadOnly)) {
        m_error = old.errorString();
        discard();
        return false;
    }
    while (!old.atEnd()) {
        const QByteArray chunk = old.read(1 << 20);
        if (chunk.isEmpty() || m_file->write(chunk) != chunk.size()) {
            m_error = chunk.isEmpty() ? old.errorString() : m_file->errorString();
            discard();
            return false;
        }
    }
    return true;
}

bool OutputFile::commit()
{
    if (m_direct) {
        const bool ok = m_direct->flush();
        if (!ok)
            m_error = m_direct->errorString();
        m_direct.reset();
        return ok;
    }
    if (!m_file)
        return false;
    const bool ok = m_file->commit();
    if (!ok)
        m_error = m_file->errorString();
    m_file.reset();
    return ok;
}

void OutputFile::discard()
{
    m_direct.reset();
    if (!m_file)
        return;
    m_file->cancelWriting();
    m_file->commit(); // a cancelled save removes its work file and reports failure
    m_file.reset();
}
