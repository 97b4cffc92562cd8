#pragma once

#include "navigation/edcmodes.h"
#include "navigation/pagesavestate.h"
#include "navigation/treedialogs.h"
#include "widgets/zttreewidget.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

class AllSelect;
class AskForm;
class BusyForm;
class DataMenu;
class DataSelect;
class DBEvent;
class DrfSelect;
class EdcTask;
class NeedList;
class VisitRecord;
class QMenu;
class QTextStream;
class Record;
class RecordDelegate;
class RecordTreeItem;
class RecordView;
class Study;
class TreeDialogs;
class TreeEditCheckHost;
class TreeHistoryWindow;
class VisitRecord;
class ZTeventLoop;
struct EndOfListPrompt;

// The navigation tree at the left of the record view: the current record set as
// sites, subjects, visits and plates (pages). It fetches subjects, records and
// pages from the server as they are opened, keeps the subject, visit or page
// lock that editing needs, asks to save a changed page before any move, tells
// the record view which page to show, steps from record to record, applies the
// retrieval dialogs' record sets and carries the data menu's actions on them.
// Every move goes through slotAboutToChange, slotAboutToExpand or
// slotAboutToCollapse; moveAccepted tells whether the last one went through.
class RecordTree : public ZTtreeWidget
{
    Q_OBJECT

public:
    // Column 0 is shown; the others hold the item's state as text.
    enum Column {
        ColLabel = 0,
        ColTask = 1,
        ColDone = 2,
        ColKey = 3,
        ColIndex = 4,
        ColStatus = 5,
        ColFlag = 6,
        ColNeed = 7,
        ColHasTask = 8,
        ColTaskDone = 9,
        ColVisit = 10,
        ColPlateLabel = 11,
        ColumnCount = 12
    };
    // Bits of the user's first preference word.
    enum OptionFlag : int {
        OpenFirstPage = 0x40,
        VisitNumbersOnly = 0x800,
        VisitLabelsOnly = 0x1000,
        PlateNumbersOnly = 0x2000,
        PlateLabelsOnly = 0x4000,
        RetainPosition = 0x8000,
        OpenTaskPage = 0x400000,
        SiteNumbersOnly = 1 << 28,
        SiteLabelsOnly = 1 << 29,
        ExpandVisits = 1 << 30
    };
    // Bits of the second preference word.
    enum OptionFlag2 : int { UseSubjectAlias = 0x80000, WarnTraverse = 0x200000 };
    // Display choices of visits, plates and sites.
    enum LabelChoice { NumberAndLabel = 0, NumberOnly = 1, LabelOnly = 2 };

    explicit RecordTree(QWidget *parent = nullptr);
    ~RecordTree() override;

    // ---- configuration (the record view) -----------------------------------
    void setStudy(Study *study, EdcTask *task, const QString &drfPath);
    Study *getStudy() const;
    EdcTask *taskSet() const;
    void bindDataMenu(DataMenu *menu);
    void setRecordView(RecordView *view) { recordView = view; }
    void setEditCheckHost(TreeEditCheckHost *host);
    void setDialogs(TreeDialogs *dialogs);
    TreeDialogs *dialogs() const;
    void setHistoryWindow(TreeHistoryWindow *window) { historyWindow = window; }
    void setKeepKeyView(bool on) { keepKeyView = on; }
    void setLockMode(int mode) { lockMode = EDC_Lock(mode); }
    EDC_Lock currentLockMode() const { return lockMode; }
    void setPreferences(int word);
    void setPreferences2(int word) { preferences2 = word; }
    int preferences() const { return optionFlags; }
    void setPageChanged(bool on) { pageChanged = on; }
    bool isPageChanged() const { return pageChanged; }
    void setPageSaveState(bool finalAllowed, bool incompleteAllowed, bool pendingAllowed, int illegal,
                          int unresolved, int missing, int rejected);
    void setPageSaveLevel(int level) { pageSaveLevel = level; }
    void clearTaskSet();
    void setHoldShowSelected(bool on) { holdShowSelected = on; }
    AllSelect *allSelectDialog() const { return allSelect; }
    DataSelect *dataSelectDialog() const { return dataSelect; }
    DrfSelect *drfSelectDialog() const { return drfSelect; }
    QString retrievalFilePath() const { return drfPath; }

