// The run, report, list, export and audit commands of DB.
#include "net/db.h"

#include "base/clock.h"
#include "base/versiontests.h"
#include "net/jsoncommand.h"
#include "net/requestpath.h"

using RequestPath::command;
using RequestPath::flag;
using RequestPath::number;
using RequestPath::optionalText;
using RequestPath::param;
using RequestPath::text;

namespace {

constexpr quint32 AllSites = 65535;

QString siteUnlessAll(quint32 site)
{
    return site != AllSites ? number("site", site) : QString();
}

QString reportType(bool study)
{
    return study ? QStringLiteral("study") : QStringLiteral("nimbrel");
}

QString auditTrace()
{
    return command("audittrace") + QStringLiteral("&compress");
}

} // namespace

// ---- runs and checks ---------------------------------------------------------

int DB::runEditCheck(QObject *receiver, const QString &name, const QString &param, bool compress)
{
    return get(receiver, command("run") + QStringLiteral("&type=ec") + text("name", name)
                       + text("param", param) + flag("compress", compress));
}

int DB::compileEditChecks(QObject *receiver, bool compress, bool supressUndef)
{
    return get(receiver, command("run") + QStringLiteral("&type=eccompile&name=production")
                       + flag("supressundef", supressUndef) + flag("compress", compress));
}

int DB::checkSyntax(QObject *receiver, bool supressUndef, const QString &file, const QByteArray &source)
{
    return post(receiver, command("checksyntax") + QStringLiteral("&compressed&name=production")
                        + text("file", file) + flag("supressundef", supressUndef),
                qCompress(source));
}

int DB::runSasJob(QObject *receiver, const QString &name, const QString &param, bool createAll)
{
    return get(receiver, command("run") + QStringLiteral("&type=sas") + text("name", name)
                       + text("param", param)
                       + (createAll ? QStringLiteral("&createall") : QStringLiteral("&create")));
}

int DB::runSas(QObject *receiver, const QString &name, const QString &param)
{
    return get(receiver, command("run") + QStringLiteral("&type=sas") + text("name", name)
                       + optionalText("param", param));
}

QString DB::buildRunReportPath(bool studyReport, const QString &name, const QString &param,
                               bool compress)
{
    return command("run")
            + (studyReport ? QStringLiteral("&type=studyreport") : QStringLiteral("&type=ztsummary"))
            + text("name", name) + text("param", param) + flag("compress", compress);
}

int DB::runReport(QObject *receiver, bool studyReport, const QString &name, const QString &param,
                  bool compress)
{
    return get(receiver, buildRunReportPath(studyReport, name, param, compress));
}

int DB::runBatchEditChecks(QObject *receiver, const QString &control, const QString &names,
                           const QString &xsl, const QString &output, bool task, bool runExecute)
{
    const QString startOn = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return get(receiver, command("runbatchec") + text("control", control) + text("starton", startOn)
                       + optionalText("names", names) + optionalText("xsl", xsl)
                       + optionalText("output", output) + flag("task", task)
                       + flag("runexecute", runExecute) + QStringLiteral("&compress"));
}

// ---- report catalogue and saved list views -----------------------------------

int DB::getReportInfo(QObject *receiver, bool study, bool compress)
{
    return get(receiver, command("reportlist") + QStringLiteral("&detail=info") + text("type", reportType(study))
                       + flag("compress", compress));
}

int DB::getReportCatalogue(QObject *receiver, bool study, bool compress)
{
    return get(receiver, command("reportlist") + QStringLiteral("&detail=list") + text("type", reportType(study))
                       + flag("compress", compress));
}

int DB::getListView(QObject *receiver, quint32 site, const QString &name, bool metadata, bool rawData)
{
    return get(receiver, command("listviews") + text("name", name) + QStringLiteral("&json&compress")
                       + siteUnlessAll(site) + flag("metadata", metadata) + flag("rawdata", rawData));
}

int DB::getListReport(QObject *receiver, quint32 site, const QString &list)
{
    if (!isVersionBelow5_6(serverVersion))
        return getListView(receiver, site, list, true, false);
    return get(receiver, command("getreport") + QStringLiteral("&metadata&json&compress") + text("list", list));
}

// ---- queries, reasons, counts, tasks -----------------------------------------

int DB::getQueries(QObject *receiver, quint32 site, const QString &list, bool excludeTest)
{
    const QString sitePiece = site == AllSites ? QStringLiteral("&site=all") : number("site", site);
    return get(receiver, command("qcs") + sitePiece + QStringLiteral("&compress")
                       + optionalText("list", list) + flag("excludetest", excludeTest));
}

int DB::getReasons(QObject *receiver, quint32 site, const QString &list, bool excludeTest)
{
    const QString sitePiece = site == AllSites ? QStringLiteral("&site=all") : number("site", site);
    return get(receiver, command("reasons") + sitePiece + QStringLiteral("&compress")
                       + optionalText("list", list) + flag("excludetest", excludeTest));
}

QByteArray DB::selectionLines(const QString &centers, const QString &pids, const QString &visits,
                              const QString &plates)
{
    return "centers " + centers.toUtf8() + "\r\n" + "pids " + pids.toUtf8() + "\r\n" + "visits "
            + visits.toUtf8() + "\r\n" + "plates " + plates.toUtf8() + "\r\n";
}

int DB::getQueryProblemCounts(QObject *receiver, const QString &centers, const QString &pids,
                              const QString &visits, const QString &plates)
{
    return post(receiver, command("qcproblem"), selectionLines(centers, pids, visits, plates));
}

