#include "model/visitrecord.h"

#include "base/rangelist.h"
#include "base/utf8prefix.h"
#include "model/study.h"
#include "records/edcuserperm.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Plate numbers run from 1 to 511; wider ranges (such as "*") are cut to them.
constexpr quint32 kLowestPlate = 1;
constexpr quint32 kHighestPlate = 511;
// A visit field naming more visits than this is refused instead of expanded.
constexpr qint64 kMostVisitsPerLine = 1000000;

constexpr int kLabelBytes = 255;

int digitCount(int number)
{
    return int(QByteArray::number(qAbs(number)).size());
}

bool isDigitByte(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

VisitRecord::VisitRecord(EdcUserPerm *permissionObject, const QString &line)
    : permissions(permissionObject)
{
    const QStringList fields = line.split(QLatin1Char('|'));
    if (fields.size() < 3 || fields.at(1) == QLatin1String("C"))
        return;
    const auto field = [&fields](int number) { return number <= fields.size() ? fields.at(number - 1) : QString(); };

    valid = true;
    EdcUserPerm *perm = permissions.data();
    visitText = field(1);
    static const QRegularExpression rangeMarks(QStringLiteral("[ ,~-]"));
    if (visitText.contains(rangeMarks)) {
        const bool tilde = visitText.contains(QLatin1Char('~')) && !visitText.contains(QLatin1Char('-'));
        RangeList ranges;
        if (!ranges.parse(visitText)) {
            valid = false;
            return;
        }
        qint64 named = 0;
        for (const auto &range : ranges.ranges())
            named += qint64(range.high) - qint64(range.low) + 1;
        if (named > kMostVisitsPerLine) {
            valid = false;
            return;
        }
        for (const auto &range : ranges.ranges()) {
            for (quint64 number = range.low; number <= range.high; ++number) {
                const int visit = int(number);
                if (perm && !perm->hasVisit(visit))
                    continue;
                if (visits.isEmpty())
                    visitNumber = visit;
                visits.append(visit);
            }
        }
        if (visits.isEmpty()) {
            valid = false;
            return;
        }
        hasTildeRange = tilde;
        hasVisitList = !tilde;
    } else {
        visitNumber = visitText.toInt();
        if (perm && !perm->hasVisit(visitNumber)) {
            valid = false;
            return;
        }
        visits.append(visitNumber);
    }

    type = field(2);
    label = field(3);
    refPlate = field(4).toInt();
    refField = field(5);
    dueDays = field(6).toInt();
    overdueDays = field(7).toInt();
    requiredPlates = visiblePlates(field(8));
    optionalPlates = visiblePlates(field(9));
    const int missed = field(10).toInt();
    missedPlate = plateVisible(missed) ? missed : 0;
    termination = field(11);
    combineRange = field(13).toInt() > 0;

    RangeList order;
    if (order.parse(field(12))) {
        for (const auto &range : order.ranges()) {
            const quint32 low = qMax(range.low, kLowestPlate);
            const quint32 high = qMin(range.high, kHighestPlate);
            for (quint32 plate = low; plate <= high; ++plate) {
                if (requiredPlates.contains(int(plate)) || optionalPlates.contains(int(plate)))
                    orderPlates.append(int(plate));
            }
        }
    }

    if (visits.size() <= 1)
        hasVisitList = false;
    if (visits.isEmpty())
        hasTildeRange = false;

    if (orderPlates.isEmpty()) {
        orderPlates = requiredPlates + optionalPlates;
    } else {
        for (int plate : std::as_const(requiredPlates)) {
            if (!orderPlates.contains(plate))
                orderPlates.append(plate);
        }
        for (int plate : std::as_const(optionalPlates)) {
            if (!orderPlates.contains(plate))
                orderPlates.append(plate);
        }
    }
}

bool VisitRecord::plateVisible(int plate) const
{
    const EdcUserPerm *perm = permissions.data();
    if (!perm)
        return false;
    for (int visit : visits) {
        if (perm->hasVisitAndPlate(visit, plate))
            return true;
    }
    return false;
}

QList<int> VisitRecord::visiblePlates(const QString &field) const
{
    QList<int> plates;
    RangeList ranges;
    if (field.isEmpty() || !ranges.parse(field) || !permissions)
        return plates;
    for (const auto &range : ranges.ranges()) {
        const quint32 low = qMax(range.low, kLowestPlate);
        const quint32 high = qMin(range.high, kHighestPlate);
        for (quint32 plate = low; plate <= high; ++plate) {
            if (plateVisible(int(plate)))
                plates.append(int(plate));
        }
    }
    return plates;
}

QString VisitRecord::translatedLabel() const
{
    const EdcUserPerm *perm = permissions.data();
    const Study *study = perm ? perm->getStudy() : nullptr;
    return study ? study->translate(label, QStringLiteral("VISIT"), QString()) : label;
}

bool VisitRecord::appendVisitSlice(const QByteArray &pattern, int i, const QByteArray &padded, int width,
                                   QByteArray &out)
{
    const auto at = [&](int index) { return index < pattern.size() ? pattern.at(index) : '\0'; };
    if (at(i + 2) != 'S' || at(i + 3) != '.' || !isDigitByte(at(i + 4)) || at(i + 5) != '.'
        || !isDigitByte(at(i + 6)))
        return false;
    const int a = at(i + 4) - '0';
    const int b = at(i + 6) - '0';
    if (a < 1 || b < 1 || a - 1 + b > width)
        return false;
    out.append(padded.mid(a - 1, b));
    return true;
}

QByteArray VisitRecord::expandVisitPlaceholders(const QByteArray &pattern, int visit, int width, int maxTail)
{
    const QByteArray number = QByteArray::number(visit);
    const QByteArray padded = number.rightJustified(width, '0');
    const int size = int(pattern.size());
    const auto at = [&](int index) { return index < size ? pattern.at(index) : '\0'; };

    QByteArray out;
    int i = 0;
    while (i < size) {
        const char c = pattern.at(i);
        if (c != '%') {
            out.append(c);
            ++i;
            continue;
        }
        if (at(i + 1) == 'S') {
            out.append(number);
            i += 2;
            continue;
        }
        if (at(i + 1) == '{') {
            if (at(i + 7) == '}') {
                if (appendVisitSlice(pattern, i, padded, width, out)) {
                    i += 8;
                    continue;
                }
            } else if (at(i + 5) == '}') {
                if (at(i + 2) == 'S' && at(i + 3) == '.' && isDigitByte(at(i + 4))) {
                    const int n = at(i + 4) - '0';
                    if (n >= 1 && n <= maxTail && n <= width) {
                        out.append(padded.right(n));
                        i += 6;
                        continue;
                    }
                } else if (isDigitByte(at(i + 2)) && at(i + 3) == '.' && at(i + 4) == 'S') {
                    const int n = at(i + 2) - '0';
                    if (n >= 1 && n <= width) {
                        out.append(padded.left(n));
                        i += 6;
                        continue;
                    }
                }
            } else if (at(i + 3) == '}' && at(i + 2) == 'S') {
                out.append(number);
                i += 4;
                continue;
            }
        }
        out.append('%');
        ++i;
    }
    return out;
}

QString VisitRecord::getLabel(int visit) const
{
    int largest = 0;
    for (int number : visits)
        largest = qMax(largest, number);
    const int width = largest == 0 ? 1 : digitCount(largest);
    const QByteArray pattern = utf8Prefix(translatedLabel(), kLabelBytes);
    return QString::fromUtf8(expandVisitPlaceholders(pattern, visit, width, 5));
}

QString VisitRecord::labelWithoutPlaceholders(const QString &translate) const
{
    QString text = translate.isEmpty() ? label : translatedLabel();
    text.remove(QStringLiteral("%P"));
    text = text.simplified();
    text.remove(QStringLiteral("%S"));
    text = text.simplified();
    static const QRegularExpression braced(QStringLiteral("%\\{[^}]*\\}"));
    text.remove(braced);
    return text.simplified();
}

QList<int> VisitRecord::allPlates() const
{
    QList<int> plates = requiredPlates + optionalPlates;
    if (missedPlate > 0)
        plates.append(missedPlate);
    return plates;
}

bool VisitRecord::hasAccessiblePlate(quint64 subject) const
{
    const EdcUserPerm *perm = permissions.data();
    if (!perm)
        return false;
    const QList<int> plates = allPlates();
    for (int plate : plates) {
        if (perm->hasPermissionRecord(subject, visitNumber, plate))
            return true;
    }
    return false;
}

bool VisitRecord::isExpectedType() const
{
    return QStringLiteral("XPBSTFRrW").contains(type);
}

#include "moc_visitrecord.cpp"
