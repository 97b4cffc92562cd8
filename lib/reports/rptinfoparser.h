#pragma once

#include "reports/taskentry.h"
#include "reports/viewentry.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>

class ReportInfoList;
class Study;

// The report catalogue reader of a study, which also keeps the study's tasks and views
// that the logged-in user may see.
class RptInfoParser : public QObject
{
    Q_OBJECT
public:
    explicit RptInfoParser(QObject *study, QObject *parent = nullptr);
    ~RptInfoParser() override;

    // Read the "TASKS" or "VIEWS" study file and keep the entries open to the user.
    void filterTasks(const QByteArray &contents);
    void filterViews(const QByteArray &contents);

    bool hasTask(const QString &name) const;
    bool hasView(const QString &name) const;

    bool areTasksFiltered() const { return tasksFiltered; }
    bool areViewsFiltered() const { return viewsFiltered; }
    ReportInfoList *reports() const { return reportList; }

private:
    struct User
    {
        QString login;
        QStringList roles;
        bool administrator = false;
    };
    // False when the study is gone or its permissions are not known yet.
    bool currentUser(User *user) const;

    QPointer<Study> study;
    ReportInfoList *reportList = nullptr;
    ViewEntryHash *views = nullptr;
    TaskEntryHash *tasks = nullptr;
    QStringList reportLines;
    QStringList groupLines;
    bool viewsFiltered = false;
    bool tasksFiltered = false;
};
