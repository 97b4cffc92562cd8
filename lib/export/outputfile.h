#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <memory>

// A text output that replaces its file only when it is finished: it is written beside the
// file and put in its place by one rename, so a run that fails leaves the old file as it
// was. In append mode the old content is copied in first. A name that is no regular file
// (a device such as /dev/stdout, a pipe) is written directly: nothing is put in its place.
class OutputFile
{
public:
    explicit OutputFile(const QString &path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    bool open(bool append);
    QIODevice *device() const;
    QString path() const { return m_path; }
    // Puts the finished file in place; false (the old file untouched) when that fails.
    bool commit();
    // Drops what was written; the old file stays.
    void discard();
    QString errorString() const { return m_error; }

private:
    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QFile> m_direct;
    QString m_error;
};