    // ---- state the record view and the tests read ---------------------------
    bool isMoveAccepted() const { return moveAccepted; }
    bool isLockHeld() const { return heldLock.held; }
    bool isViewOnly() const { return viewOnly; }
    // Only the task records of the open subject are shown.
    bool isShowingSelectedOnly() const { return showSelectedOnly; }
    RecordTreeItem *siteItem() const { return currentSiteItem; }
    RecordTreeItem *subjectItem() const { return openSubjectItem; }
    RecordTreeItem *currentPlateItem() const { return m_currentPlateItem; }
    RecordTreeItem *lockedTreeItem() const { return lockedItem; }
    RecordTreeItem *lockedPageItem() const { return lockedPlateItem; }
    int pendingRequestCount() const { return int(pendingRequests.size()); }
    // The status a wait answers with when its item left the tree meanwhile.
    static constexpr int ItemGone = -1;
    QString pageContext() const { return pageContextText; }
    int currentSiteId() const;
    qint64 currentSubjectId() const;
    static int itemStatus(const QTreeWidgetItem *item);

    // ---- building (the record view, the actions, the readers) ---------------
    RecordTreeItem *makeSiteItem(int site, const QString &name);
    RecordTreeItem *insertSiteItem(int site, const QString &name);
    RecordTreeItem *insertSubjectItem(RecordTreeItem *siteItem, qint64 subject);
    // The subject's item among the site's, or null with the index it would take.
    RecordTreeItem *findSubjectPlace(RecordTreeItem *siteItem, const QString &key, int *at) const;
    void fillSubjectItem(RecordTreeItem *item, int site, qint64 subject, const QString &status = QString());
    // Puts subject items made apart from the tree in among the site's, a run at a time.
    void insertSubjectItems(RecordTreeItem *siteItem, QList<RecordTreeItem *> items);
    void buildBinder(RecordTreeItem *subjectItem);
    RecordTreeItem *insertVisitItem(RecordTreeItem *subjectItem, int visit, int position);
    void addVisitMapPlates(RecordTreeItem *visitItem, int visit, bool keepShown);
    RecordTreeItem *insertPlateItem(RecordTreeItem *visitItem, int visit, int plate);
    RecordTreeItem *insertVisitAndPlate(RecordTreeItem *subjectItem, int visit, int plate);
    RecordTreeItem *addVisit(RecordTreeItem *subjectItem, int visit, bool keepShown, int position);
    Record *newBlankRecord(qint64 subject, int plate, int visit, int status, int level);
    void setPlateRecord(RecordTreeItem *item, Record *record);
    void setCycleVisits(RecordTreeItem *visitItem, const QList<int> &visits);
    void showVisit(RecordTreeItem *visitItem, bool followLine, bool renumber, int visit);
    void showEarlierVisits(RecordTreeItem *subjectItem, int visit);
    RecordTreeItem *plateItemForRecord(qint64 subject, int visit, int plate);
    void mergeCycleVisits(RecordTreeItem *subjectItem, bool refresh);

