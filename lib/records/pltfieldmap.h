#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class Plate;
class PltField;
class Study;

// The plate column layouts that one export or one listing touches, by plate
// number, each built when it is added.
class PltFieldMap : public QObject, public QHash<int, PltField *>
{
    Q_OBJECT

public:
    explicit PltFieldMap(Study *study, QObject *parent = nullptr);
    ~PltFieldMap() override;

    // Stores and builds the layout unless one of its plate number is held
    // (then the caller keeps it). A null layout is ignored.
    void add(PltField *layout);
    void buildColumns(PltField *layout);
    PltField *field(int plateNumber) const;
    // The layout of the plate, made and built when the map holds none.
    PltField *fieldOrAdd(int plateNumber);
    void deleteAll();

private:
    Plate *pseudoPlate(int number);

    QPointer<Study> m_study;
    QPointer<Plate> m_queryPlate;
    QPointer<Plate> m_reasonPlate;
    // Pseudo plates made for the layouts; the map releases them with itself.
    QList<Plate *> m_ownPlates;
};
