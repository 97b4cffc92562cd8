#pragma once

#include "navigation/edcmodes.h"
#include "navigation/recordview.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CrfView;
class DataMenu;
class DisplayForm;
class FieldWidget;
class ImgView;
class ImgViewPage;
class EdcTask;
class MediaManager;
class NeedList;
class QAbstractButton;
class QLabel;
class QLayout;
class QToolButton;
class QTimer;
class Record;
class RecordPage;
class RecordTree;
class RecordTreeItem;
class Study;
class TriggerQueue;
struct TriggerItem;
class TreeEditCheckHost;

namespace Ui {
class DataForm;
}

// The record data tab of the main window: the record tree at the left, the
// page of the selected record in the record view, the save bar with the save
// level and the four save buttons, and the message lines. It decides for each
// selected page its working mode, save level and what may be saved, carries
// saves out through the record view, and moves on through the record tree. It
// is the record view the tree asks before it leaves a changed page.
class DataForm : public QWidget, public RecordView
{
    Q_OBJECT

public:
    DataForm(DataMenu *menu, MediaManager *mediaManager, QWidget *parent = nullptr);
    ~DataForm() override;

    // ---- study set-up ---------------------------------------------------------------
    // The main window's study binding: a study of its own task set.
    void setStudy(Study *study);
    void setStudy(Study *study, int layoutFlags, EdcTask *task, const QString &drfPath);
    void clearTaskSet();
    // The page view that shows and saves pages; the tab takes its widget into
    // its page frame (and so owns it), not the interface. Null gives the tab
    // its own record view back.
    void setRecordPage(RecordPage *page);
    // The interactive edit-check host; null runs no edit checks.
    void setEditCheckHost(TreeEditCheckHost *host);
    // The edit-check trigger queue of the host; null when there is none.
    void setTriggerQueue(TriggerQueue *queue) { triggers = queue; }
    // A page the trigger run names: "site|subject|visit|plate" and whether to show it.
    struct TriggerPage
    {
        QString key;
        bool show = false;
    };
    // Works the trigger queue off; the page item to show afterwards, or null.
    RecordTreeItem *runTriggerQueue(QList<TriggerPage> *pageList);
    bool isTriggerRunning() const { return triggerRunning; }
    RecordTree *recordTree() const { return recTree; }
    RecordPage *recordPage() const { return page; }
    ImgView *recordView() const { return imgView; }
    CrfView *formPageView() const { return crfView; }
    bool isImageWindowShown() const;
    Study *getStudy() const;

    // ---- what the main window asks ------------------------------------------------------
    // The edit in progress may be left and the page closed.
    bool mayClose();
    bool hasUnsavedChanges() override;
    // A save is under way (from its first check to its last reply): the session
    // must not end meanwhile.
    // The trigger run after a save counts as part of it.
    bool isSaveInProgress() const { return saving > 0 || triggerRunning; }
    void setTabAllowed(int tabId, bool allowed);
    bool isTabAllowed(int tabId) const;
    QString positionKey() const;
    bool openPositionKey(const QString &key);
    bool openPage(int site, qint64 subject, int visit, int plate);
    void setListContext(int plate, const QString &keys);
    void setListMode(bool fromList);
    // The keys of the record the image review has open: that page opens read-only here.
    void setReviewKeys(qint64 pid, int vst, int plt);
    void setReturnToImageView(bool on);
    void clearTaskPosition();
    bool collapseSite(int site);
    bool closeSubjectBinder();
    void reopenTaskPosition();
    bool openDataField(int sid, qint64 pid, int vst, int plt, int fld, int prb, bool add);
    bool openDataPatient(int sid, qint64 pid);
    bool openDataVisit(int sid, qint64 pid, int vst);
    bool openDataQuery(int sid, qint64 pid);
    bool openSite(int sid);
    RecordTreeItem *findPageItem(int sid, qint64 pid, int vst, int plt) const;
    QString pageLevelText(int sid, qint64 pid, int vst, int plt) const;
    bool releaseLock();
    // False when the record may not be left (the user kept the changes).
    bool leaveRecord();
    void scrollToCurrentPage();
    void emitQcLoaded();
    void emitRsnLoaded();
    // An edit check's level: the page is worked on in validate mode from now on.
    void setEditCheckLevel(int level);
    void updateImportAction();
    // The user's layout preference word: colour scheme, image window.
    void applyLayoutFlags(int flags);
    // The main window shows (true) or leaves (false) the tab: the image window
    // is closed while the tab is away and opened again when it comes back.
    void tabShown(bool shown);
    // The user's view preference word: subject aliases, warnings at list ends.
    void applyViewFlags(int flags);
    // Small screens only: 0 the left pane shown, 1 hidden, 2 shown while the mouse is near.
    int leftPaneMode() const { return paneMode; }
    void setLeftPaneMode(int mode);
    bool isLeftPaneShown() const { return leftPaneShown; }
    bool isListStale() const { return listStale; }

