// The accounts part of the study server's state: user details, two factors and the
// contact details of the user profile.
#include "studystore.h"

#include <sqlite3.h>

bool StudyStore::createAccountTables()
{
    return run("CREATE TABLE IF NOT EXISTS accounts (name TEXT PRIMARY KEY, two_factor INTEGER NOT NULL DEFAULT 0,"
               " affiliation TEXT, street TEXT, city TEXT, state TEXT, postal TEXT, country TEXT,"
               " phone TEXT, fax TEXT)");
}

bool StudyStore::updateUser(const User &user)
{
    return run("UPDATE users SET full_name = ?, email = ?, sys_admin = ?, study_admins = ?, password_days = ?"
               " WHERE name = ?",
               {user.fullName, user.email, int(user.sysAdmin), user.studyAdmins, user.passwordDays, user.name})
        && sqlite3_changes(m_db) == 1;
}

bool StudyStore::setTwoFactor(const QString &name, bool on)
{
    User user;
    if (!findUser(name, &user))
        return false;
    return run("INSERT INTO accounts (name, two_factor) VALUES (?, ?)"
               " ON CONFLICT(name) DO UPDATE SET two_factor = excluded.two_factor",
               {name, int(on)});
}

bool StudyStore::hasTwoFactor(const QString &name) const
{
    QList<QVariantList> rows;
    return run("SELECT two_factor FROM accounts WHERE name = ?", {name}, &rows) && !rows.isEmpty()
        && rows[0][0].toLongLong() != 0;
}

StudyStore::Profile StudyStore::profile(const QString &name) const
{
    Profile profile;
    QList<QVariantList> rows;
    if (!run("SELECT affiliation, street, city, state, postal, country, phone, fax FROM accounts"
             " WHERE name = ?", {name}, &rows) || rows.isEmpty())
        return profile;
    const QVariantList &row = rows.first();
    profile.affiliation = row[0].toString();
    profile.streetAddress = row[1].toString();
    profile.city = row[2].toString();
    profile.state = row[3].toString();
    profile.postalCode = row[4].toString();
    profile.country = row[5].toString();
    profile.phone = row[6].toString();
    profile.fax = row[7].toString();
    return profile;
}

bool StudyStore::setProfile(const QString &name, const Profile &profile)
{
    User user;
    if (!findUser(name, &user))
        return false;
    return run("INSERT INTO accounts (name, affiliation, street, city, state, postal, country, phone, fax)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(name) DO UPDATE SET"
               " affiliation = excluded.affiliation, street = excluded.street, city = excluded.city,"
               " state = excluded.state, postal = excluded.postal, country = excluded.country,"
               " phone = excluded.phone, fax = excluded.fax",
               {name, profile.affiliation, profile.streetAddress, profile.city, profile.state,
                profile.postalCode, profile.country, profile.phone, profile.fax});
}
