// The rows of a custom listing: finding and adding rows, cell texts, labels and
// status codes, and the sort over the display order.
#include "reports/custbase.h"

#include "base/datetexttojulian.h"
#include "model/field.h"
#include "model/study.h"
#include "records/fielddata.h"

#include <QDate>

#include <functional>
#include <utility>

namespace {

// Year, month and day of a day number (Julian Day Number less one), in the
// Julian calendar before 15 October 1582 as the edit checks count days.
void dateOfDay(int day, int *year, int *month, int *dayOfMonth)
{
    const qint64 jdn = qint64(day) + 1;
    qint64 a = jdn;
    if (jdn >= 2299161) {
        const qint64 alpha = qint64((double(jdn) - 1867216.25) / 36524.25);
        a = jdn + 1 + alpha - alpha / 4;
    }
    const qint64 b = a + 1524;
    const qint64 c = qint64((double(b) - 122.1) / 365.25);
    const qint64 d = qint64(365.25 * double(c));
    const qint64 e = qint64(double(b - d) / 30.6001);
    *dayOfMonth = int(b - d - qint64(30.6001 * double(e)));
    *month = int(e < 14 ? e - 1 : e - 13);
    *year = int(*month > 2 ? c - 4716 : c - 4715);
}

// The date written in an upper-case date format (YYYY or YY, MMM or MM, DD).
QString formatDay(int day, const QString &format)
{
    static const char *const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    dateOfDay(day, &year, &month, &dayOfMonth);
    QString text;
    for (int i = 0; i < format.size();) {
        const QStringView rest = QStringView(format).mid(i);
        if (rest.startsWith(QLatin1String("YYYY"))) {
            text += QString::number(year % 10000).rightJustified(4, QLatin1Char('0'));
            i += 4;
        } else if (rest.startsWith(QLatin1String("YY"))) {
            text += QString::number(year % 100).rightJustified(2, QLatin1Char('0'));
            i += 2;
        } else if (rest.startsWith(QLatin1String("MMM"))) {
            text += QLatin1String(months[month - 1]);
            i += 3;
        } else if (rest.startsWith(QLatin1String("MM"))) {
            text += QString::number(month).rightJustified(2, QLatin1Char('0'));
            i += 2;
        } else if (rest.startsWith(QLatin1String("DD"))) {
            text += QString::number(dayOfMonth).rightJustified(2, QLatin1Char('0'));
            i += 2;
        } else {
            text += format.at(i++);
        }
    }
    return text;
}

bool isCodedType(int type)
{
    return type == FieldData::NumberType || type == FieldData::ChoiceType || type == FieldData::CheckType
        || type == FieldData::SingleBoxChoiceType;
}

// Numbers by value; a number sorts after a text; two texts by text.
template<typename Read>
int compareNumbers(const QString &a, const QString &b, Read read)
{
    bool aNumber = false;
    bool bNumber = false;
    const auto x = read(a, &aNumber);
    const auto y = read(b, &bNumber);
    if (aNumber && bNumber)
        return x < y ? -1 : (x > y ? 1 : 0);
    if (aNumber)
        return 1;
    if (bNumber)
        return -1;
    return a.compare(b) < 0 ? -1 : (a.compare(b) > 0 ? 1 : 0);
}

} // namespace

// ---- finding rows ------------------------------------------------------------

int CustBase::findRow(const QString &key, bool full, int *insertAt) const
{
    int low = 0;
    int high = int(rows.size()) - 1;
    *insertAt = -1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const QString rowKey = full ? rows.at(middle)->fullKey() : rows.at(middle)->searchKey();
        if (rowKey < key) {
            low = middle + 1;
        } else if (rowKey == key) {
            return middle;
        } else {
            *insertAt = middle;
            high = middle - 1;
        }
    }
    return -1;
}

