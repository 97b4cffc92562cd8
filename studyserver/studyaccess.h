#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// Who may open a study and with which roles: the study folder's "access.json". Roles are
// permission groups keyed by the element names of the "setstudy" permission reply; users
// name their roles and whether they may write ("studyMode" "RW"; anything else reads only).
// Passwords are not kept here: they come from the server's users.
//
//   { "localCache": 1,
//     "roles": { "monitor": { "ROLEID": 3, "NAME": "Site Monitor", "SITES": "1", ... } },
//     "users": { "mona": { "studyMode": "RW", "roles": ["monitor"] } } }
class StudyAccess
{
public:
    struct UserAccess
    {
        bool listed = false;    // the user is named in the access file
        QString studyMode;      // "RW" or "RO"
        QStringList roles;      // role keys, in the order the permission reply lists them
    };

    // Reads the document; false with errorString() for a malformed one, an unknown key,
    // a role a user names that is not defined, or a value that would break the reply.
    bool parse(const QByteArray &document);
    QString errorString() const;

    bool isEmpty() const;
    UserAccess user(const QString &name) const;
    // True when the user has at least one role in the study.
    bool hasAccess(const QString &name) const;
    // The role's text for a key of the permission reply ("SITES", "DATA", ...); empty when
    // the role does not set it.
    QString roleValue(const QString &role, const QString &key) const;

    // The body of the "setstudy" reply for this user and study. A user the access file
    // does not name is refused with an error element (code 403); a named user without
    // roles gets a reply without permission groups, which the client reads as no access.
    QByteArray permissionReply(const QString &user, int study) const;

    static const QStringList &roleKeys();

private:
    bool fail(const QString &message);

    int m_localCache = 1;
    QMap<QString, QList<QPair<QString, QString>>> m_roles;
    QMap<QString, UserAccess> m_users;
    QString m_error;
};
