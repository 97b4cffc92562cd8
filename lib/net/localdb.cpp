#include "net/localdb.h"

#include "net/sqlvalue.h"
#include "net/storelog.h"
#include "net/storelocation.h"
#include "net/ztsqlite.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

const QString kFileName = QStringLiteral("ZTlocal.db");
const QString kTable = QStringLiteral("ztconfig");
const QString kLogo = QStringLiteral("LOGO");

const QString kSelectStudy = QStringLiteral(
        "SELECT %2, %3 FROM %1 WHERE ztserver = :v1 AND ztstudy = :v2");
const QString kSelectLogos = QStringLiteral(
        "SELECT ztstudy, %2 FROM %1 WHERE ztserver = :v1 AND ztname = :v2");
const QString kInsert = QStringLiteral(
        "INSERT OR REPLACE INTO %1 (ztserver, ztstudy, ztname, zttimestamp, ztdata) "
        "VALUES (:v1, :v2, :v3, :v4, :v5)");

struct Element
{
    QString name;
    QByteArray bytes;
    QString timestamp;
};

// The elements of a "studypackage" or "studylogos" reply; false when the body is
// not a JSON array.
bool readElements(const QByteArray &body, QList<Element> &elements)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || document.isNull() || document.isEmpty()
        || !document.isArray())
        return false;
    const QJsonArray array = document.array();
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        Element element;
        element.name = object.value(QLatin1String("name")).toString();
        const QString data = object.value(QLatin1String("data")).toString();
        if (!data.isEmpty())
            element.bytes = QByteArray::fromBase64(data.toLatin1());
        element.timestamp = object.value(QLatin1String("timestamp")).toString();
        elements.append(element);
    }
    return true;
}

SqlRow *makeRow(const QString &server, int study, const QString &name, const QString &timestamp,
                const QByteArray &bytes)
{
    return new SqlRow { SqlValue(SqlValue::Text, server),
                        SqlValue(SqlValue::Integer, QString::number(study)),
                        SqlValue(SqlValue::Text, name),
                        SqlValue(SqlValue::Text, timestamp),
                        SqlValue(SqlValue::Blob, bytes) };
}

SqlRow serverStudyRow(const QString &server, int study)
{
    return SqlRow { SqlValue(SqlValue::Text, server),
                    SqlValue(SqlValue::Integer, QString::number(study)) };
}

SqlRow serverLogoRow(const QString &server)
{
    return SqlRow { SqlValue(SqlValue::Text, server), SqlValue(SqlValue::Text, kLogo) };
}

} // namespace

LocalDB::LocalDB(QObject *parent)
    : LocalDB(QString(), parent)
{
}

LocalDB::LocalDB(const QString &folder, QObject *parent)
    : QObject(parent)
{
    openDatabase(folder.isEmpty() ? defaultFolder() : folder);
    m_cacheKeys = QStringList {
        "LOGO", "SETUP", "SITES", "VISITMAP", "PAGEMAP", "FILEMAP", "EDITCHECKS",
        "MISSINGMAP", "QUERYCATEGORYMAP", "SUBJECTALIASMAP", "LUTMAP", "CRFTYPEMAP",
        "CRFBKGDMAP", "WATERMARK", "CCYCLEMAP", "CVISITMAP", "CPLATEMAP", "CTERMMAP",
        "SERVERCONFIG", "REPORTSTYLE", "ZTREPORTINFO", "STUDYREPORTINFO", "ZTREPORTFILES",
        "STUDYREPORTFILES", "QC", "QCNOTE", "QCREPLY", "REASON", "TASKS", "IMAGETASKS",
        "VIEWS", "REPORTS", "TRANSLATIONS"
    };
}

LocalDB::~LocalDB()
{
    delete m_db;
}

QString LocalDB::defaultFolder()
{
    return StoreLocation::userFolder(QStringLiteral("ZTlocal_db"), kFileName);
}

void LocalDB::openDatabase(const QString &folder)
{
    if (!StoreLocation::makePrivatePath(folder))
        return;
    const QString path = QStringLiteral("%1/%2").arg(folder, kFileName);
    StoreLocation::createPrivateFile(path);
    m_db = new ZTsqlite(path);
    if (!m_db->open(false)) {
        delete m_db;
        m_db = nullptr;
        return;
    }
    m_db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 TEXT, %3 INTEGER, %4 TEXT, %5 TEXT, "
                              "%6 BLOB, PRIMARY KEY (%7, %8, %9))")
                       .arg(kTable, "ztserver", "ztstudy", "ztname", "zttimestamp", "ztdata",
                            "ztserver", "ztstudy", "ztname"));
}

void LocalDB::fileTimestamps(const QString &server, int study, QMap<QString, QString> &map)
{
    const bool ok = forEachPair(kSelectStudy.arg(kTable, "ztname", "zttimestamp"), serverStudyRow(server, study),
                                [&map](const SqlValue &name, const SqlValue &timestamp) {
                                    if (!map.contains(name.toString()))
                                        map.insert(name.toString(), timestamp.toString());
                                });
    if (!ok || map.isEmpty())
        return;
    for (const QString &standardKey : std::as_const(m_cacheKeys)) {
        if (!map.contains(standardKey))
            map.insert(standardKey, QString());
    }
}