ListingRow *CustBase::findOrAddRow(qint64 subjectId, int visit, int plate)
{
    const QList<int> listed = sortedPlates();
    const bool mayCreate = joinAny || joinPidAny || (!listed.isEmpty() && listed.first() == plate);
    int insertAt = -1;
    const int found = findRow(ListingRow::searchKey(subjectId, visit), false, &insertAt);
    if (found >= 0) {
        if (joinPid) {
            int first = found;
            while (first > 0 && rows.at(first - 1)->subjectId == subjectId)
                --first;
            for (int i = first; i < rows.size() && rows.at(i)->subjectId == subjectId; ++i)
                rows.at(i)->addPlate(plate);
        }
        return rows.at(found);
    }
    if (!mayCreate)
        return nullptr;
    auto *row = new ListingRow;
    row->subjectId = subjectId;
    row->visit = quint32(visit);
    row->plate = quint32(plate);
    row->init(columnCount());
    const int at = insertAt < 0 ? int(rows.size()) : insertAt;
    rows.insert(at, row);
    // The display order holds row indexes: those behind the new row move up, and
    // the new row is shown last until the next sort.
    for (int &index : displayOrder) {
        if (index >= at)
            ++index;
    }
    displayOrder.append(at);
    return row;
}

int CustBase::viewIndexOf(qint64 subjectId, int visit, int plate, int lineField4, int lineField5) const
{
    int insertAt = -1;
    const int found = findRow(ListingRow::fullKey(subjectId, visit, plate, lineField4, lineField5), true, &insertAt);
    return found < 0 ? -1 : int(displayOrder.indexOf(found));
}

int CustBase::viewIndexOfRow(const ListingRow *row) const
{
    if (!row)
        return -1;
    return viewIndexOf(row->subjectId, int(row->visit), int(row->plate), row->lineField4, row->lineField5);
}

ListingRow *CustBase::rowAt(int position) const
{
    if (position < 0 || position >= displayOrder.size())
        return nullptr;
    return rows.value(displayOrder.at(position), nullptr);
}

// ---- cells -------------------------------------------------------------------

QString CustBase::cellText(int position, int column) const
{
    const ListingRow *row = rowAt(position);
    if (!row)
        return {};
    const QString text = row->value(column);
    const FieldData *entry = fields.value(column);
    if (text.isEmpty() || !entry || !specs.value(column).isEmpty())
        return text;
    return formatValue(entry, text);
}

QString CustBase::formatValue(const FieldData *entry, const QString &text) const
{
    // A listing shown by a view writes what a person reads; one on its own keeps the stored form.
    const bool display = view;
    if (display && entry->number == 6 && study) {
        bool ok = false;
        const qint64 subject = text.toLongLong(&ok);
        if (ok && subject > 0)
            return study->subjectAlias(quint64(subject));
    }
    if (isCodedType(entry->type)) {
        if (!decodeCodes)
            return text;
        const QString label = entry->valueLabel(text, false, true);
        const bool hasLabel = !label.isEmpty() && label != text;
        return hasLabel ? label : (labelsOnly ? QString() : text);
    }
    const Field *definition = entry->field;
    if (entry->type != FieldData::DateType || !definition)
        return text;
    if (!display && !julianDates && !fourDigitYears)
        return text;
    const int imputation = dateImputation ? int(definition->getDateRounding()) : 0;
    const int day = dateTextToJulian(text.toUtf8(), definition->getFormat().toUtf8(), int(definition->getYearCutoff()),
                                     imputation);
    if (display) {
        if (day <= 0)
            return text;
        return formatDay(day, QStringLiteral("YYYY-MM-DD"));
    }
    if (fourDigitYears) {
        QString format = definition->getFormat().toUpper();
        if (format.count(QLatin1String("YY")) == 1)
            format.replace(QLatin1String("YY"), QLatin1String("YYYY"));
        if (day == -1 || format.size() > 64)
            return QStringLiteral("*");
        return formatDay(day, format);
    }
    return QString::number(day);
}

QString CustBase::cellMissingLabel(int position, int column) const
{
    const ListingRow *row = rowAt(position);
    const QString text = row ? row->value(column) : QString();
    if (text.isEmpty() || !study)
        return {};
    return study->missingValueMap().value(text);
}

int CustBase::cellStatus(int position, int column) const
{
    const ListingRow *row = rowAt(position);
    if (!row || column < 0 || column >= columnCount() || !specs.at(column).isEmpty() || !fields.at(column))
        return ListingRow::Normal;
    return row->cellStatus(column, fields.at(column));
}

