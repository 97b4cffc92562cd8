#include "batch/batchbase.h"

#include <QCoreApplication>

BatchBase::BatchBase(QObject *parent)
    : QObject(parent)
{
}

bool BatchBase::lockRecord(quint64, int, int)
{
    return false;
}

bool BatchBase::unlockRecord(quint64, int, int)
{
    return false;
}

Record *BatchBase::fetchRecord(quint64, int, int)
{
    return nullptr;
}

bool BatchBase::saveRecord(quint64, int, int, const QByteArray &)
{
    return false;
}

QString BatchBase::newSequencePrefix()
{
    return {};
}

// Mail used to leave through an external packing tool that this platform does
// not have; a job without its own mail route says so instead of pretending.
bool BatchBase::mailMessage(const QString &, const QString &, const QString &, const QString &)
{
    setErrorText(QCoreApplication::translate("BatchBase", "Not supported platform."));
    return false;
}

QString BatchBase::runProgram(const QString &, const QString &)
{
    return {};
}

QString BatchBase::metaStatusText(const QString &, const QString &, const QString &, const QString &,
                                  const QString &, const QString &, const QString &)
{
    return {};
}

QStringList BatchBase::fieldQueryLines(quint64, int, int, int)
{
    return {};
}

QString BatchBase::fieldReasonLine(quint64, int, int, int)
{
    return {};
}

#include "moc_batchbase.cpp"
