#include "testca.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString subjectAltNames(const QStringList &hostNames)
{
    QStringList names;
    for (const QString &host : hostNames) {
        const bool isAddress = !host.isEmpty() && host.front().isDigit() && host.contains(QLatin1Char('.'));
        names << (isAddress ? QStringLiteral("IP:") : QStringLiteral("DNS:")) + host;
    }
    return QStringLiteral("subjectAltName=") + names.join(QLatin1Char(','));
}

const QStringList keyOptions = {QStringLiteral("-newkey"), QStringLiteral("ec"),
                                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                                QStringLiteral("-nodes")};

} // namespace

TestCa::TestCa()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot make a temporary folder for the test authority");
        return;
    }
    QStringList args = {QStringLiteral("req"), QStringLiteral("-x509")};
    args << keyOptions
         << QStringLiteral("-keyout") << m_dir.filePath(QStringLiteral("ca.key"))
         << QStringLiteral("-out") << caCertificatePath()
         << QStringLiteral("-days") << QStringLiteral("30")
         << QStringLiteral("-subj") << QStringLiteral("/CN=Quorvane Test Authority")
         << QStringLiteral("-addext") << QStringLiteral("basicConstraints=critical,CA:TRUE")
         << QStringLiteral("-addext") << QStringLiteral("keyUsage=critical,keyCertSign,cRLSign");
    if (!run(args))
        return;
    const auto certificates = QSslCertificate::fromData(readAll(caCertificatePath()), QSsl::Pem);
    if (certificates.isEmpty()) {
        m_error = QStringLiteral("openssl wrote no readable authority certificate");
        return;
    }
    m_caCertificate = certificates.first();
    m_server = makeCertificate({QStringLiteral("localhost"), QStringLiteral("127.0.0.1")},
                               QStringLiteral("server"), false);
}

bool TestCa::isValid() const
{
    return m_error.isEmpty() && !m_caCertificate.isNull() && !m_server.isNull();
}

QString TestCa::errorString() const
{
    return m_error;
}

QString TestCa::caCertificatePath() const
{
    return m_dir.filePath(QStringLiteral("ca.pem"));
}

QSslCertificate TestCa::caCertificate() const
{
    return m_caCertificate;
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
    return makeCertificate(hostNames, fileStem, false);
}

TestCertificate TestCa::untrusted(const QStringList &hostNames, const QString &fileStem)
{
    return makeCertificate(hostNames, fileStem, true);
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

bool TestCa::run(const QStringList &arguments)
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForStarted()) {
        m_error = QStringLiteral("cannot start openssl: %1").arg(openssl.errorString());
        return false;
    }
    openssl.closeWriteChannel();
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1 failed: %2")
                      .arg(arguments.value(0), QString::fromLocal8Bit(openssl.readAll()));
        return false;
    }
    return true;
}

TestCertificate TestCa::makeCertificate(const QStringList &hostNames, const QString &fileStem,
                                        bool selfSigned)
{
    TestCertificate result;
    const QString keyPath = m_dir.filePath(fileStem + QStringLiteral(".key"));
    const QString certificatePath = m_dir.filePath(fileStem + QStringLiteral(".pem"));
    const QString subject = QStringLiteral("/CN=") + hostNames.value(0, QStringLiteral("localhost"));
    const QString serial = QString::number(QRandomGenerator::global()->generate64() >> 2);

    if (selfSigned) {
        QStringList args = {QStringLiteral("req"), QStringLiteral("-x509")};
        args << keyOptions << QStringLiteral("-keyout") << keyPath << QStringLiteral("-out") << certificatePath
             << QStringLiteral("-days") << QStringLiteral("30") << QStringLiteral("-set_serial") << serial
             << QStringLiteral("-subj") << subject
             << QStringLiteral("-addext") << subjectAltNames(hostNames);
        if (!run(args))
            return result;
    } else {
        const QString requestPath = m_dir.filePath(fileStem + QStringLiteral(".csr"));
        const QString extensionsPath = m_dir.filePath(fileStem + QStringLiteral(".ext"));
        QStringList args = {QStringLiteral("req")};
        args << keyOptions << QStringLiteral("-keyout") << keyPath << QStringLiteral("-out") << requestPath
             << QStringLiteral("-subj") << subject;
        if (!run(args))
            return result;
        QFile extensions(extensionsPath);
        if (!extensions.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("cannot write %1").arg(extensionsPath);
            return result;
        }
        extensions.write(subjectAltNames(hostNames).toUtf8()
                         + "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n"
                           "keyUsage=digitalSignature,keyEncipherment\n");
        extensions.close();
        args = QStringList{QStringLiteral("x509"), QStringLiteral("-req"),
                           QStringLiteral("-in"), requestPath,
                           QStringLiteral("-CA"), caCertificatePath(),
                           QStringLiteral("-CAkey"), m_dir.filePath(QStringLiteral("ca.key")),
                           QStringLiteral("-set_serial"), serial,
                           QStringLiteral("-days"), QStringLiteral("30"),
                           QStringLiteral("-extfile"), extensionsPath,
                           QStringLiteral("-out"), certificatePath};
        if (!run(args))
            return result;
    }

    const auto certificates = QSslCertificate::fromData(readAll(certificatePath), QSsl::Pem);
    result.key = QSslKey(readAll(keyPath), QSsl::Ec, QSsl::Pem);
    if (!certificates.isEmpty())
        result.certificate = certificates.first();
    if (result.isNull()) {
        m_error = QStringLiteral("openssl wrote no readable certificate or key for %1").arg(fileStem);
        return result;
    }
    result.certificatePath = certificatePath;
    result.keyPath = keyPath;
    return result;
}
