#pragma once

#include <QString>
#include <QStringList>

// One user as the server describes it in a "|"-separated user line: the user
// profile shows it and the administration program lists and edits it.
class ZTuser
{
public:
    ZTuser() = default;
    explicit ZTuser(const QStringList &fields) { parse(fields); }

    // Reads the fields of a user line (field 1 first); false for no fields. A line
    // of fewer than 16 fields gives the user name only.
    bool parse(const QStringList &fields);
    // Every value but the user name back to its default.
    void reset();

    QString userName() const { return m_userName; }
    QString fullName() const { return m_fullName; }
    QString affiliation() const { return m_affiliation; }
    QString streetAddress() const { return m_streetAddress; }
    QString city() const { return m_city; }
    QString state() const { return m_state; }
    QString postalCode() const { return m_postalCode; }
    QString country() const { return m_country; }
    QString phone() const { return m_phone; }
    QString fax() const { return m_fax; }
    QString email() const { return m_email; }
    quint32 status() const { return m_status; }
    quint32 language() const { return m_language; }
    quint32 receipt() const { return m_receipt; }
    bool routerPermissions() const { return m_routerPermissions; }
    QString adminStudies() const { return m_adminStudies; }
    QString passwordExpiry() const { return m_passwordExpiry; }
    // 0 none, 1 code by e-mail, other values code by text message.
    quint32 tfa() const { return m_tfa; }
    bool ssoOnly() const { return m_ssoOnly; }

private:
    QString m_userName = QStringLiteral("unknown");
    QString m_passwordExpiry;
    quint32 m_tfa = 0;
    bool m_ssoOnly = false;
    QString m_fullName;
    QString m_affiliation;
    QString m_streetAddress;
    QString m_city;
    QString m_state;
    QString m_postalCode;
    QString m_country;
    QString m_phone;
    QString m_fax;
    QString m_email;
    quint32 m_language = 0;
    quint32 m_receipt = 2;
    quint32 m_status = 1;
    bool m_routerPermissions = false;
    QString m_adminStudies;
};
