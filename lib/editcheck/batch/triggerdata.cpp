#include "editcheck/batch/triggerdata.h"

#include "records/record.h"

#include <QRegularExpression>

TriggerData::TriggerData(quint64 subjectId, int visitNumber, int plateNumber, int statusValue, int levelValue,
                         const QString &names, int actionCode, QObject *parent)
    : QObject(parent)
    , subject(subjectId)
    , visit(visitNumber)
    , plate(plateNumber)
    , status(statusValue)
    , level(levelValue)
    , action(actionCode)
{
    setEditCheckNames(names);
}

TriggerData::~TriggerData()
{
    delete record.data();
}

void TriggerData::setRecord(Record *newRecord)
{
    if (record && record != newRecord)
        delete record.data();
    record = newRecord;
}

void TriggerData::setEditCheckNames(const QString &text)
{
    allChecks = false;
    editCheckNames.clear();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    if (trimmed.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
        allChecks = true;
        return;
    }
    static const QRegularExpression separators(QStringLiteral("[ ,]"));
    editCheckNames = trimmed.simplified().split(separators, Qt::SkipEmptyParts);
}

#include "moc_triggerdata.cpp"
