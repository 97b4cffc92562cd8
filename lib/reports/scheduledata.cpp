#include "reports/scheduledata.h"

#include "model/pagemap.h"
#include "model/qcproblemmap.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "model/visitrecord.h"

#include <QTextStream>

namespace {

template<typename Row>
void append(QList<Row *> &rows, const QString &rest)
{
    rows.append(new Row(rest.split(QLatin1Char('|'))));
}

} // namespace

ScheduleData::ScheduleData(QObject *parent)
    : QObject(parent)
{
    subjectTitles = {tr("Subject"), tr("Outstanding Queries"), tr("Entry Visit"), tr("Name"), tr("Date"),
                     tr("Days Overdue"), tr("Plate"), tr("Last Follow-up"), tr("Name"), tr("Date"), tr("Plate"),
                     tr("Next Follow-up"), tr("Name"), tr("Date"), tr("Days Overdue"), tr("Plate")};
    visitTitles = {tr("Subject"), tr("Visit"), tr("Name"), tr("Type"), tr("Status"), tr("Complete Date"),
                   tr("Schedule Date"), tr("Days Overdue"), tr("Days Off-Schedule"), tr("Visit Date Plate")};
    unexpectedTitles = {tr("Subject"), tr("Visit"), tr("Name"), tr("Plates"), tr("Unexpected"), tr("Status"),
                        tr("Problem")};
    missingTitles = {tr("Subject"), tr("Visit"), tr("Name"), tr("Plate"), tr("Name"), tr("Category"),
                     tr("Conditions Met")};
    cycleTitles = {tr("Subject"), tr("Cycle"), tr("Name"), tr("Type"), tr("Need"), tr("Status"),
                   tr("Terminate Date"), tr("Conditional Cycle")};
    cycleVisitTitles = {tr("Subject"), tr("Cycle"), tr("Visit"), tr("Name"), tr("Type"), tr("Need"), tr("Status"),
                        tr("Complete Date"), tr("Schedule Date"), tr("Due"), tr("Overdue Allow"),
                        tr("Days Overdue"), tr("Days Off-Schedule"), tr("Visit Date Plate"), tr("Early Term Plate"),
                        tr("Missed Visit Plate"), tr("Conditional Term"), tr("Conditional Visit")};
    queryTitles = {tr("Subject"), tr("Visit"), tr("Plate"), tr("Field"), tr("Status"), tr("Category"), tr("Type"),
                   tr("Use"), tr("Name"), tr("Reported Value"), tr("Detail"), tr("Replied By"), tr("Reply"),
                   tr("Replied"), tr("Created By"), tr("Created")};
}

ScheduleData::~ScheduleData()
{
    clear();
}

void ScheduleData::setStudy(Study *study)
{
    m_study = study;
}

void ScheduleData::clear()
{
    qDeleteAll(subjectRows);
    qDeleteAll(visitRows);
    qDeleteAll(unexpectedRows);
    qDeleteAll(missingRows);
    qDeleteAll(cycleRows);
    qDeleteAll(cycleVisitRows);
    qDeleteAll(correctionQueries);
    qDeleteAll(clarificationQueries);
    subjectRows.clear();
    visitRows.clear();
    unexpectedRows.clear();
    missingRows.clear();
    cycleRows.clear();
    cycleVisitRows.clear();
    correctionQueries.clear();
    clarificationQueries.clear();
}

bool ScheduleData::hasData() const
{
    return !subjectRows.isEmpty() || !visitRows.isEmpty() || !unexpectedRows.isEmpty() || !missingRows.isEmpty()
        || !cycleRows.isEmpty() || !cycleVisitRows.isEmpty() || !correctionQueries.isEmpty()
        || !clarificationQueries.isEmpty();
}

void ScheduleData::parseReply(QTextStream &stream)
{
    clear();
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        // "CV|" is tested after "C|", which it never matches: the bar comes second there.
        if (line.startsWith(QLatin1String("S|"))) {
            append(subjectRows, line.mid(2));
        } else if (line.startsWith(QLatin1String("V|"))) {
            append(visitRows, line.mid(2));
        } else if (line.startsWith(QLatin1String("U|"))) {
            append(unexpectedRows, line.mid(2));
        } else if (line.startsWith(QLatin1String("Q|"))) {
            append(missingRows, line.mid(2));
            completeMissingRow(missingRows.last());
        } else if (line.startsWith(QLatin1String("C|"))) {
            append(cycleRows, line.mid(2));
        } else if (line.startsWith(QLatin1String("CV|"))) {
            append(cycleVisitRows, line.mid(3));
        } else if (line.startsWith(QLatin1String("FQ|"))) {
            append(correctionQueries, line.mid(3));
        } else if (line.startsWith(QLatin1String("QQ|"))) {
            append(clarificationQueries, line.mid(3));
        }
    }
}

void ScheduleData::completeMissingRow(ScheduleMissingRow *row) const
{
    if (!m_study)
        return;
    const int visit = row->number(1);
    const VisitRecord *record = m_study->visitMap() ? m_study->visitMap()->getVisit(visit) : nullptr;
    row->visitName = record ? record->getLabel(visit) : QString();
    if (Plate *plate = m_study->getPlate(row->number(2)); plate && m_study->pageMap())
        row->plateName = m_study->pageMap()->getPageLabel(plate, visit, QString(), nullptr, true, -1);
}

QString ScheduleData::categoryLabel(int code) const
{
    if (!m_study)
        return QString::number(code);
    const QCProblemMap *categories = m_study->qcProblemMap();
    if (categories && categories->hasCode(code))
        return categories->getLabel(code);
    return tr("Query Category Code %1").arg(code);
}

QString ScheduleData::subjectText(qint64 subject) const
{
    return m_study ? m_study->subjectAlias(quint64(subject)) : QString::number(subject);
}

#include "moc_scheduledata.cpp"
