#include "schedulereply.h"

namespace {

QList<QByteArray> dataFields(const QByteArray &line)
{
    QByteArray text = line.mid(2);
    if (text.endsWith('|'))
        text.chop(1);
    return text.split('|');
}

// "final" when every page of the visit is final, "missed" when one was missed, else the
// state of the pages entered so far.
QByteArray visitStatus(const QMap<int, int> &statuses)
{
    bool allFinal = !statuses.isEmpty();
    for (int status : statuses) {
        if (status == 0)
            return "missed";
        if (status == 3)
            return "pending";
        if (status != 1)
            allFinal = false;
    }
    return allFinal ? "final" : "incomplete";
}

} // namespace

ScheduleReply::ScheduleReply(const ExportScope &scope)
    : m_scope(scope)
{
}

void ScheduleReply::setSelection(int site, quint64 subject, bool internalQueries)
{
    m_site = site;
    m_subject = subject;
    m_internal = internalQueries;
}

void ScheduleReply::addRecord(quint64 subject, const StudyStore::StoredRecord &record)
{
    if ((m_subject != 0 && subject != m_subject) || (m_site >= 0 && m_scope.siteOf(subject) != m_site)
        || record.status == 7 || !m_scope.mayRead(subject, record.visit, record.plate, record.level))
        return;
    Page page;
    page.status = record.status;
    page.level = record.level;
    const auto plate = m_scope.plates().constFind(record.plate);
    for (const QByteArray &line : record.lines.split('\n')) {
        if (line.startsWith("d|") && plate != m_scope.plates().cend() && plate->visitDatePosition >= 0
            && record.status != 0)
            page.visitDate = dataFields(line).value(plate->visitDatePosition);
        if (line.startsWith("q|")) {
            const QList<QByteArray> q = dataFields(line);
            const int status = q.value(0).toInt();
            const bool outstanding = status == 1 || status == 2 || status == 6 || status == 0;
            if (outstanding && (m_internal || q.value(21) != "2"))
                page.queries.append(q);
        }
    }
    m_subjects[subject][record.visit].insert(record.plate, page);
}

QByteArray ScheduleReply::subjectLines(quint64 subject, const Visits &visits) const
{
    const QByteArray id = QByteArray::number(subject);
    QByteArray out;
    int queries = 0;
    QByteArray entryVisit, entryName, entryDate, entryPlate;
    QByteArray lastVisit, lastName, lastDate, lastPlate;
    for (auto visit = visits.cbegin(); visit != visits.cend(); ++visit) {
        const ExportScope::Visit *defined = m_scope.visit(visit.key());
        QMap<int, int> statuses;
        QByteArray date;
        for (auto page = visit->cbegin(); page != visit->cend(); ++page) {
            statuses.insert(page.key(), page->status);
            if (!page->visitDate.isEmpty() && (!defined || page.key() == defined->datePlate || date.isEmpty()))
                date = page->visitDate;
            queries += int(page->queries.size());
        }
        const QByteArray name = defined ? defined->label.toUtf8() : QByteArray();
        const QByteArray status = visitStatus(statuses);
        const QByteArray datePlate = defined ? QByteArray::number(defined->datePlate) : QByteArray("0");
        out += "V|" + id + '|' + QByteArray::number(visit.key()) + '|' + name + '|'
            + (defined ? defined->type.toUtf8() : QByteArray()) + '|' + status + '|'
            + (status == "final" ? date : QByteArray()) + '|' + date + "|0|0|" + datePlate + '\n';
        if (entryVisit.isEmpty()) {
            entryVisit = QByteArray::number(visit.key());
            entryName = name;
            entryDate = status == "missed" ? QByteArray("notDone") : date.isEmpty() ? QByteArray("unknown") : date;
            entryPlate = datePlate;
        } else {
            lastVisit = QByteArray::number(visit.key());
            lastName = name;
            lastDate = status == "missed" ? QByteArray("notDone") : date.isEmpty() ? QByteArray("unknown") : date;
            lastPlate = datePlate;
        }
        if (defined && status != "missed") {
            for (int required : defined->required) {
                if (!visit->contains(required))
                    out += "Q|" + id + '|' + QByteArray::number(visit.key()) + '|' + QByteArray::number(required)
                        + "|missing|||\n";
            }
        }
        for (const Page &page : *visit) {
            for (const QList<QByteArray> &q : page.queries) {
                const int category = q.value(14).toInt();
                const QByteArray prefix = category >= 1 && category <= 3 ? "FQ|" : "QQ|";
                const QList<QByteArray> row = {id, q.value(5), q.value(4), q.value(7), q.value(0), q.value(14),
                                               category >= 1 && category <= 3 ? "2" : "1", q.value(21), q.value(12),
                                               q.value(13), q.value(16), QByteArray(), q.value(11), QByteArray(),
                                               QByteArray(), q.value(18)};
                out += prefix + row.join('|') + '\n';
            }
        }
    }
    const QByteArray subjectLine = "S|" + id + '|' + QByteArray::number(queries) + '|' + entryVisit + '|' + entryName
        + '|' + entryDate + "|0|" + entryPlate + '|' + lastVisit + '|' + lastName + '|' + lastDate + '|' + lastPlate
        + "|||done|0|0\n";
    return subjectLine + out;
}

QByteArray ScheduleReply::body() const
{
    QByteArray body;
    for (auto subject = m_subjects.cbegin(); subject != m_subjects.cend(); ++subject)
        body += subjectLines(subject.key(), subject.value());
    return body;
}
