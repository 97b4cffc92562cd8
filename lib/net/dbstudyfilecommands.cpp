// The study-file commands of DB: reading and writing one named study file,
// locking the editable study lists, study packages, logos and lookup tables.
#include "net/db.h"

#include "net/jsoncommand.h"
#include "net/requestpath.h"

using RequestPath::command;
using RequestPath::flag;
using RequestPath::param;
using RequestPath::studyParam;

namespace {

// "&compress" always, then the study.
QString shapeA(quint32 study)
{
    return QStringLiteral("&compress") + studyParam(study);
}

// "&compress" when asked, then the study.
QString shapeB(bool compress, quint32 study)
{
    return flag("compress", compress) + studyParam(study);
}

} // namespace

int DB::getStudyInfo(QObject *receiver, const char *file, const QString &pieces)
{
    return get(receiver, command("studyinfo") + param(QStringLiteral("info"), QLatin1String(file)) + pieces);
}

int DB::putStudyInfo(QObject *receiver, const char *file, const QByteArray &body, bool compress)
{
    const QString path = command("putstudyinfo") + param(QStringLiteral("info"), QLatin1String(file));
    if (compress)
        return post(receiver, path + QStringLiteral("&compressed"), qCompress(body));
    return post(receiver, path, body);
}

// ---- reading one study file --------------------------------------------------

int DB::getCCycleMap(QObject *receiver, quint32 study) { return getStudyInfo(receiver, "ccyclemap", shapeA(study)); }
int DB::getCPlateMap(QObject *receiver, quint32 study) { return getStudyInfo(receiver, "cplatemap", shapeA(study)); }
int DB::getCTermMap(QObject *receiver, quint32 study) { return getStudyInfo(receiver, "ctermmap", shapeA(study)); }
int DB::getCVisitMap(QObject *receiver, quint32 study) { return getStudyInfo(receiver, "cvisitmap", shapeA(study)); }

int DB::getCrfBkgdMap(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "crfbkgdmap", shapeB(compress, study));
}

int DB::getCrfTypeMap(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "crftypemap", shapeB(compress, study));
}

int DB::getEproNotifications(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "epronotifications", shapeB(compress, study));
}

int DB::getLutMap(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "lutmap", shapeB(compress, study));
}

int DB::getMissingMap(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "missingmap", shapeB(compress, study));
}

int DB::getPageMap(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "pagemap", shapeB(compress, study));
}

int DB::getQcCovers(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "qccovers", shapeB(compress, study));
}

int DB::getQcMessages(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "qcmessages", shapeB(compress, study));
}

int DB::getQcSort(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "qcsort", shapeB(compress, study));
}

int DB::getQcTitles(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "qctitles", shapeB(compress, study));
}

int DB::getQcProblemMap(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "qcproblemmap", shapeB(compress, study));
}

int DB::getReportStyle(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "reportstyle", shapeB(compress, study));
}

int DB::getStudyLogo(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "logo", shapeB(compress, study));
}

int DB::getTranslations(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "translations", shapeB(compress, study));
}

int DB::getVisitMap(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "visitmap", shapeB(compress, study));
}

int DB::getWatermark(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "watermark", shapeB(compress, study));
}

int DB::getCenters(QObject *receiver, bool compress, quint32 study)
{
    return getStudyInfo(receiver, "centers", studyParam(study) + flag("compress", compress));
}

int DB::getEditChecks(QObject *receiver, quint32 study, bool refresh)
{
    return getStudyInfo(receiver, "editchecks", studyParam(study) + flag("refresh", refresh));
}

int DB::getSetup(QObject *receiver, bool checkWritePerm, quint32 study)
{
    return getStudyInfo(receiver, "setup", shapeA(study) + flag("checkwriteperm", checkWritePerm));
}

int DB::getSubjectAliasMap(QObject *receiver, bool compress)
{
    return getStudyInfo(receiver, "subjectaliasmap", flag("compress", compress));
}

int DB::getTips(QObject *receiver) { return getStudyInfo(receiver, "tips", QStringLiteral("&compress")); }
int DB::getServerConfig(QObject *receiver) { return getStudyInfo(receiver, "server.config", {}); }
int DB::getFaxTasks(QObject *receiver) { return getStudyInfo(receiver, "faxtasks", {}); }
int DB::getReportLists(QObject *receiver) { return getStudyInfo(receiver, "reportlists", {}); }
int DB::getTasks(QObject *receiver) { return getStudyInfo(receiver, "tasks", {}); }
int DB::getViewLists(QObject *receiver) { return getStudyInfo(receiver, "viewlists", {}); }

// ---- writing one study file --------------------------------------------------

