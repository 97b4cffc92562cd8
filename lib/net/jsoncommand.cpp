#include "net/jsoncommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray indented(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// "visit:plate" with visit 0..65535 and plate 1..501, as {"<visit>": plate}.
bool readEvent(const QString &part, QJsonObject &event)
{
    const QStringList pieces = part.split(QLatin1Char(':'));
    if (pieces.size() < 2)
        return false;
    bool visitOk = false;
    bool plateOk = false;
    const int visit = pieces.at(0).toInt(&visitOk);
    const int plate = pieces.at(1).toInt(&plateOk);
    if (!visitOk || !plateOk || visit < 0 || visit > 65535 || plate < 1 || plate > 501)
        return false;
    event.insert(QString::number(visit), plate);
    return true;
}

} // namespace

JsonCommand::JsonCommand(QObject *parent)
    : QObject(parent)
{
}

QByteArray JsonCommand::buildAliasOperation(int siteId, quint64 subjectId, const QString &alias,
                                            int operation)
{
    QJsonObject object;
    object.insert(QStringLiteral("subjectId"), double(subjectId));
    object.insert(QStringLiteral("operation"), operation);
    object.insert(QStringLiteral("siteId"), siteId);
    object.insert(QStringLiteral("subjectAlias"), alias);
    return indented(object);
}

QByteArray JsonCommand::buildMail(const QString &sendTo, const QString &replyTo,
                                  const QString &subject, const QString &message)
{
    QJsonObject object;
    object.insert(QStringLiteral("sendTo"), sendTo);
    object.insert(QStringLiteral("replyTo"), replyTo);
    object.insert(QStringLiteral("subject"), subject);
    object.insert(QStringLiteral("message"), message);
    return indented(object);
}

QByteArray JsonCommand::buildMetaStatusQuery(const QString &subjects, const QString &visits,
                                             const QString &plates, const QString &statuses,
                                             const QString &categories, const QString &uses)
{
    QJsonObject object;
    object.insert(QStringLiteral("subjects"), subjects);
    object.insert(QStringLiteral("visits"), visits);
    object.insert(QStringLiteral("plates"), plates);
    object.insert(QStringLiteral("statuses"), statuses);
    object.insert(QStringLiteral("categories"), categories);
    object.insert(QStringLiteral("uses"), uses);
    return indented(object);
}

QByteArray JsonCommand::buildOdmRequest(const QString &events, const QString &sites,
                                        const QString &subjects, const QString &description,
                                        const QString &studyDescription,
                                        const QString &protocolName, bool systemFields,
                                        bool fieldAlias)
{
    QJsonObject object;
    QJsonArray eventArray;
    const QStringList parts = QString(events).remove(QLatin1Char(' '))
                                      .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QJsonObject event;
        if (readEvent(part, event))
            eventArray.append(event);
    }
    if (!eventArray.isEmpty())
        object.insert(QStringLiteral("events"), eventArray);
    if (!sites.isEmpty())
        object.insert(QStringLiteral("sites"), sites);
    if (!subjects.isEmpty())
        object.insert(QStringLiteral("subjects"), subjects);
    if (!description.isEmpty())
        object.insert(QStringLiteral("description"), description.left(200));
    if (!studyDescription.isEmpty())
        object.insert(QStringLiteral("studyDescription"), studyDescription.left(200));
    if (!protocolName.isEmpty())
        object.insert(QStringLiteral("protocolName"), protocolName.left(200));
    object.insert(QStringLiteral("systemFields"), systemFields);
    object.insert(QStringLiteral("fieldAlias"), fieldAlias);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray JsonCommand::buildTimestampList(const QMap<QString, QString> &timestamps)
{
    QJsonArray array;
    for (auto it = timestamps.cbegin(); it != timestamps.cend(); ++it) {
        QJsonObject entry;
        entry.insert(QStringLiteral("name"), it.key());
        entry.insert(QStringLiteral("timestamp"), it.value());
        array.append(entry);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

bool JsonCommand::parseLoginPage(const QByteArray &body, QString &html, QString &tenantId,
                                 QString &clientId, QString &redirectUri, bool &ssoLoginOnly,
                                 QString &error)
{
    if (body.isEmpty())
        return true;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isNull() || document.isEmpty() || !document.isObject()) {
        error = tr("Invalid login html.");
        return false;
    }
    const QJsonObject object = document.object();
    if (object.contains(QLatin1String("data")))
        html = object.value(QLatin1String("data")).toString();
    if (object.contains(QLatin1String("tenantId")))
        tenantId = object.value(QLatin1String("tenantId")).toString();
    if (object.contains(QLatin1String("clientId")))
        clientId = object.value(QLatin1String("clientId")).toString();
    if (object.contains(QLatin1String("redirectUri")))
        redirectUri = object.value(QLatin1String("redirectUri")).toString();
    if (object.contains(QLatin1String("serverVersion")))
        serverVersion = object.value(QLatin1String("serverVersion")).toString();
    ssoLoginOnly = object.value(QLatin1String("ssoLoginOnly")).toBool(false);
    return true;
}

bool JsonCommand::parseSubjectAliasReply(const QByteArray &body, quint64 &subjectId, QString &alias)
{
    subjectId = 0;
    alias.clear();
    if (body.isEmpty())
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isNull() || document.isEmpty() || !document.isObject()
        || document.object().isEmpty())
        return false;
    const QJsonObject object = document.object();
    const double id = object.value(QLatin1String("subjectId")).toDouble(0);
    subjectId = id > 0 ? quint64(id) : 0;
    alias = object.value(QLatin1String("subjectAlias")).toString().trimmed();
    return true;
}

#include "moc_jsoncommand.cpp"