    // ---- labels and marks ----------------------------------------------------
    void relabelSites(int choice);
    void relabelVisitsAndPlates(int visitChoice, int plateChoice);
    void labelCycleVisit(RecordTreeItem *visitItem);
    void refreshPlateLabel(RecordTreeItem *plateItem);
    void updatePlateState(RecordTreeItem *plateItem, int outcome);
    void updateVisitState(RecordTreeItem *visitItem, int outcome, bool applyRules);
    // The visit's own state without its subject's summary; false when the outcome ended it.
    bool updateVisitItemState(RecordTreeItem *visitItem, int outcome, bool applyRules);
    // The subject's status from its visits'.
    void summarizeSubjectState(RecordTreeItem *subjectItem);
    void updateSubjectState(RecordTreeItem *subjectItem, int outcome);
    void setPlateInTask(RecordTreeItem *plateItem, bool inTask);
    void renumberBinder(RecordTreeItem *subjectItem);
    void needFlagsFor(int visit, int plate, bool &required, bool &optional, bool &hide, bool &trim) const;
    // The visit map's line of a visit; while a record list is read, the line of the
    // record in hand is answered without searching the whole map again for each page.
    const VisitRecord *visitLineOf(int visit) const;
    void hidePlateItem(RecordTreeItem *plateItem);
    void hideUnusedPlateItem(RecordTreeItem *plateItem);
    void sumTaskColumns(RecordTreeItem *item);
    void emitKeyListChanged();

    // ---- visibility -------------------------------------------------------------
    void filterSiteSubjects(RecordTreeItem *siteItem);
    void filterSubjectVisits(RecordTreeItem *subjectItem);
    bool expandVisit(RecordTreeItem *visitItem);
    void showBinderTaskVisits(RecordTreeItem *subjectItem);
    void applyActionRules(RecordTreeItem *subjectItem);
    void redrawForActionRules(RecordTreeItem *subjectItem);
    void showSubjectLabel(RecordTreeItem *subjectItem);
    bool subjectInTask(const RecordTreeItem *subjectItem) const;
    bool siteInTask(const RecordTreeItem *siteItem) const;

    // ---- locks and moves ----------------------------------------------------------
    bool releaseLocks(bool ask);
    bool confirmLeavePage(RecordTreeItem *plateItem);
    bool confirmLeaveCurrentPage();
    bool showBinderTaskRecords(bool taskOnly);
    void closeCurrentPage();
    bool collapseSubjectById(qint64 subject);
    bool collapseSiteById(int site);
    bool collapseCurrentSite();

    // ---- navigation -----------------------------------------------------------------
    RecordTreeItem *findSiteItem(int site) const;
    RecordTreeItem *findSubjectItem(RecordTreeItem *siteItem, qint64 subject) const;
    RecordTreeItem *openSite(int site);
    bool goToSite(int site);
    RecordTreeItem *openSubject(int site, qint64 subject);
    bool goToSubject(int site, qint64 subject);
    RecordTreeItem *openSubjectAt(RecordTreeItem *subjectItem);
    RecordTreeItem *openVisit(RecordTreeItem *subjectItem, int visit);
    bool goToVisit(int site, qint64 subject, int visit);
    RecordTreeItem *openVisitAt(RecordTreeItem *visitItem);
    RecordTreeItem *openPlate(RecordTreeItem *visitItem, int visit, int plate);
    RecordTreeItem *openPlate(int site, qint64 subject, int visit, int plate);
    bool goToPlate(int site, qint64 subject, int visit, int plate);
    RecordTreeItem *selectPlate(RecordTreeItem *plateItem);
    bool nextRecord(bool taskOnly);
    bool previousRecord(bool taskOnly);
    bool atEndOfList(RecordTreeItem *plateItem, bool taskOnly);
    bool atBeginningOfList(RecordTreeItem *plateItem, bool taskOnly);
    bool gotoNextIncompleteSubject();
    bool gotoNextIncompleteVisit();
    bool gotoNextIncompletePage();
    void openFirstTaskRecord(bool force);
    bool openFirstTaskRecordOfSite(int site);
    void showTaskRecordNote();

