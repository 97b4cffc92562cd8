#include "net/db.h"

#include "base/busyindicator.h"
#include "base/clock.h"
#include "base/datehelpers.h"
#include "base/processstate.h"
#include "net/certificateasker.h"
#include "net/dbevent.h"
#include "net/jsoncommand.h"
#include "net/requestpath.h"
#include "net/ztnetwork.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QSslCipher>
#include <QUrl>
#include <QXmlStreamWriter>

using RequestPath::encode;
using RequestPath::flag;
using RequestPath::idVisitPlate;
using RequestPath::param;

namespace {
QString cmd(const char *word)
{
    return RequestPath::command(word);
}
} // namespace

namespace {

// Shared by every connection of the process.
bool sessionLost = false;
bool firstReplyPending = false;
QStringList trustedHosts;
QString defaultCaFile;
QHash<QString, QSet<QByteArray>> pinnedCertificates;

QByteArray certificateDigest(const QSslCertificate &certificate)
{
    return certificate.isNull() ? QByteArray() : certificate.digest(QCryptographicHash::Sha256);
}

QSslCertificate certificateOf(const QList<QSslError> &errors, QNetworkReply *reply)
{
    for (const QSslError &error : errors) {
        if (!error.certificate().isNull())
            return error.certificate();
    }
    return reply ? reply->sslConfiguration().peerCertificate() : QSslCertificate();
}

bool overrideCursorIsWait()
{
    BusyIndicator *indicator = BusyIndicator::installed();
    return indicator && indicator->isWaitShown();
}

void showWaitCursor()
{
    if (BusyIndicator *indicator = BusyIndicator::installed())
        indicator->showWait();
}

void hideWaitCursor()
{
    if (BusyIndicator *indicator = BusyIndicator::installed())
        indicator->hideWait();
}

} // namespace

DB::DB(const QString &name, QObject *parent)
    : QObject(parent)
    , userName(name)
    , caFilePath(defaultCaFile.isEmpty()
                         ? QCoreApplication::applicationDirPath() + QStringLiteral("/CA.pem")
                         : defaultCaFile)
{
    sessionLost = false;
    firstReplyPending = false;
    heartbeatTimer.setSingleShot(true);
    if (name.isEmpty()) {
        QObject::connect(&heartbeatTimer, &QTimer::timeout, this, &DB::slotHeartbeat);
        if (QNetworkInformation::load(QNetworkInformation::Feature::Reachability)) {
            reachability = QNetworkInformation::instance();
            if (reachability)
                QObject::connect(reachability, &QNetworkInformation::reachabilityChanged, this,
                                 &DB::slotCheckConnection);
        }
    }
}

DB::~DB()
{
    if (network) {
        network->disconnect(this);
        network->deleteLater();
    }
    qDeleteAll(pending);
    pending.clear();
}

void DB::setDefaultCaFilePath(const QString &path)
{
    defaultCaFile = path;
}

void DB::setUnattendedTrustedHosts(const QStringList &hosts)
{
    trustedHosts = hosts;
}

QStringList DB::unattendedTrustedHosts()
{
    return trustedHosts;
}

bool DB::isCertificatePinned(const QString &host, const QSslCertificate &certificate)
{
    const QByteArray digest = certificateDigest(certificate);
    return !digest.isEmpty() && pinnedCertificates.value(host).contains(digest);
}

void DB::clearPinnedCertificates()
{
    pinnedCertificates.clear();
}

bool DB::isSessionLost()
{
    return sessionLost;
}

// ---- connection ------------------------------------------------------------

QSslConfiguration DB::makeTlsConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QFile file(caFilePath);
    if (!caFilePath.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QList<QSslCertificate> authorities = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
        if (!authorities.isEmpty())
            configuration.addCaCertificates(authorities);
    }
    return configuration;
}

