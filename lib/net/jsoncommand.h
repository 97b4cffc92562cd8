#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

// Builders of the JSON request documents and readers of the JSON replies.
class JsonCommand : public QObject
{
    Q_OBJECT
public:
    explicit JsonCommand(QObject *parent = nullptr);

    static QByteArray buildAliasOperation(int siteId, quint64 subjectId, const QString &alias,
                                          int operation);
    static QByteArray buildMail(const QString &sendTo, const QString &replyTo,
                                const QString &subject, const QString &message);
    static QByteArray buildMetaStatusQuery(const QString &subjects, const QString &visits,
                                           const QString &plates, const QString &statuses,
                                           const QString &categories, const QString &uses);
    static QByteArray buildOdmRequest(const QString &events, const QString &sites,
                                      const QString &subjects, const QString &description,
                                      const QString &studyDescription,
                                      const QString &protocolName, bool systemFields,
                                      bool fieldAlias);
    static QByteArray buildTimestampList(const QMap<QString, QString> &timestamps);

    // The login-page configuration. An empty body is no error and changes nothing.
    bool parseLoginPage(const QByteArray &body, QString &html, QString &tenantId,
                        QString &clientId, QString &redirectUri, bool &ssoLoginOnly,
                        QString &error);
    static bool parseSubjectAliasReply(const QByteArray &body, quint64 &subjectId, QString &alias);

    QString serverVersion;
};
