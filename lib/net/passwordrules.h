#pragma once

#include <QCoreApplication>
#include <QString>

// The server's password rules, read from the text of the login reply's
// "PasswordRules:" line ("length,flags,expiry,reuse,attempts,lockout,mail[,reset]"),
// and the check of a new password against them.
class PasswordRules
{
    Q_DECLARE_TR_FUNCTIONS(PasswordRules)

public:
    PasswordRules() = default;
    explicit PasswordRules(const QString &text) { parse(text); }

    // A text of fewer than seven fields leaves every rule at its default.
    void parse(const QString &text);
    // Whether the password may be used; message holds one line per broken rule.
    bool check(const QString &password, QString &message) const;

    quint32 pwdLen = 8;
    quint32 expiryDays = 90;
    quint32 restrictOld = 3;
    quint32 loginAttempts = 5;
    quint32 lockoutTime = 5;
    bool charDigit = true;
    bool upperLower = false;
    bool special = false;
    bool pwdReset = false;
    QString notifyEmail;
};