    // ---- record-view services ----------------------------------------------------------
    RecordTreeItem *findOpenPlateItem(int site, qint64 subject, int visit, int plate) const;
    RecordTreeItem *findPlateItem(RecordTreeItem *visitItem, int visit, int plate) const;
    QString plateLevelText(int site, qint64 subject, int visit, int plate) const;
    bool goToField(int site, qint64 subject, int visit, int plate, int field, bool addToTaskSet);
    bool goToFirstQueryField(int site, qint64 subject);
    void selectQueryField(int stateClass, int &category);
    void selectReasonField(int status);
    bool reloadRecord(RecordTreeItem *plateItem);
    void refreshPlateItem(RecordTreeItem *plateItem);
    void refreshOpenSubject(RecordTreeItem *visitItem);
    bool openNewPageOnKeyChange(int site, qint64 subject, int visit, int plate);
    void keysChanged(RecordTreeItem *plateItem, int site, qint64 subject, int visit, int plate, bool toNew);
    void refreshSubjectLabels();
    bool showSubjects(int filter);

    // ---- record sets --------------------------------------------------------------------
    void applyAllRecords(int mode, bool showAllRecords);
    void loadSites();
    void updateWindowTitle();
    void refreshMenuState();

    // ---- output -------------------------------------------------------------------------
    bool printOrSave(bool toFile, const QString &fileName);
    bool printBlankBooksOnly(bool toFile, const QString &fileName);
    int printBlankBooks(const QString &fileName, const QString &subjects, const QString &visits,
                        const QString &plates, bool visitNumbers, bool optionalVisits, bool optionalPlates,
                        bool bookmarked);
    bool openBookmarkDialog(const QString &fileName);
    bool loadPageContext(RecordTreeItem *plateItem);
    bool loadHistory(RecordTreeItem *plateItem, int field);
    // Writes the task definitions as a task export file; false after telling why.
    bool exportTasks(const QString &path);

    bool event(QEvent *e) override;

signals:
    void RunLongJob(bool is_start);
    void DrfPathChanged(QString new_path);
    void LockModeChanged(EDC_Lock mode);
    void LockStatusChanged(LockState state);
    void ModeLevelChanged(EDC_Work new_mod, int new_lvl);
    void CurrentPageLevelChanged(int new_lvl);
    void CurrentPageImported(bool is_prim_changed);
    void SetRetainPosition(bool is_retain);
    void PlateSelected(RecordTreeItem *plateitem, bool readonly);
    void FieldIndexSelected(int f_idx);
    void FieldSelected(int f_num);
    void TaskMessage(QString mesg);
    void RecordStatusMessage(QString mesg, bool readonly);
    void HelpMessage(QString mesg);
    void SaveChange(SaveMode mode);
    void RequestProcessed(int code);
    void RequestError(QString errstr);
    void PatientBinderOpened(bool binder_open);
    void UpdatePatientBinderBtn(bool is_selected);
    void RunTriggerQueue();
    void KeyListChanged(bool clear_keyview);
    void KeyListValueChanged();
    void AllSelectAccepted();

public slots:
    void slotLanguageChanged();
    void slotContextMenuRequested();
    void slotRequestError(const QString &errstr);
    void slotPageHistory(bool set_active);
    void slotPageHistory();
    void slotFieldHistory(const QString &filter);
    void slotFieldHistory();
    void slotToggleHistory(bool is_field);
    void slotHistoryTimeout();
    void slotAboutToChange(QTreeWidgetItem *item);
    void slotAboutToExpand(QTreeWidgetItem *item);
    void slotAboutToCollapse(QTreeWidgetItem *item);
    void slotOpenAllVisit();
    void slotCloseAllVisit();
    void slotAllSelection();
    void slotTaskSelection();
    void slotDataSelection();
    void slotDrfSelection();
    void slotSetModeLevel();
    void slotStatusSelection();
    void slotListSelection();
    void slotShowSelected(bool selected);
    void slotShowSelectedByImpDoc(bool selected);
    void slotTaskChanged();
    bool slotOpenTask(const QString &name);
    void slotReturnPressed(QTreeWidgetItem *item);
    void slotNextTaskRecord();
    void slotPrevTaskRecord();
    void slotAddPatient();
    void slotChangePatient();
    void slotNewPatientID(int sid, qlonglong pid);
    void slotNewPatientID2(RecordTreeItem *sid_item, qlonglong pid);
    void slotMarkAssessmentLost();
    void slotUnmarkAssessmentLost();
    void slotAddAssessment();
    void slotPageContext();
    void slotSave();
    void slotPrint();
    void slotSaveDRF();
    void slotOpenBookmark();
    void slotEmail();
    void slotBatchValidate();
    void slotBatchSign();
    void slotImportDoc();
    void slotDocImported(const QStringList &keys);
    void slotAttachDoc();
    void slotDocAttached(bool is_primary);
    void slotTaskDefine();
    void slotTaskExport();
    void slotTaskImport();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    friend class RecordTreeTestAccess;

