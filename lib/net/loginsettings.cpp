#include "net/loginsettings.h"

#include "net/sqlvalue.h"
#include "net/storelocation.h"
#include "net/ztsqlite.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kTable = QStringLiteral("ZTLOGIN");
const QString kColumns = QStringLiteral("Xpos, Ypos, Width, Height, IconView, Language");

int intValue(const SqlRow *row, int column)
{
    const SqlValue *value = sqlRowValue(row, column);
    return value ? value->toInt() : 0;
}

} // namespace

LoginSettings::LoginSettings(QObject *parent)
    : QObject(parent)
{
}

LoginSettings::~LoginSettings()
{
    delete m_db;
}

QString LoginSettings::defaultFolder()
{
    return StoreLocation::userFolder(QStringLiteral("ZTlogin_db"), fileName());
}

QString LoginSettings::fileName()
{
    return QStringLiteral("ZTlogin.db");
}

bool LoginSettings::open(const QString &folder)
{
    delete m_db;
    m_db = nullptr;
    m_error.clear();
    const QString dir = folder.isEmpty() ? defaultFolder() : folder;
    if (!StoreLocation::makePrivatePath(dir)) {
        m_error = tr("unable to make path '%1'").arg(dir);
        return false;
    }
    const QString path = QDir(dir).filePath(fileName());
    StoreLocation::createPrivateFile(path);
    auto *db = new ZTsqlite(path);
    if (!db->open(false)) {
        m_error = db->lastError();
        delete db;
        return false;
    }
    m_db = db;
    if (!ensureTable()) {
        m_error = m_db->lastError();
        delete m_db;
        m_db = nullptr;
        return false;
    }
    return true;
}

bool LoginSettings::ensureTable()
{
    bool exists = false;
    if (!m_db->findTable(kTable, exists))
        return false;
    return exists
        || m_db->exec(QStringLiteral("CREATE TABLE %1 (Program TEXT NOT NULL, Xpos INTEGER, Ypos INTEGER, "
                                     "Width INTEGER, Height INTEGER, IconView INTEGER, Language TEXT, "
                                     "PRIMARY KEY(Program))").arg(kTable));
}

bool LoginSettings::readRow(const QString &program, Row *row)
{
    if (!m_db)
        return false;
    SqlRow key{SqlValue(SqlValue::Text, program)};
    if (!m_db->execBound(QStringLiteral("SELECT %1 FROM %2 WHERE Program=:v1").arg(kColumns, kTable),
                         SqlRowList{&key}))
        return false;
    SqlRowList rows;
    m_db->fetchRows(rows);
    const bool found = !rows.isEmpty();
    if (found) {
        const SqlRow *first = rows.first();
        row->x = intValue(first, 0);
        row->y = intValue(first, 1);
        row->width = intValue(first, 2);
        row->height = intValue(first, 3);
        row->iconView = intValue(first, 4) > 0;
        const SqlValue *language = sqlRowValue(first, 5);
        row->language = language ? language->toString() : QString();
    }
    qDeleteAll(rows);
    return found;
}

bool LoginSettings::writeRow(const QString &program, const Row &row)
{
    if (!m_db)
        return false;
    const auto number = [](int value) { return SqlValue(SqlValue::Integer, value); };
    SqlRow values{SqlValue(SqlValue::Text, program), number(row.x), number(row.y), number(row.width),
                  number(row.height), number(row.iconView ? 1 : 0), SqlValue(SqlValue::Text, row.language)};
    return m_db->execBound(QStringLiteral("INSERT OR REPLACE INTO %1 (Program, %2) VALUES (:v1, :v2, :v3, :v4, "
                                          ":v5, :v6, :v7)").arg(kTable, kColumns),
                           SqlRowList{&values});
}

QString LoginSettings::storedLanguage(const QString &program, const QString &folder)
{
    const QString dir = folder.isEmpty() ? defaultFolder() : folder;
    if (!QFileInfo(QDir(dir).filePath(fileName())).isFile())
        return QString();
    LoginSettings settings;
    Row row;
    if (!settings.open(dir) || !settings.readRow(program, &row))
        return QString();
    return row.language;
}

#include "moc_loginsettings.cpp"
