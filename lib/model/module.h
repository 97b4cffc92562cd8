#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class Field;
class QJsonObject;
class ModuleRef;
class Study;

// A reusable group of field definitions (a root module, owned by the study),
// and the base of its uses on plates (ModuleRef). A module owns its fields.
class Module : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/field.h")
    Q_MOC_INCLUDE("model/moduleref.h")

public:
    Module(Study *study, bool assignId, bool addToStudy);
    ~Module() override;

    Q_INVOKABLE void setName(QString str) { m_name = str; }
    Q_INVOKABLE quint32 getID() const { return m_id; }
    Q_INVOKABLE QString getName(bool tran = false) const;
    Q_INVOKABLE void setDescription(QString str) { m_description = str; }
    Q_INVOKABLE QString getDescription(bool tran = false) const;
    Q_INVOKABLE void setLocked(bool lock) { m_locked = lock; }
    Q_INVOKABLE bool isLocked() const { return m_locked; }
    Q_INVOKABLE bool addField(Field *f);
    // Removes f from this module and destroys it. With delete_field_refs the
    // instance fields made from f are taken out of every module reference and
    // destroyed too, and the plates involved rebuild their field caches.
    Q_INVOKABLE bool deleteField(Field *f, bool delete_field_refs);
    Q_INVOKABLE void addRef(ModuleRef *mr) { m_refs.insert(mr); }
    Q_INVOKABLE void removeRef(ModuleRef *mr) { m_refs.remove(mr); }
    Q_INVOKABLE int moduleRefCount() const { return int(m_refs.size()); }
    Q_INVOKABLE QList<ModuleRef *> getModuleRefs() const { return m_refs.values(); }
    Q_INVOKABLE bool recovered() const { return m_recovered; }
    Q_INVOKABLE void setRecovered(bool b) { m_recovered = b; }

    virtual int number() const { return 0; }
    virtual int instance() const { return 0; }
    virtual Module *rootModule() const { return nullptr; }
    virtual void setInstance(int) {}
    virtual void setNumber(int) {}

    void setId(quint32 id);
    Study *study() const { return m_study; }
    QString translate(const QString &text) const;
    Field *findField(const QString &name) const;
    Field *getFieldById(int id) const;
    QList<Field *> getFields(bool placedOnly = false) const;
    const QList<Field *> &fields() const { return m_fields; }
    Field *getFieldByParent(const Field *parent) const;
    QString getPropertyText(int index) const;
    QString uniqueFieldName(const QString &base) const;
    // Reads a root module with its fields from its setup-document object.
    bool readSetupJson(const QJsonObject &object);

protected:
    // Takes f out of the field list without destroying it.
    bool takeField(Field *f) { return m_fields.removeOne(f); }

    QList<Field *> m_fields;
    quint32 m_id = 0;
    QString m_name;
    QString m_description;
    QSet<ModuleRef *> m_refs;
    Study *m_study = nullptr;
    bool m_locked = false;
    bool m_recovered = false;

    friend class ModuleRef;
};
