#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

struct SubjectAliasTable;

// The client's copy of a study's subject alias map: ids and the aliases shown and typed
// in their place, looked up both ways. The table is made when first needed.
class ZTidmap : public QObject
{
    Q_OBJECT
public:
    explicit ZTidmap(QObject *parent = nullptr);
    ~ZTidmap() override;

    bool ensureMap();
    // Replaces every entry with the lines "id|alias" of an alias-map file; lines the
    // table refuses are dropped, the first of two with the same id or alias wins.
    void load(const QByteArray &contents);

    bool addAlias(quint64 id, const QString &alias);
    // Refused when another subject holds the alias; the subject then keeps its own.
    bool replaceAlias(quint64 id, const QString &alias);
    bool removeAlias(quint64 id);

    QString aliasOf(quint64 id) const;
    QString aliasOrId(quint64 id) const;
    quint64 idOf(const QString &alias) const;

private:
    SubjectAliasTable *map = nullptr;
};

// The alias rule of the key and add-subject dialogs.
bool isValidSubjectAlias(const QString &alias);
