#pragma once

#include <QString>

// Where the local store files lie, and how their files and folders are made.
// Each store's folder is the folder of the INI settings file that Qt gives for
// the store's organization and application names. Tests move every store below
// a folder of their own.
class StoreLocation
{
public:
    // Folder of the per-user INI settings file of organization/application.
    static QString userFolder(const QString &organization, const QString &application);
    // Folder of the machine-wide INI settings file of organization/application.
    static QString systemFolder(const QString &organization, const QString &application);

    // With a non-empty root, every store folder is root/<organization> (user
    // stores) or root/system/<organization> (machine-wide ones).
    static void setRootOverride(const QString &root);
    static QString rootOverride();

    // Creates the folder and any missing parents; the folders it creates are
    // readable by their owner only.
    static bool makePrivatePath(const QString &folder);
    // Creates an empty file readable and writable by its owner only, unless the
    // file exists already.
    static bool createPrivateFile(const QString &filePath);
    // True when the group or other users have any access to the file.
    static bool isOpenToOthers(const QString &filePath);
};
