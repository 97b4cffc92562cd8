#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

// A study as a folder: "study.json" gives its number, name and (optionally) why it is not
// available; "access.json" says which users may open it with which roles (StudyAccess);
// every other file is one study file, named as the "studyinfo" request names it ("setup",
// "centers", "visitmap", "pagemap", "server.config", ...). Three sub-folders hold the
// study's file collections: "lut" its lookup tables, "ecsrc" its edit-check sources and
// "images" its study images (form backgrounds "plt001.png", ...). Other sub-folders
// ("records") are not study files and are left to whoever reads them.
class StudyFolder
{
public:
    bool read(const QString &folder);
    QString errorString() const;

    int number() const;
    QString name() const;
    QString status() const;
    QMap<QString, QByteArray> files() const;
    // The files of the collections, keyed "lut/<name>", "ecsrc/<name>", "images/<name>".
    QMap<QString, QByteArray> collectionFiles() const;
    // The access document as read (validated); empty when the folder has none.
    QByteArray access() const;

    static QStringList collections();

    // Study file names the server accepts: letters, digits, '.', '_' and '-', no leading dot.
    static bool isValidFileName(const QString &name);

private:
    bool fail(const QString &message);
    bool readFile(const QFileInfo &entry, QByteArray *data);

    int m_number = 0;
    QString m_name;
    QString m_status;
    QMap<QString, QByteArray> m_files;
    QMap<QString, QByteArray> m_collectionFiles;
    QByteArray m_access;
    QString m_error;
};