int DB::connect(QObject *, const QString &hostName)
{
    host = hostName;
    certificateErrors.clear();
    certificateWarned = false;
    peerCertificate = QSslCertificate();
    firstReplyPending = true;
    if (network) {
        // Nothing of the old transport may reach the new one's requests.
        network->disconnect(this);
        network->deleteLater();
        network = nullptr;
        abandonPending();
    }
    tlsConfiguration = makeTlsConfiguration();
    network = new ZTNetwork(nullptr, lastRequestId + 1);
    QObject::connect(network, &ZTNetwork::ReqFinished, this, &DB::slotReqFinished);
    QObject::connect(network, &ZTNetwork::ReqSslError, this, &DB::slotReqSslError);
    QObject::connect(network, &ZTNetwork::ReqPiece, this, &DB::slotReqPiece);
    return 0;
}

void DB::abandonPending()
{
    const QHash<int, DBEvent *> abandoned = std::exchange(pending, {});
    for (DBEvent *event : abandoned) {
        if (!event->receiver || sessionLost) {
            delete event;
            continue;
        }
        event->status = 602;
        event->text = tr("Connection closed");
        event->kind.clear();
        QCoreApplication::postEvent(event->receiver, event);
    }
}

QNetworkRequest DB::buildRequest(const QString &path) const
{
    QNetworkRequest request(QUrl(QStringLiteral("https://") + host + path, QUrl::TolerantMode));
    request.setSslConfiguration(tlsConfiguration);
    // The study server speaks HTTP/1.1; one request on the wire at a time.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return request;
}

// ---- sending ---------------------------------------------------------------

int DB::send(QObject *receiver, const QString &path, const QByteArray *body)
{
    if (!network)
        connect(nullptr, host);
    auto *event = new DBEvent(receiver, path);
    QNetworkRequest request = buildRequest(path);
    heartbeatTimer.stop();
    int id;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/html"));
        request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
        id = network->post(request, *body);
    } else {
        id = network->get(request);
    }
    lastRequestId = qMax(lastRequestId, network->lastIssuedId());
    event->id = id;
    pending.insert(id, event);
    return id;
}

int DB::get(QObject *receiver, const QString &path)
{
    return send(receiver, path, nullptr);
}

int DB::post(QObject *receiver, const QString &path, const QByteArray &body)
{
    return send(receiver, path, &body);
}

int DB::refuse(QObject *receiver, const QString &path, const QString &reason)
{
    if (!network)
        connect(nullptr, host);
    const int id = network->reserveId();
    lastRequestId = qMax(lastRequestId, id);
    auto *event = new DBEvent(receiver, path);
    event->id = id;
    event->status = 400;
    event->text = reason;
    // Pending like any request, so that cancelling it keeps it from arriving.
    pending.insert(id, event);
    QMetaObject::invokeMethod(
            this,
            [this, id] {
                DBEvent *refused = pending.take(id);
                if (refused && refused->receiver)
                    QCoreApplication::postEvent(refused->receiver, refused);
                else
                    delete refused;
            },
            Qt::QueuedConnection);
    return id;
}

QString DB::buildCommandPath(const QString &command, const Pairs &pairs, bool compress, bool json)
{
    QString path = command;
    if (!path.startsWith(QLatin1String(RequestPath::Prefix)))
        path.prepend(QLatin1String(RequestPath::Prefix));
    for (const auto &pair : pairs) {
        const QString name = pair.first.toString().trimmed();
        const QString value = pair.second.toString().trimmed();
        if (name.isEmpty())
            continue;
        path += QLatin1Char('&') + encode(name);
        if (!value.isEmpty())
            path += QLatin1Char('=') + encode(value);
    }
    if (json && !path.contains(QLatin1String("&json")))
        path += QLatin1String("&json");
    if (compress && !path.contains(QLatin1String("&compress")))
        path += QLatin1String("&compress");
    return path;
}

int DB::getCommand(QObject *receiver, const QString &command, const Pairs &pairs, bool compress)
{
    return get(receiver, buildCommandPath(command, pairs, compress, true));
}

