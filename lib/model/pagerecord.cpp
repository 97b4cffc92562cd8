#include "model/pagerecord.h"

#include "base/utf8prefix.h"
#include "model/field.h"
#include "model/fieldcodings.h"
#include "model/plate.h"
#include "model/study.h"
#include "model/visitrecord.h"
#include "records/record.h"

#include <QStringList>

namespace {

constexpr int kLabelBytes = 255;
constexpr int kSequenceCodedVisitWidth = 5;
constexpr int kFieldTypeChoice = 5;
constexpr int kFieldTypeCheck = 6;

bool isDigitByte(char c)
{
    return c >= '0' && c <= '9';
}

int visitWidth(Plate *plate)
{
    if (plate->isSequenceCoded())
        return kSequenceCodedVisitWidth;
    const Field *visitField = plate->getField(5);
    return visitField ? int(visitField->getStore()) : kSequenceCodedVisitWidth;
}

// The coded label of a value of a check or choice field, or the value itself.
QByteArray decodedValue(const Field *field, const QString &value)
{
    bool isNumber = false;
    const qlonglong number = value.toLongLong(&isNumber);
    if (!field || !isNumber || number < 0)
        return value.toUtf8();
    if (field->getType() == kFieldTypeCheck) {
        const int box = number == field->getBoxCode(1) ? 1 : 0;
        return field->getCodeLabel(box, true).toUtf8();
    }
    if (field->getType() == kFieldTypeChoice) {
        const int codes = field->getCodings().count();
        for (int box = 0; box < codes; ++box) {
            if (field->getBoxCode(box) == number)
                return field->getCodeLabel(box, true).toUtf8();
        }
    }
    return value.toUtf8();
}

} // namespace

PageRecord::PageRecord(Study *owner, const QString &text)
    : study(owner)
{
    const QStringList fields = text.split(QLatin1Char('|'));
    if (fields.size() != 3)
        return;
    plateText = fields.at(0);
    visitText = fields.at(1);
    label = fields.at(2);
    if (plateText.isEmpty() || visitText.isEmpty() || label.isEmpty())
        return;
    if (plateText == QLatin1String("S")) {
        visitLabel = label;
        isVisitLabel = true;
        plateText.clear();
        label.clear();
    } else if (!plates.parse(plateText)) {
        return;
    }
    if (!visits.parse(visitText))
        return;
    line = text;
    valid = true;
}

QString PageRecord::translated(const QString &text) const
{
    const Study *owner = study.data();
    return owner ? owner->translate(text, QStringLiteral("PAGE"), QString()) : text;
}

QString PageRecord::formatLabel(Plate *plate, int visit, const QString &defaultValue, const Record *record,
                                bool showBlinded, qint64 subjectId)
{
    defaultText = defaultValue;
    if (!plate)
        return QString();
    const int width = visitWidth(plate);
    const QByteArray plateNumber = QByteArray::number(plate->number());
    const QByteArray paddedPlate = plateNumber.rightJustified(3, '0');
    const QByteArray visitNumber = QByteArray::number(visit);
    const QByteArray paddedVisit = visitNumber.rightJustified(width, '0');
    const QByteArray defaultBytes = defaultText.toUtf8();

    const QByteArray pattern = utf8Prefix(translated(label), kLabelBytes);
    const int size = int(pattern.size());
    const auto at = [&](int index) { return index < size ? pattern.at(index) : '\0'; };
    const auto skipDecode = [&](int &index) {
        if (at(index) == ':' && at(index + 1) == 'd')
            index += 2;
    };

    QByteArray out;
    int i = 0;
    while (i < size) {
        const char c = pattern.at(i);
        if (c != '%') {
            out.append(c);
            ++i;
            continue;
        }
        const char next = at(i + 1);
        if (next == 'P') {
            out.append(plateNumber);
            i += 2;
            continue;
        }
        if (next == 'S') {
            out.append(visitNumber);
            i += 2;
            continue;
        }
        if (isDigitByte(next)) {
            int end = i + 1;
            while (isDigitByte(at(end)))
                ++end;
            const int position = pattern.mid(i + 1, end - i - 1).toInt();
            i = end;
            if (record && record->fieldCount() == 0)
                return QString();
            if (position == 0) {
                out.append(defaultBytes);
                skipDecode(i);
                continue;
            }

            QString value;
            if (position == 5) {
                value = QString::number(plate->number());
            } else if (position == 6) {
                value = QString::number(visit);
            } else if (position == 7 && subjectId >= 0) {
                value = QString::number(subjectId);
            } else if (record && position <= record->fieldCount()
                       && (!Record::isMissed(record, false) || position <= 7) && (position > 5 || !record->isNew)) {
                value = record->field(position - 1);
            }

            const int absolute = position - 1;
            const Field *field = plate->getField(absolute);
            const bool masked = !showBlinded && absolute >= 7 && field
                                && (field->getBlinded() == 1 || field->getBlinded() == 2);
            if (masked)
                value = QStringLiteral("XXX");
            if (value.isEmpty()) {
                out.append(defaultBytes);
                skipDecode(i);
                continue;
            }
            if (at(i) == ':' && at(i + 1) == 'd') {
                i += 2;
                out.append(masked ? value.toUtf8() : decodedValue(field, value));
                continue;
            }
            out.append(value.toUtf8());
            continue;
        }
        if (next == '{') {
            if (at(i + 7) == '}') {
                if (VisitRecord::appendVisitSlice(pattern, i, paddedVisit, width, out)) {
                    i += 8;
                    continue;
                }
            } else if (at(i + 5) == '}') {
                const char first = at(i + 2);
                const char last = at(i + 4);
                if (at(i + 3) == '.') {
                    if ((first == 'P' || first == 'S') && isDigitByte(last)) {
                        const int n = last - '0';
                        const int limit = first == 'P' ? 3 : width;
                        if (n >= 1 && n <= limit) {
                            out.append((first == 'P' ? paddedPlate : paddedVisit).right(n));
                            i += 6;
                            continue;
                        }
                    } else if (isDigitByte(first) && (last == 'P' || last == 'S')) {
                        const int n = first - '0';
                        const int limit = last == 'P' ? 3 : width;
                        if (n >= 1 && n <= limit) {
                            out.append((last == 'P' ? paddedPlate : paddedVisit).left(n));
                            i += 6;
                            continue;
                        }
                    }
                }
            } else if (at(i + 3) == '}' && (at(i + 2) == 'P' || at(i + 2) == 'S')) {
                out.append(at(i + 2) == 'P' ? plateNumber : visitNumber);
                i += 4;
                continue;
            }
        }
        out.append('%');
        ++i;
    }
    return QString::fromUtf8(out).trimmed();
}

QString PageRecord::formatVisitLabel(int visit) const
{
    const int width = int(QByteArray::number(qAbs(visit)).size());
    const QByteArray pattern = utf8Prefix(translated(visitLabel), kLabelBytes);
    return QString::fromUtf8(VisitRecord::expandVisitPlaceholders(pattern, visit, width, 5));
}

void PageRecord::referencedFields(QList<int> &fields) const
{
    const int size = int(label.size());
    for (int i = 0; i < size; ++i) {
        if (label.at(i) != QLatin1Char('%'))
            continue;
        int end = i + 1;
        while (end < size && label.at(end) >= QLatin1Char('0') && label.at(end) <= QLatin1Char('9'))
            ++end;
        if (end == i + 1)
            continue;
        const int position = label.mid(i + 1, end - i - 1).toInt();
        if (position >= 1 && !fields.contains(position - 1))
            fields.append(position - 1);
        i = end - 1;
    }
}

#include "moc_pagerecord.cpp"
