#pragma once

#include "certificateauthority.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A server certificate with its key, as files and as loaded objects.
using TestCertificate = IssuedCertificate;

// A certificate authority made at test time with openssl in a temporary folder, and the
// server certificate it issues for "localhost" and "127.0.0.1".
class TestCa
{
public:
    TestCa();                    // makes the authority and the server certificate
    bool isValid() const;
    QString errorString() const;

    QString caCertificatePath() const; // PEM file of the authority
    QSslCertificate caCertificate() const;

    TestCertificate server() const;    // issued by this authority for localhost/127.0.0.1
    QString serverCertificatePath() const;
    QString serverKeyPath() const;
    QSslCertificate serverCertificate() const;
    QSslKey serverKey() const;

    // A further certificate from this authority, e.g. for a host name the client does not use.
    TestCertificate issue(const QStringList &hostNames, const QString &fileStem);

    // A self-signed certificate no authority vouches for: the client must ask before trusting it.
    TestCertificate untrusted(const QStringList &hostNames = {QStringLiteral("localhost"),
                                                              QStringLiteral("127.0.0.1")},
                              const QString &fileStem = QStringLiteral("untrusted"));

    // Copies the authority as "CA.pem" into a folder; returns the file's path or an empty text.
    QString writeCaPem(const QString &folder) const;

    QString directory() const;

private:
    QTemporaryDir m_dir;
    CertificateAuthority m_authority;
    QString m_error;
    TestCertificate m_server;
};
