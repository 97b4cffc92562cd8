#pragma once

#include "rawhttpsclient.h"

#include <QByteArray>
#include <QString>

class StudyServerFixture;

// A client of the study server that speaks the protocol by hand: it logs a user in, keeps
// the session cookie and sends every request with it.
class StudySessionClient
{
public:
    explicit StudySessionClient(const StudyServerFixture &fixture);

    // Connects and logs in; false when either fails.
    bool logIn(const QString &user, const QString &password);
    QByteArray cookie() const;
    RawHttpsClient &raw();

    // A status of 0 means no reply came.
    RawHttpsClient::Response get(const QByteArray &path);
    RawHttpsClient::Response post(const QByteArray &path, const QByteArray &body);

    static QByteArray authorizePath(const QString &user, const QString &password);

private:
    RawHttpsClient::Response exchange(const QByteArray &request);

    RawHttpsClient m_client;
    quint16 m_port;
    QByteArray m_cookie;
};
