#include "base/qtmessagetostderr.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

void qtMessageToStderr(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const QByteArray text = message.toUtf8();
    if (text.isEmpty())
        return;
    const int number = type == QtCriticalMsg || type == QtFatalMsg ? 18 : 24;
    std::fprintf(stderr, "%d: %s\n", number, text.constData());
    std::fflush(stderr);
}