    // requests and replies
    int sendAndWait(int requestId, RecordTreeItem *item);
    bool connectionReady() const;
    bool loginAuthorized() const;
    bool requestSubjectList(RecordTreeItem *siteItem);
    bool requestRecordList(RecordTreeItem *subjectItem);
    int requestRecord(RecordTreeItem *plateItem);
    void readSubjectList(QTextStream &stream, RecordTreeItem *siteItem);
    void readRecordList(QTextStream &stream, RecordTreeItem *subjectItem);
    void readRecord(QTextStream &stream, RecordTreeItem *plateItem);
    void readIncomingReceipt(QTextStream &stream, RecordTreeItem *plateItem);
    void showAuditTrace(const QByteArray &bytes, RecordTreeItem *plateItem);
    void setHistoryTitle();
    void markHistoryFields();
    void finishReply(DBEvent *reply, const QString &error);
    RecordTreeItem *takePending(int requestId);
    void forgetPending(const QTreeWidgetItem *item);
    // Items are deleted through these: while a reply is awaited they only leave
    // the tree and are freed once no wait is left, so that neither a reply nor
    // the operation that waits for it ever reaches freed memory.
    void discardItem(QTreeWidgetItem *item);
    void discardChildren(QTreeWidgetItem *item);
    void clearTree();
    void emptyGraveyard();
    // A lock granted for an item that left the tree during the wait is given back.
    void releaseOrphanLock(qint64 subject, int visit, int plate);
    // The lock still held when the tree starts over is given back without waiting
    // (a wait may be running); its reply is taken without ending any wait.
    void giveBackHeldLock();
    bool isGone(const QTreeWidgetItem *item) const { return !item || item->treeWidget() != this; }

    // locks
    LockState takeSubjectLock(RecordTreeItem *subjectItem);
    LockState takeVisitLock(RecordTreeItem *visitItem);
    LockState takePageLock(RecordTreeItem *plateItem);
    bool releaseSubjectLock();
    bool releaseVisitLock();
    bool releasePageLock();
    bool releaseStep(bool held, const std::function<int()> &sendUnlock, const QString &failure, const QString &back);
    bool holdsLock(int kind, qint64 subject, int visit, int plate) const;
    LockState askViewMode(const QString &message, const QString &question, const QString &yes, const QString &no,
                          bool restoreCursor);
    QMenu *contextMenu() const;
    bool dataMenuShowsTaskSet() const;
    void deleteChildren(QTreeWidgetItem *item);
    void applyPendingRules();
    bool changeToPlate(RecordTreeItem *plateItem, RecordTreeItem *&toSelect, LockState &lockResult);
    void expandSite(RecordTreeItem *siteItem);
    void expandSubject(RecordTreeItem *subjectItem);
    bool collapseSite(RecordTreeItem *siteItem, bool selectAfter);
    bool collapseSubject(RecordTreeItem *subjectItem, bool selectAfter);
    bool collapseVisit(RecordTreeItem *visitItem);
    void clearNavigation();
    void scrollToItem(QTreeWidgetItem *item);
    void setOverrideWaitCursor(bool on, bool &pushed);

