#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Record;

// One record that an edit check asked to be created or changed (zttrigger),
// waiting until the record under check has been saved.
class TriggerData : public QObject
{
    Q_OBJECT

public:
    TriggerData(quint64 subject, int visit, int plate, int status, int level, const QString &names,
                int action, QObject *parent = nullptr);
    ~TriggerData() override;

    void setEditCheckNames(const QString &text);
    void setRecord(Record *record);

    QString imageId = QStringLiteral("0000/0000000");
    quint64 subject = 0;
    int visit = 0;
    int plate = 0;
    int status = 0;
    int level = 0;
    int action = 0;
    bool locked = false;
    bool allChecks = false;
    QStringList editCheckNames;
    QPointer<Record> record;
};
