// The server-file commands of DB: typed file collections of a study (edit
// checks, lookup tables, backgrounds, batch files, retrieval files, statistics
// jobs) and the server's configuration files.
#include "net/db.h"

#include "net/requestpath.h"

using RequestPath::command;
using RequestPath::flag;
using RequestPath::param;
using RequestPath::studyParam;

namespace {

QString typeParam(const QString &type)
{
    return param(QStringLiteral("type"), type);
}

QString nameParam(const QString &name)
{
    return param(QStringLiteral("name"), name);
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

// ---- generic file commands ---------------------------------------------------

int DB::getFile(QObject *receiver, const QString &type, const QString &name, quint32 study)
{
    return get(receiver, command("getfile") + typeParam(type) + nameParam(name) + studyParam(study)
                       + QStringLiteral("&compress"));
}

int DB::enumerateFiles(QObject *receiver, const QString &type, quint32 study)
{
    return get(receiver, command("enumerate") + typeParam(type) + studyParam(study));
}

int DB::putFile(QObject *receiver, const QString &type, const QString &name, const QByteArray &body)
{
    return post(receiver, command("putfile") + typeParam(type) + nameParam(name)
                        + QStringLiteral("&compressed"),
                qCompress(body));
}

int DB::deleteFile(QObject *receiver, const QString &type, const QString &name)
{
    const QString path = command("deletefile") + typeParam(type);
    // Each body line names one file to delete.
    if (holdsLineBreak(name))
        return refuse(receiver, path, tr("A file name may not hold a line break."));
    return post(receiver, path, name.toUtf8() + "\r\n");
}

int DB::deleteFiles(QObject *receiver, const QString &type, const QByteArray &body)
{
    return post(receiver, command("deletefile") + typeParam(type) + QStringLiteral("&compressed"),
                qCompress(body));
}

int DB::renameFile(QObject *receiver, const QString &type, const QString &oldName,
                   const QString &newName)
{
    const QString path = command("renamefile") + typeParam(type);
    for (const QString &name : {oldName, newName}) {
        if (holdsLineBreak(name) || name.contains(QLatin1Char('|')))
            return refuse(receiver, path, tr("A file name may not hold \"|\" or a line break."));
    }
    return post(receiver, path, oldName.toUtf8() + '|' + newName.toUtf8() + "\r\n");
}

int DB::renameFiles(QObject *receiver, const QString &type, const QByteArray &body)
{
    return post(receiver, command("renamefile") + typeParam(type) + QStringLiteral("&compressed"),
                qCompress(body));
}

// ---- typed file commands -----------------------------------------------------

int DB::getBatchControlFile(QObject *receiver, const QString &name)
{
    return getFile(receiver, QStringLiteral("batchctl"), name, 0);
}

int DB::getBatchLogFile(QObject *receiver, const QString &name)
{
    return getFile(receiver, QStringLiteral("batchlog"), name, 0);
}

int DB::enumerateBatchFiles(QObject *receiver)
{
    return enumerateFiles(receiver, QStringLiteral("batch"), 0);
}

int DB::putBatchControlFile(QObject *receiver, const QString &name, const QByteArray &body)
{
    return putFile(receiver, QStringLiteral("batchctl"), name, body);
}

int DB::putBatchLogFile(QObject *receiver, const QString &name, const QByteArray &body)
{
    return putFile(receiver, QStringLiteral("batchlog"), name, body);
}

int DB::getRetrievalFile(QObject *receiver, const QString &name)
{
    return getFile(receiver, QStringLiteral("drf"), name, 0);
}

int DB::enumerateRetrievalFiles(QObject *receiver)
{
    return enumerateFiles(receiver, QStringLiteral("drf"), 0);
}

int DB::putRetrievalFile(QObject *receiver, const QString &name, const QByteArray &body)
{
    return putFile(receiver, QStringLiteral("drf"), name, body);
}

int DB::getSasFile(QObject *receiver, const QString &name)
{
    return getFile(receiver, QStringLiteral("sas"), name, 0);
}

int DB::getSasZip(QObject *receiver, const QString &name)
{
    return get(receiver, command("getfile") + typeParam(QStringLiteral("sas")) + nameParam(name)
                       + QStringLiteral("&zipped"));
}

int DB::enumerateSasFiles(QObject *receiver)
{
    return enumerateFiles(receiver, QStringLiteral("sas"), 0);
}

int DB::putSasFile(QObject *receiver, const QString &name, const QByteArray &body)
{
    return putFile(receiver, QStringLiteral("sas"), name, body);
}

int DB::deleteSasFile(QObject *receiver, const QString &name)
{
    return deleteFile(receiver, QStringLiteral("sas"), name);
}

// ---- server configuration ----------------------------------------------------

int DB::getConfig(QObject *receiver, const QString &name)
{
    return get(receiver, command("getconfig") + nameParam(name));
}

int DB::putConfig(QObject *receiver, const QString &name, const QByteArray &body)
{
    return post(receiver, command("putconfig") + nameParam(name), body);
}

int DB::getServerFileInfo(QObject *receiver, const QString &name, bool checkRead, bool checkWrite)
{
    QString check;
    if (checkRead && checkWrite)
        check = QStringLiteral("&checkreadwrite");
    else
        check = flag("checkread", checkRead) + flag("checkwrite", checkWrite);
    return get(receiver, command("serverfileinfo") + nameParam(name) + check);
}
