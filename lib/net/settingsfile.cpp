#include "net/settingsfile.h"

#include "net/storelocation.h"
#include "net/studysetting.h"
#include "net/ztsqlite.h"

#include <QCoreApplication>
#include <QDir>

namespace {

const QString kFileName = QStringLiteral("ZTbrowse.db");
const QString kStudyTable = QStringLiteral("IZTPREF");

// Columns that later versions added to the study settings; older files lack them.
const char *const kAddedColumns[] = {
    "eCrfBg", "eCrfBgList", "DefaultView", "Schedules", "Schedulew", "AuditState", "AuditRect",
    "DashReport", "AuditShow", "MissedCode", "ShowDesc", "MetaWins", "AllQueryCat",
    "DocPanelMode", "DocPanelRect", "Language",
};

QString sqlType(bool isInteger)
{
    return isInteger ? QStringLiteral("INTEGER") : QStringLiteral("TEXT");
}

QString studyTableDefinition()
{
    QStringList columns { QStringLiteral("Server TEXT NOT NULL"), QStringLiteral("Login TEXT NOT NULL"),
                          QStringLiteral("Study INTEGER NOT NULL") };
    for (const StudySetting::Column &column : StudySetting::columns())
        columns.append(QString::fromLatin1(column.name) + QLatin1Char(' ') + sqlType(column.isInteger));
    columns.append(QStringLiteral("PRIMARY KEY (Server, Login, Study)"));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(kStudyTable, columns.join(QLatin1String(", ")));
}

QString shellText(const char *text)
{
    return QCoreApplication::translate("ZAzid", text);
}

} // namespace

SettingsFile::SettingsFile(QObject *parent)
    : QObject(parent)
{
}

SettingsFile::~SettingsFile()
{
    delete m_db;
}

QString SettingsFile::defaultFolder()
{
    return StoreLocation::userFolder(QStringLiteral("ZTbrowse_db"), kFileName);
}

bool SettingsFile::open(const QString &folder)
{
    delete m_db;
    m_db = nullptr;
    m_warning.clear();
    const QString dir = folder.isEmpty() ? defaultFolder() : folder;
    const QString cannotSave =
            shellText("<br>It is possible to continue to run ZTbrowse, but preference settings will not be saved.");
    if (!StoreLocation::makePrivatePath(dir)) {
        m_warning = shellText("Warning: unable to make path:<br>%1<br>").arg(dir) + cannotSave;
        return false;
    }
    const QString path = QDir(dir).filePath(kFileName);
    StoreLocation::createPrivateFile(path);
    m_db = new ZTsqlite(path);
    if (!m_db->open(false)) {
        delete m_db;
        m_db = nullptr;
        m_warning = shellText("Warning: unable to create preference file:<br>%1<br>").arg(path) + cannotSave;
        return false;
    }
    prepareTables();
    return true;
}

bool SettingsFile::prepareTables()
{
    if (!m_db)
        return false;
    const QList<QPair<QString, QString>> tables {
        { kStudyTable, studyTableDefinition() },
        { QStringLiteral("SVRHISTORY"), QStringLiteral("CREATE TABLE SVRHISTORY (Key INTEGER PRIMARY KEY, Server TEXT)") },
        { QStringLiteral("PRXHISTORY"), QStringLiteral("CREATE TABLE PRXHISTORY (Key INTEGER PRIMARY KEY, Proxy TEXT)") },
        { QStringLiteral("LUTPREF"), QStringLiteral("CREATE TABLE LUTPREF (Login TEXT PRIMARY KEY, MatchAny INTEGER)") },
        { QStringLiteral("IMGPREF"),
          QStringLiteral("CREATE TABLE IMGPREF (Login TEXT PRIMARY KEY, Server TEXT, IsHD INTEGER)") },
        { QStringLiteral("LVLIST"),
          QStringLiteral("CREATE TABLE LVLIST (Server TEXT NOT NULL, Login  TEXT NOT NULL, Study  NUMBER NOT NULL, "
                         "Name TEXT NOT NULL, Pmid NUMBER NOT NULL, Desc TEXT, Data TEXT, "
                         "PRIMARY KEY(Server, Login, Study, Name))") },
        { QStringLiteral("ROUTERPREF"),
          QStringLiteral("CREATE TABLE ROUTERPREF (Server TEXT NOT NULL, Login  TEXT NOT NULL, Xpos INTEGER, "
                         "Ypos INTEGER, Width INTEGER, Height INTEGER, Logout INTEGER, OutTime TEXT, "
                         "PRIMARY KEY (Server, Login))") },
    };
    bool ok = true;
    for (const auto &[table, definition] : tables) {
        bool exists = false;
        if (m_db->findTable(table, exists) && exists) {
            if (table == kStudyTable)
                ok = addMissingColumns(table) && ok;
        } else {
            ok = m_db->exec(definition) && ok;
        }
    }
    return ok;
}

bool SettingsFile::addMissingColumns(const QString &table)
{
    if (!m_db->exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table)))
        return false;
    QByteArray names;
    m_db->columnNames(names);
    const QStringList present = QString::fromUtf8(names).split(QLatin1Char('|'));

    bool ok = true;
    for (const char *added : kAddedColumns) {
        const QString name = QString::fromLatin1(added);
        if (present.contains(name, Qt::CaseInsensitive))
            continue;
        bool isInteger = false;
        for (const StudySetting::Column &column : StudySetting::columns()) {
            if (name == QLatin1String(column.name))
                isInteger = column.isInteger;
        }
        ok = m_db->exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, name, sqlType(isInteger))) && ok;
    }
    return ok;
}

#include "moc_settingsfile.cpp"
