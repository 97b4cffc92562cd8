#include "demosession.h"

#include "net/db.h"
#include "net/dbevent.h"
#include "net/zteventloop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

constexpr int replyTimeoutMs = 60000;

// The files a study load asks for one by one, in the order the study model reads them.
struct StudyFileRequest
{
    const char *name;
    bool compressed;
};
const StudyFileRequest studyFiles[] = {
    {"setup", true},          {"pagemap", false},     {"visitmap", false},    {"missingmap", false},
    {"centers", false},       {"server.config", false}, {"editchecks", false}, {"watermark", false},
    {"qcproblemmap", false},  {"crftypemap", false},  {"crfbkgdmap", false},  {"ccyclemap", true},
    {"cvisitmap", true},      {"cplatemap", true},    {"ctermmap", true},     {"subjectaliasmap", true},
    {"translations", true},   {"logo", false},        {"reportstyle", false},
};

// The role names and the study mode of a permission reply, for one line of output.
QString permissionSummary(const QByteArray &xml)
{
    QStringList roles;
    QString mode;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("NAME"))
            roles << reader.readElementText();
        else if (reader.name() == QLatin1String("STUDYMODE"))
            mode = reader.readElementText();
    }
    if (roles.isEmpty())
        return QStringLiteral("no role");
    return roles.join(QStringLiteral(", "))
        + (mode == QLatin1String("RW") ? QStringLiteral(", read-write") : QStringLiteral(", read-only"));
}

QMap<QString, QString> replyKeys(const QByteArray &body)
{
    QMap<QString, QString> keys;
    for (const QString &line : QString::fromUtf8(body).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && !keys.contains(line.left(colon + 1)))
            keys.insert(line.left(colon + 1), line.mid(colon + 1).trimmed());
    }
    return keys;
}

} // namespace

DemoSession::DemoSession(QTextStream &out, QObject *parent)
    : QObject(parent)
    , m_db(new DB(QString(), this))
    , m_out(out)
{
}

DemoSession::~DemoSession() = default;

QString DemoSession::errorString() const
{
    return m_error;
}

bool DemoSession::event(QEvent *e)
{
    if (e->type() != DBEvent::EventType)
        return QObject::event(e);
    auto *reply = static_cast<DBEvent *>(e);
    if (reply->id != m_waitingFor)
        return true;
    m_last = {reply->status, reply->kind, reply->text, reply->buffer.buffer()};
    emit RequestProcessed(reply->status);
    return true;
}

DemoSession::Reply DemoSession::await(int id)
{
    ZTeventLoop loop(this);
    loop.setDB(m_db);
    connect(this, &DemoSession::RequestProcessed, &loop, &ZTeventLoop::slotQuit);
    QTimer::singleShot(replyTimeoutMs, &loop, [&loop] { loop.slotQuit(-1); });
    m_waitingFor = id;
    m_last = Reply();
    const int status = loop.exec();
    m_waitingFor = 0;
    if (status == -1)
        return {-1, {}, QStringLiteral("no reply within %1 seconds").arg(replyTimeoutMs / 1000), {}};
    if (m_last.status == 0)
        return {status, {}, QStringLiteral("Connection closed"), {}};
    return m_last;
}

bool DemoSession::fail(const QString &what, const Reply &reply)
{
    m_error = QStringLiteral("%1 failed: %2 %3").arg(what).arg(reply.status).arg(reply.text);
    return false;
}

bool DemoSession::login(const QString &server, const QString &user, const QString &password)
{
    m_db->connect(this, server);
    m_out << "Connecting to " << server << " as " << user << "..." << Qt::endl;
    const Reply reply = await(m_db->authorize(this, user, password, QStringLiteral("ZTdemo"), 3,
                                              QStringLiteral("5.11.2"), QString(), false, false));
    if (reply.status != 200)
        return fail(QStringLiteral("Login"), reply);
    const QMap<QString, QString> keys = replyKeys(reply.body);
    if (keys.value(QStringLiteral("AuthStatus:"), QStringLiteral("1")) != QLatin1String("1")) {
        m_error = QStringLiteral("2FA security code required.");
        return false;
    }
    if (keys.value(QStringLiteral("PassExpiry:")).toInt() <= 0) {
        m_error = QStringLiteral("Password expired or one time password required to reset.");
        return false;
    }
    m_db->setServerVersion(keys.value(QStringLiteral("ServerVersion:")));
    m_db->setUserFullName(keys.value(QStringLiteral("UserFullName:")));
    m_db->setServerTime(keys.value(QStringLiteral("Time:")));
    m_db->setConnected(true);
    m_out << "Logged in: server version " << m_db->getServerVersion() << ", " << m_db->getCipherProtocol()
          << " " << m_db->getCipherName() << ", server time " << m_db->getServerTime() << Qt::endl;
    return true;
}

