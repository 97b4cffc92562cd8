#pragma once

#include "receivedrequest.h"
#include "scriptedreply.h"

#include <QHash>
#include <QString>

// A stand-in for the identity provider of single sign-on, served by the study server on
// its own address: its authorize page signs the configured user in at once and sends the
// browser back to the registered redirect address with an identity token in the address
// fragment; its logout page ends on a "logoutsession" page. The server's "authorize" and
// "checkpass" commands take each token once.
class SsoStub
{
public:
    struct Settings
    {
        QString tenantId;
        QString clientId;
        QString redirectUri; // the only address the provider sends tokens to
        QString user;        // who is signed in at the provider; empty: nobody may sign in
    };

    void configure(const Settings &settings);
    const Settings &settings() const { return m_settings; }

    // Whether the path is one of the provider's pages (or the redirect page).
    bool handles(const QByteArray &path) const;
    ScriptedReply reply(const ReceivedRequest &request);

    // The user a token was issued for; the token is used up. Empty for an unknown token.
    QString takeUser(const QString &idToken);

private:
    QString pathOf(const QString &suffix) const;
    ScriptedReply authorizePage(const ReceivedRequest &request);

    Settings m_settings;
    QHash<QString, QString> m_issued; // token -> user
};