    // navigation helpers
    bool isPlateTarget(const QTreeWidgetItem *item, bool taskOnly) const;
    bool isVisitTarget(const QTreeWidgetItem *item, bool taskOnly) const;
    bool isTaskSubject(const QTreeWidgetItem *subjectItem) const;
    bool isTaskSite(const QTreeWidgetItem *siteItem) const;
    bool taskOnlyStepping() const;
    RecordTreeItem *firstPlateOf(RecordTreeItem *visitItem, bool taskOnly) const;
    RecordTreeItem *lastPlateOf(RecordTreeItem *visitItem, bool taskOnly) const;
    RecordTreeItem *nextPlate(RecordTreeItem *plateItem, bool taskOnly) const;
    RecordTreeItem *previousPlate(RecordTreeItem *plateItem, bool taskOnly) const;
    RecordTreeItem *firstVisitOf(RecordTreeItem *subjectItem, bool taskOnly) const;
    RecordTreeItem *lastVisitOf(RecordTreeItem *subjectItem, bool taskOnly) const;
    RecordTreeItem *nextVisit(RecordTreeItem *visitItem, bool taskOnly) const;
    RecordTreeItem *previousVisit(RecordTreeItem *visitItem, bool taskOnly) const;
    RecordTreeItem *firstVisitOfCurrentSubject(bool taskOnly);
    RecordTreeItem *nextSubject(RecordTreeItem *subjectItem, bool taskOnly) const;
    RecordTreeItem *lastSubjectOfCurrentSite(bool taskOnly) const;
    RecordTreeItem *openFirstRecordOf(RecordTreeItem *subjectItem, bool taskOnly);
    RecordTreeItem *openLastRecordOf(RecordTreeItem *subjectItem, bool taskOnly);
    int askEndOfList(EndOfListPrompt &prompt);
    bool keyStep(bool forward);
    void restoreFirstPage();

    // keys of items
    static RecordTreeItem *asItem(QTreeWidgetItem *item);
    static QString siteKey(int site);
    static QString subjectKey(qint64 subject);
    static QString numberKey(int number);
    // Writes a column only when its text changes: every change of an item in the tree
    // makes the view look for the item's row among its siblings.
    static void writeText(QTreeWidgetItem *item, int column, const QString &text);
    RecordTreeItem *subjectOf(const QTreeWidgetItem *item) const;
    qint64 subjectIdOf(const QTreeWidgetItem *item) const;
    int siteIdOf(const QTreeWidgetItem *item) const;
    RecordTreeItem *child(QTreeWidgetItem *item, int index) const;
    bool isPlateItem(const QTreeWidgetItem *item) const { return itemLevel(item) == 3; }

    // labels
    QString siteLabel(int site, const QString &name, int choice) const;
    void labelVisit(RecordTreeItem *visitItem, int visit);
    void labelPlate(RecordTreeItem *plateItem, int visit, int plate);
    int visitChoice() const;
    int plateChoice() const;
    int siteChoice() const;

    // record sets
    void applyRecordSet(int kind, bool withBookmark, bool withImport, bool openFirst);
    void setModeLevelState();
    void setImportCrfsAction();
    bool collapseForSelection(bool ignoreRefusal);

    // the data menu (the only place that touches it)
    void menuSetRecordSetKind(int kind);
    void menuSetTaskRecords(bool enabled, bool checked);
    void menuRefreshModeLevel();
    void menuSetModeLevelEnabled(bool on);
    void menuSetAddVisits(bool on);
    void menuSetImportCrfs(bool on);
    void menuSetSaveDrf(bool on);
    void menuSetPrint(bool on);
    void menuSetBookmark(bool on);
    void menuSetNextIncomplete(bool subject, bool visit, bool page);
    void menuSetNextIncompleteSubject(bool on);
    void menuSetTaskActions(bool on);
    void menuResetSubjectActions();
    void menuSetSubjectOpened(bool lockTaken);
    void setRecordSetOutputActions(bool condition, bool withBookmark);

