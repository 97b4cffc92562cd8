#pragma once

#include "net/sqlvalue.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>

class ZTsqlite;

// The per-user cache "ZTlocal.db" of the study files of every server and study
// the user opened, each with the server's timestamp, and of the study logos.
// It also holds the files of the study being opened and the current server's
// logo pictures in memory. Without its file it works in memory only.
class LocalDB : public QObject
{
    Q_OBJECT

public:
    explicit LocalDB(QObject *parent = nullptr);
    // A cache in the given folder instead of the user's own store folder.
    LocalDB(const QString &folder, QObject *parent);
    ~LocalDB() override;

    static QString defaultFolder();
    bool hasDatabase() const { return m_db != nullptr; }
    const QStringList &cacheKeys() const { return m_cacheKeys; }

    void fileTimestamps(const QString &server, int study, QMap<QString, QString> &map);
    void loadFiles(const QString &server, int study);
    void storeStudyPackage(const QString &server, int study, const QByteArray &body);
    // Hands the file over and forgets it; a null array when none is held.
    QByteArray takeData(const QString &key);
    // The held file, which stays held; a null array when none is held.
    QByteArray data(const QString &key) const;

    void logoTimestamps(const QString &server, QMap<QString, QString> &map);
    void storeLogos(const QString &server, const QByteArray &body);
    void loadLogos(const QString &server);
    void setLogo(int study, const QByteArray &bytes);
    // The study's logo; a null pixmap when it has none.
    QPixmap logoPixmap(int study) const;
    bool hasLogoEntry(int study) const { return m_logos.contains(study); }

    bool deleteEntries(const QString &server, int study);

    void clearFiles();
    void clearLogos();
    void clearAll();

Q_SIGNALS:
    void LogosLoaded();

private:
    void openDatabase(const QString &folder);
    bool storeRows(const SqlRowList &rows);
    // Runs a query of two columns with the key bound and hands on each row's
    // values; false without a file or when the query fails.
    bool forEachPair(const QString &sql, SqlRow key,
                     const std::function<void(const SqlValue &, const SqlValue &)> &take);

    ZTsqlite *m_db = nullptr;
    QStringList m_cacheKeys;
    QMap<int, QPixmap> m_logos;
    QMap<QString, QByteArray> m_files;
};
