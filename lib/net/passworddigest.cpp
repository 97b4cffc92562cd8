#include "net/passworddigest.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

const int iterations = 100000;
const int saltBytes = 16;
const int digestBytes = 32;

// The whole length is always compared, so the time taken tells nothing about
// where two digests differ.
bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

QByteArray PasswordDigest::derive(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              digestBytes);
}

PasswordDigest PasswordDigest::of(const QString &password)
{
    PasswordDigest digest;
    digest.m_salt.resize(saltBytes);
    QRandomGenerator::system()->generate(digest.m_salt.begin(), digest.m_salt.end());
    digest.m_digest = derive(password, digest.m_salt);
    return digest;
}

bool PasswordDigest::matches(const QString &typed) const
{
    if (isEmpty())
        return false;
    return equalInConstantTime(derive(typed, m_salt), m_digest);
}

void PasswordDigest::clear()
{
    m_salt.fill('\0');
    m_digest.fill('\0');
    m_salt.clear();
    m_digest.clear();
}
