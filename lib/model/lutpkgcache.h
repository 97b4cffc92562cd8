#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

struct LutPkgEntry
{
    QString timestamp;
    QByteArray package;
    bool present = false;
};

// The design client's copy of the server's lookup-table packages: kind 0 the
// system-wide packages, kind 1 the study's own.
class LutPkgCache : public QObject
{
    Q_OBJECT

public:
    explicit LutPkgCache(QObject *parent = nullptr);
    ~LutPkgCache() override;

    bool update(int kind, const QByteArray &body);
    const QMap<QString, LutPkgEntry *> &entries(int kind) const { return m_maps[kind == 1 ? 1 : 0]; }

private:
    QMap<QString, LutPkgEntry *> m_maps[2];
};
