#include "net/passwordrules.h"

#include <QStringList>

#include <algorithm>

namespace {

quint32 unsignedField(const QStringList &fields, int index)
{
    return fields.at(index).trimmed().toUInt(nullptr, 10);
}

bool bitSet(quint32 word, int bit)
{
    return (word >> bit) & 1u;
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

void PasswordRules::parse(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() < 7)
        return;
    pwdLen = unsignedField(fields, 0);
    const quint32 flags = unsignedField(fields, 1);
    charDigit = bitSet(flags, 0);
    upperLower = bitSet(flags, 1);
    special = bitSet(flags, 2);
    expiryDays = unsignedField(fields, 2);
    restrictOld = unsignedField(fields, 3);
    loginAttempts = unsignedField(fields, 4);
    lockoutTime = unsignedField(fields, 5);
    notifyEmail = fields.at(6);
    pwdReset = fields.size() > 7 && unsignedField(fields, 7) != 0;
}

bool PasswordRules::check(const QString &password, QString &message) const
{
    message.clear();
    for (const QChar c : password) {
        if (c.unicode() < 32 || c.unicode() > 126) {
            message = tr("Invalid character (only ASCII is allowed)");
            return false;
        }
    }
    if (password.contains(QLatin1Char(' ')) || password.contains(QLatin1Char('&'))
        || password.contains(QLatin1Char('='))) {
        message = tr("Invalid characters (space, & or = not allowed)");
        return false;
    }
    bool ok = true;
    const auto any = [&password](auto test) { return std::any_of(password.begin(), password.end(), test); };
    if (charDigit && !(any(isAsciiDigit) && any([](QChar c) { return !isAsciiDigit(c); }))) {
        message += tr("Must contain number and letter\n");
        ok = false;
    }
    if (upperLower
        && !(any([](QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); })
             && any([](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }))) {
        message += tr("Must contain lower case and upper case letter\n");
        ok = false;
    }
    if (special
        && !any([](QChar c) { return !isAsciiLetter(c) && !isAsciiDigit(c) && c != QLatin1Char('_'); })) {
        message += tr("Must contain a special character Eg.(!@#$)\n");
        ok = false;
    }
    if (quint32(password.trimmed().size()) < pwdLen) {
        message += tr("Must contain at least ") + QString::number(pwdLen) + tr(" characters\n");
        ok = false;
    }
    return ok;
}
