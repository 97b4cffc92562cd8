#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

// A server certificate with its key, as files and as loaded objects.
struct IssuedCertificate
{
    QSslCertificate certificate;
    QSslKey key;
    QString certificatePath;
    QString keyPath;

    bool isNull() const { return certificate.isNull() || key.isNull(); }
};

// A certificate authority made at run time with the openssl program, in a folder the
// caller owns (a QTemporaryDir), and the server certificates it issues.
class CertificateAuthority
{
public:
    explicit CertificateAuthority(const QString &folder);

    bool create(const QString &commonName);
    QString errorString() const;

    QString certificatePath() const;
    QSslCertificate certificate() const;

    // Signed by this authority, valid for the given host names and addresses.
    IssuedCertificate issue(const QStringList &hostNames, const QString &fileStem);
    // Signed by nobody: a client that checks certificates refuses it.
    IssuedCertificate selfSigned(const QStringList &hostNames, const QString &fileStem);

private:
    IssuedCertificate make(const QStringList &hostNames, const QString &fileStem, bool selfSigned);
    bool run(const QStringList &arguments);
    QString filePath(const QString &name) const;

    QString m_folder;
    QSslCertificate m_certificate;
    QString m_error;
};
