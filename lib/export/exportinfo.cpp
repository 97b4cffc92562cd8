#include "export/exportinfo.h"

#include "base/clock.h"
#include "export/fielddate.h"
#include "model/sitelist.h"
#include "model/study.h"

namespace {

// Two-digit years of record stamps and date filters are read against this pivot.
constexpr int stampPivotYear = 1990;
const QString stampFormat = QStringLiteral("YY/MM/DD");

bool parseAll(RangeList &list, const QString &text)
{
    return list.parse(text);
}

bool inRanges(const RangeList &list, qint64 value)
{
    return value >= 0 && value <= qint64(RangeList::maximum()) && list.contains(quint32(value));
}

} // namespace

ExportInfo::ExportInfo(QObject *parent)
    : QObject(parent)
{
    subjectRanges.parse(QStringLiteral("*"));
    for (RangeList *list : {&siteRanges, &visitRanges, &plateRanges, &statusRanges, &levelRanges, &createdDays,
                            &modifiedDays, &resolvedDays, &fieldRanges, &useRanges, &typeRanges, &categoryRanges})
        parseAll(*list, QStringLiteral("*"));
}

ExportInfo::~ExportInfo() = default;

bool ExportInfo::reject(const char *message)
{
    errorText = tr(message);
    return false;
}

bool ExportInfo::parseRange(RangeList &list, const QString &text, const char *message)
{
    if (text.isEmpty())
        return true;
    if (!list.parse(text))
        return reject(message);
    return true;
}

bool ExportInfo::setSubjectRange(const QString &text)
{
    if (text.isEmpty())
        return true;
    allSubjects = false;
    if (!subjectRanges.parse(text))
        return reject(QT_TR_NOOP("Invalid -subject specified."));
    return true;
}

bool ExportInfo::setSiteRange(const QString &text)
{
    if (text.isEmpty())
        return true;
    allSites = false;
    return parseRange(siteRanges, text, QT_TR_NOOP("Invalid -site specified."));
}

bool ExportInfo::setVisitRange(const QString &text)
{
    if (text.isEmpty())
        return true;
    visitText = text;
    return parseRange(visitRanges, text, QT_TR_NOOP("Invalid -visit specified."));
}

bool ExportInfo::setPlateRange(const QString &text)
{
    if (text.isEmpty())
        return true;
    plateText = text;
    return parseRange(plateRanges, text, QT_TR_NOOP("Invalid -plate specified."));
}

bool ExportInfo::setStatusRange(const QString &text)
{
    if (text.isEmpty())
        return true;
    struct Word
    {
        const char *word;
        const char *numbers;
    };
    static const Word words[] = {{"missed", "0"},       {"final", "1"},       {"incomplete", "2"},
                                 {"pending", "3"},      {"clean", "1"},       {"dirty", "2"},
                                 {"error", "3"},        {"CLEAN", "4"},       {"DIRTY", "5"},
                                 {"ERROR", "6"},        {"primary", "1,2,3"}, {"secondary", "4,5,6"}};
    QString value = text;
    for (const Word &w : words) {
        if (value.contains(QLatin1String(w.word))) {
            value.replace(QLatin1String(w.word), QLatin1String(w.numbers));
            statusWordsUsed = true;
        }
    }
    value.replace(QLatin1String("all"), QLatin1String("0,1-6"));
    return parseRange(statusRanges, value, QT_TR_NOOP("Invalid -status specified."));
}

bool ExportInfo::setLevelRange(const QString &text)
{
    return parseRange(levelRanges, text, QT_TR_NOOP("Invalid -level specified."));
}

bool ExportInfo::setFieldRange(const QString &text)
{
    return parseRange(fieldRanges, text, QT_TR_NOOP("Invalid -field specified."));
}

bool ExportInfo::setTypeRange(const QString &text)
{
    return parseRange(typeRanges, text, QT_TR_NOOP("Invalid -type specified."));
}

bool ExportInfo::setUseRange(const QString &text)
{
    return parseRange(useRanges, text, QT_TR_NOOP("Invalid -use specified."));
}

bool ExportInfo::setCategoryRange(const QString &text)
{
    return parseRange(categoryRanges, text, QT_TR_NOOP("Invalid -category specified."));
}

bool ExportInfo::setCreateRange(const QString &text)
{
    return parseDateRange(createdDays, allCreated, text, QT_TR_NOOP("Invalid -create specified."));
}

