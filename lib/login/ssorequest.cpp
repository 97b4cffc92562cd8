#include "login/ssorequest.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

QString &hostSetting()
{
    static QString host = QStringLiteral("login.microsoftonline.com");
    return host;
}

QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Never 0: a token without a state must not match a state that was sent.
quint32 freshValue()
{
    quint32 value = 0;
    while (value == 0)
        value = QRandomGenerator::system()->generate();
    return value;
}

QString ssoText(const char *text)
{
    return QCoreApplication::translate("SsoForm", text);
}

bool sameEndpoint(const QUrl &a, const QUrl &b)
{
    const QUrl::FormattingOptions bare = QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo
        | QUrl::StripTrailingSlash | QUrl::NormalizePathSegments;
    return a.isValid() && b.isValid() && a.adjusted(bare) == b.adjusted(bare);
}

// The name and value pairs of an address the way a browser's URLSearchParams reads
// them, after the first "#id_token=" became "&id_token=".
QList<QPair<QString, QString>> addressPairs(const QUrl &address)
{
    QString text = QString::fromUtf8(address.toEncoded());
    const qsizetype at = text.indexOf(QLatin1String("#id_token="));
    if (at >= 0)
        text.replace(at, 1, QLatin1Char('&'));
    QList<QPair<QString, QString>> pairs;
    const QStringList pieces = text.split(QLatin1Char('&'));
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        piece.replace(QLatin1Char('+'), QLatin1Char(' '));
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? piece : piece.left(equals);
        const QString value = equals < 0 ? QString() : piece.mid(equals + 1);
        pairs.append({QUrl::fromPercentEncoding(name.toUtf8()), QUrl::fromPercentEncoding(value.toUtf8())});
    }
    return pairs;
}

} // namespace

QString SsoRequest::identityHost()
{
    return hostSetting();
}

void SsoRequest::setIdentityHost(const QString &host)
{
    hostSetting() = host.trimmed();
}

void SsoRequest::setDefaultRedirect(const QString &server)
{
    m_redirectUri = QStringLiteral("https://%1:8443/login").arg(server.trimmed());
}

bool SsoRequest::isComplete() const
{
    return !identityHost().isEmpty() && !tenant.isEmpty() && !clientId.isEmpty();
}

QUrl SsoRequest::signInAddress()
{
    m_state = freshValue();
    m_nonce = freshValue();
    QString address = QStringLiteral("https://%1/%2/oauth2/v2.0/authorize?client_id=%3")
                          .arg(identityHost(), encoded(tenant), encoded(clientId));
    address += QStringLiteral("&response_type=id_token");
    address += QStringLiteral("&redirect_uri=") + encoded(m_redirectUri);
    address += QStringLiteral("&scope=") + encoded(scope);
    address += QStringLiteral("&response_mode=fragment");
    address += QStringLiteral("&state=") + QString::number(m_state);
    address += QStringLiteral("&nonce=") + QString::number(m_nonce);
    address += QStringLiteral("&prompt=login");
    if (!loginHint.isEmpty())
        address += QStringLiteral("&login_hint=") + encoded(loginHint);
    return QUrl(address, QUrl::StrictMode);
}

QUrl SsoRequest::signOutAddress() const
{
    return QUrl(QStringLiteral("https://%1/%2/oauth2/v2.0/logout").arg(identityHost(), encoded(tenant)),
                QUrl::StrictMode);
}

SsoRequest::Answer SsoRequest::readAddress(const QUrl &address, QString *text) const
{
    text->clear();
    if (address.toString().contains(QLatin1String("logoutsession"))) {
        *text = QStringLiteral("logoutsession");
        return Answer::LoggedOut;
    }
    if (!sameEndpoint(address, QUrl(m_redirectUri)))
        return Answer::None;
    const auto pairs = addressPairs(address);
    const auto find = [&pairs](const char *name, QString *value) {
        for (const auto &pair : pairs) {
            if (pair.first == QLatin1String(name)) {
                *value = pair.second;
                return true;
            }
        }
        return false;
    };
    QString token;
    if (find("id_token", &token)) {
        QJsonObject object{{QStringLiteral("id_token"), token}};
        QString value;
        if (find("state", &value))
            object.insert(QStringLiteral("state"), value);
        if (find("nonce", &value))
            object.insert(QStringLiteral("nonce"), value);
        *text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
        return Answer::Token;
    }
    QString description;
    if (find("error_description", &description)) {
        *text = QStringLiteral("Error: ") + description;
        return Answer::Error;
    }
    return Answer::None;
}

bool SsoRequest::checkToken(const QByteArray &tokenText, QString *error) const
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(tokenText, &parseError);
    if (parseError.error != QJsonParseError::NoError || document.isNull() || document.isEmpty()
        || !document.isObject()) {
        *error = ssoText("Invalid token object.");
        return false;
    }
    const QJsonObject object = document.object();
    const QString token = object.value(QStringLiteral("id_token")).toString();
    const quint32 state = object.value(QStringLiteral("state")).toString().toUInt(nullptr, 10);
    if (token.isEmpty()) {
        *error = ssoText("Id token is empty.");
        return false;
    }
    if (m_state == 0 || state != m_state) {
        *error = ssoText("Invalid token state value.");
        return false;
    }
    error->clear();
    return true;
}
