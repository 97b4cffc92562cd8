#pragma once

#include <QObject>
#include <QString>

class ZTsqlite;

// The per-user login settings file "ZTlogin.db": one row per program in the table
// ZTLOGIN with the login window's size, position, study-list view and language.
// Without the file the programs run with their defaults.
class LoginSettings : public QObject
{
    Q_OBJECT

public:
    struct Row
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool iconView = false;
        QString language;
    };

    explicit LoginSettings(QObject *parent = nullptr);
    ~LoginSettings() override;

    static QString defaultFolder();
    static QString fileName();

    // Opens (or creates, owner-only) the file in the folder, the user's own store
    // folder when empty, and creates the table when the file lacks it. False when
    // the folder cannot be made or the file not opened; errorString() says why.
    bool open(const QString &folder = QString());
    bool isOpen() const { return m_db != nullptr; }

    // False when the program has no row (or the file cannot be read).
    bool readRow(const QString &program, Row *row);
    bool writeRow(const QString &program, const Row &row);

    // The language stored for the program, read from the file in the folder without
    // creating anything; empty when there is no file, row or language.
    static QString storedLanguage(const QString &program, const QString &folder = QString());

    QString errorString() const { return m_error; }

private:
    bool ensureTable();

    ZTsqlite *m_db = nullptr;
    QString m_error;
};
