#pragma once

#include "reports/reportinfo.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QTextStream;
class RptInfoParser;
class Study;

// The report catalogue of the reports tab: every report the user may run,
// keyed by name, and the ordered groups of system and of study reports, read
// from the report-info texts. The user's roles decide which report blocks are
// taken in, and the task parser which task and view listings. The catalogue
// only holds the texts: it runs nothing they name.
class ReportInfoList : public QObject, public QHash<QString, ReportInfo *>
{
    Q_OBJECT
public:
    explicit ReportInfoList(QObject *parent = nullptr);
    ~ReportInfoList() override;

    // The study through which the user's permissions and the server's content
    // address are reached.
    void setStudy(Study *study);
    Study *study() const;
    void setTaskParser(RptInfoParser *parser);
    QString contentServer() const { return m_contentServer; }
    // The content-server address of catalogues made from now on.
    static void setDefaultContentServer(const QString &address);

    void parse(QTextStream &stream, bool study);
    void ensureReport(const QString &name, bool study);
    bool addTaskListing(const QString &name, const QString &title, const QString &description);
    bool addTabularListing(const QString &name, const QString &title);
    bool removeTaskListing(const QString &name);
    bool removeTabularListing(const QString &name);
    // The entries in display order: each group's heading before its reports,
    // the default group last. The list does not own them.
    QList<ReportInfo *> reportsInOrder(bool study) const;
    ReportInfo *report(const QString &name) const;
    ReportGroup *findOrCreateGroup(const QString &name, bool study);
    void clear();

    const QList<ReportGroup *> &groups(bool study) const { return study ? m_studyGroups : m_systemGroups; }
    static QString defaultGroupName(bool study);

private:
    struct ParseState;
    bool acceptsBlock(const QString &name, const ParseState &state) const;
    void readLine(const QString &line, ParseState &state);
    ReportGroup *systemGroup(const QString &name) const;
    bool addListing(const QString &groupName, ReportInfo *entry, const ReportInfo *templateEntry);
    bool removeListing(const QString &groupName, const QString &name);

    QPointer<Study> m_study;
    QPointer<RptInfoParser> m_taskParser;
    QList<ReportGroup *> m_systemGroups;
    QList<ReportGroup *> m_studyGroups;
    QString m_contentServer;
};
