#pragma once

#include <QList>
#include <QString>

struct FileMapEntry;

// For each plate of a subject package a label and its sequence and termination
// codes, in file order. Owns its entries.
class FileMap : public QList<FileMapEntry *>
{
public:
    FileMap() = default;
    ~FileMap();
    FileMap(const FileMap &) = delete;
    FileMap &operator=(const FileMap &) = delete;

    // Appends the entries of the file's valid lines.
    bool readFile(const QString &path);
    QString labelOf(int plate) const;
    void deleteAll();
};
