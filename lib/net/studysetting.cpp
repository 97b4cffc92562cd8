#include "net/studysetting.h"

#include "net/storelog.h"
#include "net/ztsqlite.h"

namespace {

const QString kTable = QStringLiteral("IZTPREF");
const QString kDefaultReviewSizes = QStringLiteral("780,600|780,600|780,600");
const QSize kDefaultReviewSize(780, 600);

// Each setting column in its fixed order, with where its value lives in a
// StudySetting: an integer member for an INTEGER column, else a text member.
struct Binding
{
    const char *name;
    int StudySetting::*number;
    QString StudySetting::*text;
};

const QList<Binding> &bindings()
{
    using S = StudySetting;
    static const QList<Binding> list {
        { "StudyNum", &S::studyNum, nullptr },
        { "Preference", &S::preference, nullptr },
        { "Preference2", &S::preference2, nullptr },
        { "PreferLock", &S::preferLock, nullptr },
        { "Timeout", &S::timeout, nullptr },
        { "Logout", &S::logout, nullptr },
        { "LogoutTime", nullptr, &S::logoutTime },
        { "Window", &S::window, nullptr },
        { "Xpos", &S::xpos, nullptr },
        { "Ypos", &S::ypos, nullptr },
        { "Width", &S::width, nullptr },
        { "Height", &S::height, nullptr },
        { "Record", nullptr, &S::record },
        { "Query", &S::query, nullptr },
        { "QuerySite", &S::querySite, nullptr },
        { "Reason", &S::reason, nullptr },
        { "ReasonSite", &S::reasonSite, nullptr },
        { "Traverse", &S::traverse, nullptr },
        { "SessionDays", &S::sessionDays, nullptr },
        { "Uncommitted", &S::uncommitted, nullptr },
        { "FaxSelect", nullptr, &S::faxSelect },
        { "DrfPath", nullptr, &S::drfPath },
        { "LastReport", nullptr, &S::lastReport },
        { "BinderState", &S::binderState, nullptr },
        { "ReviewSplit", &S::reviewSplit, nullptr },
        { "BkgdType", nullptr, &S::bkgdType },
        { "ReportFont", nullptr, &S::reportFont },
        { "ReviewSize", nullptr, &S::reviewSizes },
        { "eCrfBg", nullptr, &S::eCrfBg },
        { "eCrfBgList", nullptr, &S::eCrfBgList },
        { "DefaultView", &S::defaultView, nullptr },
        { "Schedules", &S::schedules, nullptr },
        { "Schedulew", nullptr, &S::schedulew },
        { "AuditState", &S::auditState, nullptr },
        { "AuditRect", nullptr, &S::auditRect },
        { "DashReport", nullptr, &S::dashReport },
        { "AuditShow", &S::auditShow, nullptr },
        { "MissedCode", nullptr, &S::missedCode },
        { "ShowDesc", &S::showDesc, nullptr },
        { "MetaWins", nullptr, &S::metaWins },
        { "AllQueryCat", &S::allQueryCat, nullptr },
        { "DocPanelMode", &S::docPanelMode, nullptr },
        { "DocPanelRect", nullptr, &S::docPanelRect },
        { "Language", nullptr, &S::language },
    };
    return list;
}

} // namespace

const QList<StudySetting::Column> &StudySetting::columns()
{
    static const QList<Column> list = [] {
        QList<Column> columns;
        for (const Binding &binding : bindings())
            columns.append({ binding.name, binding.number != nullptr });
        return columns;
    }();
    return list;
}

QStringList StudySetting::keyNames()
{
    QStringList names;
    for (const Column &column : columns())
        names.append(QString::fromLatin1(column.name));
    return names;
}

StudySetting::StudySetting(const QString &server, const QString &login, const QString &studyName,
                           int studyNumber)
    : server(server), login(login), studyName(studyName), studyNumber(studyNumber)
{
}

void StudySetting::setDatabase(ZTsqlite *database)
{
    m_database = database;
}