    // ---- modes and level ------------------------------------------------------------------
    QString levelCaption(int level) const;
    void setLockMode(EDC_Lock mode);
    int currentWorkMode() const { return workMode; }
    int currentSaveLevel() const { return saveLevel; }
    bool isPageReadOnly() const { return readOnly; }
    bool isPageViewOnly() const { return viewOnly; }
    RecordTreeItem *currentPlateItem() const { return plateItem; }
    // The query category at the current entry of the record panel: the first
    // query of the selected field; 0 when the field has none.
    Q_INVOKABLE int currentPanelCode() const;

    // ---- saving -----------------------------------------------------------------------------
    // The save of the buttons: false when nothing was written.
    bool saveWithStatus(int status);
    // The record the server sent fits the page's definition; false after telling
    // the user why the page cannot be shown.
    bool checkPageAccess();
    // The save of a missed mark set (5) or taken off (6), and the page shown afresh.
    bool saveMissedState(int status);
    int currentSubjectFilter() const { return subjectFilter; }
    DisplayForm *ecHelpWindow() const;
    QString helpToolTip() const;
    QString taskProgressText() const;
    QString taskLabelText() const;
    bool confirmSignature(const QString &message, bool askPassword);
    QString statusMessage() const;
    QString helpMessage() const;
    QString saveLabelText() const;
    bool isSaveOffered(int status) const;

    // ---- the record tree's questions ----------------------------------------------------------
    bool finishFieldEdit() override;
    bool isPageModified() const override;
    int askSave(Record *record, const PageSaveState &state) override;
    int endOfListPrompt(const EndOfListPrompt &prompt, bool show) override;
    int focusFieldNumber() const override;
    void historyFieldMarks(bool focusOnly, QList<int> *hidden, QList<int> *marked) const override;

Q_SIGNALS:
    void GotoEdcTab(int tab_id);
    void CloseStudy();
    void LogoutTool();
    void QuitTool();
    void RunLongJob(bool is_start);
    void PlateHelp(QString msg, QString name);
    void FieldHelp(QString msg, QString name);
    void LockModeChanged(EDC_Lock mode);
    void ReasonDeleted(qlonglong pid, int vst, int plt, int fld);
    void SwitchToFaxPage(qlonglong pid, int vst, int plt, int fld, int prb);
    void SwitchToListPage(qlonglong pid, int vst, int plt, int fld, int prb, bool is_return, bool need_refresh);
    void UpdateKeys(int old_sid, qint64 old_pid, int old_vst, int old_plt, int new_sid, qint64 new_pid, int new_vst,
                    int new_plt);
    void QcLoaded(RecordTreeItem *item);
    void RsnLoaded(RecordTreeItem *item);
    void EnterFullScreen();
    void ExitFullScreen();
    void FocusInFirstField();
    void FocusInLastField();

public Q_SLOTS:
    void slotPlateSelected(RecordTreeItem *plateitem, bool readonly);
    void slotPageDeleted(RecordTreeItem *plate_item);
    void slotTaskCompleted(int sid, qint64 pid, int vst, int plt);
    void slotModeLevelChanged(EDC_Work new_mod, int new_lvl);
    void slotCurrentPageLevelChanged(int new_lvl);
    void slotLockModeChanged(EDC_Lock mode);
    void slotSaveChange(SaveMode mode);
    void slotSaveLost();
    void slotSaveFinal();
    void slotSaveIncomplete();
    void slotSavePending();
    void slotSaveReset();
    void slotPageSaveEnabled(bool final, bool incomplete, bool pending);
    void slotValueChanged(Record *rec, int illegal, int unrslv, int missing, int reject, bool changed);
    void slotRecordStatusMessage(const QString &mesg, bool readonly);
    void slotTaskMessage(const QString &mesg);
    void slotHelpMessage(const QString &mesg);
    void slotFormatMessage(const QString &mesg);
    void slotClearMessages();
    void slotFocusOutFirstField();
    void slotFocusOutLastField();
    void slotRecordStatusChanged(int new_lvl);
    void slotShowZThelp();
    void slotUpdateT_Message();
    void slotShowAllPatient();
    void slotShowPotentialPatient();
    void slotShowEnrollPatient();
    void slotShowCompletePatient();
    void slotShowIncompletePatient();
    void slotGotoNextIncompletePatient();
    void slotGotoNextIncompleteVisit();
    void slotGotoNextIncompletePlate();
    void slotRunTriggerQueue();
    void slotImgBtn();
    void slotAutoShow();
    void slotShowProblem();
    void slotShowDDE();
    void slotFieldRevert(FieldWidget *w, Record *rec);
    void slotPanelQueries(const QStringList &texts, const QList<int> &categories);
    void slotChangeImageIcon(bool b);
    void slotHideCrfWindow();
    void slotFullScreen();
    void slotEnterFullScreen();
    void slotExitFullScreen();
    void slotFieldSelected(int f_num);
    void slotFieldIndexSelected(int f_idx);
    void slotKeysChanged(RecordTreeItem *plate_item, int new_sid, qint64 new_pid, int new_vst, int new_plt,
                         bool to_new);
    void slotOpenNewPageOnKeyChange(int new_sid, qint64 new_pid, int new_vst, int new_plt,
                                    const QString &image_to_review);
    void slotGotoEdcTab(int tab_id);
    void slotSwitchToBatchView();
    void slotSwitchToQryView();
    void slotSwitchToRsnView();
    void slotSwitchToFaxView();
    void slotSwitchToListView();
    void slotShowPatientBinder();
    void slotUpdatePatientBinderBtn(bool is_selected);
    void slotPatientBinderOpened(bool binder_open);
    void slotSwitchToScheduleView();
    void slotCloseStudy();
    // Leaves the program (the pages' "E&xit").
    void slotFileExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct SaveScope;
    void buildTree();
    void buildNavigationButtons(QLayout *layout);
    void hideReturnButtons();
    void buildRecordView();
    void buildImageWindow();
    void closeImageWindow();
    void showLeftPane(bool shown);
    void showPageSummary(const QString &titleSuffix, const QString &summary);
    void connectTree();
    void connectMenu();
    void clearPage();
    void decidePagePermissions(Record *record, qint64 subject, int visit, int plate);
    void showSaveLabel(Record *record);
    void updatePageMenu(Record *record, bool pageShown);
    int recordLevel(Record *record) const;
    void offerSaves(bool changed);
    bool runSaveChecks(int status);
    void discardPendingWork();
    void afterWrite(int status);
    void moveOnAfterSave(int requestedField);
    void reportNothingSaved();
    void checkListOrigin();
    void moveFocusAmongSaveButtons(QAbstractButton *button, bool forward);
    void focusFirstSaveButton();
    void replaceSaveLabel(QChar letter, int saveTo, const QString &tip);
    void paintSaveLabel();
    void relabelCurrentLevel(int newLevel, bool saveToInTip);
    void filterSubjects(int filter);
    void markDataViewCurrent();
    bool handleEscape();
    void runTriggerItem(int index, QList<qint64> *start, RecordTreeItem **startItem, RecordTreeItem **result,
                        QList<TriggerPage> *pageList, bool *taskUpdated);
    void visitCheck(TriggerItem *trigger, RecordTreeItem *item, RecordTreeItem **result,
                    const QList<TriggerPage> &pageList);
    void discardTriggers();
    bool goToTriggerPage(RecordTreeItem *result, const QList<TriggerPage> &pageList);
    QString pagePositionText() const;

