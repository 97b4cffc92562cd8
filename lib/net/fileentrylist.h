#pragma once

#include <QList>
#include <QString>

// One data retrieval file: from a local folder with its one-line header, or
// from a line of the server's "enumerate" reply.
struct FileEntry
{
    QString name;
    // Local files: the header's text before its first "|" (creator and date);
    // server lines: the second "|" field.
    QString firstField;
    // Local files: the header's second "|" field (the description); server
    // lines: everything after the second "|".
    QString secondField;
    int reserved = 0;
    bool local = false;
};

// The retrieval files (".drf") of a local folder or of a server file listing,
// in the order they were added.
class FileEntryList
{
public:
    FileEntryList() = default;
    ~FileEntryList();
    FileEntryList(const FileEntryList &) = delete;
    FileEntryList &operator=(const FileEntryList &) = delete;

    bool setDirectory(const QString &path);
    QString directory() const { return m_directory; }
    QString lastError() const { return m_errorText; }

    // Appends every readable "*.drf" file of the folder (any letter case), by name.
    bool scanDirectory();
    // Appends the entry of one line of an "enumerate" reply.
    void addServerEntry(const QString &line);
    void clear();

    const FileEntry *first();
    const FileEntry *next();
    const FileEntry *find(const QString &name);
    int count() const { return int(m_entries.size()); }
    const FileEntry *at(int index) const;
    QStringList names() const;

    QString filePath(const QString &name) const;
    static bool isDrfName(const QString &name);

private:
    QString m_errorText;
    QString m_directory;
    QList<FileEntry *> m_entries;
    int m_cursor = 0;
};

// Reads the header line of a retrieval file ("#creator date|description|...").
// False only when the file cannot be opened.
bool readDrfHeader(const QString &path, QString &firstField, QString &secondField);
