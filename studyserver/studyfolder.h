#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// A study as a folder: "study.json" gives its number, name and (optionally) why it is not
// available; every other file is one study file, named as the "studyinfo" request names
// it ("setup", "centers", "visitmap", "pagemap", "server.config", ...).
class StudyFolder
{
public:
    bool read(const QString &folder);
    QString errorString() const;

    int number() const;
    QString name() const;
    QString status() const;
    QMap<QString, QByteArray> files() const;

    // Study file names the server accepts: letters, digits, '.', '_' and '-', no leading dot.
    static bool isValidFileName(const QString &name);

private:
    bool fail(const QString &message);

    int m_number = 0;
    QString m_name;
    QString m_status;
    QMap<QString, QByteArray> m_files;
    QString m_error;
};
