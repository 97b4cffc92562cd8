#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

struct EcsrcEntry
{
    QString timestamp;
    QByteArray source;
    bool present = false;
    QStringList declarations;
    void parseDeclarations();
};

// The declaration heads ("edit Name", "number Name" ...) of an edit-check source.
QStringList parseEditCheckDeclarations(const QByteArray &source);

// The design client's copy of the server's edit-check sources: kind 0 the
// system-wide files, kind 1 the study's own.
class EcsrcCache : public QObject
{
    Q_OBJECT

public:
    explicit EcsrcCache(QObject *parent = nullptr);
    ~EcsrcCache() override;

    // Brings one kind up to date from a reply; false when the body is no JSON.
    bool update(int kind, const QByteArray &body);
    const QMap<QString, EcsrcEntry *> &entries(int kind) const { return m_maps[kind == 1 ? 1 : 0]; }

private:
    QMap<QString, EcsrcEntry *> m_maps[2];
};