int DemoSession::listStudies()
{
    const Reply reply = await(m_db->getStudyList(this, false, false, true));
    if (reply.status != 200) {
        fail(QStringLiteral("Study list"), reply);
        return 0;
    }
    int firstAvailable = 0;
    m_out << "Studies:" << Qt::endl;
    for (const QString &line : QString::fromUtf8(qUncompress(reply.body)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() < 2)
            continue;
        const bool available = fields.size() < 3 || fields.at(2).isEmpty();
        m_out << "  " << fields.at(0).rightJustified(3, QLatin1Char('0')) << "  " << fields.at(1) << "  "
              << (available ? QStringLiteral("available") : QStringLiteral("not available: ") + fields.at(2))
              << Qt::endl;
        if (available && firstAvailable == 0)
            firstAvailable = fields.at(0).toInt();
    }
    if (firstAvailable == 0)
        m_error = QStringLiteral("no study is available");
    return firstAvailable;
}

bool DemoSession::loadStudy(int study)
{
    Reply reply = await(m_db->setStudy(this, quint32(study), false));
    if (reply.status != 200)
        return fail(QStringLiteral("Selecting study %1").arg(study), reply);
    m_out << "Study " << study << " selected (" << reply.body.size() << " bytes of permissions: "
          << permissionSummary(reply.body) << ")" << Qt::endl;

    // The way ZTbrowse fills its study-file cache: one package of every changed file.
    reply = await(m_db->getStudyPackage(this, {}, true));
    if (reply.status != 200)
        return fail(QStringLiteral("Study package"), reply);
    const QJsonArray package = QJsonDocument::fromJson(qUncompress(reply.body)).array();
    m_out << "Study package: " << package.size() << " files" << Qt::endl;
    for (const QJsonValue &entry : package) {
        const QJsonObject file = entry.toObject();
        m_out << "  " << file.value(QStringLiteral("name")).toString().leftJustified(14) << " "
              << QByteArray::fromBase64(file.value(QStringLiteral("data")).toString().toLatin1()).size()
              << " bytes, timestamp " << file.value(QStringLiteral("timestamp")).toString() << Qt::endl;
    }

    // The way the console tools load a study: each required file on its own.
    m_out << "Study files one by one:" << Qt::endl;
    for (const StudyFileRequest &file : studyFiles) {
        QString path = QStringLiteral("/ZAzid?cmd=studyinfo&info=") + QLatin1String(file.name);
        if (file.compressed)
            path += QStringLiteral("&compress");
        reply = await(m_db->get(this, path));
        if (reply.status != 200)
            return fail(QStringLiteral("Study file %1").arg(QLatin1String(file.name)), reply);
        const QByteArray body = file.compressed ? qUncompress(reply.body) : reply.body;
        m_out << "  " << reply.kind.leftJustified(24) << " " << body.size() << " bytes";
        // The logo and the edit checks are binary.
        if (!body.isEmpty() && !reply.kind.endsWith(QLatin1String("logo"))
            && !reply.kind.endsWith(QLatin1String("editchecks")))
            m_out << ", first line: " << QString::fromUtf8(body.left(body.indexOf('\n'))).left(50).trimmed();
        m_out << Qt::endl;
    }
    return true;
}

void DemoSession::logout()
{
    await(m_db->get(this, QStringLiteral("/ZAzid?cmd=releasestudy")));
    m_out << "Study released." << Qt::endl;
}

#include "moc_demosession.cpp"
