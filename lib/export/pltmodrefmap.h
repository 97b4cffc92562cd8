#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

class FieldData;
class Module;
class ModuleRef;
class ModRefFieldMap;
class Plate;
class Study;

// The instance layouts of a module on every plate that carries it, keyed by plate; owns them.
class PltModRefMap : public QObject, public QHash<int, ModRefFieldMap *>
{
    Q_OBJECT

public:
    explicit PltModRefMap(Study *study, QObject *parent = nullptr);
    ~PltModRefMap() override;

    ModRefFieldMap *addPlate(int plate, ModRefFieldMap *map);
    // Adds the plate's instance layouts of the module, one per reference, unless the
    // plate is held already.
    void addModulePlate(Plate *plate, int moduleId, const QList<ModuleRef *> &references);
    // The column of that number in that instance on that plate, or null.
    FieldData *column(int plate, int instance, int number) const;

    // Adds the plates that carry the module's fields and are not in plates yet, each with
    // its references to the module that have fields; data plates the user may not see are
    // left out.
    static void collectModulePlates(Study *study, Module *module, QMap<int, QList<ModuleRef *>> &plates);

private:
    QPointer<Study> m_study;
};