// ---- replies ---------------------------------------------------------------

void DB::endSession()
{
    heartbeatTimer.stop();
    connected = false;
    if (sessionLost)
        return;
    sessionLost = true;
    emit disconnected();
}

void DB::slotReqFinished(int id, QNetworkReply *reply)
{
    DBEvent *event = pending.take(id);
    if (firstReplyPending) {
        firstReplyPending = false;
        cipherName.clear();
        cipherProtocol.clear();
        if (reply) {
            const QSslCipher cipher = reply->sslConfiguration().sessionCipher();
            if (!cipher.isNull()) {
                cipherName = cipher.name();
                cipherProtocol = cipher.protocolString();
            }
        }
    }

    int status = 500;
    QString text = tr("HTTP request failed");
    QString kind;
    if (reply) {
        const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        text = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        kind = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        switch (reply->error()) {
        case QNetworkReply::NoError:
            status = 200;
            break;
        case QNetworkReply::ConnectionRefusedError:
            status = 601;
            text = tr("Connection refused");
            break;
        case QNetworkReply::RemoteHostClosedError:
            status = 602;
            text = tr("Connection closed");
            break;
        case QNetworkReply::HostNotFoundError:
            status = 600;
            text = tr("Host not found");
            break;
        default:
            if (httpStatus != 0) {
                status = httpStatus;
            } else {
                status = 500;
                text = tr("HTTP request failed");
            }
            break;
        }
        // A 401 ends the login whatever request met it, the heartbeat (which
        // has no receiver) included.
        if (status == 401) {
            delete event;
            endSession();
            return;
        }
    }

    if (event && event->receiver && !sessionLost) {
        event->status = status;
        event->text = text;
        event->kind = kind;
        if (reply) {
            peerCertificate = reply->sslConfiguration().peerCertificate();
            if (reply->isOpen()) {
                // The body is handed over as it is, without a second copy of a large reply;
                // the position stands at its end as after a write.
                event->buffer.buffer() = network ? network->takeBody(reply) : reply->readAll();
                event->buffer.seek(event->buffer.size());
            }
        }
        QCoreApplication::postEvent(event->receiver, event);
    } else {
        delete event;
    }

    if (heartbeatInterval != 0)
        heartbeatTimer.start(heartbeatInterval);
    else
        heartbeatTimer.stop();
}

void DB::receiveInPieces(int id)
{
    if (network && pending.contains(id))
        network->receiveInPieces(id);
}

// A piece goes out only while the reply looks like content: an error reply's body stays
// whole in its final event, as for every other request.
void DB::slotReqPiece(int id, QNetworkReply *reply)
{
    const DBEvent *request = pending.value(id);
    if (!request || !request->receiver || sessionLost || !reply->isOpen())
        return;
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (httpStatus < 200 || httpStatus > 299)
        return;
    DBEvent piece(request->receiver, QString(), DBEvent::PieceType);
    piece.path = request->path;
    piece.id = id;
    piece.kind = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    piece.text = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    piece.buffer.buffer() = reply->read(reply->bytesAvailable());
    piece.buffer.seek(piece.buffer.size());
    QCoreApplication::sendEvent(request->receiver, &piece);
}

void DB::slotCheckConnection()
{
    if (reachability && connected
        && reachability->reachability() == QNetworkInformation::Reachability::Disconnected)
        endSession();
}

// ---- server certificates ---------------------------------------------------

void DB::acceptCertificate(int id, QNetworkReply *reply, const QList<QSslError> &errors)
{
    // Only these errors of this certificate are ignored; verification stays on.
    certificateWarned = true;
    reply->ignoreSslErrors(errors);
    if (reply->isFinished())
        slotReqFinished(id, reply);
}

