#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

struct SubjectAliasTable;

// A study's subject aliases, both ways, over one SubjectAliasTable.
class ZTidmap : public QObject
{
    Q_OBJECT

public:
    explicit ZTidmap(QObject *parent = nullptr);
    ~ZTidmap() override;

    bool prepare();
    bool insert(quint64 subject, const QString &alias);
    QString aliasOf(quint64 subject) const;
    quint64 idOf(const QString &alias) const;
    QString displayText(quint64 subject) const;
    bool remove(quint64 subject);
    bool replace(quint64 subject, const QString &alias);
    // Empties the map and reads the subject alias map file ("id|alias|...").
    void load(const QByteArray &bytes);
    int count() const;

private:
    SubjectAliasTable *m_table = nullptr;
};
