#include "model/siterecord.h"

#include "base/clock.h"
#include "records/edcuserperm.h"
#include "records/subjectrangeintersection.h"

#include <QDate>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int kProtocolPairs = 5;
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

} // namespace

SiteRecord::SiteRecord(int number)
    : number(number)
{
    protocols.reserve(kProtocolPairs);
}

bool SiteRecord::parse(QTextStream &stream, const EdcUserPerm *permissions)
{
    return parseLine(stream.readLine(), permissions);
}

bool SiteRecord::parseLine(const QString &line, const EdcUserPerm *permissions)
{
    if (line.count(QLatin1Char('|')) < 10)
        return false;
    const QStringList columns = line.split(QLatin1Char('|'));
    number = columns.at(0).toInt();
    contact = columns.at(1);
    name = columns.at(2);
    address = columns.at(3);
    fax = columns.at(4);
    parseAttributes(columns.at(5));
    phone = columns.at(6);
    investigator = columns.at(7);
    column8 = columns.at(8);
    replyTo = columns.at(9);

    QStringList ranges;
    for (int i = 10; i < columns.size(); ++i) {
        const QString &column = columns.at(i);
        if (column.contains(QLatin1String("ERROR MONITOR"))) {
            errorMonitor = true;
            continue;
        }
        const int space = int(column.indexOf(QLatin1Char(' ')));
        if (space < 0)
            continue;
        const qlonglong low = column.left(space).trimmed().toLongLong();
        const qlonglong high = column.mid(space + 1).trimmed().toLongLong();
        ranges.append(QString::asprintf("%019lld~%019lld", low, high));
    }
    if (ranges.isEmpty())
        return true;

    // Zero-padded texts sort in numeric order.
    ranges.sort();
    const bool read = subjects.parse(ranges.join(QLatin1Char(',')));
    if (!read || !permissions || (permissions->allSubjects && permissions->allSites)) {
        visibleSubjects = subjects;
        return true;
    }
    const IdRangeList own = permissions->subjectsForSite(number);
    IdRangeList allowed = own.isEmpty() ? permissions->subjectsAtAllSites : own;
    if (!own.isEmpty() && !permissions->subjectsAtAllSites.isEmpty())
        allowed.appendAll(permissions->subjectsAtAllSites);
    visibleSubjects = intersectSubjectRanges(subjects, allowed);
    return true;
}

void SiteRecord::parseAttributes(const QString &text)
{
    enrollTarget = -1;
    testSite = false;
    protocols = QList<QPair<QString, QString>>(kProtocolPairs);
    const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const QStringList parts = item.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (parts.size() != 2)
            continue;
        const QString &key = parts.at(0);
        const QString &value = parts.at(1);
        if (key == QLatin1String("country")) {
            country = value;
        } else if (key == QLatin1String("beginDate")) {
            beginDate = value;
        } else if (key == QLatin1String("endDate")) {
            endDate = value;
        } else if (key == QLatin1String("enroll")) {
            if (!value.isEmpty())
                enrollTarget = value.toInt();
        } else if (key == QLatin1String("testSite")) {
            testSite = value == QLatin1String("1");
        } else {
            for (int pair = 1; pair <= kProtocolPairs; ++pair) {
                const QString versionKey = QStringLiteral("protocol%1").arg(pair);
                if (key == versionKey) {
                    protocols[pair - 1].first = value;
                    break;
                }
                if (key == versionKey + QLatin1String("Date")) {
                    protocols[pair - 1].second = value;
                    break;
                }
            }
        }
    }
}

QString SiteRecord::getPropertyText(int index) const
{
    switch (index) {
    case 0:
        return QString::number(number);
    case 1:
        return name;
    case 2:
        return contact;
    case 3:
        return address;
    case 4:
        return fax;
    case 5:
        return phone;
    case 6:
        return investigator;
    case 7:
        return subjects.toString();
    case 8:
        return testSite ? QStringLiteral("Yes") : QStringLiteral("No");
    case 9:
        return country;
    case 10:
        return beginDate;
    case 11:
        return endDate;
    case 12:
        return QString::number(enrollTarget);
    case 23:
        return replyTo;
    default:
        break;
    }
    if (index >= 13 && index <= 22) {
        const int pair = (index - 13) / 2;
        if (pair >= protocols.size())
            return QString();
        return (index - 13) % 2 == 0 ? protocols.at(pair).first : protocols.at(pair).second;
    }
    return QString();
}

QString SiteRecord::protocolAt(const QString &date) const
{
    QString when = date;
    if (when.isEmpty() || when.compare(QLatin1String("today"), Qt::CaseInsensitive) == 0)
        when = Clock::today().toString(kDateFormat);
    for (int pair = int(protocols.size()) - 1; pair >= 0; --pair) {
        const QString &effective = protocols.at(pair).second;
        if (!QDate::fromString(effective, kDateFormat).isValid())
            continue;
        if (effective.compare(when, Qt::CaseSensitive) <= 0)
            return protocols.at(pair).first;
    }
    return QString();
}