void DB::refuseCertificate(int id, QNetworkReply *reply)
{
    if (network)
        network->cancel(0);
    if (reply->isFinished())
        slotReqFinished(id, reply);
    else
        delete pending.take(id);
    // The other queued requests were dropped with the transport queue.
    abandonPending();
    emit serverValidationFailed();
}

QString DB::certificateQuestion(const QList<QSslError> &errors)
{
    QString table;
    for (const QSslError &error : errors) {
        const QSslCertificate certificate = error.certificate();
        if (certificate.isNull())
            continue;
        auto field = [&certificate](QSslCertificate::SubjectInfo info) {
            return decodeCertificateText(certificate.subjectInfo(info).join(QLatin1Char(' ')))
                    .toHtmlEscaped();
        };
        table = tr("<table border=1><tr><td>Organization</td><td>%1</td></tr>"
                   "<tr><td>Unit</td><td>%2</td></tr><tr><td>Common Name</td><td>%3</td></tr>"
                   "<tr><td>Country</td><td>%4</td></tr><tr><td>State</td><td>%5</td></tr>"
                   "<tr><td>Location</td><td>%6</td></tr><tr><td>Not valid before</td><td>%7</td></tr>"
                   "<tr><td>Not valid after</td><td>%8</td></tr></table>")
                        .arg(field(QSslCertificate::Organization),
                             field(QSslCertificate::OrganizationalUnitName),
                             field(QSslCertificate::CommonName),
                             field(QSslCertificate::CountryName),
                             field(QSslCertificate::StateOrProvinceName),
                             field(QSslCertificate::LocalityName),
                             certificate.effectiveDate().toString(Qt::TextDate).toHtmlEscaped(),
                             certificate.expiryDate().toString(Qt::TextDate).toHtmlEscaped());
        break;
    }
    QString list = QStringLiteral("<ul>");
    for (const QSslError &error : errors) {
        list += QStringLiteral("<li><b>") + error.errorString().toHtmlEscaped()
                + QStringLiteral("</b></li>");
        certificateErrors.append(error.errorString());
    }
    list += QStringLiteral("</ul>");
    return tr("Could not confirm the identity of the host '%1'").arg(host.toHtmlEscaped())
            + QStringLiteral("<br><br>") + table + list + QStringLiteral("<br>")
            + tr("Continue connecting to this server?");
}

void DB::slotReqSslError(int id, QNetworkReply *reply, const QList<QSslError> &errors)
{
    const QSslCertificate certificate = certificateOf(errors, reply);
    // A certificate the user accepted for this host before passes silently;
    // any other certificate is never trusted without a question.
    if (isCertificatePinned(host, certificate)) {
        acceptCertificate(id, reply, errors);
        return;
    }

    CertificateAsker *asker = certificateAsker ? certificateAsker : CertificateAsker::defaultAsker();
    const bool unattended = isHeadlessMode() || isHeadlessBatchMode() || isConsoleMode();
    if (unattended || !asker) {
        if (unattended && trustedHosts.contains(host)) {
            acceptCertificate(id, reply, errors);
            return;
        }
        // Kept so that the program can tell its user which check failed.
        for (const QSslError &error : errors)
            certificateErrors.append(error.errorString());
        refuseCertificate(id, reply);
        return;
    }

    const QString message = certificateQuestion(errors);
    QString title = tr("Unknown Server");
    if (BusyIndicator *indicator = BusyIndicator::installed(); indicator && !indicator->activeWindowTitle().isEmpty())
        title = indicator->activeWindowTitle();
    const bool cursorPopped = overrideCursorIsWait();
    if (cursorPopped)
        hideWaitCursor();

    emit WaitForConfirm(true);
    const QPointer<QNetworkReply> guard(reply);
    const bool accepted = asker->askToContinue(title, message);
    if (!guard) {
        // The transport went away while the question was open.
        emit WaitForConfirm(false);
        if (cursorPopped)
            showWaitCursor();
        return;
    }
    if (accepted) {
        emit WaitForConfirm(false);
        askOnCertificateError = false;
        pinnedCertificates[host].insert(certificateDigest(certificate));
        acceptCertificate(id, reply, errors);
        if (cursorPopped)
            showWaitCursor();
    } else {
        if (cursorPopped)
            showWaitCursor();
        refuseCertificate(id, reply);
        emit WaitForConfirm(false);
    }
}

