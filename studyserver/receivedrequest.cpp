#include "receivedrequest.h"

bool ReceivedRequest::hasParameter(const QString &name) const
{
    for (const auto &p : parameters) {
        if (p.first == name)
            return true;
    }
    return false;
}

QString ReceivedRequest::parameter(const QString &name) const
{
    for (const auto &p : parameters) {
        if (p.first == name)
            return p.second;
    }
    return {};
}

QByteArray ReceivedRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}
