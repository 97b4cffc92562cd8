#include "studysessionclient.h"

#include "studyserverfixture.h"

#include <QUrl>

StudySessionClient::StudySessionClient(const StudyServerFixture &fixture)
    : m_client(fixture.caCertificate())
    , m_port(fixture.port())
{
}

QByteArray StudySessionClient::authorizePath(const QString &user, const QString &password)
{
    return "/ZAzid?cmd=authorize&username=" + QUrl::toPercentEncoding(user) + "&password="
        + password.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) + "&encoded";
}

bool StudySessionClient::logIn(const QString &user, const QString &password)
{
    if (!m_client.isConnected() && !m_client.connectTo(m_port))
        return false;
    const RawHttpsClient::Response response = get(authorizePath(user, password));
    const QByteArray setCookie = response.header("Set-Cookie");
    m_cookie = setCookie.left(setCookie.indexOf(';'));
    return response.status == 200 && !m_cookie.isEmpty();
}

QByteArray StudySessionClient::cookie() const
{
    return m_cookie;
}

RawHttpsClient &StudySessionClient::raw()
{
    return m_client;
}

RawHttpsClient::Response StudySessionClient::get(const QByteArray &path)
{
    return exchange(RawHttpsClient::get(path, m_cookie));
}

RawHttpsClient::Response StudySessionClient::post(const QByteArray &path, const QByteArray &body)
{
    return exchange(RawHttpsClient::post(path, body, m_cookie));
}

RawHttpsClient::Response StudySessionClient::exchange(const QByteArray &request)
{
    RawHttpsClient::Response response;
    if (!m_client.exchange(request, &response))
        return {};
    return response;
}
