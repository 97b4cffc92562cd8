#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class ModField;
class Study;

// The instance layouts of one module on one plate, keyed by instance number; owns them.
class ModRefFieldMap : public QObject, public QHash<int, ModField *>
{
    Q_OBJECT

public:
    explicit ModRefFieldMap(Study *study, QObject *parent = nullptr);
    ~ModRefFieldMap() override;

    // Null for a null layout; an instance already present hands the offered one back.
    ModField *addInstance(int instance, ModField *layout);

private:
    QPointer<Study> m_study;
};
