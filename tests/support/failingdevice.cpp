#include "failingdevice.h"

FailingDevice::FailingDevice(int failingWrite, QObject *parent)
    : QBuffer(parent)
    , failingWrite(failingWrite)
{
}

qint64 FailingDevice::writeData(const char *data, qint64 length)
{
    ++writes;
    if (failingWrite > 0 && writes >= failingWrite) {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
    return QBuffer::writeData(data, length);
}