bool ExportInfo::setModifyRange(const QString &text)
{
    return parseDateRange(modifiedDays, allModified, text, QT_TR_NOOP("Invalid -modify specified."));
}

bool ExportInfo::setResolveRange(const QString &text)
{
    return parseDateRange(resolvedDays, allResolved, text, QT_TR_NOOP("Invalid -resolve specified."));
}

bool ExportInfo::parseDateRange(RangeList &list, bool &all, const QString &text, const char *message)
{
    QString value = text.toLower();
    if (value.isEmpty())
        return true;
    all = false;
    const QDate today = Clock::today();
    value.replace(QLatin1String("today"), today.toString(QStringLiteral("yy/MM/dd")));
    value.replace(QLatin1Char('~'), QLatin1Char('-'));
    value.remove(QLatin1Char(' '));
    QStringList days;
    for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype dash = part.indexOf(QLatin1Char('-'));
        const QString start = dash >= 0 ? part.left(dash) : part;
        const qint64 first = FieldDate::exportDay(start, stampFormat, stampPivotYear);
        if (first < 1)
            return reject(message);
        if (dash < 0) {
            days.append(QString::number(first));
            continue;
        }
        const qint64 last = FieldDate::exportDay(part.mid(dash + 1), stampFormat, stampPivotYear);
        if (last < 1)
            return reject(message);
        days.append(tr("%1-%2").arg(first).arg(last));
    }
    if (!list.parse(days.join(QLatin1Char(','))))
        return reject(message);
    return true;
}

void ExportInfo::setPattern(const QString &text, bool caseSensitive)
{
    patternCase = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString pattern = text.trimmed();
    if (pattern.startsWith(QLatin1Char('*')))
        pattern.remove(0, 1);
    if (pattern.endsWith(QLatin1Char('*')))
        pattern.chop(1);
    if (!pattern.isEmpty() && pattern.count(QLatin1Char('*')) == pattern.size())
        pattern.clear();
    patternText = pattern;
}

void ExportInfo::setCriteria(const QString &text, int mode)
{
    criteriaText = text;
    criteriaMode = mode;
}

QString ExportInfo::nextHeaderName()
{
    ++headerIndex;
    return headerNames.value(headerIndex);
}

// ---- predicates ---------------------------------------------------------------------------

bool ExportInfo::acceptsSubject(qint64 subject) const
{
    return allSubjects || (subject >= 0 && subjectRanges.contains(quint64(subject)));
}

bool ExportInfo::acceptsSiteOf(qint64 subject) const
{
    if (allSites)
        return true;
    const Study *study = studyRef.data();
    if (!study || !study->siteList() || subject < 0)
        return false;
    const int site = study->siteList()->getSiteForSubject(quint64(subject));
    return inRanges(siteRanges, site);
}

bool ExportInfo::acceptsVisit(qint64 visit) const
{
    return inRanges(visitRanges, visit);
}

bool ExportInfo::acceptsPlate(qint64 plate) const
{
    if (joinMode)
        return plate >= 0 && joinPlates.contains(int(plate));
    return inRanges(plateRanges, plate);
}

bool ExportInfo::acceptsStatus(qint64 status) const
{
    return inRanges(statusRanges, status);
}

bool ExportInfo::acceptsLevel(qint64 level) const
{
    return inRanges(levelRanges, level);
}

bool ExportInfo::acceptsDay(const RangeList &days, QStringView stamp) const
{
    const qsizetype blank = stamp.indexOf(QLatin1Char(' '));
    const qint64 day
        = FieldDate::exportDay((blank >= 0 ? stamp.left(blank) : stamp).toString(), stampFormat, stampPivotYear);
    return day >= 1 && inRanges(days, day);
}

bool ExportInfo::acceptsCreated(QStringView stamp) const
{
    return allCreated || acceptsDay(createdDays, stamp);
}

bool ExportInfo::acceptsModified(QStringView stamp) const
{
    return allModified || acceptsDay(modifiedDays, stamp);
}

bool ExportInfo::acceptsResolved(QStringView stamp) const
{
    return allResolved || (!stamp.isEmpty() && acceptsDay(resolvedDays, stamp));
}

bool ExportInfo::matchesPattern(const QString &line) const
{
    return matchesPattern(QStringView(line));
}

bool ExportInfo::matchesPattern(QStringView line) const
{
    return patternText.isEmpty() || line.contains(patternText, patternCase);
}

#include "moc_exportinfo.cpp"
