#pragma once

#include "export/exportinfo.h"
#include "export/viewcriterion.h"
#include "reports/viewentry.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class CustBase;
class ModEval;
class ModField;
class Module;
class ModuleRef;
class PltEval;
class PltField;
class PltFieldMap;
class PltModRefMap;
class Study;

// A saved view opened for display or export: the export settings built from its view
// entry, the column sets of its plate or module, the evaluator of its expression, its
// record-selection criteria, where the key columns sit among the output columns and, for
// a custom listing, the listing's definition. Reused for every view its owner opens;
// every operation reports failure by returning false with the reason in errorText.
class ExportBase : public QObject
{
    Q_OBJECT

public:
    // The view types beyond the data plates (1 to 500).
    enum ViewKind { ReasonView = 510, QueryView = 511, CustomView = 998, MissedView = 999 };
    // Bits of the option word (field 4 of a view entry).
    enum Option {
        SubLabels = 0x400,
        AliasNames = 0x20000,
        NumberPrefix = 0x40000,
        DecodeCodes = 0x80000,
        CalendarDates = 0x800000,
        JulianDates = 0x1000000,
        DateImputation = 0x2000000
    };

    explicit ExportBase(Study *study, QObject *parent = nullptr);
    ~ExportBase() override;

    void reset();
    bool setView(const ViewEntry &entry);

    bool preparePlateView();
    bool prepareModuleView();
    bool prepareCustomView();
    bool checkPlate(int plate);
    bool setModule(int moduleId);
    bool parseCriteria();
    bool resolvePlateColumns();
    bool resolveModuleColumns();

    // The module references of the module on that plate, or null.
    const QList<ModuleRef *> *moduleRefsOfPlate(int plate) const;
    // The export settings' output columns, or null without settings.
    const ExportInfo::ColumnList *outputColumns() const;

    std::unique_ptr<ExportInfo> exportInfo;
    int viewType = 0; // plate number; 510 reasons, 511 queries, 998 custom listing, 999 missed records
    int moduleId = 0;
    QString errorText;
    bool isModuleView = false;
    std::unique_ptr<PltEval> plateEval;
    PltField *plateColumns = nullptr; // held by plateColumnMap
    std::unique_ptr<PltFieldMap> plateColumnMap;
    std::unique_ptr<ModEval> moduleEval;
    std::unique_ptr<ModField> moduleColumns;
    std::unique_ptr<PltModRefMap> instanceColumnMap;
    QPointer<Module> module;
    QMap<int, QList<ModuleRef *>> modulePlates;
    QList<ViewCriterion> criteria;
    std::unique_ptr<ViewEntry> viewEntry; // a copy of the entry that was applied
    std::unique_ptr<CustBase> customListing;
    QPointer<Study> study;
    QString keptText;    // field 13 of the entry
    bool plateFlag1 = false; // field 22's number has a bit of 0x7E0
    bool plateFlag2 = false; // ... of 0x7800
    int flags = 0;       // the option word of field 4
    bool keyFieldAbsent = true;
    int keyFieldIndex = 6;

    // Output-column positions (decimal text, empty when absent) of the key columns.
    QString siteColumn;
    QString subjectColumn;
    QString aliasColumn;
    QString visitColumn;
    QString plateColumn;
    QString queriedFieldColumn;
    bool siteMissing = true;
    bool subjectMissing = true;
    bool visitMissing = true;
    bool plateMissing = true;
    bool queriedFieldMissing = true;
    QString queryColumn14;
    bool queryColumn14Missing = true;
    QString recordKind;
    QString subjectColumnCopy;

private:
    bool fail(const QString &text);
    PltFieldMap *columnMap();
    void applyOptionWord(int word);
    void applyFilters(const ViewEntry &entry);
    bool setFieldList(const ViewEntry &entry);
    void findKeyColumns(bool moduleView);
    bool resolveColumns(bool moduleView);
    void linkListingPlates();
};
