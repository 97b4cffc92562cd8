#include "model/fieldcodings.h"

#include "model/field.h"

#include <QSet>

FieldCodings::FieldCodings(const FieldCodings &other)
    : QObject(),
      boxCodes(other.boxCodes),
      labels(other.labels),
      subLabels(other.subLabels)
{
}

FieldCodings &FieldCodings::operator=(const FieldCodings &other)
{
    boxCodes = other.boxCodes;
    labels = other.labels;
    subLabels = other.subLabels;
    return *this;
}

qint16 FieldCodings::codeForValue(int value, bool *found) const
{
    const auto it = boxCodes.constFind(value);
    const bool held = it != boxCodes.constEnd();
    if (found)
        *found = held;
    return held ? it.value() : qint16(0);
}

QList<int> FieldCodings::boxes() const
{
    return boxCodes.keys();
}

bool FieldCodings::isLabelUnique(const QString &label, int exceptBox, bool ignoreBlank) const
{
    for (const int box : boxes()) {
        if (box == exceptBox || !labels.contains(box))
            continue;
        const QString &other = labels[box];
        if (ignoreBlank && other.trimmed().isEmpty())
            continue;
        if (other == label)
            return false;
    }
    return true;
}

bool FieldCodings::isSubLabelUnique(const QString &subLabel, int exceptBox, bool ignoreBlank) const
{
    for (const int box : boxes()) {
        if (box == exceptBox || !subLabels.contains(box))
            continue;
        const QString &other = subLabels[box];
        if (ignoreBlank && other.trimmed().isEmpty())
            continue;
        if (other == subLabel)
            return false;
    }
    return true;
}

bool FieldCodings::isCodeUnique(qint16 code, int exceptBox) const
{
    for (const int box : boxes()) {
        if (box != exceptBox && boxCodes.value(box) == code)
            return false;
    }
    return true;
}

int FieldCodings::nextBox() const
{
    return boxCodes.isEmpty() ? 0 : boxCodes.lastKey() + 1;
}

QString FieldCodings::getLabel(int box, bool &found, const Field *field) const
{
    const auto it = labels.constFind(box);
    found = it != labels.constEnd();
    if (!found)
        return QString();
    return field ? field->translate(it.value()) : it.value();
}

QString FieldCodings::getSubLabel(int box, bool &found, const Field *field) const
{
    const auto it = subLabels.constFind(box);
    found = it != subLabels.constEnd();
    if (!found)
        return QString();
    return field ? field->translate(it.value()) : it.value();
}

bool FieldCodings::setLabel(int box, const QString &text)
{
    labels.insert(box, text);
    if (!subLabels.contains(box))
        subLabels.insert(box, QString());
    return true;
}

void FieldCodings::truncate(int n)
{
    auto cut = [n](auto &map) {
        auto it = map.lowerBound(n);
        while (it != map.end())
            it = map.erase(it);
    };
    cut(boxCodes);
    cut(labels);
    cut(subLabels);
}

bool FieldCodings::isEqual(const FieldCodings &other) const
{
    if (boxCodes.size() != other.boxCodes.size())
        return false;
    for (const int box : boxes()) {
        if (boxCodes.contains(box) != other.boxCodes.contains(box)
            || boxCodes.value(box, 0) != other.boxCodes.value(box, 0))
            return false;
        if (labels.contains(box) != other.labels.contains(box) || labels.value(box) != other.labels.value(box))
            return false;
        if (subLabels.contains(box) != other.subLabels.contains(box)
            || subLabels.value(box) != other.subLabels.value(box))
            return false;
    }
    return true;
}

void FieldCodings::assignFrom(const FieldCodings &other)
{
    if (isEqual(other))
        return;
    clear();
    // A missing label or sub-label is taken as empty. The source is left as it
    // is: copying a table must not change the table copied from.
    for (const int box : other.boxes()) {
        if (!other.boxCodes.contains(box))
            continue;
        boxCodes.insert(box, other.boxCodes.value(box));
        labels.insert(box, other.labels.value(box));
        subLabels.insert(box, other.subLabels.value(box));
    }
}

bool FieldCodings::hasUniqueCodes() const
{
    QSet<qint16> seen;
    for (const int box : boxes()) {
        const qint16 code = boxCodes.value(box);
        if (seen.contains(code))
            return false;
        seen.insert(code);
    }
    return true;
}

bool FieldCodings::hasUniqueLabels(bool ignoreBlank) const
{
    QSet<QString> seen;
    for (const int box : boxes()) {
        if (!labels.contains(box))
            continue;
        const QString &label = labels[box];
        if (ignoreBlank && label.trimmed().isEmpty())
            continue;
        if (seen.contains(label))
            return false;
        seen.insert(label);
    }
    return true;
}

void FieldCodings::clear()
{
    boxCodes.clear();
    labels.clear();
    subLabels.clear();
}

#include "moc_fieldcodings.cpp"
