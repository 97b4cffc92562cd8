#pragma once

#include <QByteArray>

#include <condition_variable>
#include <memory>
#include <mutex>

// One piece of a package part compressed on a worker thread. A part's pieces are raw
// deflate data that follow each other: every piece but the last ends at a byte boundary
// (a sync flush) and is compressed with the previous 32 KiB of the part as its
// dictionary, so that the pieces written one after the other are the one deflate
// stream of the whole part, as if it had been compressed in one go.
class DeflateChunk
{
public:
    static constexpr qsizetype DictionarySize = 32 * 1024;

    DeflateChunk(QByteArray input, QByteArray dictionary, bool last);

    // Hands the piece to the workers, or compresses it at once where there are none.
    static void start(const std::shared_ptr<DeflateChunk> &chunk);
    // Waits until the piece is compressed.
    void wait();
    bool isDone();

    bool ok() const { return m_ok; }
    const QByteArray &output() const { return m_output; }
    quint32 crc() const { return m_crc; }
    qsizetype inputSize() const { return m_inputSize; }
    // The input buffer, given back for the next piece once the output is taken.
    QByteArray takeInput() { return std::move(m_input); }

private:
    void run();

    QByteArray m_input;
    QByteArray m_dictionary;
    bool m_last;
    qsizetype m_inputSize;
    QByteArray m_output;
    quint32 m_crc = 0;
    bool m_ok = false;
    std::mutex m_mutex;
    std::condition_variable m_doneSignal;
    bool m_done = false;
};
