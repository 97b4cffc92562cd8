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

QString param(const QString &name, quint64 value)
{
    return QLatin1Char('&') + name + QLatin1Char('=') + QString::number(value);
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
