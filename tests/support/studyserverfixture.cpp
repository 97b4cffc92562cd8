#include "studyserverfixture.h"

#include "testdata.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <QRandomGenerator>

namespace {

// The requests a test looks at afterwards; the latest ones within these bounds stay.
constexpr int keptRequests = 10000;
constexpr qint64 keptRequestBytes = 64LL * 1024 * 1024;

QString randomPassword()
{
    // Characters that exercise the password encoding: '+' and '/' appear in its Base64 form.
    static const QString alphabet =
        QStringLiteral("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789?>~");
    QString password;
    for (int i = 0; i < 16; ++i)
        password += alphabet.at(QRandomGenerator::global()->bounded(alphabet.size()));
    return password;
}

} // namespace

StudyServerFixture::StudyServerFixture(Mode mode, const QStringList &studyFolders)
    : m_mode(mode)
    , m_studyFolders(studyFolders)
    , m_server(new StudyServer)
    , m_password(randomPassword())
{
    if (m_mode != Scripted && m_studyFolders.isEmpty())
        m_studyFolders << demoStudyFolder();
    m_server->setRequestLogLimits(keptRequests, keptRequestBytes);
    if (!m_dir.isValid())
        m_error = QStringLiteral("cannot make a temporary folder for the study server");
    else if (!m_server->setDatabasePath(databasePath()) || !m_server->addUser(userName(), m_password))
        m_error = m_server->errorString();
}

StudyServerFixture::~StudyServerFixture()
{
    delete m_server;
}

bool StudyServerFixture::start()
{
    if (!m_ca.isValid()) {
        m_error = m_ca.errorString();
        return false;
    }
    if (!m_error.isEmpty())
        return false;
    m_server->setCertificate(m_ca.serverCertificate(), m_ca.serverKey(), {m_ca.caCertificate()});
    for (const QString &folder : qAsConst(m_studyFolders)) {
        if (!m_server->addStudyFolder(folder)
            || (m_mode == StatefulWithRecords && !m_server->addStudyRecords(folder))) {
            m_error = m_server->errorString();
            return false;
        }
    }
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        m_error = m_server->errorString();
        return false;
    }
    return true;
}

QString StudyServerFixture::errorString() const
{
    return m_error;
}

StudyServer *StudyServerFixture::server() const
{
    return m_server;
}

TestCa &StudyServerFixture::ca()
{
    return m_ca;
}

QString StudyServerFixture::host() const
{
    return m_server->hostString();
}

quint16 StudyServerFixture::port() const
{
    return m_server->port();
}

QString StudyServerFixture::caPath() const
{
    return m_ca.caCertificatePath();
}

QSslCertificate StudyServerFixture::caCertificate() const
{
    return m_ca.caCertificate();
}

QString StudyServerFixture::userName() const
{
    return QStringLiteral("tester");
}

QString StudyServerFixture::password() const
{
    return m_password;
}

void StudyServerFixture::addUser(const QString &name, const QString &password)
{
    if (!m_server->addUser(name, password))
        qWarning("StudyServerFixture::addUser: %s", qPrintable(m_server->errorString()));
}

QList<StudyServer::User> StudyServerFixture::users() const
{
    return m_server->users();
}

void StudyServerFixture::useCertificate(const TestCertificate &certificate)
{
    m_server->setCertificate(certificate.certificate, certificate.key);
}

void StudyServerFixture::script(const QString &command, const ScriptedReply &reply)
{
    m_server->script(command, reply);
}

void StudyServerFixture::scriptOnce(const QString &command, const ScriptedReply &reply)
{
    m_server->scriptOnce(command, reply);
}

QList<ReceivedRequest> StudyServerFixture::requests() const
{
    return m_server->requestLog();
}

QList<ReceivedRequest> StudyServerFixture::requests(const QString &command) const
{
    QList<ReceivedRequest> matching;
    for (const ReceivedRequest &request : m_server->requestLog()) {
        if (request.command == command)
            matching << request;
    }
    return matching;
}

void StudyServerFixture::clearRequests()
{
    m_server->clearRequestLog();
}

QString StudyServerFixture::databasePath() const
{
    return m_dir.filePath(QStringLiteral("studyserver.sqlite"));
}

QString StudyServerFixture::demoStudyFolder() const
{
    return TestData::sourcePath(QStringLiteral("studyserver/studies/demo"));
}

int StudyServerFixture::demoStudyNumber() const
{
    QFile info(demoStudyFolder() + QStringLiteral("/study.json"));
    if (!info.open(QIODevice::ReadOnly))
        return 0;
    return QJsonDocument::fromJson(info.readAll()).object().value(QStringLiteral("number")).toInt();
}
