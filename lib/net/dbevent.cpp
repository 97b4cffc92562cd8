#include "net/dbevent.h"

#include "net/requestpath.h"

DBEvent::DBEvent(QObject *receiver, const QString &path, QEvent::Type type)
    : QEvent(type)
    , receiver(receiver)
    , path(RequestPath::redactSecrets(path))
{
    buffer.open(QIODevice::ReadWrite);
}

DBEvent::~DBEvent() = default;