QString DB::decodeCertificateText(const QString &text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text;
    auto hexValue = [&text](int from, int digits) {
        uint value = 0;
        for (int at = from; at < from + digits; ++at) {
            const QChar c = at < text.size() ? text.at(at) : QChar();
            uint digit = 0;
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digit = c.unicode() - '0';
            else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                digit = c.unicode() - 'a' + 10;
            else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
                digit = c.unicode() - 'A' + 10;
            value = (value << 4) | digit;
        }
        return value;
    };
    QString result;
    quint16 accumulator = 0;
    int units = 0;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('x')) {
            accumulator = quint16((accumulator << 8) | hexValue(i + 2, 2));
            ++units;
            i += 4;
        } else if (c == QLatin1Char('\\') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('U')) {
            accumulator = quint16((accumulator << 8) | hexValue(i + 2, 4));
            result += QChar(accumulator);
            accumulator = 0;
            units = 0;
            i += 6;
            continue;
        } else {
            accumulator = quint16((accumulator << 8) | c.unicode());
            ++units;
            ++i;
        }
        if (units == 2) {
            result += QChar(accumulator);
            accumulator = 0;
            units = 0;
        }
    }
    return result;
}

// ---- login and heartbeat ---------------------------------------------------

void DB::beginLogin(const QString &name)
{
    userName = name;
    ssoSignedIn = false;
    heartbeatInterval = loginHeartbeatInterval;
    sessionLost = false;
}

int DB::authorize(QObject *receiver, const QString &name, const QString &password,
                  const QString &program, int heartbeat, const QString &protocol,
                  const QString &authCode, bool getNewCode, bool trustDevice)
{
    QString path = cmd("authorize") + param(QStringLiteral("username"), name)
            + param(QStringLiteral("password"), RequestPath::passwordForm(password))
            + QStringLiteral("&encoded") + param(QStringLiteral("prog"), program)
            + param(QStringLiteral("protocol"), protocol)
            + param(QStringLiteral("heartbeat"), qint64(qMax(0, heartbeat)))
            + param(QStringLiteral("device"), QString::fromUtf8(QSysInfo::machineUniqueId()));
    if (getNewCode) {
        path += QStringLiteral("&getnewcode");
    } else if (!authCode.isEmpty()) {
        path += param(QStringLiteral("authcode"), authCode) + flag("trustdevice", trustDevice);
    }
    beginLogin(name);
    return get(receiver, path);
}

int DB::authorizeSso(QObject *receiver, const QByteArray &idToken, const QString &program,
                     int heartbeat, const QString &protocol)
{
    const QString path = cmd("authorize") + param(QStringLiteral("prog"), program)
            + param(QStringLiteral("protocol"), protocol)
            + param(QStringLiteral("heartbeat"), qint64(qMax(0, heartbeat)));
    beginLogin(QString());
    return post(receiver, path, idToken);
}

int DB::checkPasswordSso(QObject *receiver, const QByteArray &idToken)
{
    return post(receiver, cmd("checkpass"), idToken);
}

void DB::slotHeartbeat()
{
    const int type = bgQueue.next();
    if (type != 0) {
        emit DoBGRequest(BGQueue::BG_Req(type));
        return;
    }
    do_heartbeat();
}

void DB::do_heartbeat()
{
    get(nullptr, cmd("heartbeat"));
}

// ---- values of the login reply ---------------------------------------------

void DB::setStudyAdmins(const QString &text)
{
    studyAdmins.parse(text);
}

