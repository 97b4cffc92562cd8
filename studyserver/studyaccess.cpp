#include "studyaccess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray xmlText(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

QString valueText(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

} // namespace

const QStringList &StudyAccess::roleKeys()
{
    static const QStringList keys = {
        QStringLiteral("ROLEID"),        QStringLiteral("NAME"),         QStringLiteral("SITES"),
        QStringLiteral("PATIENTS"),      QStringLiteral("VISITS"),       QStringLiteral("PLATES"),
        QStringLiteral("DATA"),          QStringLiteral("QC"),           QStringLiteral("REASON"),
        QStringLiteral("GETLEVELS"),     QStringLiteral("MODIFYLEVELS"), QStringLiteral("WRITELEVELS"),
        QStringLiteral("BLINDEDVAR"),    QStringLiteral("INTERNALQC"),   QStringLiteral("IZTTABS"),
        QStringLiteral("TOOLS"),         QStringLiteral("REPORTS"),      QStringLiteral("STUDYREPORTS"),
        QStringLiteral("AUTOLOGOUTDEF"), QStringLiteral("AUTOLOGOUTMAX"),
    };
    return keys;
}

bool StudyAccess::fail(const QString &message)
{
    m_error = message;
    m_roles.clear();
    m_users.clear();
    return false;
}

bool StudyAccess::parse(const QByteArray &document)
{
    m_roles.clear();
    m_users.clear();
    m_error.clear();
    m_localCache = 1;
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(document, &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.isObject())
        return fail(QStringLiteral("access.json is not a JSON object"));
    const QJsonObject top = json.object();
    if (top.contains(QStringLiteral("localCache")))
        m_localCache = top.value(QStringLiteral("localCache")).toInt(0);

    const QJsonObject roles = top.value(QStringLiteral("roles")).toObject();
    for (auto it = roles.begin(); it != roles.end(); ++it) {
        const QJsonObject role = it.value().toObject();
        QList<QPair<QString, QString>> group;
        for (auto key = role.begin(); key != role.end(); ++key) {
            if (!roleKeys().contains(key.key()))
                return fail(QStringLiteral("role \"%1\" has the unknown key \"%2\"").arg(it.key(), key.key()));
            const QString value = valueText(key.value());
            if (value.contains(QLatin1Char('\n')))
                return fail(QStringLiteral("role \"%1\": \"%2\" must be one line").arg(it.key(), key.key()));
            group.append({key.key(), value});
        }
        m_roles.insert(it.key(), group);
    }

    const QJsonObject users = top.value(QStringLiteral("users")).toObject();
    for (auto it = users.begin(); it != users.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        UserAccess access;
        access.listed = true;
        access.studyMode = entry.value(QStringLiteral("studyMode")).toString() == QLatin1String("RW")
            ? QStringLiteral("RW")
            : QStringLiteral("RO");
        for (const QJsonValue &role : entry.value(QStringLiteral("roles")).toArray()) {
            const QString name = role.toString();
            if (!m_roles.contains(name))
                return fail(QStringLiteral("user \"%1\" names the undefined role \"%2\"").arg(it.key(), name));
            access.roles.append(name);
        }
        m_users.insert(it.key(), access);
    }
    return true;
}

QString StudyAccess::errorString() const
{
    return m_error;
}

bool StudyAccess::isEmpty() const
{
    return m_users.isEmpty();
}

StudyAccess::UserAccess StudyAccess::user(const QString &name) const
{
    return m_users.value(name);
}

bool StudyAccess::hasAccess(const QString &name) const
{
    return !m_users.value(name).roles.isEmpty();
}

QString StudyAccess::roleValue(const QString &role, const QString &key) const
{
    for (const auto &entry : m_roles.value(role)) {
        if (entry.first == key)
            return entry.second;
    }
    return {};
}

QByteArray StudyAccess::permissionReply(const QString &userName, int study) const
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PERMISSIONS>\n";
    const UserAccess access = user(userName);
    if (!access.listed) {
        xml += "<SUCCESS>no</SUCCESS>\n<ERROR CODE=\"403\">" + xmlText(QStringLiteral("User %1 has no access to study %2.").arg(userName).arg(study))
            + "</ERROR>\n</PERMISSIONS>\n";
        return xml;
    }
    xml += "<SUCCESS>yes</SUCCESS>\n<STUDYMODE>" + access.studyMode.toUtf8() + "</STUDYMODE>\n";
    xml += "<LOCAL_CACHE>" + QByteArray::number(m_localCache) + "</LOCAL_CACHE>\n";
    for (const QString &roleName : access.roles) {
        xml += "<PERMREC>\n<USER>" + xmlText(userName) + "</USER>\n<STUDYID>" + QByteArray::number(study)
            + "</STUDYID>\n";
        for (const auto &entry : m_roles.value(roleName))
            xml += '<' + entry.first.toLatin1() + '>' + xmlText(entry.second) + "</" + entry.first.toLatin1() + ">\n";
        xml += "</PERMREC>\n";
    }
    xml += "</PERMISSIONS>\n";
    return xml;
}
