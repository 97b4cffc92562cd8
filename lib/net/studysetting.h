#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class ZTsqlite;

// How one user last worked with one study on one server: a row of the table
// IZTPREF of the per-user settings file. The main window fills the values from
// its views and saves them; it loads them when the study is opened again.
class StudySetting : public QObject
{
    Q_OBJECT

public:
    struct Column
    {
        const char *name;
        bool isInteger;
    };
    // The setting columns in their fixed order, with their SQL types.
    static const QList<Column> &columns();
    static QStringList keyNames();

    StudySetting(const QString &server = QString(), const QString &login = QString(),
                 const QString &studyName = QString(), int studyNumber = 0);

    void setDatabase(ZTsqlite *database);
    void load();
    void save();

    QSize reviewSize(int index) const;
    void setReviewSize(int index, const QSize &size);
    int metaWinsList() const;
    void setMetaWins(int list, int data, int fax);

    QString server;
    QString login;
    QString studyName;
    int studyNumber = 0;

    int studyNum = 0;
    int preference = 0x500174;
    int preference2 = 0x110;
    int preferLock = 0;
    int timeout = 0;
    int logout = 0;
    QString logoutTime;
    int window = 0;
    int xpos = 0;
    int ypos = 0;
    int width = 800;
    int height = 660;
    QString record;
    int query = 1;
    int querySite = 0;
    int reason = 1;
    int reasonSite = 0;
    int traverse = 0;
    int sessionDays = 15;
    int uncommitted = 0;
    QString faxSelect;
    QString drfPath;
    QString lastReport;
    int binderState = 0;
    int reviewSplit = 0;
    QString bkgdType;
    QString reportFont;
    QString reviewSizes = QStringLiteral("780,600|780,600|780,600");
    QString eCrfBg = QStringLiteral("#EAEAE1");
    QString eCrfBgList;
    int defaultView = 2;
    int schedules = 0;
    QString schedulew;
    int auditState = 0;
    QString auditRect;
    QString dashReport;
    int auditShow = 0;
    QString missedCode;
    int showDesc = 0;
    QString metaWins;
    int allQueryCat = 0;
    int docPanelMode = 0;
    QString docPanelRect;
    QString language;

private:
    bool canUse() const;

    QPointer<ZTsqlite> m_database;
};