void DB::setPasswordRules(const QString &text)
{
    passwordRules = text;
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() >= 7) {
        passwordRuleValue = int(fields.at(4).trimmed().toUInt());
        passwordRuleText = fields.at(6);
    } else {
        passwordRuleValue = 0;
        passwordRuleText.clear();
    }
}

void DB::setServerTime(const QString &text)
{
    const QDateTime local = Clock::now();
    const QDateTime server = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    if (local.date().year() < 2008) {
        serverClockValid = false;
        serverTimeOffset = 0;
    } else {
        serverClockValid = true;
        if (server.isValid()) {
            serverTimeOffset = int(server.secsTo(local));
            if (serverTimeOffset >= 176400 || serverTimeOffset / 3600 < -48)
                serverClockValid = false;
        } else {
            serverTimeOffset = 0;
        }
    }
    const int localOffset = local.offsetFromUtc();
    const int difference = localOffset - serverTimeOffset;
    int rounded = std::abs(difference);
    rounded = (rounded / 1800 + (rounded % 1800 >= 900 ? 1 : 0)) * 1800;
    serverTimeZone = utcOffsetText(rounded, difference < 0);
    localTimeZone = utcOffsetText(localOffset, localOffset < 0);
    serverTime = server.isValid() ? server.toString(Qt::ISODate) : QString();
}

QString DB::serverDate(const QString &format) const
{
    QString qtFormat = format;
    qtFormat.replace(QLatin1Char('D'), QLatin1Char('d'));
    qtFormat.replace(QLatin1Char('m'), QLatin1Char('M'));
    qtFormat.replace(QLatin1Char('Y'), QLatin1Char('y'));
    return QLocale(QStringLiteral("en_US")).toString(Clock::now().addSecs(-serverTimeOffset), qtFormat);
}

QString DB::serverTimeText(const QString &format) const
{
    QString qtFormat = format;
    qtFormat.replace(QLatin1Char('H'), QLatin1Char('h'));
    qtFormat.replace(QLatin1Char('M'), QLatin1Char('m'));
    qtFormat.replace(QLatin1Char('S'), QLatin1Char('s'));
    return Clock::now().addSecs(-serverTimeOffset).time().toString(qtFormat);
}

bool DB::isStudyAdmin(int study, bool requireConnected) const
{
    if (requireConnected && !connected)
        return false;
    return study >= 0 && studyAdmins.contains(quint32(study));
}

// ---- commands kept with the core -------------------------------------------

int DB::setLanguage(QObject *receiver, const QString &language)
{
    return get(receiver, cmd("setlanguage") + param(QStringLiteral("language"), language));
}

int DB::getSetupAudit(QObject *receiver, const QString &types, const QString &styles,
                      const QString &modules, const QString &plates, const QString &fields,
                      int days, bool compress)
{
    QString path = cmd("setupaudit");
    const QPair<const char *, QString> lists[] = {
        {"types", types}, {"styles", styles}, {"modules", modules}, {"plates", plates}, {"fields", fields}};
    for (const auto &list : lists) {
        if (!list.second.isEmpty())
            path += param(QLatin1String(list.first), list.second);
    }
    if (days >= 0)
        path += param(QStringLiteral("days"), qint64(days));
    return get(receiver, path + flag("compress", compress));
}

int DB::getNewRecords(QObject *receiver, const QString &lastRaster, const QString &plates,
                      const QString &visits, bool ascending, bool byFax, int count, bool manual,
                      bool readOnly)
{
    const QString star = QStringLiteral("*");
    const QString path = cmd("newrecords")
            + param(QStringLiteral("last_raster"),
                    lastRaster.isEmpty() ? QStringLiteral("0000/0000000") : lastRaster)
            + param(QStringLiteral("plates"), plates.isEmpty() ? star : plates)
            + param(QStringLiteral("visits"), visits.isEmpty() ? star : visits)
            + param(QStringLiteral("count"), qint64(count))
            + (ascending ? QStringLiteral("&ascending") : QStringLiteral("&descending"))
            + (byFax ? QStringLiteral("&by_fax") : QStringLiteral("&by_record"))
            + QStringLiteral("&manual=") + (manual ? QStringLiteral("1") : QString())
            + QStringLiteral("&readonly=") + (readOnly ? QStringLiteral("1") : QString());
    return get(receiver, path);
}

