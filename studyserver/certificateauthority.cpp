#include "certificateauthority.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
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
    for (const QString &host : hostNames)
        names << (QHostAddress(host).isNull() ? QStringLiteral("DNS:") : QStringLiteral("IP:")) + host;
    return QStringLiteral("subjectAltName=") + names.join(QLatin1Char(','));
}

const QStringList keyOptions = {QStringLiteral("-newkey"), QStringLiteral("ec"),
                                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                                QStringLiteral("-nodes")};

QString randomSerial()
{
    return QString::number(QRandomGenerator::system()->generate64() >> 2);
}

} // namespace

CertificateAuthority::CertificateAuthority(const QString &folder)
    : m_folder(folder)
{
}

QString CertificateAuthority::filePath(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

bool CertificateAuthority::create(const QString &commonName)
{
    QStringList args = {QStringLiteral("req"), QStringLiteral("-x509")};
    args << keyOptions
         << QStringLiteral("-keyout") << filePath(QStringLiteral("ca.key"))
         << QStringLiteral("-out") << certificatePath()
         << QStringLiteral("-days") << QStringLiteral("30")
         << QStringLiteral("-set_serial") << randomSerial()
         << QStringLiteral("-subj") << QStringLiteral("/CN=") + commonName
         << QStringLiteral("-addext") << QStringLiteral("basicConstraints=critical,CA:TRUE")
         << QStringLiteral("-addext") << QStringLiteral("keyUsage=critical,keyCertSign,cRLSign");
    if (!run(args))
        return false;
    QFile::setPermissions(filePath(QStringLiteral("ca.key")), QFile::ReadOwner | QFile::WriteOwner);
    const auto certificates = QSslCertificate::fromData(readAll(certificatePath()), QSsl::Pem);
    if (certificates.isEmpty()) {
        m_error = QStringLiteral("openssl wrote no readable authority certificate");
        return false;
    }
    m_certificate = certificates.first();
    return true;
}

QString CertificateAuthority::errorString() const
{
    return m_error;
}

QString CertificateAuthority::certificatePath() const
{
    return filePath(QStringLiteral("ca.pem"));
}

QSslCertificate CertificateAuthority::certificate() const
{
    return m_certificate;
}

IssuedCertificate CertificateAuthority::issue(const QStringList &hostNames, const QString &fileStem)
{
    return make(hostNames, fileStem, false);
}

IssuedCertificate CertificateAuthority::selfSigned(const QStringList &hostNames, const QString &fileStem)
{
    return make(hostNames, fileStem, true);
}

bool CertificateAuthority::run(const QStringList &arguments)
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
                      .arg(arguments.value(0), QString::fromLocal8Bit(openssl.readAll()).trimmed());
        return false;
    }
    return true;
}

IssuedCertificate CertificateAuthority::make(const QStringList &hostNames, const QString &fileStem,
                                             bool selfSigned)
{
    IssuedCertificate result;
    if (!selfSigned && m_certificate.isNull()) {
        m_error = QStringLiteral("the authority has not been created");
        return result;
    }
    const QString keyPath = filePath(fileStem + QStringLiteral(".key"));
    const QString certificatePath = filePath(fileStem + QStringLiteral(".pem"));
    const QString subject = QStringLiteral("/CN=") + hostNames.value(0, QStringLiteral("localhost"));

    if (selfSigned) {
        QStringList args = {QStringLiteral("req"), QStringLiteral("-x509")};
        args << keyOptions << QStringLiteral("-keyout") << keyPath << QStringLiteral("-out") << certificatePath
             << QStringLiteral("-days") << QStringLiteral("30") << QStringLiteral("-set_serial") << randomSerial()
             << QStringLiteral("-subj") << subject
             << QStringLiteral("-addext") << subjectAltNames(hostNames);
        if (!run(args))
            return result;
    } else {
        const QString requestPath = filePath(fileStem + QStringLiteral(".csr"));
        const QString extensionsPath = filePath(fileStem + QStringLiteral(".ext"));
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
                           QStringLiteral("-CA"), this->certificatePath(),
                           QStringLiteral("-CAkey"), filePath(QStringLiteral("ca.key")),
                           QStringLiteral("-set_serial"), randomSerial(),
                           QStringLiteral("-days"), QStringLiteral("30"),
                           QStringLiteral("-extfile"), extensionsPath,
                           QStringLiteral("-out"), certificatePath};
        if (!run(args))
            return result;
    }
    QFile::setPermissions(keyPath, QFile::ReadOwner | QFile::WriteOwner);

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
