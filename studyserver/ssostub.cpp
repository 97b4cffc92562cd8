#include "ssostub.h"

#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QByteArray logoutPage = "/logoutsession";

ScriptedReply page(const QByteArray &title)
{
    ScriptedReply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = "<!DOCTYPE html><html><head><title>" + title + "</title></head><body><p>" + title
        + "</p></body></html>";
    return reply;
}

ScriptedReply redirect(const QUrl &target)
{
    ScriptedReply reply = page("Redirecting");
    reply.status = 302;
    reply.reason = "Found";
    reply.headers.append({"Location", target.toEncoded()});
    return reply;
}

QString randomToken()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray pathPart(const QByteArray &target)
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

// A fragment of name=value pairs the way the provider writes them.
QString fragment(const QList<QPair<QString, QString>> &pairs)
{
    QStringList parts;
    for (const auto &pair : pairs)
        parts << pair.first + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(pair.second));
    return parts.join(QLatin1Char('&'));
}

} // namespace

void SsoStub::configure(const Settings &settings)
{
    m_settings = settings;
}

QString SsoStub::pathOf(const QString &suffix) const
{
    return QLatin1Char('/') + m_settings.tenantId + QStringLiteral("/oauth2/v2.0/") + suffix;
}

bool SsoStub::handles(const QByteArray &target) const
{
    if (m_settings.tenantId.isEmpty())
        return false;
    const QString path = QString::fromUtf8(pathPart(target));
    return path == pathOf(QStringLiteral("authorize")) || path == pathOf(QStringLiteral("logout"))
        || path == QLatin1String(logoutPage) || path == QUrl(m_settings.redirectUri).path();
}

ScriptedReply SsoStub::reply(const ReceivedRequest &request)
{
    const QString path = QString::fromUtf8(pathPart(request.path));
    if (path == pathOf(QStringLiteral("authorize")))
        return authorizePage(request);
    if (path == pathOf(QStringLiteral("logout")))
        return redirect(QUrl(QLatin1String(logoutPage)));
    if (path == QLatin1String(logoutPage))
        return page("Signed out");
    return page("Signed in");
}

ScriptedReply SsoStub::authorizePage(const ReceivedRequest &request)
{
    const QUrlQuery query(QString::fromUtf8(request.path.mid(request.path.indexOf('?') + 1)));
    const auto value = [&query](const char *name) {
        return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
    };
    // A provider sends tokens to registered addresses only.
    if (value("client_id") != m_settings.clientId || value("redirect_uri") != m_settings.redirectUri
        || value("response_type") != QLatin1String("id_token")) {
        ScriptedReply refusal = page("Invalid request");
        refusal.status = 400;
        return refusal;
    }
    QUrl back(m_settings.redirectUri);
    if (m_settings.user.isEmpty()) {
        back.setFragment(fragment({{QStringLiteral("error"), QStringLiteral("access_denied")},
                                   {QStringLiteral("error_description"),
                                    QStringLiteral("AADSTS50020: The user account is not available.\n"
                                                   "Trace ID: 0000")},
                                   {QStringLiteral("state"), value("state")}}),
                         QUrl::StrictMode);
        return redirect(back);
    }
    const QString token = randomToken();
    m_issued.insert(token, m_settings.user);
    back.setFragment(fragment({{QStringLiteral("id_token"), token},
                               {QStringLiteral("state"), value("state")},
                               {QStringLiteral("nonce"), value("nonce")}}),
                     QUrl::StrictMode);
    return redirect(back);
}

QString SsoStub::takeUser(const QString &idToken)
{
    return m_issued.take(idToken);
}
