#include "studyserver.h"

#include "accountcommands.h"
#include "compressedbody.h"
#include "httpconnection.h"
#include "loginthrottle.h"
#include "programcommands.h"
#include "recordcommands.h"
#include "requestlog.h"
#include "ssostub.h"
#include "studycommands.h"
#include "studyfolder.h"
#include "studyrecordsfolder.h"
#include "studystore.h"
#include "tlslistener.h"

#include <QFile>
#include <QPointer>
#include <QSet>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace {

const QByteArray pathPrefix = "/ZAzid?";
const QString authorizeCommand = QStringLiteral("authorize");

// Splits the query of a "/ZAzid?..." path into decoded name and value pairs.
QList<QPair<QString, QString>> parseQuery(const QByteArray &query)
{
    QList<QPair<QString, QString>> parameters;
    for (const QByteArray &piece : query.split('&')) {
        if (piece.isEmpty())
            continue;
        const qsizetype equals = piece.indexOf('=');
        const QByteArray name = equals < 0 ? piece : piece.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : piece.mid(equals + 1);
        parameters.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                           QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return parameters;
}

QString commandOf(const QByteArray &target)
{
    if (!target.startsWith(pathPrefix))
        return {};
    for (const auto &parameter : parseQuery(target.mid(pathPrefix.size()))) {
        if (parameter.first == QLatin1String("cmd"))
            return parameter.second;
    }
    return {};
}

QByteArray sessionToken(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    const QByteArray wanted = StudyCommands::sessionCookieName();
    for (const auto &header : headers) {
        if (header.first.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &cookie : header.second.split(';')) {
            const QByteArray trimmed = cookie.trimmed();
            const qsizetype equals = trimmed.indexOf('=');
            if (equals > 0 && trimmed.left(equals) == wanted)
                return trimmed.mid(equals + 1);
        }
    }
    return {};
}

bool isValidUserName(const QString &name)
{
    if (name.trimmed().isEmpty() || name != name.trimmed() || name.contains(QLatin1Char(':')))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool isCompressed(const ReceivedRequest &request)
{
    return request.hasParameter(QStringLiteral("compressed")) && !request.body.isEmpty();
}

HttpResponse serverBusy()
{
    HttpResponse response;
    response.status = 503;
    response.headers.append({QByteArray("Retry-After"), QByteArray("1")});
    return response;
}

} // namespace

class StudyServer::Private
{
public:
    StudyServer *q = nullptr;
    TlsListener *tcp = nullptr;
    QSslConfiguration tls;
    bool haveCertificate = false;
    ServerLimits limits;
    StudyStore store;
    StudyCommands commands;
    RecordCommands records;
    ProgramCommands programs;
    SsoStub sso;
    AccountCommands accounts{&sso};
    LoginThrottle throttle;
    QList<User> users;
    QHash<QString, ScriptedReply> standing;
    QHash<QString, QList<ScriptedReply>> once;
    RequestLog log;
    QSet<HttpConnection *> connections;
    int nextConnection = 1;
    QHostAddress address;
    QString error;
    bool verbose = false;

    void applyLimits();
    void accept(QSslSocket *socket);
    qint64 bodyLimitFor(const HttpRequest &head);
    void answer(HttpConnection *connection, const HttpRequest &http);
    void respond(HttpConnection *connection, ReceivedRequest request);
    ScriptedReply replyFor(ReceivedRequest &request, bool *scripted);
    ScriptedReply statefulReply(ReceivedRequest &request, const QByteArray &token);
    bool inflate(ReceivedRequest &request, ScriptedReply *refusal) const;
    void deliver(HttpConnection *connection, const ReceivedRequest &request, const ScriptedReply &reply);
    bool hasScript(const QString &command) const;
    bool takeScripted(const QString &command, ScriptedReply *reply);
    void report(const ReceivedRequest &request, const QByteArray &outcome) const;
};

StudyServer::StudyServer(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->q = this;
    d->tls = QSslConfiguration::defaultConfiguration();
    d->tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    d->tls.setProtocol(QSsl::TlsV1_2OrLater);
    d->store.open(QStringLiteral(":memory:"));
    d->applyLimits();
}

StudyServer::~StudyServer()
{
    close();
}

void StudyServer::setCertificate(const QSslCertificate &certificate, const QSslKey &key,
                                 const QList<QSslCertificate> &chain)
{
    d->tls.setLocalCertificateChain(QList<QSslCertificate>{certificate} + chain);
    d->tls.setPrivateKey(key);
    d->haveCertificate = !certificate.isNull() && !key.isNull();
    if (d->tcp)
        d->tcp->setSslConfiguration(d->tls);
}

bool StudyServer::setDatabasePath(const QString &path)
{
    if (!d->store.open(path)) {
        d->error = d->store.errorString();
        return false;
    }
    return true;
}

bool StudyServer::addStudyFolder(const QString &folder)
{
    StudyFolder study;
    if (!study.read(folder)) {
        d->error = study.errorString();
        return false;
    }
    QMap<QString, QByteArray> files = study.files();
    const QMap<QString, QByteArray> collections = study.collectionFiles();
    for (auto it = collections.cbegin(); it != collections.cend(); ++it)
        files.insert(it.key(), it.value());
    if (!d->store.putStudy({study.number(), study.name(), study.status()}, files)
        || !d->store.putStudyAccess(study.number(), study.access())) {
        d->error = QStringLiteral("cannot store study %1: %2").arg(study.number()).arg(d->store.errorString());
        return false;
    }
    return true;
}

bool StudyServer::addStudyRecords(const QString &folder)
{
    StudyFolder study;
    if (!study.read(folder)) {
        d->error = study.errorString();
        return false;
    }
    StudyRecordsFolder records;
    if (!records.read(folder, study.number())) {
        d->error = records.errorString();
        return false;
    }
    for (const StudyRecordsFolder::Entry &entry : records.records()) {
        if (!d->store.seedRecord(entry.key, entry.record)) {
            d->error = QStringLiteral("cannot seed records of study %1: %2").arg(study.number()).arg(d->store.errorString());
            return false;
        }
    }
    for (auto it = records.data().cbegin(); it != records.data().cend(); ++it) {
        if (!d->store.putStudyData(study.number(), it.key(), it.value())) {
            d->error = QStringLiteral("cannot store study %1: %2").arg(study.number()).arg(d->store.errorString());
            return false;
        }
    }
    return true;
}

bool StudyServer::addUser(const QString &name, const QString &password)
{
    if (!isValidUserName(name)) {
        d->error = QStringLiteral("user name \"%1\" is not allowed").arg(name);
        return false;
    }
    if (password.isEmpty()) {
        d->error = QStringLiteral("user %1 has an empty password").arg(name);
        return false;
    }
    StudyStore::User user;
    user.name = name;
    user.fullName = name;
    if (!d->store.addUser(user, password)) {
        d->error = d->store.errorString();
        return false;
    }
    d->users.erase(std::remove_if(d->users.begin(), d->users.end(),
                                  [&](const User &u) { return u.name == name; }),
                   d->users.end());
    d->users.append({name, password});
    return true;
}

bool StudyServer::loadUsersFile(const QString &path)
{
    QFile file(path);
    if (!file.exists()) {
        d->error = QStringLiteral("users file %1 does not exist").arg(path);
        return false;
    }
    const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
    if (file.permissions() & others) {
        d->error = QStringLiteral("users file %1 can be read or changed by others; "
                                  "make it readable by its owner only (chmod 600)").arg(path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        d->error = QStringLiteral("cannot read users file %1: %2").arg(path, file.errorString());
        return false;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#'))
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            d->error = QStringLiteral("users file %1, line %2: expected \"name:password\"")
                           .arg(path).arg(lineNumber);
            return false;
        }
        if (!addUser(QString::fromUtf8(line.left(colon)), QString::fromUtf8(line.mid(colon + 1)))) {
            d->error = QStringLiteral("users file %1, line %2: %3").arg(path).arg(lineNumber).arg(d->error);
            return false;
        }
    }
    return true;
}

QList<StudyServer::User> StudyServer::users() const
{
    return d->users;
}

void StudyServer::setFailedLoginLimit(int limit)
{
    d->store.setFailedLoginLimit(limit);
}

void StudyServer::setLimits(const ServerLimits &limits)
{
    d->limits = limits;
    d->applyLimits();
}

ServerLimits StudyServer::limits() const
{
    return d->limits;
}

void StudyServer::setClock(std::function<QDateTime()> now)
{
    d->store.setClock(std::move(now));
}

bool StudyServer::listen(const QHostAddress &address, quint16 port)
{
    if (!address.isLoopback()) {
        d->error = QStringLiteral("the study server listens on loopback addresses only");
        return false;
    }
    if (!d->haveCertificate) {
        d->error = QStringLiteral("the study server has no certificate and key");
        return false;
    }
    close();
    d->tcp = new TlsListener(this);
    d->tcp->setSslConfiguration(d->tls);
    d->applyLimits();
    connect(d->tcp, &TlsListener::connectionEncrypted, this, [this](QSslSocket *socket) { d->accept(socket); });
    connect(d->tcp, &TlsListener::handshakeFailed, this, [this] {
        if (d->verbose)
            qInfo("studyserver: a connection failed before it was accepted");
    });
    if (!d->tcp->startListening(address, port)) {
        d->error = QStringLiteral("cannot listen on %1:%2: %3")
                       .arg(address.toString()).arg(port).arg(d->tcp->errorString());
        delete d->tcp;
        d->tcp = nullptr;
        return false;
    }
    d->address = address;
    return true;
}

void StudyServer::close()
{
    for (HttpConnection *connection : d->connections.values())
        connection->close();
    d->connections.clear();
    d->throttle.clear();
    if (d->tcp) {
        d->tcp->stopListening();
        d->tcp->deleteLater();
        d->tcp = nullptr;
    }
}

bool StudyServer::isListening() const
{
    return d->tcp && d->tcp->isListening();
}

quint16 StudyServer::port() const
{
    return d->tcp ? d->tcp->serverPort() : 0;
}

QString StudyServer::hostString() const
{
    const QString host = d->address.protocol() == QAbstractSocket::IPv6Protocol
        ? QStringLiteral("[%1]").arg(d->address.toString())
        : (d->address.isNull() ? QStringLiteral("127.0.0.1") : d->address.toString());
    return QStringLiteral("%1:%2").arg(host).arg(port());
}

void StudyServer::script(const QString &command, const ScriptedReply &reply)
{
    d->standing.insert(command, reply);
}

void StudyServer::scriptOnce(const QString &command, const ScriptedReply &reply)
{
    d->once[command].append(reply);
}

void StudyServer::clearScripts()
{
    d->standing.clear();
    d->once.clear();
}

void StudyServer::setRequestLogLimits(int maxEntries, qint64 maxBytes)
{
    d->log.setLimits(maxEntries, maxBytes);
}

QList<ReceivedRequest> StudyServer::requestLog() const
{
    return d->log.entries();
}

void StudyServer::clearRequestLog()
{
    d->log.clear();
}

bool StudyServer::updateAccount(const QString &name, const Account &account)
{
    StudyStore::User user;
    if (!d->store.findUser(name, &user)) {
        d->error = QStringLiteral("no user %1").arg(name);
        return false;
    }
    user.fullName = account.fullName.isEmpty() ? user.fullName : account.fullName;
    user.email = account.email;
    user.sysAdmin = account.sysAdmin;
    user.studyAdmins = account.studyAdmins;
    user.passwordDays = account.passwordExpired ? 0 : (user.passwordDays > 0 ? user.passwordDays : 90);
    if (!d->store.updateUser(user) || !d->store.setTwoFactor(name, account.twoFactor)) {
        d->error = d->store.errorString();
        return false;
    }
    return true;
}

void StudyServer::setLoginPage(const LoginPage &page)
{
    d->accounts.setLoginPage(page);
    SsoStub::Settings settings = d->sso.settings();
    settings.tenantId = page.tenantId;
    settings.clientId = page.clientId;
    settings.redirectUri = page.redirectUri;
    d->sso.configure(settings);
}

void StudyServer::setSingleSignOnUser(const QString &name)
{
    SsoStub::Settings settings = d->sso.settings();
    settings.user = name;
    d->sso.configure(settings);
}

void StudyServer::setServerVersion(const QString &version)
{
    d->accounts.setServerVersion(version);
}

QString StudyServer::twoFactorCode(const QString &user) const
{
    return d->accounts.twoFactorCode(user);
}

QStringList StudyServer::passwordResetMails() const
{
    QStringList mails;
    for (const AccountCommands::Mail &mail : d->accounts.outbox())
        mails << mail.user + QLatin1Char(' ') + mail.to;
    return mails;
}

void StudyServer::endAllSessions()
{
    d->store.endAllSessions();
}

void StudyServer::setVerbose(bool verbose)
{
    d->verbose = verbose;
}

QString StudyServer::errorString() const
{
    return d->error;
}

QByteArray StudyServer::redacted(const QByteArray &path)
{
    return RequestLog::redactedPath(path);
}

void StudyServer::Private::applyLimits()
{
    store.setSessionIdleSeconds(limits.sessionIdleSeconds);
    throttle.setAllowance(limits.failedLoginBurst, limits.failedLoginIntervalMs);
    if (tcp) {
        tcp->setHandshakeTimeout(limits.handshakeTimeoutMs);
        // Room beyond the served connections for handshakes and for telling clients "503".
        tcp->setMaxSockets(limits.maxConnections + limits.maxConnections / 4 + 16);
    }
}

void StudyServer::Private::accept(QSslSocket *socket)
{
    auto *connection = new HttpConnection(socket, nextConnection++, limits, q);
    if (connections.size() >= limits.maxConnections) {
        connection->refuse(serverBusy());
        return;
    }
    connections.insert(connection);
    connection->setBodyLimit([this](const HttpRequest &head) { return bodyLimitFor(head); });
    QObject::connect(connection, &HttpConnection::closed, q,
                     [this](HttpConnection *closed) { connections.remove(closed); });
    QObject::connect(connection, &HttpConnection::requestReceived, q,
                     [this](HttpConnection *c, const HttpRequest &http) { answer(c, http); });
}

// A body is read in full only for a request somebody will look at: one with a live
// session, or one a script answers.
qint64 StudyServer::Private::bodyLimitFor(const HttpRequest &head)
{
    if (hasScript(commandOf(head.target)))
        return limits.maxBodyBytes;
    const QByteArray token = sessionToken(head.headers);
    if (!token.isEmpty() && store.session(token).valid)
        return limits.maxBodyBytes;
    return limits.maxAnonymousBodyBytes;
}

void StudyServer::Private::answer(HttpConnection *connection, const HttpRequest &http)
{
    ReceivedRequest request;
    request.method = http.method;
    request.path = http.target;
    request.headers = http.headers;
    request.body = http.body;
    request.connection = connection->serial();
    if (http.target.startsWith(pathPrefix)) {
        request.parameters = parseQuery(http.target.mid(pathPrefix.size()));
        request.command = request.parameter(QStringLiteral("cmd"));
    }
    if (!request.hasParameter(QStringLiteral("compressed")))
        request.decodedBody = request.body;

    // A login the server checks itself waits its turn while its address has failed too often.
    if (request.command != authorizeCommand || hasScript(authorizeCommand)) {
        respond(connection, request);
        return;
    }
    QPointer<HttpConnection> guard(connection);
    throttle.attempt(connection->peerAddress().toString(), [this, guard, request] {
        if (guard)
            respond(guard, request);
    });
}

void StudyServer::Private::respond(HttpConnection *connection, ReceivedRequest request)
{
    bool scripted = false;
    const ScriptedReply reply = replyFor(request, &scripted);
    const ReceivedRequest kept = scripted ? request : RequestLog::redacted(request);
    log.append(kept);
    emit q->requestReceived(kept);
    if (!scripted && request.command == authorizeCommand && reply.status == 403)
        throttle.recordFailure(connection->peerAddress().toString());

    if (reply.delayMs <= 0) {
        deliver(connection, request, reply);
        return;
    }
    QPointer<HttpConnection> guard(connection);
    QTimer::singleShot(reply.delayMs, connection, [this, guard, request, reply] {
        if (guard)
            deliver(guard, request, reply);
    });
}

bool StudyServer::Private::hasScript(const QString &command) const
{
    return standing.contains(command) || !once.value(command).isEmpty();
}

bool StudyServer::Private::takeScripted(const QString &command, ScriptedReply *reply)
{
    auto queued = once.find(command);
    if (queued != once.end() && !queued->isEmpty()) {
        *reply = queued->takeFirst();
        return true;
    }
    const auto standingReply = standing.constFind(command);
    if (standingReply == standing.cend())
        return false;
    *reply = *standingReply;
    return true;
}

ScriptedReply StudyServer::Private::replyFor(ReceivedRequest &request, bool *scripted)
{
    if (!request.path.startsWith(pathPrefix) && request.method == "GET" && sso.handles(request.path))
        return sso.reply(request);
    if (!request.path.startsWith(pathPrefix) || request.command.isEmpty())
        return ScriptedReply::error(404, "Not Found");
    if (request.method != "GET" && request.method != "POST")
        return ScriptedReply::error(405, "Method Not Allowed");

    const QByteArray token = sessionToken(request.headers);
    ScriptedReply reply;
    if (!takeScripted(request.command, &reply))
        return statefulReply(request, token);
    *scripted = true;
    if (reply.endSession && !token.isEmpty())
        store.endSession(token);
    // The test that scripted the reply may look at the body its client sent.
    ScriptedReply ignored;
    inflate(request, &ignored);
    return reply;
}

// The command and the session are settled before a compressed body is undone.
ScriptedReply StudyServer::Private::statefulReply(ReceivedRequest &request, const QByteArray &token)
{
    const QString &command = request.command;
    const bool account = accounts.has(command);
    if (!account && !records.has(command) && !programs.has(command) && !commands.has(command))
        return ScriptedReply::error(404, "Unknown command");
    CommandContext context{request, store, token, store.session(token)};
    const bool needsSession = account ? accounts.needsSession(command) : commands.needsSession(command);
    if (needsSession && !context.session.valid)
        return ScriptedReply::sessionGone();
    ScriptedReply refusal;
    if (!inflate(request, &refusal))
        return refusal;
    if (account)
        return accounts.run(command, context);
    if (records.has(command))
        return records.run(command, context);
    if (programs.has(command))
        return programs.run(command, context);
    return commands.run(command, context);
}

bool StudyServer::Private::inflate(ReceivedRequest &request, ScriptedReply *refusal) const
{
    if (!isCompressed(request))
        return true;
    switch (CompressedBody::inflate(request.body, limits.maxInflatedBytes, &request.decodedBody)) {
    case CompressedBody::Result::Ok:
        return true;
    case CompressedBody::Result::TooLarge:
        *refusal = ScriptedReply::error(413, "Content Too Large");
        return false;
    case CompressedBody::Result::Malformed:
        break;
    }
    *refusal = ScriptedReply::error(400, "Malformed compressed body");
    return false;
}

void StudyServer::Private::deliver(HttpConnection *connection, const ReceivedRequest &request,
                                   const ScriptedReply &reply)
{
    if (reply.dropConnection) {
        report(request, "connection dropped");
        connection->drop();
        return;
    }
    HttpResponse response;
    response.status = reply.status;
    response.reason = reply.reason;
    response.headers = reply.headers;
    if (!reply.contentType.isEmpty())
        response.headers.prepend({"Content-Type", reply.contentType});
    const bool success = reply.status >= 200 && reply.status < 300;
    const bool compress = success && !reply.rawBody && request.hasParameter(QStringLiteral("compress"));
    response.body = compress ? qCompress(reply.body) : reply.body;
    report(request, QByteArray::number(response.status) + ' '
                        + (response.reason.isEmpty() ? HttpResponse::standardReason(response.status)
                                                     : response.reason)
                        + (reply.cutAfterBytes >= 0 ? QByteArray(", cut short") : QByteArray()));
    if (reply.cutAfterBytes >= 0)
        connection->replyCut(response, reply.cutAfterBytes);
    else
        connection->reply(response);
}

void StudyServer::Private::report(const ReceivedRequest &request, const QByteArray &outcome) const
{
    if (!verbose)
        return;
    qInfo().noquote() << QStringLiteral("studyserver: #%1 %2 %3 -> %4")
                             .arg(request.connection)
                             .arg(QString::fromLatin1(request.method),
                                  QString::fromLatin1(StudyServer::redacted(request.path)),
                                  QString::fromUtf8(outcome));
}

#include "moc_studyserver.cpp"
