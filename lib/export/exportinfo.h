#pragma once

#include "base/rangelist.h"
#include "export/columnspec.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>
#include <memory>
#include <vector>

#include "model/study.h"

// The settings of one export: which records pass (range lists of subjects, sites, visits,
// plates, statuses, levels and dates, a pattern, an expression, cross-plate criteria), how
// values are written, and the requested columns. The option words fill it through the
// parsers, each with its own message in errorText; the record readers ask the predicates.
class ExportInfo : public QObject
{
    Q_OBJECT

public:
    struct JoinItem
    {
        int plate = 0;
        QString fields;
    };
    using ColumnList = std::vector<std::unique_ptr<ColumnSpec>>;

    explicit ExportInfo(QObject *parent = nullptr);
    ~ExportInfo() override;

    // ---- parsers: true when accepted; an empty value changes nothing -------------------
    bool setSubjectRange(const QString &text);
    bool setSiteRange(const QString &text);
    bool setVisitRange(const QString &text);
    bool setPlateRange(const QString &text);
    bool setStatusRange(const QString &text);
    bool setLevelRange(const QString &text);
    bool setCreateRange(const QString &text);
    bool setModifyRange(const QString &text);
    bool setResolveRange(const QString &text);
    bool setFieldRange(const QString &text);
    bool setTypeRange(const QString &text);
    bool setUseRange(const QString &text);
    bool setCategoryRange(const QString &text);

    void setPattern(const QString &text, bool caseSensitive);
    void setExpression(const QString &text) { expressionText = text; }
    void setCriteria(const QString &text, int mode);
    void setStudy(Study *study) { studyRef = study; }
    Study *study() const { return studyRef.data(); }

    // ---- columns (-Fname, -Falias, -Fnum, joins, -H) -----------------------------------
    bool setFieldNames(const QString &spec, bool alias, int plate);
    bool setFieldNumbers(const QString &spec, int plate);
    bool parseFieldNumbers(const QString &spec, const ColumnSpec *deferred, int plate);
    bool addNameItem(const QString &item, const QString &label, int plate, int group);
    bool addNumberItem(const QString &item, const ColumnSpec *templateSpec, const QString &label, int plate,
                       int group);
    bool setJoin(const QString &spec, bool all);
    bool setHeaders(const QString &spec);
    void addToGroup(int group, std::unique_ptr<ColumnSpec> item);
    QString nextHeaderName();
    // Expands the first deferred field-number list now that the column count is known.
    bool expandNF(int columnCount);

    // ---- predicates -------------------------------------------------------------------
    bool acceptsSubject(qint64 subject) const;
    bool acceptsSiteOf(qint64 subject) const;
    bool acceptsVisit(qint64 visit) const;
    bool acceptsPlate(qint64 plate) const;
    bool acceptsStatus(qint64 status) const;
    bool acceptsLevel(qint64 level) const;
    bool acceptsCreated(QStringView stamp) const;
    bool acceptsModified(QStringView stamp) const;
    bool acceptsResolved(QStringView stamp) const;
    bool matchesPattern(const QString &line) const;
    bool matchesPattern(QStringView line) const;

    // Copies of the column records and groups, for the jobs of a run.
    static ColumnList copyColumns(const ColumnList &from);

    QPointer<Study> studyRef;
    QString errorText;
    int moduleNumber = 0;
    int plateNumber = -1;
    bool allFields = true;
    QString missedCode = QStringLiteral("*");

    bool appendOutput = false;
    bool calendarDates = false;
    bool julianDates = false;
    bool thirdDateFlag = false;
    bool decodeCodes = false;
    bool subLabels = false;
    bool trailingPipe = false;
    bool csvOutput = false;
    bool xlsxOutput = false;
    bool columnsByName = false;
    bool columnsByAliasOrNumber = false;
    bool furtherFlag1 = false;
    bool descriptionHeaders = false;
    bool headerRecord = false;
    bool furtherFlag2 = false;
    bool furtherFlag3 = false;
    bool joinMode = false;
    bool joinKind = false; // true: -joinALL

    QList<int> joinPlates;
    QList<JoinItem> joinItems;
    int headerIndex = -1;
    QStringList headerNames;
    ColumnList columnItems;
    std::map<int, ColumnList> columnGroups;
    int groupCounter = -1;

    IdRangeList subjectRanges;
    RangeList siteRanges;
    RangeList visitRanges;
    RangeList plateRanges;
    RangeList statusRanges;
    RangeList levelRanges;
    RangeList createdDays;
    RangeList modifiedDays;
    RangeList resolvedDays;
    RangeList fieldRanges;
    RangeList useRanges;
    RangeList typeRanges;
    RangeList categoryRanges;

    Qt::CaseSensitivity patternCase = Qt::CaseSensitive;
    QString patternText;
    QString expressionText;
    QString criteriaText;
    int criteriaMode = 0; // 0 all criteria, 1 any
    int criteriaSubjectCount = -1;
    QString plateText;
    QString visitText;

    bool allCreated = true;
    bool allModified = true;
    bool allResolved = true;
    bool allSubjects = true;
    bool allSites = true;
    bool needsImageData = false;
    bool needsVisitDates = false;
    bool needsArrivalTimes = false;
    bool statusWordsUsed = false;

private:
    bool reject(const char *message);
    bool parseRange(RangeList &list, const QString &text, const char *message);
    bool parseDateRange(RangeList &list, bool &all, const QString &text, const char *message);
    bool acceptsDay(const RangeList &days, QStringView stamp) const;
    bool parseList(const QString &spec, bool numbers, const QString &label, int plate,
                   const ColumnSpec *templateSpec);
    bool parseItem(const QString &item, bool numbers, const QString &label, int plate, int group,
                   const ColumnSpec *templateSpec);
    void addRecord(std::unique_ptr<ColumnSpec> record, int group);
    QString mappedTag(const QString &text) const;
};
