#pragma once

#include <QByteArray>
#include <QString>

// A salted one-way digest of a password, kept instead of the password itself
// so that a password typed later can be confirmed without the server:
// PBKDF2 with HMAC-SHA-256 over a fresh random salt, compared in constant time.
class PasswordDigest
{
public:
    PasswordDigest() = default;

    static PasswordDigest of(const QString &password);

    // True when the typed text, exactly as typed, is the password digested.
    bool matches(const QString &typed) const;
    bool isEmpty() const { return m_digest.isEmpty(); }
    void clear();

private:
    static QByteArray derive(const QString &password, const QByteArray &salt);

    QByteArray m_salt;
    QByteArray m_digest;
};
