#pragma once

#include "loginpage.h"
#include "studycommands.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class SsoStub;

// The server's account commands: logging in (password, two-factor code, single sign-on
// token), the login page, confirming and changing a password, asking for a password
// reset, and reading and writing the user's profile. The state that lives only while
// the server runs (codes sent, trusted devices, reset mails) is kept here.
class AccountCommands
{
public:
    // A reset mail the server would have sent.
    struct Mail
    {
        QString to;
        QString user;
    };

    explicit AccountCommands(SsoStub *sso);

    bool has(const QString &command) const;
    bool needsSession(const QString &command) const;
    ScriptedReply run(const QString &command, CommandContext &context);

    void setLoginPage(const LoginPage &page) { m_loginPage = page; }
    void setServerVersion(const QString &version) { m_serverVersion = version; }
    QString serverVersion() const { return m_serverVersion; }
    // The last code sent to the user for a two-factor login; empty when none is pending.
    QString twoFactorCode(const QString &user) const { return m_codes.value(user); }
    QList<Mail> outbox() const { return m_outbox; }

    static QByteArray passwordRules();

private:
    ScriptedReply authorize(CommandContext &context);
    ScriptedReply authorizeSso(CommandContext &context);
    ScriptedReply passwordLogin(CommandContext &context, const QString &name, const QString &password);
    bool secondFactorPassed(CommandContext &context, const QString &name, ScriptedReply *pending);
    ScriptedReply loginReply(CommandContext &context, const QString &name, bool sso);
    ScriptedReply loginPage(CommandContext &context);
    ScriptedReply checkPassword(CommandContext &context);
    ScriptedReply changePassword(CommandContext &context);
    ScriptedReply resetPassword(CommandContext &context);
    ScriptedReply getUser(CommandContext &context);
    ScriptedReply updateContactInfo(CommandContext &context);
    ScriptedReply studyLogos(CommandContext &context);

    SsoStub *m_sso = nullptr;
    LoginPage m_loginPage;
    QString m_serverVersion = QStringLiteral("5.11.2");
    QHash<QString, QString> m_codes;   // user -> code sent
    QSet<QString> m_trustedDevices;    // user and device id
    QList<Mail> m_outbox;
};