int DB::newRecordOperation(QObject *receiver, const QByteArray &body, int operation)
{
    static const char *const names[] = {"lock", "unlock", "unlockall", "remove", "removewithimage",
                                        "lockandfetch"};
    const QString name = operation >= 0 && operation <= 5 ? QLatin1String(names[operation])
                                                         : QStringLiteral("error");
    return post(receiver, cmd("newrecordop") + param(QStringLiteral("operation"), name), body);
}

// ---- records, keys, locks, subjects ----------------------------------------

int DB::getRecord(QObject *receiver, quint64 id, quint32 plate, quint32 visit)
{
    return get(receiver, cmd("getrecord") + idVisitPlate(id, visit, plate));
}

int DB::putRecord(QObject *receiver, quint64 id, quint32 plate, quint32 visit, const QByteArray &body)
{
    return post(receiver, cmd("putrecord") + idVisitPlate(id, visit, plate), body);
}

int DB::changeKeys(QObject *receiver, quint64 id, quint32 visit, quint32 plate,
                   const QString &keysText, const QString &reason, bool moveMeta,
                   bool becomeSecondary)
{
    const QString path = cmd("changekeys") + idVisitPlate(id, visit, plate)
            + param(QStringLiteral("reason"), reason) + flag("movemeta", moveMeta)
            + flag("becomesecondary", becomeSecondary);
    return post(receiver, path, keysText.toUtf8() + "\r\n");
}

int DB::getRecordList(QObject *receiver, quint64 id, bool deref)
{
    return get(receiver, cmd("reclist") + param(QStringLiteral("id"), id) + flag("deref", deref));
}

int DB::getSequences(QObject *receiver, quint64 id, quint32 plate)
{
    return get(receiver, cmd("getseqs") + param(QStringLiteral("id"), id)
                       + param(QStringLiteral("plate"), qint64(plate)));
}

int DB::getSequence(QObject *receiver)
{
    return get(receiver, cmd("sequence"));
}

int DB::lockSubject(QObject *receiver, quint64 id)
{
    return get(receiver, cmd("lock") + param(QStringLiteral("id"), id));
}

int DB::lockVisit(QObject *receiver, quint64 id, quint32 visit)
{
    return get(receiver, cmd("lock") + param(QStringLiteral("id"), id)
                       + param(QStringLiteral("visit"), qint64(visit)));
}

int DB::lockRecord(QObject *receiver, quint64 id, quint32 visit, quint32 plate)
{
    return get(receiver, cmd("lock") + idVisitPlate(id, visit, plate));
}

int DB::unlockSubject(QObject *receiver, quint64 id)
{
    return get(receiver, cmd("unlock") + param(QStringLiteral("id"), id));
}

int DB::unlockVisit(QObject *receiver, quint64 id, quint32 visit)
{
    return get(receiver, cmd("unlock") + param(QStringLiteral("id"), id)
                       + param(QStringLiteral("visit"), qint64(visit)));
}

int DB::unlockRecord(QObject *receiver, quint64 id, quint32 visit, quint32 plate)
{
    return get(receiver, cmd("unlock") + idVisitPlate(id, visit, plate));
}

int DB::getRecordKeysInfo(QObject *receiver, quint64 id, quint32 visit, quint32 plate, bool imageInfo)
{
    return get(receiver, cmd("keysinfobyfield") + idVisitPlate(id, visit, plate)
                       + flag("imageinfo", imageInfo) + QStringLiteral("&compress"));
}