// ---- sorting -------------------------------------------------------------------

QString CustBase::keyText(int position, int column, int kind, const QStringList &prepared) const
{
    return kind == 2 ? prepared.value(position) : cellText(position, column);
}

int CustBase::compareKeys(const QString &a, const QString &b, int kind) const
{
    const QString &first = descending ? b : a;
    const QString &second = descending ? a : b;
    switch (kind) {
    case 1:
        return compareNumbers(first, second, [](const QString &text, bool *ok) { return text.toDouble(ok); });
    case 3:
        return compareNumbers(first, second, [](const QString &text, bool *ok) { return text.toLongLong(ok); });
    default: {
        const int order = first.compare(second);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    }
}

int CustBase::compareToPivot(int position, int column, const QString &pivot) const
{
    return compareKeys(keyText(position, column, sortKind1, sortKeys1), pivot, sortKind1);
}

int CustBase::compareToPivot2(int position, int column1, const QString &pivot1, int column2,
                              const QString &pivot2) const
{
    const int first = compareToPivot(position, column1, pivot1);
    return first != 0 ? first : compareKeys(keyText(position, column2, sortKind2, sortKeys2), pivot2, sortKind2);
}

int CustBase::compareRows(int a, int b, int column) const
{
    return compareKeys(keyText(a, column, sortKind1, sortKeys1), keyText(b, column, sortKind1, sortKeys1), sortKind1);
}

int CustBase::compareRows2(int a, int b, int column1, int column2) const
{
    const int first = compareRows(a, b, column1);
    return first != 0 ? first
                      : compareKeys(keyText(a, column2, sortKind2, sortKeys2), keyText(b, column2, sortKind2, sortKeys2),
                                    sortKind2);
}

void CustBase::swapRows(int a, int b)
{
    displayOrder.swapItemsAt(a, b);
}

// The partition exchange sort over display positions start to end. `pivotAt`
// takes the keys of a position (the partition's middle, once per partition) and
// gives the comparison of any position with them; `compare` compares two
// positions. Prepared keys of kind 2 travel with their rows.
void CustBase::partitionSort(int start, int end, const PivotMaker &pivotAt, const std::function<int(int, int)> &compare)
{
    const std::function<int(int)> toPivot = pivotAt((start + end) / 2);
    int i = end;
    int j = start;
    do {
        while (j < end && toPivot(j) < 0)
            ++j;
        while (i > start && toPivot(i) > 0)
            --i;
        if (i < j)
            break;
        if (j != i && compare(j, i) != 0) {
            swapRows(j, i);
            if (sortKind1 == 2)
                sortKeys1.swapItemsAt(j, i);
            if (sortKind2 == 2)
                sortKeys2.swapItemsAt(j, i);
        }
        --i;
        ++j;
    } while (j < i);
    if (start < i)
        partitionSort(start, i, pivotAt, compare);
    if (j < end)
        partitionSort(j, end, pivotAt, compare);
}

void CustBase::sortRows(int column, int start, int end)
{
    const PivotMaker pivotAt = [this, column](int middle) -> std::function<int(int)> {
        const QString pivot = keyText(middle, column, sortKind1, sortKeys1);
        return [this, column, pivot](int position) { return compareToPivot(position, column, pivot); };
    };
    // One key: the second key's prepared list stays where it is.
    const int kind2 = std::exchange(sortKind2, 0);
    partitionSort(start, end, pivotAt, [this, column](int a, int b) { return compareRows(a, b, column); });
    sortKind2 = kind2;
}

void CustBase::sortRows2(int column1, int column2, int start, int end)
{
    const PivotMaker pivotAt = [this, column1, column2](int middle) -> std::function<int(int)> {
        const QString pivot1 = keyText(middle, column1, sortKind1, sortKeys1);
        const QString pivot2 = keyText(middle, column2, sortKind2, sortKeys2);
        return [this, column1, column2, pivot1, pivot2](int position) {
            return compareToPivot2(position, column1, pivot1, column2, pivot2);
        };
    };
    partitionSort(start, end, pivotAt,
                  [this, column1, column2](int a, int b) { return compareRows2(a, b, column1, column2); });
}
