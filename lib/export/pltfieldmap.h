#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class Plate;
class PltField;
class Study;

// The plate layouts one export or listing touches, keyed by plate number and built on
// first use. It owns its layouts and the pseudo plates it makes for them.
class PltFieldMap : public QObject, public QHash<int, PltField *>
{
    Q_OBJECT

public:
    explicit PltFieldMap(Study *study, QObject *parent = nullptr);
    ~PltFieldMap() override;

    // Stores and builds a layout; a plate number already present keeps the first, and
    // the caller keeps the one offered.
    void add(PltField *layout);
    void buildColumns(PltField *layout);
    PltField *field(int plateNumber) const;
    void deleteAll();

private:
    Plate *pseudoPlate(int number);

    QPointer<Study> m_study;
    Plate *m_queries = nullptr;
    Plate *m_reasons = nullptr;
    std::vector<std::unique_ptr<Plate>> m_pseudoPlates;
};
