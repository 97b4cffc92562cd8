#include "reports/rptinfoparser.h"

#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"
#include "net/db.h"
#include "records/edcuserperm.h"
#include "reports/imagetaskaccess.h"
#include "reports/reportinfolist.h"

#include <QSet>
#include <QTextStream>

namespace {

// The query and reason lists and the two pseudo-plates are open whatever plates the
// user's roles cover.
bool skipsPlateCheck(int plate)
{
    return plate == 510 || plate == 511 || plate == 998 || plate == 999;
}

} // namespace

RptInfoParser::RptInfoParser(QObject *studyObject, QObject *parent)
    : QObject(parent)
    , study(qobject_cast<Study *>(studyObject))
    , reportList(new ReportInfoList)
    , views(new ViewEntryHash)
    , tasks(new TaskEntryHash)
{
    reportList->setStudy(study.data());
}

RptInfoParser::~RptInfoParser()
{
    delete reportList;
    destroyViewEntryHash(views);
    destroyTaskEntryHash(tasks);
}

bool RptInfoParser::currentUser(User *user) const
{
    if (!study || !study->permissions())
        return false;
    user->roles = study->permissions()->roleNames();
    if (DB *db = study->getDB()) {
        user->login = db->getUserName();
        user->administrator = db->isSysAdmin(false) || db->isStudyAdmin(study->studyNumber(), false);
    }
    return true;
}

void RptInfoParser::filterTasks(const QByteArray &contents)
{
    tasksFiltered = true;
    User user;
    if (!currentUser(&user))
        return;
    QTextStream stream(contents);
    readTaskEntries(tasks, stream);
    if (user.administrator)
        return;
    const QStringList names = tasks->keys();
    for (const QString &name : names) {
        const QStringList &fields = tasks->value(name)->fields;
        if (!taskEntryMatchesUser(fields, user.login, user.roles)
            && !taskEntryListsUser(fields, user.login, user.roles))
            removeTaskEntry(tasks, name);
    }
}

void RptInfoParser::filterViews(const QByteArray &contents)
{
    viewsFiltered = true;
    User user;
    if (!currentUser(&user))
        return;

    QSet<quint32> usedModules;
    for (const Plate *plate : study->plates()) {
        for (const ModuleRef *reference : plate->moduleRefs()) {
            if (reference->rootModule())
                usedModules.insert(reference->rootModule()->getID());
        }
    }

    QTextStream stream(contents);
    readViewEntries(views, stream);
    const EdcUserPerm *permissions = study->permissions();
    const QStringList names = views->keys();
    for (const QString &name : names) {
        const ViewEntry &entry = *views->value(name);
        bool keep;
        if (viewEntryIsModule(entry)) {
            keep = usedModules.contains(quint32(viewEntryModuleNumber(entry)));
        } else {
            const int plate = entry.fields.value(2).toInt();
            keep = skipsPlateCheck(plate) || permissions->hasPlate(plate);
        }
        keep = keep
            && (user.administrator || viewEntryMatchesUser(entry, user.login, user.roles)
                || taskEntryMatchesUser(entry.fields, user.login, user.roles));
        if (!keep)
            removeViewEntry(views, name);
    }
}

bool RptInfoParser::hasTask(const QString &name) const
{
    return tasks && tasks->contains(name);
}

bool RptInfoParser::hasView(const QString &name) const
{
    return views && views->contains(name);
}

#include "moc_rptinfoparser.cpp"
