#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class ZTsqlite;

// The saved passwords of one user, one entry per pair of server and user name,
// in the owner-only file "ZTkeyring.db". Readers open it and look entries up;
// the ZTkeyring tool adds, replaces and removes entries.
class ZTkeyring : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxPasswordLength = 64;

    // expectExisting: true for programs that only read saved passwords; it
    // chooses the wording of the open failures. An empty folder means the
    // user's own store folder.
    explicit ZTkeyring(bool expectExisting, const QString &folder = QString());
    ~ZTkeyring() override;

    static QString defaultFolder();
    QString filePath() const;

    bool open();
    bool load();
    bool find(const QString &server, const QString &user, QString &password);

    bool setEntry(const QString &server, const QString &user, const QString &password, bool replace);
    bool removeEntry(const QString &server, const QString &user);
    bool save();

    QString errorString() const { return errorText; }

    QString errorText;

private:
    static bool passwordOf(const QString &entry, const QString &server, const QString &user, QString *password);
    qsizetype indexOf(const QString &server, const QString &user, QString *password = nullptr) const;
    bool ensureTable();

    ZTsqlite *db = nullptr;
    QStringList entries;
    bool expectExisting = false;
    QString folder;
};