    std::unique_ptr<Ui::DataForm> ui;
    QPointer<Study> study;
    QPointer<EdcTask> edcTask;
    std::unique_ptr<EdcTask> ownTask;
    QPointer<DataMenu> dataMenu;
    MediaManager *mediaManager = nullptr;
    RecordTree *recTree = nullptr;
    QLabel *taskLabel = nullptr;
    ImgView *imgView = nullptr;
    std::unique_ptr<ImgViewPage> imgViewPage;
    RecordPage *page = nullptr;
    TreeEditCheckHost *ecHost = nullptr;
    RecordTreeItem *plateItem = nullptr;
    bool readOnly = true;
    bool viewOnly = true;
    // The categories of the queries the record panel lists for the selected field.
    QList<int> panelCategories;
    int workMode = ViewMode;
    int saveLevel = 1;
    EDC_Lock lockMode = LockViewOnly;
    bool pendingAllowed = false;
    bool finalAllowed = false;
    bool docChanged = false;
    bool hasSignFields = false;
    bool signFinalOnly = true;
    bool signNow = false;
    bool maySign = false;
    int illegalCount = 0;
    int missingCount = 0;
    int unresolvedCount = 0;
    int rejectedCount = 0;
    int listPlate = -1;
    QString listKeys;
    bool listStale = false;
    bool fromList = false;
    qint64 reviewPid = -1;
    int reviewVisit = -1;
    int reviewPlate = -1;
    bool binderOpen = false;
    QToolButton *binderBtn = nullptr;
    QToolButton *batchViewBtn = nullptr;
    QToolButton *rsnViewBtn = nullptr;
    QToolButton *qryViewBtn = nullptr;
    QToolButton *faxViewBtn = nullptr;
    QToolButton *listViewBtn = nullptr;
    bool statusReadOnly = false;
    int saving = 0;
    QList<bool> tabAllowed;
    int layoutFlags = 0;
    int subjectFilter = 2;
    bool keysChangedSinceOpen = false;
    qint64 taskPid = -1;
    int taskSite = -1;
    int taskVisit = -1;
    int taskPlate = -1;
    QPointer<DisplayForm> helpWindow;
    TriggerQueue *triggers = nullptr;
    CrfView *crfView = nullptr;
    QTimer *hideCrfTimer = nullptr;
    QList<int> imgSplitterSizes;
    bool imageAvailable = false;
    int imgBtnMemory = 0;
    bool imgFmWasShown = true;
    bool largeScreen = true;
    int paneMode = 0;
    bool leftPaneShown = true;
    QRect autoShowRect;
    int viewFlags = 0;
    bool triggerRunning = false;
    // A detached site > subject > visit > page chain that shows a page the tree does not hold.
    std::unique_ptr<RecordTreeItem> scratchSite;
    RecordTreeItem *scratchPlate = nullptr;
    bool layoutApplied = false;
};