int DB::getStatusCounts(QObject *receiver, const QString &centers, const QString &pids,
                        const QString &visits, const QString &plates)
{
    return post(receiver, command("status"), selectionLines(centers, pids, visits, plates));
}

int DB::getMetaStatus(QObject *receiver, const QString &subjects, const QString &visits,
                      const QString &plates, const QString &type, const QString &statuses,
                      const QString &categories, const QString &uses)
{
    return post(receiver, command("metastatus") + text("type", type) + QStringLiteral("&isjson"),
                JsonCommand::buildMetaStatusQuery(subjects, visits, plates, statuses, categories, uses));
}

int DB::getTasksByFields(QObject *receiver, const QByteArray &body)
{
    return post(receiver, command("taskbyfields"), body);
}

// ---- schedules ---------------------------------------------------------------

int DB::getSchedule(QObject *receiver, qint32 site, qint64 idOrStart, qint32 limit, bool desc,
                    bool internal)
{
    QString path = command("scheduleinfo") + QStringLiteral("&compress");
    if (site >= 0)
        path += number("site", site);
    if (idOrStart > 0 && limit == 1) {
        path += number("id", idOrStart) + number("limit", 1);
    } else {
        if (idOrStart > 0)
            path += number("start", idOrStart);
        if (limit > 0)
            path += number("limit", limit);
    }
    return get(receiver, path + flag("desc", desc) + flag("internal", internal));
}

int DB::getSiteSchedule(QObject *receiver, quint32 site, bool internal)
{
    return get(receiver, command("scheduleinfo") + number("site", site) + QStringLiteral("&compress")
                       + flag("internal", internal));
}

int DB::getSubjectSchedule(QObject *receiver, quint64 id, bool internal)
{
    return get(receiver, command("scheduleinfo") + param(QStringLiteral("id"), id)
                       + QStringLiteral("&compress") + flag("internal", internal));
}

int DB::getStudySchedule(QObject *receiver, bool internal)
{
    return get(receiver, command("scheduleinfo") + QStringLiteral("&compress") + flag("internal", internal));
}

// ---- exports -----------------------------------------------------------------

int DB::exportMissedRecords(QObject *receiver, quint32 site, bool excludeTest)
{
    return get(receiver, command("exportlost") + QStringLiteral("&compress") + siteUnlessAll(site)
                       + flag("excludetest", excludeTest));
}

int DB::exportPlate(QObject *receiver, quint32 plate, bool allStatus, quint32 site, const QString &list,
                    bool excludeTest)
{
    return get(receiver, command("exportplate") + number("plate", plate)
                       + (allStatus ? QStringLiteral("&all_status=1") : QStringLiteral("&all_status="))
                       + QStringLiteral("&compress") + siteUnlessAll(site) + optionalText("list", list)
                       + flag("excludetest", excludeTest));
}

int DB::exportOdm(QObject *receiver, const QString &events, const QString &sites,
                  const QString &subjects, const QString &description,
                  const QString &studyDescription, const QString &protocolName, bool systemFields,
                  bool fieldAlias, bool rawData)
{
    const QByteArray document = JsonCommand::buildOdmRequest(events, sites, subjects, description,
                                                             studyDescription, protocolName,
                                                             systemFields, fieldAlias);
    return post(receiver, command("odm") + QStringLiteral("&compress&compressed") + flag("rawdata", rawData),
                qCompress(document));
}

// ---- audit trails ------------------------------------------------------------

int DB::getAuditTrace(QObject *receiver, const QString &subjects, const QString &visits,
                      const QString &plates)
{
    Pairs pairs;
    const QPair<QString, QString> lists[] = {{QStringLiteral("subjects"), subjects},
                                             {QStringLiteral("visits"), visits},
                                             {QStringLiteral("plates"), plates}};
    for (const auto &list : lists) {
        if (!list.second.isEmpty())
            pairs.append({list.first, list.second});
    }
    return get(receiver, buildCommandPath(command("audittrace"), pairs, true, false));
}

int DB::getSubjectAuditTrace(QObject *receiver, quint64 id)
{
    return get(receiver, auditTrace() + param(QStringLiteral("id"), id) + QStringLiteral("&orderkeys"));
}

int DB::getVisitAuditTrace(QObject *receiver, quint64 id, quint32 visit)
{
    return get(receiver, auditTrace() + param(QStringLiteral("id"), id) + number("visit", visit));
}

int DB::getPlateAuditTrace(QObject *receiver, quint64 id, quint32 plate)
{
    return get(receiver, auditTrace() + param(QStringLiteral("id"), id) + number("plate", plate));
}

int DB::getRecordAuditTrace(QObject *receiver, quint64 id, quint32 visit, quint32 plate)
{
    return get(receiver, auditTrace() + RequestPath::idVisitPlate(id, visit, plate));
}

int DB::getFieldAuditTrace(QObject *receiver, quint64 id, quint32 visit, quint32 plate, quint32 field)
{
    QString path = auditTrace() + RequestPath::idVisitPlate(id, visit, plate);
    if (field != 0)
        path += number("field", field);
    return get(receiver, path);
}

int DB::getConfigAudit(QObject *receiver, const QString &types, int days, bool compress)
{
    QString path = command("configaudit") + optionalText("types", types);
    if (days >= 0)
        path += number("days", days);
    return get(receiver, path + flag("compress", compress));
}