    // actions
    void setVisitMissed(bool unset);
    bool checkVisitMissedFormFor(RecordTreeItem *visitItem);

    // task files, batch runs
    void refreshTaskActions();
    static QString batchSignReport(const TreeDialogs::BatchSign &run);

    // output helpers
    QStringList pageKeys(int scope, qint64 subject) const;
    void collectBookmarkKeys();

    // ---- members (Parts of the record tree) ----
    RecordTreeItem *currentSiteItem = nullptr;
    RecordTreeItem *openSubjectItem = nullptr;
    RecordTreeItem *m_currentPlateItem = nullptr;
    RecordTreeItem *lockedItem = nullptr;
    RecordTreeItem *viewVisitItem = nullptr;
    RecordTreeItem *lockedPlateItem = nullptr;
    RecordTreeItem *lastTaskPlateItem = nullptr;
    int optionFlags = 0;
    int preferences2 = 0;
    AskForm *askForm = nullptr;
    QList<qint64> localSubjectIds;
    QHash<int, RecordTreeItem *> pendingRequests;
    QSet<int> unattendedRequests;
    int waitDepth = 0;
    int lastWaitStatus = 0;
    QList<QTreeWidgetItem *> graveyard;
    ZTeventLoop *waitLoop = nullptr;
    QPointer<EdcTask> task;
    QPointer<Study> study;
    RecordView *recordView = nullptr;
    TreeEditCheckHost *editCheckHost = nullptr;
    TreeDialogs *m_dialogs = nullptr;
    TreeHistoryWindow *historyWindow = nullptr;
    NeedList *actionRules = nullptr;
    QString historyFilter;
    int historyField = -1;
    DataMenu *dataMenu = nullptr;
    AllSelect *allSelect = nullptr;
    DataSelect *dataSelect = nullptr;
    DrfSelect *drfSelect = nullptr;
    BusyForm *busyForm = nullptr;
    QTimer busyTimer;
    QString drfPath;
    QString pageContextText;
    bool quietErrors = false;
    bool keepKeyView = false;
    QList<int> visitOrder;
    // The visit of the record-list line in hand and its visit map line (null when
    // the map has none); readingVisit is -1 outside the reading.
    int readingVisit = -1;
    const VisitRecord *readingLine = nullptr;
    bool subjectBuilt = false;
    bool groupLookup = false;
    bool groupPageLookup = false;
    // locks and moves: the lock the server holds for this tree, by its keys
    // (kind 1 subject, 2 visit, 3 page), so that a lock of other keys is always
    // asked for and a release that failed drops the claim.
    struct HeldLock
    {
        bool held = false;
        int kind = 0;
        qint64 subject = -1;
        int visit = -1;
        int plate = -1;
    } heldLock;
    bool viewOnly = false;
    bool moveAccepted = false;
    EDC_Lock lockMode = LockViewOnly;
    bool askOnUnlockFailure = true;
    bool pageChanged = false;
    bool loadSubjectsOnExpand = true;
    bool clearSiteTaskColumns = true;
    PageSaveState pageSaveState;
    int pageSaveLevel = 0;
    // record sets and visibility
    bool showSelectedOnly = false;
    int subjectFilter = 2;
    bool holdShowSelected = false;
    bool visitMapHasRanges = false;
    bool printAllowed = false;
    bool bookmarkAllowed = false;
    bool bookmarkCreated = false;
    QString labelLanguage;
    // label choices last applied
    int appliedVisitChoice = NumberAndLabel;
    int appliedPlateChoice = NumberAndLabel;
    int appliedSiteChoice = NumberAndLabel;
    QSize missedResultsSize = QSize(300, 400);

    // Tree-wide switches shared by the move and navigation operations.
    static bool canSaveAtLevel;
    static bool historyFieldMode;
    static bool keyboardMove;
    static bool firstPageSuspended;
    static bool pageChangeInProgress;
    static bool binderTriggersPending;
    static bool treeMoveKeepsSelection;
    static bool binderTaskOnly;
};
