#include "net/sqlvalue.h"

int SqlValue::toInt() const
{
    if (!value.isValid())
        return 0;
    return value.toString().trimmed().toInt();
}

QString SqlValue::toString() const
{
    if (!value.isValid())
        return QString();
    return value.toString();
}

QByteArray SqlValue::toByteArray() const
{
    if (!value.isValid())
        return QByteArray();
    if (type == Blob)
        return value.toByteArray();
    return value.toString().toUtf8();
}

const SqlValue *sqlRowValue(const SqlRow *row, qsizetype i)
{
    if (!row || i < 0 || i >= row->size())
        return nullptr;
    return &row->at(i);
}
