#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class FieldData;
class ModRefFieldMap;
class Study;

// The instance layouts of a module on every plate that carries it, keyed by plate; owns them.
class PltModRefMap : public QObject, public QHash<int, ModRefFieldMap *>
{
    Q_OBJECT

public:
    explicit PltModRefMap(Study *study, QObject *parent = nullptr);
    ~PltModRefMap() override;

    ModRefFieldMap *addPlate(int plate, ModRefFieldMap *map);
    // The column of that number in that instance on that plate, or null.
    FieldData *column(int plate, int instance, int number) const;

private:
    QPointer<Study> m_study;
};
