#include "net/requestpath.h"

#include <QRegularExpression>
#include <QUrl>

namespace RequestPath {

QString encode(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString param(const QString &name, const QString &value)
{
    return QLatin1Char('&') + name + QLatin1Char('=') + encode(value);
}

QString param(const QString &name, qint64 value)
{
    return QLatin1Char('&') + name + QLatin1Char('=') + QString::number(value);
}

QString text(const char *name, const QString &value)
{
    return param(QLatin1String(name), value);
}

QString number(const char *name, qint64 value)
{
    return param(QLatin1String(name), value);
}

QString optionalText(const char *name, const QString &value)
{
    return value.isEmpty() ? QString() : text(name, value);
}

QString param(const QString &name, quint64 value)
{
    return QLatin1Char('&') + name + QLatin1Char('=') + QString::number(value);
}

QString command(const char *word)
{
    return QStringLiteral("/ZAzid?cmd=") + QLatin1String(word);
}

QString flag(const char *word, bool on)
{
    return on ? QLatin1Char('&') + QLatin1String(word) : QString();
}

QString studyParam(quint32 study)
{
    return study != 0 ? param(QStringLiteral("study"), qint64(study)) : QString();
}

QString idVisitPlate(quint64 id, quint32 visit, quint32 plate)
{
    return param(QStringLiteral("id"), id) + param(QStringLiteral("visit"), qint64(visit))
            + param(QStringLiteral("plate"), qint64(plate));
}

QString passwordForm(const QString &password)
{
    return QString::fromLatin1(password.toUtf8().toBase64(QByteArray::Base64UrlEncoding
                                                          | QByteArray::OmitTrailingEquals));
}

QString redactSecrets(const QString &path)
{
    static const QRegularExpression secret(
            QStringLiteral("([?&](?:password|authcode|key)=)[^&]+"),
            QRegularExpression::CaseInsensitiveOption);
    QString result = path;
    result.replace(secret, QStringLiteral("\\1*****"));
    return result;
}

} // namespace RequestPath
