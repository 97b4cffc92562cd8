#include "records/record.h"

Record::Record(int count)
    : countBuilt(true)
{
    values.resize(qMax(count, 0));
}

QString Record::field(int position) const
{
    return values.value(position);
}

void Record::setField(int position, const QString &text)
{
    if (position >= 0 && position < values.size())
        values[position] = text;
}

QString Record::toLine() const
{
    return values.join(QLatin1Char('|'));
}

int Record::status() const
{
    return field(0).toInt();
}

bool Record::isMissed(const Record *record, bool alsoSaved)
{
    Q_UNUSED(alsoSaved);
    // Missed-record entries are not attached to records yet, so a status-0
    // record has none that could mark it deleted.
    return record && record->fieldCount() > 0 && record->status() == 0;
}
