#include "audit/subjectlog.h"

#include "audit/document.h"
#include "audit/recordlog.h"
#include "audit/recordlogbase.h"
#include "base/clock.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "model/visitrecord.h"

#include <QDateTime>
#include <QIODevice>
#include <QTextStream>

SubjectLog::SubjectLog(QObject *parent)
    : QObject(parent)
    , m_document(new Document(this))
{
}

void SubjectLog::setStudy(Study *study)
{
    m_study = study;
}

QString SubjectLog::recordKey(qint64 subject, int visit, int plate)
{
    return QStringLiteral("%1|%2|%3").arg(subject).arg(visit).arg(plate);
}

QByteArray &SubjectLog::recordBuffer(qint64 subject, int visit, int plate)
{
    return recordBuffers[recordKey(subject, visit, plate)];
}

QStringList SubjectLog::recordKeys() const
{
    QStringList keys;
    if (!m_study)
        return keys;
    const VisitMap *visits = m_study->visitMap();
    for (const int visit : visits->allVisits()) {
        const VisitRecord *record = visits->getVisit(visit);
        if (!record)
            continue;
        QList<int> plates = record->orderPlates;
        if (record->missedPlate > 0)
            plates.append(record->missedPlate);
        for (const int plate : plates)
            keys.append(recordKey(subjectId, visit, plate));
    }
    return keys;
}

void SubjectLog::setAuditTrail(const QByteArray &lines)
{
    const QDateTime now = Clock::now();
    QTextStream stream(lines, QIODevice::ReadOnly);
    QString line;
    QByteArray *target = nullptr;
    QString previousKey;
    while (stream.readLineInto(&line)) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = recordKey(line.section(QLatin1Char('|'), 4, 4).toLongLong(),
                                      line.section(QLatin1Char('|'), 5, 5).toInt(),
                                      line.section(QLatin1Char('|'), 6, 6).toInt());
        if (!target || key != previousKey) {
            target = &recordBuffers[key];
            previousKey = key;
        }
        *target += line.toUtf8() + "\r\n";
    }
    m_document->printedAt = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m_document->setHtml(historyHtml());
    clearRecords();
}

QString SubjectLog::historyHtml() const
{
    QStringList unplaced = recordBuffers.keys();
    QStringList ordered;
    for (const QString &key : recordKeys()) {
        const qsizetype at = unplaced.indexOf(key);
        if (at < 0)
            continue;
        ordered.append(key);
        unplaced.removeAt(at);
    }
    ordered += unplaced;

    QString html;
    for (int i = 0; i < ordered.size(); ++i) {
        const QString &key = ordered.at(i);
        QByteArray bytes = recordBuffers.value(key);
        const qint64 id = key.section(QLatin1Char('|'), 0, 0).toLongLong();
        const int visit = key.section(QLatin1Char('|'), 1, 1).toInt();
        const int plate = key.section(QLatin1Char('|'), 2, 2).toInt();

        RecordLog log;
        RecordLogBase base;
        Study *study = m_study.data();
        log.setStudy(study);
        base.setStudy(study);
        base.load(id, visit, plate, &bytes);
        log.build(&base.historyLines, -1, QString());
        log.setPlate(study ? study->getPlate(plate) : nullptr);
        html += log.toHtml(id, visit, plate, i == 0, i == ordered.size() - 1);
    }
    return html;
}

void SubjectLog::clearRecords()
{
    recordBuffers.clear();
}

void SubjectLog::clear()
{
    clearRecords();
    m_document->clear();
}

Study *SubjectLog::study() const
{
    return m_study.data();
}

#include "moc_subjectlog.cpp"