bool StudySetting::canUse() const
{
    return m_database && studyNumber >= 0 && !server.isEmpty() && !login.isEmpty();
}

void StudySetting::load()
{
    if (!canUse())
        return;
    SqlRow key { SqlValue(SqlValue::Text, server), SqlValue(SqlValue::Text, login),
                 SqlValue(SqlValue::Integer, QString::number(studyNumber)) };
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE Server = :v1 AND Login = :v2 AND Study = :v3")
                                .arg(keyNames().join(QLatin1String(", ")), kTable);
    if (!m_database->execBound(sql, SqlRowList { &key }))
        return;
    SqlRowList rows;
    SqlRowsGuard guard(rows);
    if (m_database->fetchRows(rows) == 0)
        return;
    const SqlRow *row = rows.first();
    const QList<Binding> &members = bindings();
    for (qsizetype i = 0; i < members.size(); ++i) {
        const SqlValue *value = sqlRowValue(row, i);
        if (members.at(i).number)
            this->*(members.at(i).number) = value ? value->toInt() : 0;
        else
            this->*(members.at(i).text) = value ? value->toString() : QString();
    }
}

void StudySetting::save()
{
    if (!canUse())
        return;
    QStringList placeholders;
    SqlRow row { SqlValue(SqlValue::Text, server), SqlValue(SqlValue::Text, login),
                 SqlValue(SqlValue::Integer, QString::number(studyNumber)) };
    const QList<Binding> &members = bindings();
    for (qsizetype i = 0; i < members.size(); ++i) {
        placeholders.append(QStringLiteral(":v%1").arg(i + 4));
        if (members.at(i).number)
            row.append(SqlValue(SqlValue::Integer, QString::number(this->*(members.at(i).number))));
        else
            row.append(SqlValue(SqlValue::Text, this->*(members.at(i).text)));
    }
    const QString sql = QStringLiteral("INSERT OR REPLACE INTO %1 (Server, Login, Study, %2) VALUES (:v1, :v2, :v3, %3)")
                                .arg(kTable, keyNames().join(QLatin1String(", ")),
                                     placeholders.join(QLatin1String(", ")));
    if (!m_database->execBound(sql, SqlRowList { &row }))
        qCWarning(lcStores) << "study settings not saved:" << m_database->lastError();
}

QSize StudySetting::reviewSize(int index) const
{
    const QStringList pair = reviewSizes.section(QLatin1Char('|'), index, index).split(QLatin1Char(','));
    if (pair.size() < 2)
        return kDefaultReviewSize;
    bool widthOk = false;
    bool heightOk = false;
    const int w = pair.at(0).toInt(&widthOk);
    const int h = pair.at(1).toInt(&heightOk);
    if (!widthOk || !heightOk || w <= 0 || h <= 0)
        return kDefaultReviewSize;
    return QSize(w, h);
}

void StudySetting::setReviewSize(int index, const QSize &size)
{
    if (reviewSizes.count(QLatin1Char('|')) < 2)
        reviewSizes = kDefaultReviewSizes;
    if (size.width() <= 0 || size.height() <= 0)
        return;
    QStringList parts = reviewSizes.split(QLatin1Char('|'));
    if (index < 0 || index >= parts.size())
        return;
    parts[index] = QStringLiteral("%1,%2").arg(size.width()).arg(size.height());
    reviewSizes = parts.join(QLatin1Char('|'));
}

int StudySetting::metaWinsList() const
{
    const qsizetype start = metaWins.indexOf(QLatin1String("List:"));
    if (start < 0)
        return 1;
    const QString part = metaWins.mid(start).section(QLatin1Char('|'), 0, 0);
    return part.section(QLatin1Char(':'), 1).toInt();
}

void StudySetting::setMetaWins(int list, int data, int fax)
{
    metaWins = QStringLiteral("List:%1|Data:%2|Fax:%3").arg(list).arg(data).arg(fax);
}

#include "moc_studysetting.cpp"