int DB::getVisitKeysInfo(QObject *receiver, quint64 id, quint32 visit, bool imageInfo)
{
    return get(receiver, cmd("keysinfobyfield") + param(QStringLiteral("id"), id)
                       + param(QStringLiteral("visit"), qint64(visit))
                       + flag("imageinfo", imageInfo) + QStringLiteral("&compress"));
}

int DB::getKeysInfo(QObject *receiver, bool imageInfo)
{
    return get(receiver, cmd("keysinfobyfield") + QStringLiteral("&compress")
                       + flag("imageinfo", imageInfo));
}

QByteArray DB::subjectSelectionDocument(quint32 plate, quint32 field, const QString &visits,
                                        const QString &levels, const QString &statuses,
                                        int opcode, const QString &value)
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    writer.setAutoFormatting(false);
    writer.writeStartElement(QStringLiteral("REQUEST"));
    writer.writeTextElement(QStringLiteral("HEADER"), QStringLiteral("pidsbyfield"));
    writer.writeTextElement(QStringLiteral("PLATENUM"), QString::number(plate));
    writer.writeTextElement(QStringLiteral("FIELDNUM"), QString::number(field));
    if (!statuses.isEmpty())
        writer.writeTextElement(QStringLiteral("STATUSES"), statuses);
    if (!levels.isEmpty())
        writer.writeTextElement(QStringLiteral("LEVELS"), levels);
    if (!visits.isEmpty())
        writer.writeTextElement(QStringLiteral("VISITS"), visits);
    writer.writeTextElement(QStringLiteral("OPCODE"), QString::number(opcode));
    writer.writeTextElement(QStringLiteral("VALUE"), value);
    writer.writeEndElement();
    return body;
}

int DB::getSubjectsByField(QObject *receiver, quint32 plate, quint32 field, const QString &visits,
                           const QString &levels, const QString &statuses, int opcode,
                           const QString &value)
{
    return post(receiver, cmd("pidsbyfield"),
                subjectSelectionDocument(plate, field, visits, levels, statuses, opcode, value));
}

int DB::getSubjectList(QObject *receiver, quint32 site)
{
    return get(receiver, cmd("ptlist") + param(QStringLiteral("site"), qint64(site)));
}

int DB::getSubjectAlias(QObject *receiver, quint64 id)
{
    return get(receiver, cmd("subjectalias") + param(QStringLiteral("id"), id));
}

int DB::getSubjectIdForAlias(QObject *receiver, const QString &alias)
{
    return get(receiver, cmd("subjectalias") + param(QStringLiteral("alias"), alias));
}

int DB::addSubjectAlias(QObject *receiver, quint64 id, const QString &alias)
{
    return post(receiver, cmd("idaliasop"), JsonCommand::buildAliasOperation(-1, id, alias, 1));
}

int DB::changeSubjectAlias(QObject *receiver, quint64 id, const QString &alias)
{
    return post(receiver, cmd("idaliasop"), JsonCommand::buildAliasOperation(-1, id, alias, 2));
}

int DB::useSubjectAlias(QObject *receiver, bool use)
{
    return get(receiver, cmd("usesubjectalias")
                       + param(QStringLiteral("use"), use ? QStringLiteral("yes") : QStringLiteral("no")));
}

// ---- cancelling -------------------------------------------------------------

// A cancelled request never finishes in the transport, so its event can go now.
void DB::cancelRequest(int id)
{
    delete pending.take(id);
    if (network)
        network->cancel(id);
}

void DB::cancelRequestsFor(QObject *receiver)
{
    if (!receiver)
        return;
    QList<int> ids;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it.value()->receiver == receiver) {
            ids.append(it.key());
            delete it.value();
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    if (network && !ids.isEmpty())
        network->cancelIds(ids);
}

void DB::cancelAllRequests()
{
    qDeleteAll(pending);
    pending.clear();
    if (network)
        network->cancel(0);
}

#include "moc_db.cpp"
