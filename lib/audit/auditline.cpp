#include "audit/auditline.h"

#include <QStringList>

namespace {

const char *const queryAttributes[] = {
    "Query Status", "Query Level", "Query Image Name", "Query Study Number", "Query Plate Number",
    "Query Visit Number", "Query Subject ID", "Query Field Number", "Query Site ID", "Query Report Number",
    "Query Page Number", "Reply to Query", "Query Field Description", "Query Reported Value",
    "Query Category Code", "Query Refax Code", "Query Detail", "Query Note", "Query Creation",
    "Query Modification", "Query Resolution", "Query Usage Code"};
const char *const reasonAttributes[] = {
    "Reason Status", "Reason Level", "Reason Image Name", "Reason Study Number", "Reason Plate Number",
    "Reason Visit Number", "Reason Subject ID", "Reason Field Number", "Reason Code", "Reason Text",
    "Reason Creation", "Reason Modification"};
const char *const queryStatuses[] = {"Pending", "Outstanding", "Outstanding", "Resolved NA", "Resolved irrelevant",
                                     "Resolved corrected", "Outstanding", "Pending delete", "Unknown"};
const char *const reasonStatuses[] = {"Approved", "Rejected", "Pending"};

QVariant statusText(const AuditLine &line)
{
    if (line.date.isEmpty() || line.time.isEmpty())
        return {};
    if (line.status == 7)
        return QStringLiteral("deleted");
    switch (line.kind()) {
    case 1:
        switch (line.status) {
        case 0:
            return line.level > 0 ? QStringLiteral("missed") : QStringLiteral("new");
        case 1:
            return QStringLiteral("final");
        case 2:
            return QStringLiteral("incomplete");
        case 3:
            return QStringLiteral("pending");
        default:
            return QStringLiteral("secondary");
        }
    case 2:
        if (line.status >= 0 && line.status <= 8)
            return QString::fromLatin1(queryStatuses[line.status]).toLower();
        break;
    default:
        if (line.status >= 1 && line.status <= 3)
            return QString::fromLatin1(reasonStatuses[line.status - 1]).toLower();
        break;
    }
    return line.status;
}

} // namespace

int AuditLine::kind() const
{
    return type == 0 ? 1 : (type > 0 ? 2 : 3);
}

QString AuditLine::dateTimeText() const
{
    QString d = date;
    if (d.size() >= 8) {
        d.insert(6, QLatin1Char('-'));
        d.insert(4, QLatin1Char('-'));
    }
    QString t = time;
    if (t.size() >= 6) {
        t.insert(4, QLatin1Char(':'));
        t.insert(2, QLatin1Char(':'));
    }
    return QStringLiteral("%1 %2").arg(d, t);
}

QString AuditLine::verb() const
{
    const int k = kind();
    if (action == QLatin1String("N") || action == QLatin1String("M")) {
        if (k == 1) {
            if (status >= 4 && status <= 6)
                return QStringLiteral("new image");
            if (status == 0 && level > 0)
                return QStringLiteral("set missed");
            return QStringLiteral("new data");
        }
        return k == 2 ? QStringLiteral("new query") : QStringLiteral("new reason");
    }
    if (action == QLatin1String("C"))
        return k == 1 ? QStringLiteral("change data") : (k == 2 ? QStringLiteral("change query") : QStringLiteral("change reason"));
    if (action == QLatin1String("D")) {
        if (k == 1) {
            if (!oldValue.isEmpty())
                return QStringLiteral("delete image");
            if (receivedCode == QLatin1String("1"))
                return QStringLiteral("unset missed");
            return QStringLiteral("delete data");
        }
        return k == 2 ? QStringLiteral("delete query") : QStringLiteral("delete reason");
    }
    return action;
}

QVariant AuditLine::data(int column, bool labels) const
{
    switch (column) {
    case 0:
        return dateTimeText();
    case 1:
        return user;
    case 2:
        return verb();
    case 3:
        return subjectId;
    case 4:
        return visit;
    case 5:
        return plate;
    case 6:
        return field > 0 ? QString::number(field) : QString();
    case 7:
        return fieldDescription;
    case 8:
        if (attribute <= 0)
            return QString();
        if (!labels)
            return attribute;
        if (kind() == 1)
            return fieldDescription;
        if (kind() == 2 && attribute <= 22)
            return QString::fromLatin1(queryAttributes[attribute - 1]);
        if (kind() == 3 && attribute <= 12)
            return QString::fromLatin1(reasonAttributes[attribute - 1]);
        return attribute;
    case 9:
        return oldValue;
    case 10:
        return newValue;
    case 11:
        return oldLabel;
    case 12:
        return newLabel;
    case 13:
        if (labels && kind() == 2 && (text == QLatin1String("1") || text == QLatin1String("2")))
            return text == QLatin1String("1") ? QStringLiteral("external") : QStringLiteral("internal");
        return text;
    case 14:
        return code;
    case 15:
        return labels ? statusText(*this) : QVariant(status);
    case 16:
        return level;
    default:
        return {};
    }
}
