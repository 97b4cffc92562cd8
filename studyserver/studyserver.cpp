#include "studyserver.h"

#include <QSslServer>

class StudyServer::Private
{
public:
    QSslServer *tcp = nullptr;
    QList<User> users;
    QList<ReceivedRequest> log;
    QString error;
    bool verbose = false;
};

StudyServer::StudyServer(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

StudyServer::~StudyServer() = default;

void StudyServer::setCertificate(const QSslCertificate &, const QSslKey &, const QList<QSslCertificate> &) {}
bool StudyServer::setDatabasePath(const QString &) { return true; }
bool StudyServer::addStudyFolder(const QString &) { return true; }
bool StudyServer::addUser(const QString &name, const QString &password)
{
    d->users.append({name, password});
    return true;
}
bool StudyServer::loadUsersFile(const QString &) { return true; }
QList<StudyServer::User> StudyServer::users() const { return d->users; }
bool StudyServer::listen(const QHostAddress &, quint16) { return false; }
void StudyServer::close() {}
bool StudyServer::isListening() const { return false; }
quint16 StudyServer::port() const { return 0; }
QString StudyServer::hostString() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
void StudyServer::script(const QString &, const ScriptedReply &) {}
void StudyServer::scriptOnce(const QString &, const ScriptedReply &) {}
void StudyServer::clearScripts() {}
QList<ReceivedRequest> StudyServer::requestLog() const { return d->log; }
void StudyServer::clearRequestLog() { d->log.clear(); }
void StudyServer::endAllSessions() {}
void StudyServer::setVerbose(bool verbose) { d->verbose = verbose; }
QString StudyServer::errorString() const { return d->error; }
QByteArray StudyServer::redacted(const QByteArray &path) { return path; }
