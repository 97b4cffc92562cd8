#include "recordselection.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace {

// Record stamps are "yy/MM/dd HH:mm:ss" of this century; the criteria give days
// as day numbers (the julian day number minus one).
qint64 stampDay(const QString &stamp)
{
    const QDate date = QDate::fromString(stamp.left(8), QStringLiteral("yy/MM/dd"));
    return date.isValid() ? date.addYears(100).toJulianDay() - 1 : -1;
}

} // namespace

bool RecordSelection::read(const QByteArray &body, QByteArray *reason)
{
    for (const QByteArray &rawLine : body.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty())
            continue;
        const QString keyword = line.section(QLatin1Char(' '), 0, 0);
        const QString value = line.section(QLatin1Char(' '), 1).trimmed();
        NumberSet *numbers = nullptr;
        QString *text = nullptr;
        if (keyword == QLatin1String("pids"))
            numbers = &m_subjects;
        else if (keyword == QLatin1String("centers"))
            numbers = &m_sites, m_bySite = true;
        else if (keyword == QLatin1String("visits"))
            numbers = &m_visits;
        else if (keyword == QLatin1String("plates"))
            numbers = &m_plates;
        else if (keyword == QLatin1String("statuses"))
            numbers = &m_statuses;
        else if (keyword == QLatin1String("validations"))
            numbers = &m_levels;
        else if (keyword == QLatin1String("fields"))
            numbers = &m_fields;
        else if (keyword == QLatin1String("creations"))
            numbers = &m_creations, m_byCreation = true;
        else if (keyword == QLatin1String("modifications"))
            numbers = &m_modifications, m_byModification = true;
        else if (keyword == QLatin1String("resolutions"))
            numbers = &m_resolutions, m_byResolution = true;
        else if (keyword == QLatin1String("qcusage"))
            numbers = &m_usage;
        else if (keyword == QLatin1String("qctype"))
            numbers = &m_types;
        else if (keyword == QLatin1String("qcproblem"))
            numbers = &m_problems;
        else if (keyword == QLatin1String("pattern"))
            text = &m_pattern;
        else if (keyword == QLatin1String("qcquerytext"))
            text = &m_queryText;
        else if (keyword == QLatin1String("qcnotetext"))
            text = &m_noteText;
        else if (keyword == QLatin1String("qcreplytext"))
            text = &m_replyText;
        else if (keyword == QLatin1String("type")
                 && (value == QLatin1String("data") || value == QLatin1String("qcs")
                     || value == QLatin1String("reasons")))
            text = &m_kind;
        if (text) {
            *text = value;
            continue;
        }
        if (!numbers) {
            *reason = "Selection not supported by this server: " + line.toUtf8();
            return false;
        }
        if (!numbers->parse(QString(value).replace(QLatin1Char('~'), QLatin1Char('-')))) {
            *reason = "Malformed selection: " + line.toUtf8();
            return false;
        }
    }
    return true;
}

bool RecordSelection::dayIn(const NumberSet &days, const QString &stamp)
{
    const qint64 day = stampDay(stamp);
    return day >= 0 && days.contains(day);
}

bool RecordSelection::wildcardMatch(const QString &pattern, const QString &text)
{
    const QString expression = QRegularExpression::wildcardToRegularExpression(
            pattern, QRegularExpression::UnanchoredWildcardConversion);
    return QRegularExpression(QLatin1Char('^') + expression + QLatin1Char('$'),
                              QRegularExpression::CaseInsensitiveOption)
        .match(text)
        .hasMatch();
}

bool RecordSelection::dataPasses(const QStringList &values, int status, int level) const
{
    if (!m_statuses.contains(status) || !m_levels.contains(level))
        return false;
    const QString created = values.size() >= 2 ? values.at(values.size() - 2) : QString();
    const QString modified = values.isEmpty() ? QString() : values.last();
    if ((m_byCreation && !dayIn(m_creations, created)) || (m_byModification && !dayIn(m_modifications, modified)))
        return false;
    if (m_pattern.isEmpty())
        return true;
    for (qsizetype i = 7; i + 3 < values.size(); ++i) {
        if (wildcardMatch(m_pattern, values.at(i)))
            return true;
    }
    return false;
}

// Query lines: 0 status, 1 level, 7 field, 11 reply, 13 value, 14 problem, 15 type,
// 16 query text, 17 note, 18 created, 19 modified, 20 resolved, 21 usage. Reason
// lines: 0 status, 1 level, 7 field, 9 text, 10 created, 11 modified.
bool RecordSelection::notePasses(const QStringList &note, bool query) const
{
    auto number = [&note](int index) { return note.value(index).trimmed().toLongLong(); };
    if (!m_statuses.contains(number(0)) || !m_levels.contains(number(1)) || !m_fields.contains(number(7) + 2))
        return false;
    if (!query) {
        return (!m_byCreation || dayIn(m_creations, note.value(10)))
            && (!m_byModification || dayIn(m_modifications, note.value(11)))
            && (m_pattern.isEmpty() || wildcardMatch(m_pattern, note.value(9)));
    }
    auto holds = [&note](int index, const QString &text) {
        return text.isEmpty() || note.value(index).contains(text, Qt::CaseInsensitive);
    };
    return (!m_byCreation || dayIn(m_creations, note.value(18)))
        && (!m_byModification || dayIn(m_modifications, note.value(19)))
        && (!m_byResolution || dayIn(m_resolutions, note.value(20))) && m_usage.contains(number(21))
        && m_types.contains(number(15)) && m_problems.contains(number(14))
        && (m_pattern.isEmpty() || wildcardMatch(m_pattern, note.value(13))) && holds(16, m_queryText)
        && holds(17, m_noteText) && holds(11, m_replyText);
}

bool RecordSelection::selects(const StudyStore::StoredRecord &record, const StudyLayout &layout) const
{
    if (!m_subjects.contains(qint64(record.subject)) || !m_visits.contains(record.visit)
        || !m_plates.contains(record.plate))
        return false;
    if (m_bySite && !m_sites.contains(layout.siteOf(record.subject)))
        return false;
    if (m_kind == QLatin1String("data"))
        return dataPasses(recordValues(record.lines), record.status, record.level);
    const QByteArray prefix = m_kind == QLatin1String("qcs") ? "q|" : "r|";
    for (const QByteArray &line : record.lines.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith(prefix)
            && notePasses(QString::fromUtf8(trimmed.mid(2)).split(QLatin1Char('|')), prefix == "q|"))
            return true;
    }
    return false;
}
