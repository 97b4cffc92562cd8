#include "net/studylistreply.h"

#include <QCoreApplication>

namespace {

constexpr int firstStudy = 1;
constexpr int lastStudy = 999;

QString loginText(const char *text)
{
    return QCoreApplication::translate("LoginForm", text);
}

} // namespace

QString StudyListReply::availableText()
{
    return QCoreApplication::translate("QCoreApplication", "available");
}

bool StudyListReply::isAvailable(const QString &status)
{
    return status.startsWith(availableText());
}

bool StudyListReply::isRestricted(const QString &status)
{
    return status.startsWith(availableText()) && status.size() > availableText().size();
}

int StudyListReply::availability(const QString &status)
{
    if (status == availableText())
        return 1;
    return isRestricted(status) ? 3 : 2;
}

QString StudyListReply::statusText(const QStringList &fields)
{
    const auto field = [&fields](int i) { return fields.value(i); };
    if (fields.size() < 3 || (field(2).isEmpty() && (fields.size() < 5 || (field(3).isEmpty() && field(4).isEmpty()))))
        return availableText();
    if (field(2).isEmpty())
        return availableText() + QStringLiteral(" (restricted):%1:%2").arg(field(4), field(3));
    if (fields.size() < 4)
        return loginText("not available:%1").arg(field(2));
    return loginText("not available:%1:%2").arg(field(3), field(2));
}

QStringList StudyListReply::chooserLines(const QByteArray &body, int onlyStudy)
{
    QStringList lines;
    for (QString line : QString::fromUtf8(body).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() < 2)
            continue;
        bool ok = false;
        const int number = fields.at(0).trimmed().toInt(&ok, 10);
        if (!ok || number < firstStudy || number > lastStudy)
            continue;
        if (onlyStudy > 0 && number != onlyStudy)
            continue;
        lines << QStringLiteral("%1|%2|%3").arg(number, 3, 10, QLatin1Char('0')).arg(fields.at(1), statusText(fields));
    }
    if (lines.size() >= 2)
        lines.sort(Qt::CaseSensitive);
    return lines;
}
