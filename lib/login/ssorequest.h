#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// One sign-in at the identity provider of single sign-on (OpenID Connect, implicit
// flow): the provider's authorize and logout addresses, the state and nonce sent, and
// reading the provider's answer out of the address it sends the browser back to.
class SsoRequest
{
public:
    // The provider's sign-in host; a setting of the program, "login.microsoftonline.com"
    // unless changed.
    static QString identityHost();
    static void setIdentityHost(const QString &host);

    QString tenant;
    QString clientId;
    QString loginHint;
    QString scope = QStringLiteral("openid profile email User.read");

    void setRedirectUri(const QString &address) { m_redirectUri = address; }
    // The server's own login page: "https://<server>:8443/login".
    void setDefaultRedirect(const QString &server);
    QString redirectUri() const { return m_redirectUri; }

    // Nothing can be asked without a host, a tenant and a client.
    bool isComplete() const;
    // The authorize address of a new sign-in, with a fresh state and nonce.
    QUrl signInAddress();
    QUrl signOutAddress() const;
    quint32 state() const { return m_state; }
    quint32 nonce() const { return m_nonce; }

    // What a loaded page's address says.
    enum class Answer { None, LoggedOut, Token, Error };
    // The provider's token or error is read only from the redirect address (scheme,
    // host, port and path); any address holding "logoutsession" is the logout page.
    // text: the token text (a JSON object of "id_token", "state", "nonce") or
    // "Error: " and the provider's description.
    Answer readAddress(const QUrl &address, QString *text) const;

    // The token text names a token for the state of the last sign-in; false with the
    // error otherwise.
    bool checkToken(const QByteArray &tokenText, QString *error) const;

private:
    QString m_redirectUri;
    quint32 m_state = 0;
    quint32 m_nonce = 0;
};
