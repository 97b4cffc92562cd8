#include "net/dbevent.h"

#include "net/requestpath.h"

DBEvent::DBEvent(QObject *receiver, const QString &path)
    : QEvent(EventType)
    , receiver(receiver)
    , path(RequestPath::redactSecrets(path))
{
    buffer.open(QIODevice::ReadWrite);
}

DBEvent::~DBEvent() = default;
