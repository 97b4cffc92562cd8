#pragma once

#include <QObject>
#include <QString>

class ZTsqlite;

// The per-user settings file "ZTbrowse.db": found, created owner-only (it keeps
// proxy credentials) and brought to the current tables and columns, so that a
// file written by an older version gains the tables and columns it lacks: the
// study settings, server and proxy histories, lookup matching, image
// resolution, saved list views and the image router window.
class SettingsFile : public QObject
{
    Q_OBJECT

public:
    explicit SettingsFile(QObject *parent = nullptr);
    ~SettingsFile() override;

    static QString defaultFolder();

    // Opens the file in the folder (the user's own store folder when empty).
    // Without it the program goes on without saving settings; warning() then
    // says so.
    bool open(const QString &folder = QString());
    // Creates the missing tables and adds the missing study-setting columns.
    bool prepareTables();

    ZTsqlite *database() const { return m_db; }
    QString warning() const { return m_warning; }

private:
    bool addMissingColumns(const QString &table);

    ZTsqlite *m_db = nullptr;
    QString m_warning;
};
