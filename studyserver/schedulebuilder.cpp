#include "schedulebuilder.h"

namespace {

const QString dateFormat = QStringLiteral("yyyy/MM/dd");

QByteArray joined(const QString &prefix, const QStringList &fields)
{
    return (prefix + fields.join(QLatin1Char('|'))).toUtf8() + '\n';
}

bool isTermination(const StudyLayout::Visit *visit)
{
    return visit && (visit->type == QLatin1String("T") || visit->type == QLatin1String("A"));
}

bool isOutstanding(int status)
{
    return status == 1 || status == 2 || status == 6;
}

} // namespace

ScheduleBuilder::ScheduleBuilder(const StudyLayout &layout, const QDate &today)
    : m_layout(layout)
    , m_today(today)
{
}

QString ScheduleBuilder::visitDate(const VisitState &state) const
{
    for (const StudyStore::StoredRecord *record : state.records) {
        if (record->plate != state.visit->datePlate)
            continue;
        const int position = m_layout.visitDatePosition(record->plate);
        const QStringList values = recordValues(record->lines);
        if (record->status != 0 && position >= 0 && position < values.size())
            return values.at(position);
    }
    return {};
}

QList<ScheduleBuilder::VisitState> ScheduleBuilder::visitStates(const QList<StudyStore::StoredRecord> &records) const
{
    QList<VisitState> states;
    for (const StudyLayout::Visit &visit : m_layout.visits()) {
        VisitState state;
        state.visit = &visit;
        for (const StudyStore::StoredRecord &record : records) {
            if (record.visit == visit.number)
                state.records.append(&record);
        }
        if (state.records.isEmpty())
            continue;
        bool missed = false;
        bool incomplete = false;
        bool pending = false;
        QList<int> finalPlates;
        for (const StudyStore::StoredRecord *record : std::as_const(state.records)) {
            missed = missed || record->status == 0;
            incomplete = incomplete || record->status == 2;
            pending = pending || record->status == 3;
            if (record->status == 1)
                finalPlates.append(record->plate);
        }
        bool allRequired = true;
        for (int plate : visit.requiredPlates)
            allRequired = allRequired && finalPlates.contains(plate);
        state.status = missed ? QStringLiteral("missed")
            : incomplete     ? QStringLiteral("incomplete")
            : pending        ? QStringLiteral("pending")
            : allRequired    ? QStringLiteral("final")
                             : QStringLiteral("incomplete");
        state.date = visitDate(state);
        states.append(state);
    }
    return states;
}

QByteArray ScheduleBuilder::subjectLines(quint64 subject, const QList<StudyStore::StoredRecord> &records) const
{
    const QString id = QString::number(subject);
    const QList<VisitState> states = visitStates(records);
    QByteArray body;

    int outstanding = 0;
    for (const StudyStore::StoredRecord &record : records) {
        for (const QStringList &query : recordQueries(record.lines))
            outstanding += isOutstanding(query.value(0).toInt()) ? 1 : 0;
    }

    // Entry: the first visit received; last follow-up: the latest other one.
    const VisitState *entry = states.isEmpty() ? nullptr : &states.first();
    const VisitState *last = states.size() > 1 ? &states.last() : nullptr;
    const VisitState *reference = last ? last : entry;
    const bool terminated = reference && isTermination(reference->visit);

    // Next follow-up: the first scheduled visit after the last one received.
    const StudyLayout::Visit *next = nullptr;
    if (reference && !terminated) {
        bool after = false;
        for (const StudyLayout::Visit &visit : m_layout.visits()) {
            if (after && (visit.type == QLatin1String("S") || visit.type == QLatin1String("B"))) {
                next = &visit;
                break;
            }
            after = after || &visit == reference->visit;
        }
    }
    QString nextDate = terminated ? QStringLiteral("done") : QStringLiteral("?");
    int nextOverdue = 0;
    const QDate referenceDate = reference ? QDate::fromString(reference->date, dateFormat) : QDate();
    if (next && referenceDate.isValid()) {
        const QDate due = referenceDate.addDays(next->due);
        nextDate = due.toString(dateFormat);
        nextOverdue = qMax<qint64>(0, due.addDays(next->overdue).daysTo(m_today));
    } else if (!next && !terminated) {
        nextDate = QStringLiteral("done");
    }

    const auto dateOrCode = [](const VisitState *state) {
        return !state ? QString() : state->date.isEmpty() ? QStringLiteral("unknown") : state->date;
    };
    body += joined(QStringLiteral("S|"),
                   {id, QString::number(outstanding),
                    entry ? QString::number(entry->visit->number) : QString(), entry ? entry->visit->label : QString(),
                    entry ? dateOrCode(entry) : QStringLiteral("pending"), QStringLiteral("0"),
                    entry ? QString::number(entry->visit->datePlate) : QStringLiteral("0"),
                    last ? QString::number(last->visit->number) : QString(), last ? last->visit->label : QString(),
                    dateOrCode(last), last ? QString::number(last->visit->datePlate) : QStringLiteral("0"),
                    next ? QString::number(next->number) : QString(), next ? next->label : QString(), nextDate,
                    QString::number(nextOverdue), next ? QString::number(next->datePlate) : QStringLiteral("0")});

    for (const VisitState &state : states) {
        body += joined(QStringLiteral("V|"), {id, QString::number(state.visit->number), state.visit->label,
                                             state.visit->type, state.status, state.date, QString(),
                                             QStringLiteral("0"), QStringLiteral("0"),
                                             QString::number(state.visit->datePlate)});
    }
    if (next) {
        body += joined(QStringLiteral("V|"), {id, QString::number(next->number), next->label, next->type, QString(),
                                             QString(), nextDate == QLatin1String("?") ? QString() : nextDate,
                                             QString::number(nextOverdue), QStringLiteral("0"),
                                             QString::number(next->datePlate)});
    }

    for (const VisitState &state : states) {
        if (state.status == QLatin1String("missed"))
            continue;
        for (int plate : state.visit->requiredPlates) {
            bool present = false;
            for (const StudyStore::StoredRecord *record : state.records)
                present = present || record->plate == plate;
            if (!present)
                body += joined(QStringLiteral("Q|"), {id, QString::number(state.visit->number),
                                                     QString::number(plate), QStringLiteral("Missing Page"),
                                                     QString(), QString(), QString()});
        }
    }

    for (const StudyStore::StoredRecord &record : records) {
        for (const QStringList &query : recordQueries(record.lines)) {
            // Position 15 tells a correction (2, a refax) from a clarification.
            const bool correction = query.value(15) == QLatin1String("2");
            body += joined(correction ? QStringLiteral("FQ|") : QStringLiteral("QQ|"),
                           {id, QString::number(record.visit), QString::number(record.plate), query.value(7),
                            query.value(0), query.value(14), query.value(15), query.value(21), query.value(12),
                            query.value(13), query.value(16), QString(), query.value(11), QString(), QString(),
                            query.value(18)});
        }
    }
    return body;
}
