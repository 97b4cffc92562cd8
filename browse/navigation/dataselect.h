#pragma once

#include "base/rangelist.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <memory>

class EdcTask;
class LookForm;
class QRadioButton;
class Study;
class TreeDialogs;
class ZTcomboBox;
class ZTeditMenu;

namespace Ui {
class DataSelect;
}

// The record set chosen by data fields, queries, reasons or a program: the
// criteria of the form are checked together, sent as the task set's selection
// request, summarised as the set's description, and the mode, save level and
// edit-check switch chosen are fixed for the set. Cancel after a build gives
// the previous record set back.
class DataSelect : public QDialog
{
    Q_OBJECT

public:
    // The query detail criteria as the query detail dialog returns them.
    struct QcDetail
    {
        QString usage;
        QString types;
        QString problems;
        QString status;
        QString queryText;
        QString lastReports;
        QString note;
        QString reply;
        bool operator==(const QcDetail &o) const
        {
            return usage == o.usage && types == o.types && problems == o.problems && status == o.status
                && queryText == o.queryText && lastReports == o.lastReports && note == o.note && reply == o.reply;
        }
        bool operator!=(const QcDetail &o) const { return !(*this == o); }
    };

    explicit DataSelect(QWidget *parent = nullptr);
    ~DataSelect() override;

    void setStudy(Study *study);
    void setTask(EdcTask *task);
    void setDialogs(TreeDialogs *dialogs) { m_dialogs = dialogs; }
    bool eventFilter(QObject *watched, QEvent *event) override;

    QString searchKind() const;
    QString siteSpec() const;
    QString subjectSpec() const;
    QString visitSpec() const;
    QString plateSpec() const;
    QString fieldSpec() const;
    QString levelSpec() const;
    QString statusSpec() const;
    QString creationSpec() const;
    QString modificationSpec() const;
    QString resolutionSpec() const;
    QString patternSpec() const;
    QString expressionSpec() const;
    bool needsRebuild() const;
    // The summary of the last build, given to the task set as its description.
    QString summary() const { return selectionSummary; }
    ZTcomboBox *modeCombo() const { return modeBox; }
    Ui::DataSelect *form() const { return ui.get(); }

    // Checks the criteria; the out-values in order: kind, sites, subjects,
    // plates, visits, fields, levels, status, creation, modification, resolution,
    // pattern, creation days, modification days, resolution days, expression.
    bool validateCriteria(QString &kind, QString &sites, QString &subjects, QString &plates, QString &visits,
                          QString &fields, QString &levels, QString &status, QString &creation,
                          QString &modification, QString &resolution, QString &pattern, QString &creationDays,
                          QString &modificationDays, QString &resolutionDays, QString &expression);

public slots:
    void slotOkBtn();
    void slotDoneBtn();
    void slotClearBtn();
    void slotCancelBtn();
    void slotPlateLookup();
    void slotPlateValueSelected(const QString &value);
    void slotSetLevelEnabled(const QString &mode);
    void slotCustomContextMenuRequested();
    void slotAliasChanged();
    void slotSpecChanged();
    void slotCheckProgram();
    void slotSiteLookup();
    void slotPatientLookup();
    void slotVisitLookup();
    void slotSiteSelected(const QString &value);
    void slotVisitSelected(const QString &value);
    void slotFieldLookup();
    void slotFieldSelected(const QString &value);
    void slotLevelLookup();
    void slotLevelSelected(const QString &value);
    void slotQcDetail();
    void slotQcDetailChanged(bool reset);
    void slotExpressionEditor();
    void slotEnableExpression();
    int exec() override;
    void reject() override;
    void slotUseStatus();

private:
    void applySearchKind(QRadioButton *radio);
    void showLookup(LookForm *lookup, const QString &suffix, QWidget *under);
    void fault(QStringList &faults, QWidget *&focus, QWidget *entry, const QString &text);
    void completeSummary(QString &lastReportDays);
    TreeDialogs *dialogs() const;
    QString statusText(bool reasons) const;

    std::unique_ptr<Ui::DataSelect> ui;
    QPointer<Study> study;
    QPointer<EdcTask> task;
    TreeDialogs *m_dialogs = nullptr;
    ZTcomboBox *modeBox = nullptr;
    ZTeditMenu *editMenu = nullptr;
    ZTeditMenu *expEditMenu = nullptr;
    LookForm *siteLookup = nullptr;
    LookForm *visitLookup = nullptr;
    LookForm *levelLookup = nullptr;
    int expressionPlate = 0;
    int fieldLookupPlate = 0;
    int savedMode = 0;
    int savedTaskType = 0;
    int savedLevel = 1;
    bool savedEditChecks = true;
    QcDetail qcDetail;
    QString criteriaSubjects;
    QString criteriaResult;
    QString criteriaSetting;
    QString selectionSummary;
    // built copies
    QString builtKind;
    QString builtProgram;
    QString builtSites;
    QString builtSubjects;
    QString builtPlates;
    QString builtVisits;
    QString builtFields;
    QString builtLevels;
    QString builtStatus;
    QString builtCreation;
    QString builtModification;
    QString builtPattern;
    QString builtExpression;
    QString builtResolution;
    QString builtCreators;
    QString builtModifiers;
    QString builtResolvers;
    QString builtCriteriaSetting;
    QString builtCriteriaSubjects;
    QcDetail builtQcDetail;
    RangeList siteList;
    IdRangeList subjectList;
    RangeList visitList;
    RangeList plateList;
    RangeList fieldList;
    RangeList levelList;

    static bool applyTaskSettings;
    static bool noSetBuilt;
    static bool criteriaEdited;
    static bool setBuilt;
    static bool subjectsFromCriteria;
    static QString visitLookupLanguage;
};
