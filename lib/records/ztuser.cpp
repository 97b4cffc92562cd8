#include "records/ztuser.h"

namespace {

quint32 number(const QString &field)
{
    return field.trimmed().toUInt(nullptr, 10);
}

} // namespace

void ZTuser::reset()
{
    const QString name = m_userName;
    *this = ZTuser();
    m_userName = name;
}

bool ZTuser::parse(const QStringList &fields)
{
    reset();
    if (fields.isEmpty())
        return false;
    if (!fields.at(0).isEmpty())
        m_userName = fields.at(0);
    if (fields.size() < 16)
        return true;
    m_status = number(fields.at(1));
    QString *const texts[] = {&m_fullName, &m_affiliation, &m_streetAddress, &m_city, &m_state,
                              &m_postalCode, &m_country, &m_phone, &m_fax, &m_email};
    for (int i = 0; i < 10; ++i)
        *texts[i] = fields.at(2 + i);
    m_language = number(fields.at(12));
    m_receipt = number(fields.at(13));
    m_routerPermissions = number(fields.at(14)) != 0;
    m_adminStudies = fields.at(15);
    if (fields.size() > 16)
        m_passwordExpiry = fields.at(16);
    if (fields.size() >= 18)
        m_tfa = number(fields.at(17));
    if (fields.size() >= 19)
        m_ssoOnly = number(fields.at(18)) != 0;
    return true;
}