int DB::putCCycleMap(QObject *r, const QByteArray &b) { return putStudyInfo(r, "ccyclemap", b, true); }
int DB::putCPlateMap(QObject *r, const QByteArray &b) { return putStudyInfo(r, "cplatemap", b, true); }
int DB::putCrfBkgdMap(QObject *r, const QByteArray &b) { return putStudyInfo(r, "crfbkgdmap", b, true); }
int DB::putCrfTypeMap(QObject *r, const QByteArray &b) { return putStudyInfo(r, "crftypemap", b, true); }
int DB::putCTermMap(QObject *r, const QByteArray &b) { return putStudyInfo(r, "ctermmap", b, true); }
int DB::putCVisitMap(QObject *r, const QByteArray &b) { return putStudyInfo(r, "cvisitmap", b, true); }
int DB::putCenters(QObject *r, const QByteArray &b) { return putStudyInfo(r, "centers", b, true); }
int DB::putLutMap(QObject *r, const QByteArray &b) { return putStudyInfo(r, "lutmap", b, true); }
int DB::putMissingMap(QObject *r, const QByteArray &b) { return putStudyInfo(r, "missingmap", b, true); }
int DB::putQcCovers(QObject *r, const QByteArray &b) { return putStudyInfo(r, "qccovers", b, true); }
int DB::putQcMessages(QObject *r, const QByteArray &b) { return putStudyInfo(r, "qcmessages", b, true); }
int DB::putQcTitles(QObject *r, const QByteArray &b) { return putStudyInfo(r, "qctitles", b, true); }
int DB::putQcProblemMap(QObject *r, const QByteArray &b) { return putStudyInfo(r, "qcproblemmap", b, true); }
int DB::putTranslations(QObject *r, const QByteArray &b) { return putStudyInfo(r, "translations", b, true); }
int DB::putSchema(QObject *r, const QByteArray &b) { return putStudyInfo(r, "schema", b, true); }
int DB::putSchemaStl(QObject *r, const QByteArray &b) { return putStudyInfo(r, "schema.stl", b, true); }
int DB::putSetup(QObject *r, const QByteArray &b) { return putStudyInfo(r, "setup", b, true); }
int DB::putTips(QObject *r, const QByteArray &b) { return putStudyInfo(r, "tips", b, true); }
int DB::putFileMap(QObject *r, const QByteArray &b) { return putStudyInfo(r, "filemap", b, true); }

int DB::putEproNotifications(QObject *r, const QByteArray &b) { return putStudyInfo(r, "epronotifications", b, false); }
int DB::putPageMap(QObject *r, const QByteArray &b) { return putStudyInfo(r, "pagemap", b, false); }
int DB::putQcSort(QObject *r, const QByteArray &b) { return putStudyInfo(r, "qcsort", b, false); }
int DB::putVisitMap(QObject *r, const QByteArray &b) { return putStudyInfo(r, "visitmap", b, false); }
int DB::putWatermark(QObject *r, const QByteArray &b) { return putStudyInfo(r, "watermark", b, false); }
int DB::putServerConfig(QObject *r, const QByteArray &b) { return putStudyInfo(r, "server.config", b, false); }
int DB::putFaxTasks(QObject *r, const QByteArray &b) { return putStudyInfo(r, "faxtasks", b, false); }
int DB::putReportLists(QObject *r, const QByteArray &b) { return putStudyInfo(r, "reportlists", b, false); }
int DB::putTasks(QObject *r, const QByteArray &b) { return putStudyInfo(r, "tasks", b, false); }
int DB::putViewLists(QObject *r, const QByteArray &b) { return putStudyInfo(r, "viewlists", b, false); }

int DB::putSubjectAliasMap(QObject *receiver, const QByteArray &body)
{
    return putStudyInfo(receiver, "subjectaliasmap", body, !body.isEmpty());
}

// ---- locks of the editable study lists ---------------------------------------

int DB::lockStudyTasks(QObject *receiver, quint32 study)
{
    return get(receiver, command("lockstudytasks") + param(QStringLiteral("study"), qint64(study)));
}

int DB::unlockStudyTasks(QObject *receiver) { return get(receiver, command("unlockstudytasks")); }

int DB::lockStudyFaxTasks(QObject *receiver, quint32 study)
{
    return get(receiver, command("lockstudyfaxtasks") + param(QStringLiteral("study"), qint64(study)));
}

int DB::unlockStudyFaxTasks(QObject *receiver) { return get(receiver, command("unlockstudyfaxtasks")); }

int DB::lockStudyReportLists(QObject *receiver, quint32 study)
{
    return get(receiver, command("lockstudyreportlists") + param(QStringLiteral("study"), qint64(study)));
}

int DB::unlockStudyReportLists(QObject *receiver) { return get(receiver, command("unlockstudyreportlists")); }

int DB::lockStudyViewLists(QObject *receiver, quint32 study)
{
    return get(receiver, command("lockstudyviewlists") + param(QStringLiteral("study"), qint64(study)));
}

int DB::unlockStudyViewLists(QObject *receiver) { return get(receiver, command("unlockstudyviewlists")); }

// ---- packages, logos, lookup tables, the server's study cache ----------------

int DB::getStudyPackage(QObject *receiver, const QMap<QString, QString> &timestamps, bool compress)
{
    return post(receiver, command("studypackage") + flag("compress", compress),
                JsonCommand::buildTimestampList(timestamps));
}

int DB::getStudyLogos(QObject *receiver, const QMap<QString, QString> &timestamps, bool admin,
                      bool compress)
{
    return post(receiver, command("studylogos") + flag("admin", admin) + flag("compress", compress),
                JsonCommand::buildTimestampList(timestamps));
}

int DB::getLookupTable(QObject *receiver, const QString &name, bool compress, const QString &key)
{
    return get(receiver, command("getlut") + param(QStringLiteral("name"), name)
                       + param(QStringLiteral("key"), key) + flag("compress", compress));
}

int DB::clearStudyCache(QObject *receiver, const QString &name)
{
    return get(receiver, command("clearstudycache") + param(QStringLiteral("name"), name));
}

int DB::copyStudyInfo(QObject *receiver, const QByteArray &body, bool reverse)
{
    return post(receiver, command("copystudyinfo") + flag("reverse", reverse), body);
}
