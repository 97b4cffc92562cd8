#pragma once

#include <QBuffer>

// A device that takes writes like a file until its Nth write, which fails as a
// full disk would; every later write fails too. Reads come from what was written.
class FailingDevice : public QBuffer
{
public:
    // failingWrite counts from 1; 0 never fails.
    explicit FailingDevice(int failingWrite, QObject *parent = nullptr);

    int writeCount() const { return writes; }

protected:
    qint64 writeData(const char *data, qint64 length) override;

private:
    int failingWrite;
    int writes = 0;
};
