#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class FieldData;
class Module;
class ModuleRef;
class Plate;
class Study;

// The export columns of a module: the record's key columns, the module's name, number
// and instance, the module's fields in module order and the two stamps. A module-level
// layout describes the module; an instance layout describes its use on one plate, with
// column numbers shared with the module level so that a column can be found by number.
class ModField : public QObject
{
    Q_OBJECT

public:
    explicit ModField(Study *study, QObject *parent = nullptr);
    ~ModField() override;

    void build(int moduleId);
    void buildInstance(Plate *plate, int moduleId, ModuleRef *instance);

    int moduleId() const { return m_moduleId; }
    int instanceNumber() const { return m_instanceNumber; }
    Module *module() const { return m_module; }
    ModuleRef *instance() const { return m_instance; }
    Plate *plate() const;

    int columnCount() const { return int(m_columns.size()); }
    FieldData *column(int i) const;
    FieldData *columnByNumber(int n) const;
    int indexOf(const QString &text, bool byAlias) const;

private:
    void addMeta(int type, int number, const QString &name, const char *title);
    void addHead(const QString &subjectName, const QString &subjectTitle);
    void addTail(int fieldCount);

    int m_moduleId = 0;
    int m_instanceNumber = 0;
    Module *m_module = nullptr;
    ModuleRef *m_instance = nullptr;
    QPointer<Study> m_study;
    QPointer<Plate> m_plate;
    QList<FieldData *> m_columns;
};
