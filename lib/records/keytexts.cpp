#include "records/keytexts.h"

#include <QDate>
#include <QStringList>

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isCapital(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

qlonglong numberOrZero(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? value : 0;
}

int utf8Size(const QString &text)
{
    return int(text.toUtf8().size());
}

} // namespace

bool isImageId(const QString &text)
{
    return text.size() == 12 && !text.startsWith(QLatin1String("0000")) && text.at(4) == QLatin1Char('/');
}

bool isImageIdText(const QString &text)
{
    if (text.size() != 12)
        return false;
    for (int i = 0; i < 12; ++i) {
        const QChar c = text.at(i);
        bool ok = false;
        if (i < 4 || i >= 9)
            ok = isDigit(c);
        else if (i == 4)
            ok = c == QLatin1Char('/') || c == QLatin1Char('R');
        else
            ok = isDigit(c) || isCapital(c);
        if (!ok)
            return false;
    }
    return true;
}

QString makeControlNumber(const QString &site, const QString &date)
{
    if (site.trimmed().isEmpty() || date.trimmed().isEmpty())
        return QString();
    // Two-digit years read into the 1900s.
    const QDate d = QDate::fromString(date, QStringLiteral("yyMMdd"));
    if (!d.isValid())
        return QString();
    const int year = d.year() % 100;
    const int block = year < 90 ? year + 10 : year - 90;
    const int code = d.day() + 32 * d.month() + 512 * block;
    return site.rightJustified(5, QLatin1Char('0')) + QString::number(code).rightJustified(5, QLatin1Char('0'));
}

QString formatControlNumber(const QString &controlNumber, bool dateEncoded)
{
    const int n = int(controlNumber.size());
    if (dateEncoded) {
        if (n < 5)
            return controlNumber;
        const qlonglong site = numberOrZero(controlNumber.left(n - 5));
        const qlonglong code = numberOrZero(controlNumber.right(5));
        const qlonglong day = (code % 512) % 32;
        const qlonglong month = (code % 512) / 32;
        const qlonglong block = code / 512;
        const qlonglong year = block < 10 ? block + 90 : block - 10;
        if (day < 1 || day > 31 || month < 1 || month > 12)
            return controlNumber;
        return QString::asprintf("%03lld-%02lld%02lld%02lld", site, year, month, day);
    }
    if (n < 6)
        return controlNumber;
    return QString::asprintf("%03lld-", numberOrZero(controlNumber.left(n - 6))) + controlNumber.right(6);
}

QString fitSenderText(const QString &text)
{
    const int n = utf8Size(text);
    QString result = text;
    result.replace(QLatin1Char('|'), QLatin1Char('_'));
    if (n <= 100)
        return result;

    const QStringList sections = result.split(QLatin1Char(':'));
    QString tail = sections.mid(2).join(QLatin1Char(':'));
    const int t = utf8Size(tail);
    const int k = (t - n + 100) / 2;
    if (k - 3 >= 0 && k - 1 < tail.size())
        tail.replace(k - 3, 3, QStringLiteral("..."));

    const QString head = sections.value(0) + QLatin1Char(':') + sections.value(1) + QLatin1Char(':');
    const int h = utf8Size(head);
    result = head + tail;
    const int at = k + h;
    while (utf8Size(result) > 100 && at >= 0 && at < result.size())
        result.remove(at, 1);
    return result;
}

QString plateImageName(quint32 plate, const QString &visit, const QString &suffix)
{
    if (plate == 0)
        return QString();
    QString name = QStringLiteral("plt") + QString::asprintf("%03u", plate);
    bool visitIsNumber = false;
    const uint visitNumber = visit.toUInt(&visitIsNumber);
    const QString trimmedSuffix = suffix.trimmed();
    if (!trimmedSuffix.isEmpty()) {
        name += QLatin1Char('_') + (visitIsNumber ? QString::number(visitNumber) : QStringLiteral("all"))
            + QLatin1Char('_') + trimmedSuffix;
    } else if (visitIsNumber) {
        name += QLatin1Char('_') + QString::number(visitNumber);
    }
    return name;
}