void LocalDB::loadFiles(const QString &server, int study)
{
    clearFiles();
    forEachPair(kSelectStudy.arg(kTable, "ztname", "ztdata"), serverStudyRow(server, study),
                [this](const SqlValue &name, const SqlValue &bytes) {
                    if (!bytes.toByteArray().isEmpty())
                        m_files.insert(name.toString(), bytes.toByteArray());
                });
}

void LocalDB::storeStudyPackage(const QString &server, int study, const QByteArray &body)
{
    QList<Element> elements;
    if (!readElements(body, elements))
        return;
    SqlRowList rows;
    SqlRowsGuard guard(rows);
    for (const Element &element : std::as_const(elements)) {
        if (m_db)
            rows.append(makeRow(server, study, element.name, element.timestamp, element.bytes));
        m_files.remove(element.name);
        if (!element.bytes.isEmpty())
            m_files.insert(element.name, element.bytes);
    }
    storeRows(rows);
}

bool LocalDB::forEachPair(const QString &sql, SqlRow key,
                          const std::function<void(const SqlValue &, const SqlValue &)> &take)
{
    if (!m_db || !m_db->execBound(sql, SqlRowList { &key }))
        return false;
    SqlRowList rows;
    SqlRowsGuard guard(rows);
    m_db->fetchRows(rows);
    for (const SqlRow *row : std::as_const(rows)) {
        const SqlValue *first = sqlRowValue(row, 0);
        const SqlValue *second = sqlRowValue(row, 1);
        if (first && second)
            take(*first, *second);
    }
    return true;
}

bool LocalDB::storeRows(const SqlRowList &rows)
{
    if (!m_db || rows.isEmpty())
        return true;
    const bool ok = m_db->execBound(kInsert.arg(kTable), rows);
    // The files are still in memory for this session; only the cache on disk
    // misses them, and the next opening asks the server again.
    if (!ok)
        qCWarning(lcStores) << "study-file cache not updated:" << m_db->lastError();
    return ok;
}

QByteArray LocalDB::takeData(const QString &key)
{
    return m_files.take(key);
}

QByteArray LocalDB::data(const QString &key) const
{
    return m_files.value(key);
}

void LocalDB::logoTimestamps(const QString &server, QMap<QString, QString> &map)
{
    forEachPair(kSelectLogos.arg(kTable, "zttimestamp"), serverLogoRow(server),
                [&map](const SqlValue &study, const SqlValue &timestamp) {
                    const QString name = QString::number(study.toInt());
                    if (!map.contains(name))
                        map.insert(name, timestamp.toString());
                });
}

void LocalDB::storeLogos(const QString &server, const QByteArray &body)
{
    QList<Element> elements;
    if (!readElements(body, elements))
        return;
    clearLogos();
    SqlRowList rows;
    SqlRowsGuard guard(rows);
    for (const Element &element : std::as_const(elements)) {
        bool ok = false;
        int study = element.name.toInt(&ok);
        if (!ok)
            study = 0;
        if (m_db)
            rows.append(makeRow(server, study, kLogo, element.timestamp, element.bytes));
        else
            setLogo(study, element.bytes);
    }
    storeRows(rows);
    loadLogos(server);
    emit LogosLoaded();
}

void LocalDB::loadLogos(const QString &server)
{
    forEachPair(kSelectLogos.arg(kTable, "ztdata"), serverLogoRow(server),
                [this](const SqlValue &study, const SqlValue &bytes) { setLogo(study.toInt(), bytes.toByteArray()); });
}

void LocalDB::setLogo(int study, const QByteArray &bytes)
{
    QPixmap picture;
    if (!bytes.isEmpty() && !picture.loadFromData(bytes))
        picture = QPixmap();
    m_logos.insert(study, picture);
}

QPixmap LocalDB::logoPixmap(int study) const
{
    return m_logos.value(study);
}

bool LocalDB::deleteEntries(const QString &server, int study)
{
    if (!m_db)
        return false;
    if (server.isEmpty() || study <= 0) {
        if (!m_db->exec(QStringLiteral("DELETE FROM %1").arg(kTable)))
            return false;
        m_db->exec(QStringLiteral("VACUUM"));
        return true;
    }
    SqlRow key = serverStudyRow(server, study);
    return m_db->execBound(QStringLiteral("DELETE FROM %1 WHERE ztserver = :v1 AND ztstudy = :v2").arg(kTable),
                           SqlRowList { &key });
}

void LocalDB::clearFiles()
{
    m_files.clear();
}

void LocalDB::clearLogos()
{
    m_logos.clear();
}

void LocalDB::clearAll()
{
    clearFiles();
    clearLogos();
}

#include "moc_localdb.cpp"
