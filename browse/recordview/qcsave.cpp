#include "recordview/qcsave.h"

#include "model/study.h"
#include "records/qc_record.h"
#include "records/record.h"

#include <memory>

namespace {

// A query line without its status, usage, resolved and modified stamps: what
// tells whether a query changed in more than those.
QString comparablePart(QString line)
{
    for (int i = 0; i < 3; ++i)
        line.truncate(qMax<qsizetype>(0, line.lastIndexOf(QLatin1Char('|'))));
    return line.mid(2);
}

bool isSystemCategory(int category)
{
    return category == 21 || category == 22 || category == 23;
}

} // namespace

QcSave::QcSave(QObject *parent)
    : QObject(parent)
{
}

void QcSave::setRecord(Record *record)
{
    m_record = record;
    m_linked = record ? record->workingCopy() : nullptr;
}

void QcSave::setModeLevel(int mode, int level)
{
    m_mode = mode;
    m_level = level;
}

QByteArray QcSave::queryLines()
{
    m_error.clear();
    QByteArray out;
    if (!m_record || !m_linked || !m_study)
        return out;
    const int study = m_study->studyNumber();
    const bool linkedPending = m_linked->isPending();
    const bool pendingAtZero = linkedPending && m_linked->validationLevel() == 0;
    QList<QC_record *> queries;
    m_record->collectQueries(queries);
    for (QC_record *query : std::as_const(queries)) {
        QC_record *counterpart = m_record->findQuery(query->field, query->category());
        if (isSystemCategory(query->category()))
            continue;
        if (query->changed) {
            if (pendingAtZero)
                query->level = 0;
            else
                query->level = m_mode == 1 ? m_linked->validationLevel() : m_level;
        } else if (query->level != 0 || linkedPending) {
            if (!counterpart || (m_mode != 3 && m_mode != 4) || pendingAtZero || counterpart->level == m_level)
                continue;
            query->modified = m_study->userAndServerTime();
            query->level = m_level;
        } else {
            if (counterpart && counterpart->level != m_level)
                query->modified = m_study->userAndServerTime();
            query->level = m_level;
        }
        if (counterpart) {
            const uint status = query->status;
            if ((status == 0 || status == 3 || status == 4 || status == 5) && query->created != counterpart->created)
                query->created = counterpart->created;
            if (query->created == counterpart->created) {
                const QString own = query->toRecordLine(m_linked, study, siteNumber);
                const QString kept = counterpart->toRecordLine(m_linked, study, siteNumber);
                if (!own.isEmpty() && !kept.isEmpty() && own.back() == kept.back()
                    && comparablePart(own) == comparablePart(kept))
                    query->modified = counterpart->modified;
                if (counterpart->status >= 3 && counterpart->status <= 5 && !counterpart->resolved.isEmpty()
                    && counterpart->status == query->status)
                    query->resolved = counterpart->resolved;
            }
        }
        QString error;
        const QString line = query->toRecordLine(m_linked, study, siteNumber, &error);
        if (line.isEmpty()) {
            m_error = error;
            return QByteArray();
        }
        auto copy = std::make_unique<QC_record>(line);
        if (counterpart == query)
            copy->modified = QStringLiteral("*");
        copy->markStampsForSave(counterpart);
        const QString written = copy->toRecordLine(m_linked, study, siteNumber, &error);
        if (written.isEmpty()) {
            m_error = error;
            return QByteArray();
        }
        out += "q|" + written.toUtf8() + "\r\n";
    }
    return out;
}

#include "moc_qcsave.cpp"
