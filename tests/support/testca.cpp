#include "testca.h"

#include <QDir>
#include <QFile>

TestCa::TestCa()
    : m_authority(m_dir.path())
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot make a temporary folder for the test authority");
        return;
    }
    if (!m_authority.create(QStringLiteral("Quorvane Test Authority"))) {
        m_error = m_authority.errorString();
        return;
    }
    m_server = m_authority.issue({QStringLiteral("localhost"), QStringLiteral("127.0.0.1")},
                                 QStringLiteral("server"));
    if (m_server.isNull())
        m_error = m_authority.errorString();
}

bool TestCa::isValid() const
{
    return m_error.isEmpty() && !m_server.isNull();
}

QString TestCa::errorString() const
{
    return m_error;
}

QString TestCa::caCertificatePath() const
{
    return m_authority.certificatePath();
}

QSslCertificate TestCa::caCertificate() const
{
    return m_authority.certificate();
}

TestCertificate TestCa::server() const
{
    return m_server;
}

QString TestCa::serverCertificatePath() const
{
    return m_server.certificatePath;
}

QString TestCa::serverKeyPath() const
{
    return m_server.keyPath;
}

QSslCertificate TestCa::serverCertificate() const
{
    return m_server.certificate;
}

QSslKey TestCa::serverKey() const
{
    return m_server.key;
}

TestCertificate TestCa::issue(const QStringList &hostNames, const QString &fileStem)
{
    return m_authority.issue(hostNames, fileStem);
}

TestCertificate TestCa::untrusted(const QStringList &hostNames, const QString &fileStem)
{
    return m_authority.selfSigned(hostNames, fileStem);
}

QString TestCa::writeCaPem(const QString &folder) const
{
    const QString target = QDir(folder).filePath(QStringLiteral("CA.pem"));
    QFile::remove(target);
    if (!QDir().mkpath(folder) || !QFile::copy(caCertificatePath(), target))
        return {};
    return target;
}

QString TestCa::directory() const
{
    return m_dir.path();
}
