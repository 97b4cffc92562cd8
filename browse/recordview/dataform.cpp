#include "recordview/dataform.h"

#include "fields/fieldexit.h"
#include "fields/fieldtriggers.h"
#include "fields/fieldvaluerules.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "menus/datamenu.h"
#include "model/field.h"
#include "model/pagemap.h"
#include "model/sitelist.h"
#include "model/plate.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "model/visitrecord.h"
#include "navigation/endoflistprompt.h"
#include "navigation/pagesavestate.h"
#include "navigation/recordtree.h"
#include "navigation/recordtreeitem.h"
#include "navigation/treeeditcheckhost.h"
#include "records/edctask.h"
#include "records/displaycolors.h"
#include "records/edcuserperm.h"
#include "records/keytexts.h"
#include "records/lost_record.h"
#include "records/record.h"
#include "records/rsn_record.h"
#include "recordview/crfview.h"
#include "recordview/imgview.h"
#include "recordview/imgviewpage.h"
#include "recordview/needentry.h"
#include "recordview/needlist.h"
#include "recordview/nextmesg.h"
#include "recordview/recordpage.h"
#include "recordview/saveform.h"
#include "recordview/triggerqueue.h"
#include "ui_dataform.h"
#include "widgets/askform.h"
#include "widgets/displayform.h"
#include "widgets/mesgform.h"
#include "widgets/statuspainter.h"

#include <QApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kDataTab = 2;

int columnNumber(const QTreeWidgetItem *item, int column)
{
    return item ? item->text(column).toInt() : -1;
}

// The missed-page description a missed save writes: level, status, reason
// code and text, and stamps of the loaded entry.
LOST_record *copyOfMissedEntry(const LOST_record *entry)
{
    auto *copy = new LOST_record;
    copy->status = entry->status;
    copy->level = entry->level;
    copy->reasonCode = entry->reasonCode;
    copy->detail = entry->detail;
    copy->created = entry->created;
    copy->modified = entry->modified;
    return copy;
}

// A frame's own layout: margins of 1 pixel, the given spacing, no frame line.
template <class Layout>
Layout *frameLayout(QFrame *frame, int spacing)
{
    auto *layout = new Layout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(spacing);
    frame->setLineWidth(0);
    return layout;
}

} // namespace

// Counts a save as under way for as long as it runs, however it ends.
struct DataForm::SaveScope
{
    explicit SaveScope(DataForm *form) : form(form) { ++form->saving; }
    ~SaveScope() { --form->saving; }
    DataForm *form;
};

DataForm::DataForm(DataMenu *menu, MediaManager *media, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::DataForm>())
    , dataMenu(menu)
    , mediaManager(media)
{
    ui->setupUi(this);
    setAutoFillBackground(true);
    tabAllowed.fill(false, 12);
    if (menu)
        menu->setDataForm(this);
    ui->lostBtn->hide();
    ui->panel_btnFm->hide();
    ui->panelBtn->setChecked(false);
    ui->statusMesg->clear();
    // The side panel, the query and reason panels, image review and resolution
    // belong to views of other parts of the client; until they are there the
    // tab gives their room to the page. The image window opens on request.
    const QList<QWidget *> hidden {ui->panelBtn, ui->panelArea, ui->crfFm,     ui->queryFm,     ui->reasonFm,
                                   ui->rvwBtn,   ui->hdBtn,     ui->ctlBtn,    ui->helpIcon,    ui->helpMesg,
                                   ui->prevTaskBtn, ui->nextTaskBtn};
    for (QWidget *widget : hidden)
        widget->hide();
    ui->helpMesg->setReadOnly(true);
    ui->helpMesg->setFocusPolicy(Qt::NoFocus);
    frameLayout<QVBoxLayout>(ui->imgFm, 1);
    buildTree();
    buildRecordView();
    buildImageWindow();
    connectTree();
    connectMenu();
    connect(ui->lostBtn, &QPushButton::clicked, this, &DataForm::slotSaveLost);
    connect(ui->finalBtn, &QPushButton::clicked, this, &DataForm::slotSaveFinal);
    connect(ui->incompleteBtn, &QPushButton::clicked, this, &DataForm::slotSaveIncomplete);
    connect(ui->pendingBtn, &QPushButton::clicked, this, &DataForm::slotSavePending);
    for (QWidget *watched : {static_cast<QWidget *>(ui->lostBtn), static_cast<QWidget *>(ui->finalBtn),
                             static_cast<QWidget *>(ui->incompleteBtn), static_cast<QWidget *>(ui->pendingBtn)})
        watched->installEventFilter(this);
    ui->saveLvl->installEventFilter(this);
    installEventFilter(this);
    recTree->installEventFilter(this);
    connect(ui->helpIcon, &QToolButton::clicked, this, &DataForm::slotShowZThelp);
    ui->mainSplitter->setSizes({width() / 4, width() - width() / 4});
    ui->mainSplitter->setStretchFactor(1, 1);
    const QRect available = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                              : QRect(0, 0, 1280, 1024);
    largeScreen = available.width() >= 1025 && available.height() > 768;
    ui->ctlBtn->setVisible(!largeScreen);
    if (!largeScreen) {
        connect(ui->ctlBtn, &QToolButton::clicked, this, &DataForm::slotAutoShow);
        ui->ctlBtn->installEventFilter(this);
    }
    clearPage();
}

DataForm::~DataForm()
{
    if (recTree)
        recTree->setRecordView(nullptr);
    // The field widgets' shared state must not outlive the page's widgets.
    FieldWidget *field = currentFieldWidget();
    if (field && isAncestorOf(field)) {
        setCurrentFieldWidget(nullptr);
        setHighlightedFieldWidget(nullptr);
        setCurrentFieldOwner(nullptr, nullptr, 0);
        resetFieldFocusState();
    }
}

void DataForm::buildTree()
{
    auto *layout = frameLayout<QVBoxLayout>(ui->recFm, 2);
    recTree = new RecordTree(ui->recFm);
    recTree->setObjectName(QStringLiteral("recTree"));
    recTree->setMinimumWidth(280);
    recTree->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(recTree);
    buildNavigationButtons(layout);
    recTree->setRecordView(this);
    scratchSite = std::make_unique<RecordTreeItem>();
    auto *scratchSubject = new RecordTreeItem(scratchSite.get());
    auto *scratchVisit = new RecordTreeItem(scratchSubject);
    scratchPlate = new RecordTreeItem(scratchVisit);
    auto *taskLayout = frameLayout<QHBoxLayout>(ui->taskFm, 3);
    ui->taskFm->setLineWidth(1);
    ui->taskFm->setMinimumHeight(24);
    ui->taskFm->setFrameShadow(QFrame::Sunken);
    taskLabel = new QLabel(ui->taskFm);
    taskLabel->setObjectName(QStringLiteral("taskLabel"));
    taskLabel->setMinimumSize(100, 18);
    taskLayout->addWidget(taskLabel);
}

void DataForm::buildRecordView()
{
    imgView = new ImgView(ui->imgFm);
    imgView->setObjectName(QStringLiteral("imgView"));
    imgView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    imgView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    imgView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (dataMenu)
        imgView->setDataMenu(dataMenu);
    imgViewPage = std::make_unique<ImgViewPage>(imgView);
    setRecordPage(imgViewPage.get());
    connect(imgView, &ImgView::ValueChanged, this, &DataForm::slotValueChanged);
    connect(imgView, &ImgView::FocusOutFirstField, this, &DataForm::slotFocusOutFirstField);
    connect(imgView, &ImgView::FocusOutLastField, this, &DataForm::slotFocusOutLastField);
    connect(this, &DataForm::FocusInFirstField, imgView, &ImgView::slotFocusInFirstField);
    connect(this, &DataForm::FocusInLastField, imgView, &ImgView::slotFocusInLastField);
    connect(imgView, &ImgView::HelpMessage, this, &DataForm::slotHelpMessage);
    connect(imgView, &ImgView::FormatMessage, this, &DataForm::slotFormatMessage);
    connect(imgView, &ImgView::FieldHelp, this, &DataForm::FieldHelp);
    connect(imgView, &ImgView::PageDeleted, this, &DataForm::slotPageDeleted);
    connect(imgView, &ImgView::TaskCompleted, this, &DataForm::slotTaskCompleted);
    connect(imgView, &ImgView::KeysChanged, this, &DataForm::slotKeysChanged);
    connect(imgView, &ImgView::OpenNewPageOnKeyChange, this, &DataForm::slotOpenNewPageOnKeyChange);
    connect(imgView, &ImgView::QueryList, this, &DataForm::slotPanelQueries);
    connect(imgView, &ImgView::QueryMessage, this, [this] { slotPanelQueries(QStringList(), QList<int>()); });
}

void DataForm::buildImageWindow()
{
    auto *layout = frameLayout<QHBoxLayout>(ui->crfFm, 0);
    crfView = new CrfView(ui->crfFm);
    crfView->setObjectName(QStringLiteral("crfView"));
    crfView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(crfView);
    connect(crfView, &CrfView::CRFisAvailable, this, &DataForm::slotChangeImageIcon);
    connect(crfView, &CrfView::FullScreen, this, &DataForm::slotFullScreen);
    connect(imgView, &ImgView::ScrollVertical, crfView, &CrfView::slotScrollVertical);
    connect(imgView, &ImgView::ScrollHorizontal, crfView, &CrfView::slotScrollHorizontal);
    connect(imgView, &ImgView::EnsureRectVisible, crfView, &CrfView::slotEnsureRectVisible);
    connect(imgView, &ImgView::BackgroundChanged, crfView, &CrfView::slotBackgroundChanged);
    hideCrfTimer = new QTimer(this);
    hideCrfTimer->setSingleShot(true);
    connect(hideCrfTimer, &QTimer::timeout, this, &DataForm::slotHideCrfWindow);
    ui->imgBtn->show();
    ui->imgBtn->setChecked(false);
    connect(ui->imgBtn, &QToolButton::clicked, this, &DataForm::slotImgBtn);
    // The split the user leaves is the one the image window opens with next.
    connect(ui->imgSplitter, &QSplitter::splitterMoved, this, [this] { imgSplitterSizes = ui->imgSplitter->sizes(); });
    hideCrfTimer->start(200);
}

void DataForm::buildNavigationButtons(QLayout *layout)
{
    const auto make = [this, layout](const QString &text, bool checkable) {
        auto *button = new QToolButton(ui->recFm);
        button->setText(text);
        button->setCheckable(checkable);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        button->setMinimumHeight(24);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        layout->addWidget(button);
        return button;
    };
    binderBtn = make(tr("Show All Records of the Subject"), true);
    batchViewBtn = make(tr("Return to Batch Edits View"), false);
    rsnViewBtn = make(tr("Return to Reasons View"), false);
    qryViewBtn = make(tr("Return to Queries View"), false);
    faxViewBtn = make(tr("Return to Image View"), false);
    listViewBtn = make(tr("Switch to List View"), false);
    connect(binderBtn, &QToolButton::clicked, this, &DataForm::slotShowPatientBinder);
    connect(batchViewBtn, &QToolButton::clicked, this, &DataForm::slotSwitchToBatchView);
    connect(rsnViewBtn, &QToolButton::clicked, this, &DataForm::slotSwitchToRsnView);
    connect(qryViewBtn, &QToolButton::clicked, this, &DataForm::slotSwitchToQryView);
    connect(faxViewBtn, &QToolButton::clicked, this, &DataForm::slotSwitchToFaxView);
    connect(listViewBtn, &QToolButton::clicked, this, &DataForm::slotSwitchToListView);
    binderBtn->hide();
    binderBtn->setEnabled(false);
    hideReturnButtons();
    listViewBtn->hide();
}

void DataForm::hideReturnButtons()
{
    for (QToolButton *button : {batchViewBtn, rsnViewBtn, qryViewBtn, faxViewBtn})
        button->hide();
}

void DataForm::connectTree()
{
    connect(recTree, &RecordTree::PlateSelected, this, &DataForm::slotPlateSelected);
    connect(recTree, &RecordTree::SaveChange, this, &DataForm::slotSaveChange);
    connect(recTree, &RecordTree::ModeLevelChanged, this, &DataForm::slotModeLevelChanged);
    connect(recTree, &RecordTree::CurrentPageLevelChanged, this, &DataForm::slotCurrentPageLevelChanged);
    connect(recTree, &RecordTree::LockModeChanged, this, &DataForm::slotLockModeChanged);
    connect(recTree, &RecordTree::TaskMessage, this, &DataForm::slotTaskMessage);
    connect(recTree, &RecordTree::RecordStatusMessage, this, &DataForm::slotRecordStatusMessage);
    connect(recTree, &RecordTree::HelpMessage, this, &DataForm::slotHelpMessage);
    connect(recTree, &RecordTree::RunLongJob, this, &DataForm::RunLongJob);
    connect(recTree, &RecordTree::FieldSelected, this, &DataForm::slotFieldSelected);
    connect(recTree, &RecordTree::RunTriggerQueue, this, &DataForm::slotRunTriggerQueue);
    connect(recTree, &RecordTree::UpdatePatientBinderBtn, this, &DataForm::slotUpdatePatientBinderBtn);
    connect(recTree, &RecordTree::PatientBinderOpened, this, &DataForm::slotPatientBinderOpened);
    connect(recTree, &RecordTree::FieldIndexSelected, this, &DataForm::slotFieldIndexSelected);
}

void DataForm::connectMenu()
{
    if (!dataMenu)
        return;
    recTree->bindDataMenu(dataMenu);
    connect(dataMenu, &RecordPageMenu::PageSaveFinal, this, &DataForm::slotSaveFinal);
    connect(dataMenu, &RecordPageMenu::PageSaveIncomplete, this, &DataForm::slotSaveIncomplete);
    connect(dataMenu, &RecordPageMenu::PageSavePending, this, &DataForm::slotSavePending);
    connect(dataMenu, &RecordPageMenu::PageRevert, this, &DataForm::slotSaveReset);
    connect(dataMenu, &RecordPageMenu::PageSaveEnabled, this, &DataForm::slotPageSaveEnabled);
    connect(dataMenu, &MenuSet::GotoEdcTab, this, &DataForm::slotGotoEdcTab);
    connect(dataMenu, &MenuSet::CloseStudy, this, &DataForm::slotCloseStudy);
    connect(dataMenu, &MenuSet::LogoutTool, this, &DataForm::slotFileExit);
    connect(dataMenu, &RecordPageMenu::PageListProblem, this, &DataForm::slotShowProblem);
    connect(dataMenu, &DataMenu::PageDDE, this, &DataForm::slotShowDDE);
    connect(dataMenu, &DataMenu::FieldRevert, this, &DataForm::slotFieldRevert);
    connect(dataMenu, &DataMenu::ShowAllPatient, this, &DataForm::slotShowAllPatient);
    connect(dataMenu, &DataMenu::ShowPotential, this, &DataForm::slotShowPotentialPatient);
    connect(dataMenu, &DataMenu::ShowEnroll, this, &DataForm::slotShowEnrollPatient);
    connect(dataMenu, &DataMenu::ShowComplete, this, &DataForm::slotShowCompletePatient);
    connect(dataMenu, &DataMenu::ShowIncomplete, this, &DataForm::slotShowIncompletePatient);
}

// ---- study set-up -----------------------------------------------------------------------

void DataForm::setStudy(Study *value)
{
    if (value && (!ownTask || edcTask != ownTask.get() || ownTask->parent() != value))
        ownTask = std::make_unique<EdcTask>(value);
    if (!value)
        ownTask.reset();
    setStudy(value, 0, ownTask.get(), QString());
}

void DataForm::setStudy(Study *value, int, EdcTask *task, const QString &drfPath)
{
    study = value;
    edcTask = task;
    plateItem = nullptr;
    if (page)
        page->setStudy(value);
    crfView->setStudy(value);
    imgBtnMemory = 0;
    imageAvailable = false;
    if (dataMenu)
        dataMenu->setStudy(value);
    recTree->setStudy(value, task, drfPath);
    ui->lostBtn->hide();
    ui->finalBtn->show();
    ui->incompleteBtn->show();
    ui->pendingBtn->show();
    EdcUserPerm *permissions = value ? value->permissions() : nullptr;
    ui->saveLvl->setToolTip(QString());
    if (permissions && !permissions->saveLevels.isEmpty())
        ui->saveLvl->setFixedWidth(70);
    listPlate = -1;
    listKeys.clear();
    listStale = false;
    subjectFilter = 2;
    reviewPid = -1;
    reviewVisit = reviewPlate = -1;
    fromList = false;
    hideReturnButtons();
    // The list view is offered to users who may open it (tools 11, 20 and 24).
    listViewBtn->setVisible(permissions && (permissions->hasTool(11) || permissions->hasTool(20)
                                            || permissions->hasTool(24)));
    listViewBtn->setEnabled(false);
    binderBtn->hide();
    binderBtn->setEnabled(false);
    taskPid = -1;
    taskSite = taskVisit = taskPlate = -1;
    if (task) {
        connect(task, &EdcTask::TaskChanged, this, &DataForm::slotUpdateT_Message, Qt::UniqueConnection);
        connect(task, &EdcTask::TaskUpdated, this, &DataForm::slotUpdateT_Message, Qt::UniqueConnection);
    }
    slotUpdateT_Message();
    setLockMode(!value || value->isReadOnly() ? LockViewOnly : LockSubject);
    layoutFlags = 0;
    layoutApplied = false;
    viewFlags = 0;
    applyLayoutFlags(0);
    closeImageWindow();
    if (!largeScreen)
        setLeftPaneMode(0);
    clearPage();
}

void DataForm::applyLayoutFlags(int flags)
{
    if (layoutApplied && flags == layoutFlags && flags != 0)
        return;
    layoutFlags = flags;
    layoutApplied = true;
    DisplayColors &colours = displayColors();
    if (flags & (1 << 4)) {
        colours.scheme = 0;
        colours.useTable = 1;
    } else {
        colours.scheme = flags & (1 << 3) ? 1 : 2;
        colours.useTable = 0;
    }
    if (imgView)
        imgView->applyBackground();
    // The image window (form image and documents) is another part's; the
    // splitter's orientation and order are kept for when it is there.
    if (flags & ((1 << 2) | (1 << 27)))
        ui->imgSplitter->setOrientation(Qt::Vertical);
    else if (flags & ((1 << 1) | (1 << 26)))
        ui->imgSplitter->setOrientation(Qt::Horizontal);
    const bool imageFirst = flags & ((1 << 26) | (1 << 27));
    ui->imgSplitter->insertWidget(0, imageFirst ? ui->crfFm : ui->imgFm);
}

Study *DataForm::getStudy() const
{
    return study;
}

void DataForm::clearTaskSet()
{
    edcTask = nullptr;
    recTree->clearTaskSet();
}

void DataForm::setRecordPage(RecordPage *value)
{
    if (!value)
        value = imgViewPage.get();
    if (page && page != value && page->pageWidget())
        page->pageWidget()->hide();
    page = value;
    if (!page)
        return;
    ui->imgFm->layout()->addWidget(page->pageWidget());
    page->pageWidget()->show();
    page->setStudy(study);
    page->setLockMode(lockMode);
}

void DataForm::setEditCheckHost(TreeEditCheckHost *host)
{
    ecHost = host;
    recTree->setEditCheckHost(host);
}

void DataForm::setTabAllowed(int tabId, bool allowed)
{
    if (tabId >= 0 && tabId < tabAllowed.size())
        tabAllowed[tabId] = allowed;
}

bool DataForm::isTabAllowed(int tabId) const
{
    return tabId >= 0 && tabId < tabAllowed.size() && tabAllowed.at(tabId);
}

bool DataForm::mayClose()
{
    if (!recTree->isPageChanged())
        return true;
    return recTree->confirmLeaveCurrentPage();
}

bool DataForm::hasUnsavedChanges()
{
    return docChanged || (page && page->isModified());
}

// ---- page selection -------------------------------------------------------------------------

void DataForm::clearPage()
{
    ui->finalBtn->setEnabled(false);
    ui->incompleteBtn->setEnabled(false);
    ui->pendingBtn->setEnabled(false);
    ui->lostBtn->hide();
    ui->finalBtn->show();
    ui->incompleteBtn->show();
    ui->pendingBtn->show();
    ui->saveLvl->setText(tr("Save"));
    ui->saveLvl->setToolTip(QString());
    ui->tMesg->clear();
    if (taskLabel)
        taskLabel->clear();
    illegalCount = missingCount = unresolvedCount = rejectedCount = 0;
}

int DataForm::recordLevel(Record *record) const
{
    if (!record)
        return 0;
    if (record->isMissed())
        return record->lostRecord() ? int(record->lostRecord()->level) : 0;
    return record->validationLevel();
}

void DataForm::slotPlateSelected(RecordTreeItem *plateitem, bool readonly)
{
    if (!study)
        return;
    const int actionsBefore = recTree && ecHost && ecHost->needList() ? ecHost->needList()->count() : 0;
    setEcSuspended(true);
    setWidgetStateFlagB(0);
    plateItem = plateitem;
    readOnly = viewOnly = readonly;
    keysChangedSinceOpen = false;
    slotClearMessages();
    pendingAllowed = finalAllowed = docChanged = false;
    hasSignFields = false;
    signFinalOnly = true;
    signNow = false;
    maySign = false;
    emit PlateHelp(QString(), QString());
    emit FieldHelp(QString(), QString());
    if (page) {
        page->setFieldUnlock(false);
        page->setModified(false);
        page->showPlate(0, nullptr, true, false);
    }
    recTree->setPageChanged(false);
    clearPage();

    Record *record = plateitem ? plateitem->record.data() : nullptr;
    updatePageMenu(nullptr, false);
    if (!plateitem || !record) {
        setEcSuspended(false);
        return;
    }
    const int plate = columnNumber(plateitem, RecordTree::ColKey);
    const int visit = columnNumber(plateitem, RecordTree::ColVisit);
    QTreeWidgetItem *subjectItem = plateitem->parent() ? plateitem->parent()->parent() : nullptr;
    const qint64 subject = subjectItem ? subjectItem->text(RecordTree::ColKey).toLongLong() : -1;
    if (Plate *definition = study->getPlate(plate)) {
        hasSignFields = definition->hasSignatureFields(false);
        signFinalOnly = definition->isSigningFinalOnly();
        emit PlateHelp(definition->getHelp(true), definition->getDescription(true));
    }

    // The page the image review has open is only viewed here.
    const bool inImageView = subject == reviewPid && visit == reviewVisit && plate == reviewPlate;
    if (inImageView && !readonly)
        readOnly = viewOnly = true;
    workMode = edcTask ? edcTask->currentMode() : EditMode;
    saveLevel = edcTask ? edcTask->currentLevel() : 1;
    EdcUserPerm *permissions = study->permissions();
    if (permissions && permissions->saveLevels.isEmpty())
        saveLevel = permissions->initialSaveLevel(quint64(subject), visit, plate, saveLevel);
    if (workMode == ViewMode && !readOnly)
        workMode = EditMode;
    decidePagePermissions(record, subject, visit, plate);
    if (!checkPageAccess()) {
        setEcSuspended(false);
        return;
    }
    if (page) {
        page->setMode(workMode);
        page->setLevel(saveLevel);
        page->showPlate(plate, plateitem, readOnly, true);
    }
    crfView->showRecord(record, imgView && page == imgViewPage.get() ? imgView->blindRects() : nullptr);
    if (Record::isMissed(record, false)) {
        ui->finalBtn->hide();
        ui->incompleteBtn->hide();
        ui->pendingBtn->hide();
        ui->lostBtn->show();
        ui->lostBtn->setEnabled(workMode == ValidateMode && !readOnly);
    }
    if (!pendingAllowed && !finalAllowed)
        viewOnly = true;
    if (inImageView && !readonly)
        slotRecordStatusMessage(tr("view only: record in use by Image View"), true);
    listViewBtn->setEnabled(fromList || (!record->isNew && !record->isStatus8() && !Record::isMissed(record, false)));
    if (record->fieldCount() > 0) {
        const QString stamp = record->isMissed() && record->lostRecord() ? QString() : record->lastField();
        if (!stamp.isEmpty())
            ui->formatMesg->setText(tr("Last Save: ") + study->formatServerTime(stamp, 0));
        taskLabel->setText(pagePositionText());
        showSaveLabel(record);
    }
    updatePageMenu(record, true);
    if (ecHost && ecHost->needList() && ecHost->needList()->count() != actionsBefore && recTree->subjectItem())
        recTree->applyActionRules(recTree->subjectItem());
    setEcSuspended(false);
}

void DataForm::decidePagePermissions(Record *record, qint64 subject, int visit, int plate)
{
    EdcUserPerm *permissions = study->permissions();
    if (readOnly || !permissions || study->isReadOnly()) {
        readOnly = true;
        workMode = ViewMode;
        return;
    }
    const quint64 id = quint64(subject);
    const int level = recordLevel(record);
    if (record->isNew) {
        pendingAllowed = permissions->canCreateRecord(id, visit, plate, 0);
        finalAllowed = saveLevel > 0 && permissions->canCreateRecord(id, visit, plate, saveLevel);
    } else if (record->isPending() && level == 0) {
        if (workMode == EditMode)
            saveLevel = 0;
        pendingAllowed = permissions->canAccessPage(id, visit, plate, 0, 0)
            || permissions->canModifyRecord(id, visit, plate, 0, 0);
        finalAllowed = saveLevel > 0
            && (permissions->canAccessPage(id, visit, plate, 0, saveLevel)
                || permissions->canModifyRecord(id, visit, plate, 0, saveLevel))
            && permissions->canCreateRecord(id, visit, plate, saveLevel);
    } else if (!Record::isMissed(record, false)) {
        pendingAllowed = permissions->canAccessPage(id, visit, plate, level, saveLevel)
            || permissions->canModifyRecord(id, visit, plate, level, saveLevel);
        finalAllowed = pendingAllowed;
    }
    if (!pendingAllowed && !finalAllowed && !Record::isMissed(record, false)) {
        readOnly = true;
        slotRecordStatusMessage(tr("view only permission"), true);
    }
}

void DataForm::updatePageMenu(Record *record, bool pageShown)
{
    if (!dataMenu)
        return;
    EdcUserPerm *permissions = study ? study->permissions() : nullptr;
    const bool hasFields = record && record->fieldCount() > 0;
    dataMenu->setReviewImagesEnabled(record && record->imageCount() > 0);
    dataMenu->setContextEnabled(hasFields && isImageId(record->imageId()));
    dataMenu->setPagePropertiesEnabled(pageShown);
    dataMenu->setPageProblemsEnabled(hasFields && !Record::isMissed(record, false));
    dataMenu->setPageHistoryEnabled(hasFields && permissions
                                    && (permissions->hasReport(QStringLiteral("ZT_SBhistory"), false)
                                        || permissions->hasReport(QStringLiteral("*"), false)));
    dataMenu->setPageDdeEnabled(pageShown && workMode == DdeMode && !readOnly);
    // Deleting a page needs the reason dialog of missed records, which this
    // version does not have yet.
    dataMenu->setDeletePageEnabled(false);
}

QString DataForm::pagePositionText() const
{
    QTreeWidgetItem *subjectItem = plateItem && plateItem->parent() ? plateItem->parent()->parent() : nullptr;
    if (!subjectItem)
        return QString();
    const int taskPosition = plateItem->text(RecordTree::ColTask).toInt();
    if (recTree->isShowingSelectedOnly() && taskPosition > 0)
        return tr("%1 - %2 of %3 task records")
                .arg(subjectItem->text(RecordTree::ColLabel))
                .arg(taskPosition)
                .arg(subjectItem->text(RecordTree::ColTask).toInt());
    return tr("%1 - %2 of %3")
            .arg(subjectItem->text(RecordTree::ColLabel))
            .arg(plateItem->text(RecordTree::ColIndex).toInt())
            .arg(subjectItem->text(RecordTree::ColIndex).toInt());
}

QString DataForm::taskLabelText() const
{
    return taskLabel->text();
}

bool DataForm::checkPageAccess()
{
    if (!plateItem || !study)
        return true;
    Record *record = plateItem->record;
    const int plate = columnNumber(plateItem, RecordTree::ColKey);
    const int visit = columnNumber(plateItem, RecordTree::ColVisit);
    QTreeWidgetItem *subjectItem = plateItem->parent() ? plateItem->parent()->parent() : nullptr;
    QTreeWidgetItem *siteItem = subjectItem ? subjectItem->parent() : nullptr;
    Plate *definition = study->getPlate(plate);
    const int expected =
            definition ? int(definition->getFields().size()) + 8 + (definition->isSequenceCoded() ? 1 : 0) : -1;
    if (!record || record->fieldCount() == expected)
        return true;

    QString pageLabel = definition && study->pageMap()
        ? study->pageMap()->getPageLabel(definition, visit, QString(), nullptr, true, -1)
        : QString();
    if (pageLabel.isEmpty() && definition)
        pageLabel = definition->getDescription(true);
    VisitRecord *visitRecord = study->visitMap() ? study->visitMap()->getVisit(visit) : nullptr;
    QString visitLabel = visitRecord ? visitRecord->getLabel(visit) : QString();
    if (visitLabel.isEmpty())
        visitLabel = QString::number(visit) + QLatin1Char(' ') + tr("(none)");
    const qint64 subject = subjectItem ? subjectItem->text(RecordTree::ColKey).toLongLong() : 0;
    QString text = tr("<b>Site:</b> %1, <b>Subject:</b> %2, <b>Visit:</b> %3, <b>Page:</b> %4")
                           .arg(siteItem ? siteItem->text(RecordTree::ColKey).toInt() : 0)
                           .arg(study->subjectAlias(quint64(subject)), visitLabel, pageLabel);
    if (record->status() == 9) {
        text += tr("<br><br>No permission on this page.");
        slotRecordStatusMessage(tr("No permission on this page"), true);
    } else {
        text += tr("<br><br>The definition of this page has changed. This page needs to be reviewed centrally "
                   "before it can be accessed again. Notify the study coordinator.");
        slotRecordStatusMessage(tr("Page definition has changed"), true);
    }
    taskLabel->setText(pagePositionText());
    showCritical(this, QCoreApplication::applicationName() + tr(" - Error"), text);
    return false;
}

void DataForm::showSaveLabel(Record *record)
{
    const int level = recordLevel(record);
    if (workMode == ViewMode || readOnly) {
        ui->saveLvl->setText(tr("Save [%1]").arg(level));
        ui->saveLvl->setToolTip(tr("view mode: current level %1").arg(levelCaption(level)));
        return;
    }
    int saveTo = saveLevel;
    if (workMode == EditMode)
        saveTo = level != 0 ? level : (finalAllowed ? saveLevel : 0);
    else if (record->isNew || (record->isPending() && level == 0))
        saveTo = finalAllowed ? saveLevel : 0;
    static const char *const letters = " emvd";
    static const char *const tips[] = {"", "edit mode: current level %1, save to %2",
                                       "modify mode: current level %1, save to %2",
                                       "validate mode: current level %1, save to %2",
                                       "DDE mode: current level %1, save to %2"};
    const QChar letter = QLatin1Char(letters[workMode]);
    ui->saveLvl->setText(tr("Save %1[%2->%3]").arg(letter == QLatin1Char(' ') ? QString() : QString(letter))
                                 .arg(level)
                                 .arg(saveTo));
    ui->saveLvl->setToolTip(tr(tips[workMode]).arg(levelCaption(level), levelCaption(saveTo)));
}

void DataForm::slotPageDeleted(RecordTreeItem *plate_item)
{
    if (!plate_item)
        return;
    recTree->refreshPlateItem(plate_item);
    slotPlateSelected(plate_item, readOnly);
    recTree->setFocus(Qt::OtherFocusReason);
}

void DataForm::slotTaskCompleted(int sid, qint64 pid, int vst, int plt)
{
    if (plateItem && edcTask && plateItem->text(RecordTree::ColTask).toInt() > 0)
        edcTask->markRecord(sid, pid, vst, plt, true);
}

// ---- left pane and view preferences ---------------------------------------------------------

void DataForm::showLeftPane(bool shown)
{
    leftPaneShown = shown;
    const int whole = ui->mainSplitter->width();
    ui->mainSplitter->setSizes(shown ? QList<int>{whole / 4, whole - whole / 4} : QList<int>{0, whole});
    if (shown) {
        const QPoint origin = ui->ctlBtn->mapToGlobal(QPoint(0, 0));
        autoShowRect = QRect(origin, QSize(ui->recQryRsnSplitter->width() + ui->ctlBtn->width() + 10,
                                           ui->ctlBtn->height()));
    }
}

void DataForm::slotAutoShow()
{
    if (largeScreen)
        return;
    paneMode = (paneMode + 1) % 3;
    ui->mainSplitter->setChildrenCollapsible(true);
    ui->ctlBtn->setArrowType(paneMode == 0 ? Qt::RightArrow : paneMode == 1 ? Qt::LeftArrow : Qt::DownArrow);
    showLeftPane(paneMode != 1);
    if (paneMode == 1)
        autoShowRect = QRect();
}

void DataForm::setLeftPaneMode(int mode)
{
    // A stored mode out of range starts the pane shown.
    const int wanted = mode >= 0 && mode <= 2 ? mode : 0;
    paneMode = (wanted + 2) % 3;
    slotAutoShow();
}

bool DataForm::event(QEvent *e)
{
    // The automatic pane folds away once the mouse has left it.
    if (paneMode == 2 && leftPaneShown && e->type() != QEvent::Paint && !autoShowRect.contains(QCursor::pos())
        && !ui->recQryRsnSplitter->geometry().contains(mapFromGlobal(QCursor::pos())))
        showLeftPane(false);
    return QWidget::event(e);
}

void DataForm::applyViewFlags(int flags)
{
    const bool aliasesChanged = (flags ^ viewFlags) & RecordTree::UseSubjectAlias;
    viewFlags = flags;
    recTree->setPreferences2(flags);
    if (aliasesChanged || (study && study->usesSubjectAlias()))
        recTree->refreshSubjectLabels();
}

// ---- image window -------------------------------------------------------------------------

bool DataForm::isImageWindowShown() const
{
    return ui->imgBtn->isChecked() && !ui->crfFm->isHidden();
}

void DataForm::closeImageWindow()
{
    ui->imgBtn->setChecked(false);
    ui->crfFm->hide();
    ui->imgFm->show();
    ui->imgSplitter->setSizes({100, 0});
}

void DataForm::slotImgBtn()
{
    if (!ui->imgBtn->isChecked()) {
        closeImageWindow();
        if (FieldWidget *field = currentFieldWidget()) {
            if (field->editorWidget())
                field->editorWidget()->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    ui->crfFm->show();
    if (layoutFlags & ((1 << 0) | (1 << 16))) {
        // The image takes the whole area.
        recTree->setFocus(Qt::OtherFocusReason);
        ui->imgFm->hide();
        ui->imgSplitter->setSizes({0, 100});
    } else {
        ui->imgFm->show();
        QList<int> sizes = imgSplitterSizes;
        if (sizes.isEmpty()) {
            const bool vertical = ui->imgSplitter->orientation() == Qt::Vertical;
            const int whole = vertical ? ui->imgSplitter->height() : ui->imgSplitter->width();
            sizes = {whole / 2, whole - whole / 2};
        }
        ui->imgSplitter->setSizes(sizes);
    }
    if (plateItem && plateItem->record)
        crfView->showRecord(plateItem->record, imgView && page == imgViewPage.get() ? imgView->blindRects() : nullptr);
}

void DataForm::slotChangeImageIcon(bool b)
{
    imageAvailable = b;
    if (b) {
        hideCrfTimer->stop();
        if (layoutFlags & (1 << 5))
            ui->imgBtn->setChecked(true);
        if (ui->imgBtn->isChecked() && ui->crfFm->isHidden())
            ui->crfFm->show();
    } else if (layoutFlags & (1 << 0)) {
        closeImageWindow();
    } else {
        hideCrfTimer->start(200);
    }
    ui->imgBtn->update();
}

void DataForm::slotHideCrfWindow()
{
    imageAvailable = false;
    if (layoutFlags & ((1 << 0) | (1 << 5)))
        closeImageWindow();
    ui->imgBtn->update();
}

void DataForm::tabShown(bool shown)
{
    if (!shown) {
        if (imgBtnMemory && ui->imgBtn->isChecked()) {
            closeImageWindow();
            imgBtnMemory = 2;
        }
        return;
    }
    if (imgBtnMemory == 0) {
        imgBtnMemory = ui->imgBtn->isChecked() ? 2 : 1;
        return;
    }
    if (imgBtnMemory == 2) {
        ui->imgBtn->setChecked(true);
        slotImgBtn();
    }
}

void DataForm::slotFullScreen()
{
    slotEnterFullScreen();
}

void DataForm::slotEnterFullScreen()
{
    if (window()->isFullScreen()) {
        slotExitFullScreen();
        return;
    }
    ui->btnFm->hide();
    ui->recQryRsnSplitter->hide();
    imgFmWasShown = !ui->imgFm->isHidden();
    ui->imgFm->hide();
    ui->crfFm->layout()->setContentsMargins(0, 0, 0, 0);
    emit EnterFullScreen();
}

void DataForm::slotExitFullScreen()
{
    if (!window()->isFullScreen())
        return;
    emit ExitFullScreen();
    ui->recQryRsnSplitter->show();
    ui->btnFm->show();
    if (imgFmWasShown)
        ui->imgFm->show();
    ui->crfFm->layout()->setContentsMargins(1, 1, 1, 1);
}

// ---- modes, level and lock mode ----------------------------------------------------------------

QString DataForm::levelCaption(int level) const
{
    const QString label = study ? study->levelLabel(level) : QString();
    if (label.isEmpty())
        return QStringLiteral("': %1'").arg(level);
    return QStringLiteral("'%1: %2'").arg(label).arg(level);
}

void DataForm::replaceSaveLabel(QChar letter, int saveTo, const QString &tip)
{
    QString text = ui->saveLvl->text();
    const int bracket = text.indexOf(QLatin1Char('['));
    if (bracket < 1)
        return;
    if (text.at(bracket - 1) != QLatin1Char(' ') || !letter.isSpace())
        text[bracket - 1] = letter;
    if (bracket + 4 < text.size())
        text[bracket + 4] = QChar(QLatin1Char('0' + saveTo));
    ui->saveLvl->setText(text);
    ui->saveLvl->setToolTip(tip);
}

void DataForm::slotModeLevelChanged(EDC_Work new_mod, int new_lvl)
{
    if (!plateItem || !plateItem->record) {
        workMode = new_mod;
        saveLevel = new_lvl;
        return;
    }
    const int previous = workMode;
    workMode = new_mod;
    saveLevel = new_lvl;
    if (new_mod == ViewMode || readOnly || viewOnly || (new_mod == DdeMode && previous != DdeMode)
        || !recTree->isPageChanged()) {
        slotRecordStatusMessage(QString(), false);
        slotPlateSelected(plateItem, new_mod == ViewMode);
        return;
    }
    Record *record = plateItem->record;
    const int current = recordLevel(record);
    int saveTo = new_lvl;
    if (page) {
        page->setMode(new_mod);
        page->setLevel(new_lvl);
    }
    if ((new_mod == ValidateMode || new_mod == ModifyMode) && (record->isNew || (record->isPending() && current == 0))
        && !finalAllowed)
        saveTo = 0;
    if (new_mod == EditMode && !(current == 0 && finalAllowed))
        saveTo = current;
    static const char *const letters = " emvd";
    static const char *const tips[] = {"", "edit mode: current level %1, save to %2",
                                       "modify mode: current level %1, save to %2",
                                       "validate mode: current level %1, save to %2",
                                       "DDE mode: current level %1, save to %2"};
    replaceSaveLabel(QLatin1Char(letters[new_mod]), saveTo,
                     tr(tips[new_mod]).arg(levelCaption(current), levelCaption(saveTo)));
}

void DataForm::relabelCurrentLevel(int newLevel, bool saveToInTip)
{
    QString text = ui->saveLvl->text();
    const int bracket = text.indexOf(QLatin1Char('['));
    if (bracket < 1 || bracket + 1 >= text.size())
        return;
    const int old = text.at(bracket + 1).digitValue();
    text[bracket + 1] = QChar(QLatin1Char('0' + newLevel));
    const int close = text.indexOf(QLatin1Char(']'), bracket);
    const QChar letter = text.at(bracket - 1);
    int saveTo = newLevel;
    if (letter == QLatin1Char('e')) {
        if (close > 0)
            text[close - 1] = QChar(QLatin1Char('0' + newLevel));
    } else if (saveToInTip && close > 0) {
        saveTo = text.at(close - 1).digitValue();
    }
    QString tip;
    if (letter == QLatin1Char('e'))
        tip = tr("edit mode: current level %1, save to %2").arg(levelCaption(newLevel), levelCaption(newLevel));
    else if (letter == QLatin1Char('m'))
        tip = tr("modify mode: current level %1, save to %2").arg(levelCaption(newLevel), levelCaption(saveTo));
    else if (letter == QLatin1Char('v'))
        tip = tr("validate mode: current level %1, save to %2").arg(levelCaption(newLevel), levelCaption(saveTo));
    else
        tip = tr("view mode: current level %1").arg(levelCaption(old));
    ui->saveLvl->setText(text);
    ui->saveLvl->setToolTip(tip);
}

void DataForm::slotCurrentPageLevelChanged(int new_lvl)
{
    if (!plateItem)
        return;
    relabelCurrentLevel(new_lvl, false);
}

void DataForm::slotRecordStatusChanged(int new_lvl)
{
    if (!plateItem)
        return;
    if (new_lvl >= 0)
        relabelCurrentLevel(new_lvl, true);
    if (study && plateItem->record)
        ui->formatMesg->setText(tr("Last Save: ") + study->formatServerTime(plateItem->record->lastField(), 0));
    recTree->refreshPlateItem(plateItem);
}

void DataForm::setLockMode(EDC_Lock mode)
{
    lockMode = mode;
    recTree->setLockMode(mode);
    if (page)
        page->setLockMode(mode);
    emit LockModeChanged(mode);
}

void DataForm::slotLockModeChanged(EDC_Lock mode)
{
    lockMode = mode;
    if (page)
        page->setLockMode(mode);
    slotRecordStatusMessage(QString(), false);
    emit LockModeChanged(mode);
    if (mode == LockViewOnly || mode == LockOffline) {
        if (page)
            page->setModified(false);
        recTree->setPageChanged(false);
    }
}

// ---- offering the saves ------------------------------------------------------------------------

void DataForm::slotValueChanged(Record *, int illegal, int unrslv, int missing, int reject, bool changed)
{
    illegalCount = illegal;
    unresolvedCount = unrslv;
    missingCount = missing;
    rejectedCount = reject;
    offerSaves(changed);
}

void DataForm::offerSaves(bool changed)
{
    const bool noProblems = illegalCount == 0 && unresolvedCount == 0 && missingCount == 0 && rejectedCount == 0;
    bool final = noProblems && finalAllowed;
    bool incomplete = finalAllowed;
    bool pending = pendingAllowed;
    bool modified = false;
    bool revert = false;
    if (final || incomplete || pending) {
        revert = changed || docChanged;
        modified = changed && page && page->isModified();
    }
    recTree->setPageChanged(modified || docChanged);
    recTree->setPageSaveState(final, incomplete, pending, illegalCount, unresolvedCount, missingCount, rejectedCount);
    if (dataMenu)
        dataMenu->setPageSaveEnabled(final, incomplete, pending, revert);
    else
        slotPageSaveEnabled(final, incomplete, pending);
    if (plateItem && plateItem->record && Record::isMissed(plateItem->record, false) && ui->lostBtn->isVisible()) {
        recTree->setPageChanged(true);
        ui->lostBtn->setEnabled(true);
    }
}

void DataForm::slotPageSaveEnabled(bool final, bool incomplete, bool pending)
{
    ui->finalBtn->setEnabled(final);
    ui->incompleteBtn->setEnabled(incomplete);
    ui->pendingBtn->setEnabled(pending);
    ui->saveLvl->update();
}

bool DataForm::isSaveOffered(int status) const
{
    switch (status) {
    case 1:
        return ui->finalBtn->isEnabled();
    case 2:
        return ui->incompleteBtn->isEnabled();
    case 3:
        return ui->pendingBtn->isEnabled();
    case 5:
        return ui->lostBtn->isVisible() && ui->lostBtn->isEnabled();
    default:
        return false;
    }
}

QString DataForm::saveLabelText() const
{
    return ui->saveLvl->text();
}

// ---- saving ---------------------------------------------------------------------------------------

void DataForm::slotSaveFinal()
{
    signNow = hasSignFields;
    if (confirmSignature(QString(), false))
        saveWithStatus(1);
}

void DataForm::slotSaveIncomplete()
{
    signNow = hasSignFields && !signFinalOnly;
    if (confirmSignature(QString(), false))
        saveWithStatus(2);
}

void DataForm::slotSavePending()
{
    signNow = false;
    if (!maySign && hasSignFields)
        setWidgetStateFlagB(2);
    saveWithStatus(3);
}

void DataForm::slotSaveLost()
{
    if (!plateItem || !plateItem->record || !page)
        return;
    signNow = false;
    Record *record = plateItem->record;
    Record *edit = page->editRecord();
    if (!Record::isMissed(record, false) || !record->lostRecord() || !edit)
        return;
    edit->setLostRecord(copyOfMissedEntry(record->lostRecord()));
    saveWithStatus(5);
}

bool DataForm::confirmSignature(const QString &message, bool askPassword)
{
    if (!maySign) {
        if (hasSignFields)
            setWidgetStateFlagB(2);
        return true;
    }
    if (signNow) {
        QString text = QStringLiteral("<p align=center><b><font size=+1>") + tr("This page is eligible for signing.")
            + QStringLiteral("</font></b></p><p align=left>")
            + tr("By entering your username and password, you are executing your electronic signature, which is "
                 "the legally binding equivalent of your handwritten signature. Your electronic signature on this "
                 "form indicates that you confirm that the information provided is accurate and true, according to "
                 "site operating procedures and Good Clinical Practice (GCP) guidelines.")
            + QStringLiteral("</p>");
        if (study && !study->isSsoSession())
            text += QStringLiteral("<p align=center><b>") + tr("Enter password:") + QStringLiteral("</b></p>");
        return askPasswordToSave(text, currentRecordKey(), QCoreApplication::applicationName() + tr(" - Save"),
                                 QPixmap());
    }
    if (askPassword)
        return askPasswordToSave(message, currentRecordKey(), QCoreApplication::applicationName() + tr(" - Save"),
                                 QPixmap());
    return true;
}

void DataForm::discardPendingWork()
{
    discardTriggers();
    if (ecHost && ecHost->needList())
        ecHost->needList()->discardPending();
}

void DataForm::discardTriggers()
{
    if (triggers && !triggerRunning)
        triggers->clear();
}

bool DataForm::runSaveChecks(int status)
{
    const bool checks = status != 3 || !edcTask || edcTask->currentEditChecks();
    if (checks) {
        setSavingPage(true);
        runExitEditChecks(currentFieldWidget(), true);
        if (applyEditCheckExitRequest(true))
            return false;
        if (page)
            page->runPlateExitChecks();
        if (applyEditCheckExitRequest(true))
            return false;
    }
    const int requested = fieldWidgetsFlagC();
    if (requested >= 0) {
        if (page)
            page->focusField(requested);
        setSavingPage(false);
        setWidgetStateFlagC(-1);
        discardPendingWork();
        return false;
    }
    const bool problems = illegalCount > 0 || unresolvedCount > 0 || missingCount > 0 || rejectedCount > 0;
    if (status == 1 && problems) {
        showWarning(this, QCoreApplication::applicationName() + tr(" - Save"),
                    tr("This page can not be saved with status Final<br>because of problems identified by edit "
                       "checks.")
                            + tr("<br><br>Select Incomplete to save changes to this record."));
        setSavingPage(false);
        discardPendingWork();
        return false;
    }
    return true;
}

void DataForm::reportNothingSaved()
{
    // The page's changes stay on screen and the tree stays on the page: the
    // user sees that the server stored nothing.
    slotRecordStatusMessage(tr("Nothing saved."), false);
    setSavingPage(false);
    discardPendingWork();
}

void DataForm::checkListOrigin()
{
    if (listPlate <= 0 || listStale || !plateItem || !plateItem->record)
        return;
    Record *record = plateItem->record;
    if (listPlate > 501 || listPlate == int(record->plateNumber())) {
        const QString key = QStringLiteral("%1|%2|%3")
                                    .arg(record->subjectId())
                                    .arg(record->visitNumber())
                                    .arg(record->plateNumber());
        if (key != listKeys)
            listStale = true;
    }
}

void DataForm::afterWrite(int status)
{
    checkListOrigin();
    if (ecHost && ecHost->needList()) {
        NeedList *needs = ecHost->needList();
        needs->commitPending();
        if (recTree->subjectItem())
            recTree->applyActionRules(recTree->subjectItem());
    }
    recTree->setPageChanged(false);
    if (plateItem)
        recTree->refreshPlateItem(plateItem);
    if (page)
        page->setModified(false);
    setSavingPage(false);
    slotClearMessages();
    emit QcLoaded(plateItem);
    emit RsnLoaded(plateItem);
    Q_UNUSED(status);
}

void DataForm::moveOnAfterSave(int requestedField)
{
    RecordTreeItem *saved = plateItem;
    if (requestedField == -1) {
        recTree->nextRecord(edcTask && edcTask->hasRecords());
        if (recTree->currentPlateItem() == saved && saved) {
            recTree->reloadRecord(saved);
            slotPlateSelected(saved, readOnly);
        }
    } else if (saved) {
        recTree->reloadRecord(saved);
        slotPlateSelected(saved, readOnly);
    }
    if (page && (!currentFieldWidget() || requestedField >= 0))
        page->focusField(qMax(requestedField, 0));
    recTree->emitKeyListChanged();
}

bool DataForm::saveWithStatus(int status)
{
    if (!plateItem || !page)
        return false;
    SaveScope scope(this);
    if (!::finishFieldEdit(true, true, true) || applyEditCheckExitRequest(true))
        return false;
    if (!runSaveChecks(status))
        return false;
    int requested = fieldWidgetsFlagC();
    if (requested == -1 && edcTask && edcTask->hasRecords() && plateItem->record
        && !edcTask->containsRecord(qint64(plateItem->record->subjectId()), int(plateItem->record->visitNumber()),
                                    int(plateItem->record->plateNumber())))
        requested = 0;
    const RecordPage::SaveOutcome outcome = page->saveRecord(status);
    if (outcome == RecordPage::SaveFailed) {
        // The record view told why; every change stays on the page and the tree
        // stays where it is.
        setSavingPage(false);
        discardPendingWork();
        return false;
    }
    if (outcome == RecordPage::SaveNothingWritten) {
        reportNothingSaved();
        return false;
    }
    afterWrite(status);
    QList<TriggerPage> pageList;
    RecordTreeItem *named = requested > 0 ? nullptr : runTriggerQueue(&pageList);
    if (applyEditCheckExitRequest(true))
        return true;
    if (ecHost && ecHost->needList() && recTree->subjectItem())
        recTree->applyActionRules(recTree->subjectItem());
    if (requested != -1 || !goToTriggerPage(named, pageList))
        moveOnAfterSave(requested);
    discardPendingWork();
    return true;
}

bool DataForm::goToTriggerPage(RecordTreeItem *result, const QList<TriggerPage> &pageList)
{
    if (result) {
        RecordTreeItem *saved = plateItem;
        if (recTree->selectPlate(result) == result) {
            if (result == saved) {
                recTree->reloadRecord(saved);
                slotPlateSelected(saved, readOnly);
            }
            return true;
        }
    }
    for (const TriggerPage &entry : pageList) {
        if (!entry.show)
            continue;
        const QStringList keys = entry.key.split(QLatin1Char('|'));
        return keys.size() == 4
            && recTree->goToPlate(keys.at(0).toInt(), keys.at(1).toLongLong(), keys.at(2).toInt(), keys.at(3).toInt());
    }
    return false;
}

void DataForm::slotRunTriggerQueue()
{
    QList<TriggerPage> pageList;
    RecordTreeItem *named = runTriggerQueue(&pageList);
    if (!applyEditCheckExitRequest(true)) {
        if (edcTask && edcTask->currentMode() == ViewMode) {
            recTree->releaseLocks(false);
            lockMode = LockViewOnly;
            if (page) {
                page->setLockMode(LockViewOnly);
                page->setModified(false);
            }
            slotRecordStatusMessage(QString(), false);
            emit LockModeChanged(LockViewOnly);
            recTree->setPageChanged(false);
        }
        goToTriggerPage(named, pageList);
    }
    discardTriggers();
}

namespace {

void listTriggerPage(QList<DataForm::TriggerPage> *pageList, const QString &key, bool show)
{
    for (DataForm::TriggerPage &entry : *pageList) {
        if (entry.key == key) {
            entry.show = show;
            return;
        }
    }
    pageList->append({key, show});
}

} // namespace

RecordTreeItem *DataForm::runTriggerQueue(QList<TriggerPage> *pageList)
{
    pageList->clear();
    if (!triggers || triggers->count() == 0 || !study)
        return nullptr;
    RecordTreeItem *startItem = plateItem;
    RecordTreeItem *subjectItem = recTree->subjectItem();
    // Where the run started: site, subject, visit, plate.
    QList<qint64> start {subjectItem ? columnNumber(subjectItem->parent(), RecordTree::ColKey) : -1,
                         subjectItem ? subjectItem->text(RecordTree::ColKey).toLongLong() : -1, -1, 0};
    RecordTreeItem *result = nullptr;
    bool taskUpdated = false;
    triggers->trace(QStringLiteral("> Firing triggers:"), false);
    QProgressDialog progress(tr("Run ZTtrigger. Please wait..."), QString(), 0, triggers->count());
    progress.setWindowTitle(QCoreApplication::applicationName() + tr(" - ZTtrigger"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumSize(320, 150);
    progress.setMinimumDuration(5000);
    progress.setValue(0);
    triggerRunning = true;
    for (int index = 0; index < triggers->count(); ++index) {
        runTriggerItem(index, &start, &startItem, &result, pageList, &taskUpdated);
        recTree->setPageChanged(false);
        progress.setValue(index + 1);
        QCoreApplication::processEvents();
    }
    slotPlateSelected(nullptr, true);
    triggerRunning = false;
    triggers->clear();
    plateItem = startItem;
    progress.setValue(progress.maximum());
    triggers->trace(QStringLiteral("> End of triggers"), false);
    if (!plateItem && !result && start.at(0) >= 0 && start.at(1) >= 0 && start.at(2) >= 0
        && start.at(3) > 0)
        recTree->goToPlate(int(start.at(0)), start.at(1), int(start.at(2)), int(start.at(3)));
    if (taskUpdated)
        slotUpdateT_Message();
    return result;
}

// One queued record: located in the tree (or on the scratch page), run, and
// written when it changed. A record of another subject that is to be shown
// closes the tree's subject, and the run then forgets where it started.
void DataForm::runTriggerItem(int index, QList<qint64> *start, RecordTreeItem **startItem, RecordTreeItem **result,
                              QList<TriggerPage> *pageList, bool *taskUpdated)
{
    TriggerItem *trigger = triggers->item(index);
    if (!trigger)
        return;
    if (trigger->isCurrent)
        triggers->refreshItem(index);
    slotPlateSelected(nullptr, true);
    const bool sameSubject = trigger->subject == start->at(1);
    RecordTreeItem *item = nullptr;
    if (sameSubject) {
        item = recTree->findOpenPlateItem(int(start->at(0)), trigger->subject, trigger->visit, trigger->plate);
    } else {
        const int site = study->siteList() ? study->siteList()->getSiteForSubject(quint64(trigger->subject)) : 0;
        if (*startItem) {
            (*start)[2] = columnNumber(*startItem, RecordTree::ColVisit);
            (*start)[3] = columnNumber(*startItem, RecordTree::ColKey);
        }
        if (trigger->action > 0) {
            if (recTree->subjectItem())
                recTree->collapseSubjectById(recTree->currentSubjectId());
            *startItem = nullptr;
            *start = {-1, -1, -1, 0};
        }
        auto *visitItem = static_cast<RecordTreeItem *>(scratchPlate->parent());
        auto *subjectItem = static_cast<RecordTreeItem *>(visitItem->parent());
        scratchPlate->setText(RecordTree::ColKey, QString::number(trigger->plate));
        scratchPlate->setText(RecordTree::ColVisit, QString::number(trigger->visit));
        visitItem->setText(RecordTree::ColKey, QString::number(trigger->visit));
        subjectItem->setText(RecordTree::ColKey, QString::number(trigger->subject));
        scratchSite->setText(RecordTree::ColKey, QString::number(site));
        for (QTreeWidgetItem *level : {static_cast<QTreeWidgetItem *>(scratchPlate),
                                       static_cast<QTreeWidgetItem *>(visitItem),
                                       static_cast<QTreeWidgetItem *>(subjectItem)}) {
            level->setText(RecordTree::ColTask, QString());
            level->setText(RecordTree::ColDone, QString());
        }
        item = scratchPlate;
        if (trigger->action > 0 && !*result)
            listTriggerPage(pageList,
                            QStringLiteral("%1|%2|%3|%4").arg(site).arg(trigger->subject).arg(trigger->visit).arg(
                                    trigger->plate),
                            true);
    }
    plateItem = item;
    if (!item || !trigger->record)
        return;
    if (trigger->action < 5 && trigger->record->isMissed() && trigger->record->lostRecord()
        && !triggers->replaceMissedRecord(index, true))
        return;
    trigger->replaced = item->record;
    item->record = trigger->record;
    triggers->trace(QStringLiteral("> Trigger: ID=%1 visit=%2 plate=%3 status=%4 level=%5 action=%6")
                            .arg(trigger->subject)
                            .arg(trigger->visit)
                            .arg(trigger->plate)
                            .arg(trigger->status)
                            .arg(trigger->level)
                            .arg(trigger->action),
                    true);
    if (sameSubject && trigger->action >= 5) {
        visitCheck(trigger, item, result, *pageList);
        return;
    }
    if (trigger->action >= 5 || !page)
        return;
    QString body;
    if (!page->runTriggerRecord(item, trigger, &body))
        return;
    if (body.isEmpty()) {
        if (!sameSubject && trigger->action != 2 && trigger->action != 4) {
            const int site = int(scratchSite->text(RecordTree::ColKey).toInt());
            listTriggerPage(pageList,
                            QStringLiteral("%1|%2|%3|%4").arg(site).arg(trigger->subject).arg(trigger->visit).arg(
                                    trigger->plate),
                            false);
        }
        if (trigger->action == 4 && edcTask && edcTask->hasRecords()
            && edcTask->addRecord(trigger->subject, trigger->visit, trigger->plate, false, false))
            *taskUpdated = true;
        if (sameSubject && (trigger->action == 4 || trigger->action == 2) && !(edcTask && edcTask->hasRecords()))
            visitCheck(trigger, item, result, *pageList);
        return;
    }
    triggers->forgetCachedRecord(trigger->subject, trigger->visit, trigger->plate);
    if (!triggers->putRecordText(index, body))
        return;
    if (Record *written = page->editRecord()) {
        item->record->setField(0, written->field(0));
        item->record->setField(1, written->field(1));
    }
    item->record->isNew = false;
    if (edcTask && edcTask->hasRecords() && trigger->action > 2) {
        edcTask->addRecord(trigger->subject, trigger->visit, trigger->plate, false, false);
        *taskUpdated = true;
    }
    if (sameSubject) {
        recTree->refreshPlateItem(item);
        if (trigger->action > 0)
            visitCheck(trigger, item, result, *pageList);
    }
    return;
}

void DataForm::visitCheck(TriggerItem *trigger, RecordTreeItem *item, RecordTreeItem **result,
                          const QList<TriggerPage> &pageList)
{
    NeedList *needs = ecHost ? ecHost->needList() : nullptr;
    const NeedEntry *rule = needs ? needs->find(trigger->visit, trigger->plate, false) : nullptr;
    if (rule && rule->action == 0)
        return;
    const bool shownPage = std::any_of(pageList.cbegin(), pageList.cend(), [](const TriggerPage &p) { return p.show; });
    if (!*result && !shownPage)
        *result = item;
    if (item->parent())
        recTree->refreshOpenSubject(static_cast<RecordTreeItem *>(item->parent()));
}

void DataForm::slotSaveChange(SaveMode mode)
{
    if (!plateItem || !page)
        return;
    SaveScope scope(this);
    int type = mode;
    if (type == SaveMissed) {
        Record *record = plateItem->record;
        Record *edit = page->editRecord();
        if (record && edit && Record::isMissed(record, false) && record->lostRecord())
            edit->setLostRecord(copyOfMissedEntry(record->lostRecord()));
        else
            type = SaveDiscard;
    }
    if (type >= SaveFinal && type <= SavePending && !runSaveChecks(type))
        return;
    if (type != SaveDiscard) {
        const RecordPage::SaveOutcome outcome = page->saveRecord(type);
        if (outcome == RecordPage::SaveFailed) {
            setSavingPage(false);
            discardPendingWork();
            return;
        }
        if (outcome == RecordPage::SaveNothingWritten) {
            // The tree keeps its changed flag and so stays on the page.
            reportNothingSaved();
            return;
        }
        afterWrite(type);
        QList<TriggerPage> pageList;
        RecordTreeItem *named = runTriggerQueue(&pageList);
        if (applyEditCheckExitRequest(true))
            return;
        if (keysChangedSinceOpen)
            recTree->setCurrentItem(nullptr);
        if (ecHost && ecHost->needList() && recTree->subjectItem())
            recTree->applyActionRules(recTree->subjectItem());
        goToTriggerPage(named, pageList);
    } else {
        page->setModified(false);
        recTree->setPageChanged(false);
        discardPendingWork();
    }
    recTree->emitKeyListChanged();
    discardPendingWork();
}

bool DataForm::saveMissedState(int status)
{
    if (!page || !plateItem)
        return false;
    SaveScope scope(this);
    const RecordPage::SaveOutcome outcome = page->saveRecord(status);
    if (outcome == RecordPage::SaveNothingWritten)
        reportNothingSaved();
    if (outcome != RecordPage::SaveWritten)
        return false;
    checkListOrigin();
    recTree->setPageChanged(false);
    page->setModified(false);
    slotClearMessages();
    RecordTreeItem *item = plateItem;
    recTree->reloadRecord(item);
    recTree->refreshPlateItem(item);
    slotPlateSelected(item, false);
    page->focusField(0);
    return true;
}

void DataForm::slotSaveReset()
{
    if (!plateItem)
        return;
    AskForm ask(this);
    ask.setMessage(QCoreApplication::applicationName() + tr(" - Revert to Last Save"), QString(),
                   tr("<br>Discard changes and revert to last saved state?"), false);
    if (ask.exec() != QDialog::Accepted)
        return;
    slotPlateSelected(plateItem, readOnly);
    recTree->setFocus(Qt::OtherFocusReason);
}

// ---- the record tree's questions ----------------------------------------------------------------

bool DataForm::finishFieldEdit()
{
    return ::finishFieldEdit(true, true, true);
}

bool DataForm::isPageModified() const
{
    return page && page->isModified();
}

int DataForm::askSave(Record *record, const PageSaveState &state)
{
    SaveForm form(this, true);
    form.setRecord(study, record, state.finalAllowed, state.incompleteAllowed, state.pendingAllowed, state.illegal,
                   state.unresolved, state.missing, state.rejected);
    form.resize(form.sizeHint());
    if (form.exec() != QDialog::Accepted)
        return 0;
    return form.choice();
}

int DataForm::endOfListPrompt(const EndOfListPrompt &prompt, bool show)
{
    NextMesg mesg(study, this);
    mesg.setSubject(recTree->currentSubjectId(), false);
    mesg.setWindowTitle(prompt.title);
    mesg.setMessage(prompt.message);
    mesg.setTopText(prompt.topText);
    mesg.setNextText(prompt.nextText);
    mesg.setNextEnabled(prompt.nextEnabled);
    mesg.resize(mesg.sizeHint());
    if (show)
        mesg.exec();
    else
        mesg.takeDefault();
    return mesg.result() == QDialog::Accepted ? mesg.choice() : 0;
}

int DataForm::focusFieldNumber() const
{
    return page ? page->focusFieldNumber() : -1;
}

void DataForm::historyFieldMarks(bool focusOnly, QList<int> *hidden, QList<int> *marked) const
{
    if (page)
        page->historyFieldMarks(focusOnly, hidden, marked);
}

// ---- position ---------------------------------------------------------------------------------------

QString DataForm::positionKey() const
{
    QTreeWidgetItem *item = plateItem ? plateItem : recTree->currentItem();
    if (!item)
        return QStringLiteral("|||");
    QStringList numbers;
    for (QTreeWidgetItem *level = item; level; level = level->parent())
        numbers.prepend(level->text(RecordTree::ColKey));
    if (numbers.size() == 1 && !item->isExpanded())
        return QStringLiteral("|||");
    while (numbers.size() < 4)
        numbers.append(QString());
    for (QString &number : numbers) {
        if (!number.isEmpty())
            number = QString::number(number.toLongLong());
    }
    return numbers.join(QLatin1Char('|'));
}

bool DataForm::openPositionKey(const QString &key)
{
    if (key.isEmpty() || key == QLatin1String("|||"))
        return false;
    const QStringList parts = key.split(QLatin1Char('|'));
    if (parts.size() < 4)
        return false;
    const int site = parts.at(0).toInt();
    const qint64 subject = parts.at(1).toLongLong();
    if (!parts.at(3).isEmpty())
        return openPage(site, subject, parts.at(2).toInt(), parts.at(3).toInt());
    if (!parts.at(2).isEmpty())
        return recTree->goToVisit(site, subject, parts.at(2).toInt());
    if (!parts.at(1).isEmpty())
        return recTree->goToSubject(site, subject);
    if (!parts.at(0).isEmpty())
        return recTree->goToSite(site);
    return false;
}

bool DataForm::openPage(int site, qint64 subject, int visit, int plate)
{
    return recTree->goToPlate(site, subject, visit, plate);
}

void DataForm::setListContext(int plate, const QString &keys)
{
    listPlate = plate;
    listStale = false;
    listKeys = keys;
}

void DataForm::setListMode(bool value)
{
    listStale = false;
    fromList = value;
    if (value)
        listViewBtn->setEnabled(true);
    listViewBtn->setText(value ? tr("Return to List View") : tr("Switch to List View"));
}

void DataForm::setReviewKeys(qint64 pid, int vst, int plt)
{
    reviewPid = pid;
    reviewVisit = vst;
    reviewPlate = plt;
    setReturnToImageView(true);
}

void DataForm::setReturnToImageView(bool on)
{
    EdcUserPerm *permissions = study ? study->permissions() : nullptr;
    const bool mayView = permissions
        && (permissions->hasTool(7) || permissions->hasTool(21) || permissions->hasTool(22) || permissions->hasTool(25));
    faxViewBtn->setVisible(on && mayView);
}

void DataForm::clearTaskPosition()
{
    taskPid = -1;
    taskSite = taskVisit = taskPlate = -1;
}

bool DataForm::collapseSite(int site)
{
    if (!recTree->collapseSiteById(site))
        return false;
    clearTaskPosition();
    return true;
}

bool DataForm::closeSubjectBinder()
{
    if (recTree->subjectItem() && !recTree->collapseSubjectById(recTree->currentSubjectId()))
        return false;
    clearTaskPosition();
    return true;
}

void DataForm::reopenTaskPosition()
{
    if (taskSite >= 0 && taskPlate > 0)
        openPage(taskSite, taskPid, taskVisit, taskPlate);
}

bool DataForm::openDataField(int sid, qint64 pid, int vst, int plt, int fld, int, bool add)
{
    if (!::finishFieldEdit(true, true, true) || !runExitEditChecks(currentFieldWidget(), true))
        return false;
    const bool reached = recTree->goToField(sid, pid, vst, plt, fld, add);
    if (reached && ui->imgBtn->isChecked()) {
        ui->imgBtn->setChecked(false);
        slotImgBtn();
    }
    return reached;
}

bool DataForm::openDataPatient(int sid, qint64 pid)
{
    return recTree->goToSubject(sid, pid);
}

bool DataForm::openDataVisit(int sid, qint64 pid, int vst)
{
    return recTree->goToVisit(sid, pid, vst);
}

bool DataForm::openDataQuery(int sid, qint64 pid)
{
    return recTree->goToFirstQueryField(sid, pid);
}

bool DataForm::openSite(int sid)
{
    return recTree->goToSite(sid);
}

RecordTreeItem *DataForm::findPageItem(int sid, qint64 pid, int vst, int plt) const
{
    return recTree->findOpenPlateItem(sid, pid, vst, plt);
}

QString DataForm::pageLevelText(int sid, qint64 pid, int vst, int plt) const
{
    return recTree->plateLevelText(sid, pid, vst, plt);
}

bool DataForm::releaseLock()
{
    return recTree->releaseLocks(false);
}

bool DataForm::leaveRecord()
{
    if (!recTree->confirmLeaveCurrentPage())
        return false;
    releaseLock();
    return true;
}

void DataForm::scrollToCurrentPage()
{
    if (plateItem && plateItem->treeWidget() == recTree)
        static_cast<QTreeWidget *>(recTree)->scrollToItem(plateItem);
}

void DataForm::emitQcLoaded()
{
    if (plateItem && !readOnly)
        emit QcLoaded(plateItem);
}

void DataForm::emitRsnLoaded()
{
    if (plateItem && !readOnly)
        emit RsnLoaded(plateItem);
}

void DataForm::setEditCheckLevel(int level)
{
    if (!page)
        return;
    page->setLevel(level);
    if (workMode == EditMode || workMode == ModifyMode) {
        workMode = ValidateMode;
        page->setMode(ValidateMode);
    }
}

void DataForm::updateImportAction()
{
    if (!dataMenu || !study || !edcTask)
        return;
    EdcUserPerm *permissions = study->permissions();
    dataMenu->setImportCrfsEnabled(edcTask->currentMode() != ViewMode && permissions
                                   && permissions->importSubjectCrfTool && !study->isReadOnly());
}

// ---- problems and field changes ------------------------------------------------------------

void DataForm::showPageSummary(const QString &titleSuffix, const QString &summary)
{
    DisplayForm window(this);
    window.setWindowTitle(QCoreApplication::applicationName() + titleSuffix);
    window.setContent(summary, !Qt::mightBeRichText(summary), true);
    window.exec();
}

int DataForm::currentPanelCode() const
{
    return panelCategories.value(0);
}

// The Field menu follows the query the panel puts first.
void DataForm::slotPanelQueries(const QStringList &texts, const QList<int> &categories)
{
    Q_UNUSED(texts)
    panelCategories = categories;
    if (dataMenu)
        dataMenu->slotQcProbChanged(currentPanelCode());
}

void DataForm::slotShowProblem()
{
    if (imgView && plateItem)
        showPageSummary(tr(" - List All Outstanding Problems on This Page"), imgView->problemSummary());
}

void DataForm::slotShowDDE()
{
    if (imgView && plateItem)
        showPageSummary(tr(" - DDE Status"), imgView->ddeSummary());
}

void DataForm::slotFieldRevert(FieldWidget *w, Record *rec)
{
    if (!w || !w->field || w->isKeyField() || !rec || rec->fieldCount() == 0 || !rec->workingCopy())
        return;
    AskForm ask(this);
    ask.setMessage(QCoreApplication::applicationName() + tr(" - Confirm"), QStringLiteral(" "),
                   tr("OK to revert changes to this field?")
                           + tr("<br><br><b>Field:</b> %1").arg(w->field->getExpandedDescription(true)),
                   true);
    if (ask.exec() != QDialog::Accepted)
        return;
    Record *edit = rec->workingCopy();
    const int number = w->field->getNumber(true);
    if (RSN_record *reason = edit->findReason(number, true)) {
        emit ReasonDeleted(qlonglong(rec->subjectId()), int(rec->visitNumber()), int(rec->plateNumber()), number);
        edit->removeReasonLike(reason);
    }
    edit->clearQueriesOfField(number);
    w->revertToStored();
}

// ---- messages -----------------------------------------------------------------------------------------

void DataForm::slotRecordStatusMessage(const QString &mesg, bool readonly)
{
    // Without a lock nothing can be saved: the line says so whatever it was given.
    const bool locked = lockMode != LockViewOnly;
    ui->statusMesg->setText(locked ? mesg : tr("view mode"));
    ui->statusMesg->setToolTip(locked ? mesg : QString());
    statusReadOnly = locked ? readonly : true;
    ui->statusIcon->update();
}

QString DataForm::statusMessage() const
{
    return ui->statusMesg->text();
}

void DataForm::slotTaskMessage(const QString &mesg)
{
    ui->tMesg->setText(mesg);
}

void DataForm::slotHelpMessage(const QString &mesg)
{
    static const QLatin1String ecPrefix("EC_HELP:");
    if (mesg.startsWith(ecPrefix)) {
        // An edit check's help: the line shows it plainly, its own window in full.
        const QString help = mesg.mid(ecPrefix.size());
        if (!helpWindow) {
            helpWindow = new DisplayForm(this);
            helpWindow->setOutputButtons(true, false);
            helpWindow->setWindowTitle(QCoreApplication::applicationName() + tr(" - zthelp"));
        }
        FieldWidget *field = currentFieldWidget();
        emit FieldHelp(field ? help : QString(), field && field->field ? field->field->getDescription(true) : QString());
        const bool html = Qt::mightBeRichText(help);
        helpWindow->setContent(help, !html, true);
        ui->helpMesg->setText(html ? QTextDocumentFragment::fromHtml(help).toPlainText() : help);
        ui->helpMesg->setToolTip(help);
        ui->helpIcon->show();
    } else {
        ui->helpIcon->hide();
        ui->helpMesg->setText(QTextDocumentFragment::fromHtml(mesg).toPlainText());
        ui->helpMesg->setToolTip(mesg);
    }
    ui->helpMesg->setVisible(!ui->helpMesg->text().isEmpty());
    ui->helpMesg->setCursorPosition(0);
}

void DataForm::slotShowZThelp()
{
    if (helpWindow)
        helpWindow->exec();
}

DisplayForm *DataForm::ecHelpWindow() const
{
    return helpWindow;
}

QString DataForm::helpToolTip() const
{
    return ui->helpMesg->toolTip();
}

void DataForm::slotUpdateT_Message()
{
    const bool active = edcTask && edcTask->hasRecords();
    ui->tMesg->setText(active ? tr("Task: %1/%2").arg(edcTask->doneCount()).arg(edcTask->recordCount()) : QString());
    ui->tMesg->setToolTip(active ? tr("Task: completed/total") : QString());
    ui->tMesg->setVisible(active);
    ui->prevTaskBtn->setVisible(active);
    ui->nextTaskBtn->setVisible(active);
}

QString DataForm::taskProgressText() const
{
    return ui->tMesg->text();
}

QString DataForm::helpMessage() const
{
    return ui->helpMesg->text();
}

void DataForm::slotFormatMessage(const QString &mesg)
{
    ui->formatMesg->setText(mesg);
}

void DataForm::slotClearMessages()
{
    ui->formatMesg->clear();
    slotHelpMessage(QString());
    ui->finalBtn->setEnabled(false);
    ui->incompleteBtn->setEnabled(false);
    ui->pendingBtn->setEnabled(false);
    if (dataMenu)
        dataMenu->setPageSaveEnabled(false, false, false, false);
}

// ---- focus and keys ----------------------------------------------------------------------------------------

void DataForm::focusFirstSaveButton()
{
    for (QPushButton *button : {ui->finalBtn, ui->incompleteBtn, ui->pendingBtn}) {
        if (button->isVisible() && button->isEnabled()) {
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    emit FocusInFirstField();
}

void DataForm::slotFocusOutFirstField()
{
    resetFieldFocusState();
    setFocusTransitionState(-1);
    if (ui->lostBtn->isVisible() && ui->lostBtn->isEnabled())
        ui->lostBtn->setFocus(Qt::OtherFocusReason);
    else if (!ui->lostBtn->isVisible())
        focusFirstSaveButton();
    else
        emit FocusInLastField();
}

void DataForm::slotFocusOutLastField()
{
    resetFieldFocusState();
    setFocusTransitionState(1);
    if (ui->lostBtn->isVisible()) {
        if (ui->lostBtn->isEnabled())
            ui->lostBtn->setFocus(Qt::OtherFocusReason);
        else
            emit FocusInFirstField();
        return;
    }
    focusFirstSaveButton();
}

void DataForm::moveFocusAmongSaveButtons(QAbstractButton *button, bool forward)
{
    const auto leave = [this, button](bool next) {
        button->clearFocus();
        setFocusTransitionState(next ? 1 : -1);
        if (next)
            emit FocusInFirstField();
        else
            emit FocusInLastField();
    };
    if (button == ui->lostBtn)
        return leave(forward);
    const QList<QPushButton *> order {ui->finalBtn, ui->incompleteBtn, ui->pendingBtn};
    const int index = int(order.indexOf(static_cast<QPushButton *>(button)));
    for (int i = index + (forward ? 1 : -1); i >= 0 && i < order.size(); i += forward ? 1 : -1) {
        if (order.at(i)->isEnabled()) {
            order.at(i)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    leave(forward);
}

bool DataForm::handleEscape()
{
    QWidget *focus = QApplication::focusWidget();
    bool onPage = false;
    for (QWidget *w = focus; w && w != this; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (name.startsWith(QLatin1String("plt")) || name == QLatin1String("missingBtn")
            || name == QLatin1String("finalBtn") || name == QLatin1String("incompleteBtn")
            || name == QLatin1String("pendingBtn")) {
            onPage = true;
            break;
        }
    }
    if (!onPage)
        return false;
    // The record tree is the first (and until the navigation buttons and the
    // side panel are there, the only) stop of the focus chain outside the page.
    focus->clearFocus();
    recTree->setFocus(Qt::OtherFocusReason);
    return true;
}

bool DataForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->ctlBtn && paneMode == 2) {
        if (event->type() == QEvent::Enter)
            showLeftPane(true);
        else if (event->type() == QEvent::Leave && !autoShowRect.contains(QCursor::pos()))
            showLeftPane(false);
    }
    if (event->type() == QEvent::KeyRelease && watched != recTree
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && handleEscape())
        return true;
    if (watched == recTree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        FieldWidget *field = currentFieldWidget();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && plateItem && field && field->editorWidget()) {
            field->editorWidget()->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    auto *button = qobject_cast<QAbstractButton *>(watched);
    const bool saveButton = button
        && (button == ui->lostBtn || button == ui->finalBtn || button == ui->incompleteBtn
            || button == ui->pendingBtn);
    if (saveButton && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            moveFocusAmongSaveButtons(button, !shift);
            return true;
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Up:
            moveFocusAmongSaveButtons(button, false);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            moveFocusAmongSaveButtons(button, true);
            return true;
        default:
            break;
        }
    }
    if (saveButton && event->type() == QEvent::FocusIn) {
        QStringList problems;
        if (button == ui->incompleteBtn || button == ui->pendingBtn) {
            if (illegalCount > 0)
                problems << tr("%1 illegal values").arg(illegalCount);
            if (missingCount > 0)
                problems << tr("%1 required values").arg(missingCount);
            if (unresolvedCount > 0)
                problems << tr("%1 unresolved queries").arg(unresolvedCount);
            if (rejectedCount > 0)
                problems << tr("%1 rejected reasons").arg(rejectedCount);
        }
        slotHelpMessage(problems.join(QStringLiteral(", ")));
    }
    if (watched == ui->saveLvl && event->type() == QEvent::Paint) {
        paintSaveLabel();
        return true;
    }
    if (saveButton && event->type() == QEvent::Paint) {
        const int kind = button == ui->finalBtn ? 2 : button == ui->incompleteBtn ? 3 : button == ui->pendingBtn ? 4 : 0;
        QPainter painter(button);
        StatusPainter::paintStatusButton(button, &painter, kind,
                                         button == ui->incompleteBtn && !ui->finalBtn->isEnabled(),
                                         button->isDown(), button->underMouse() && button->isEnabled());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DataForm::paintSaveLabel()
{
    // The label shows the mode and levels without the word "Save", coloured by
    // the best save the page offers.
    QString text = ui->saveLvl->text();
    text.remove(tr("Save")).remove(QStringLiteral("Save"));
    QColor colour(128, 128, 128);
    if (ui->finalBtn->isEnabled())
        colour = QColor(0, 204, 0);
    else if (ui->incompleteBtn->isEnabled())
        colour = QColor(255, 0, 0);
    else if (ui->pendingBtn->isEnabled())
        colour = QColor(255, 153, 0);
    QPainter painter(ui->saveLvl);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(ui->saveLvl->rect()).adjusted(1, 2, -1, -2);
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(colour.darker(130));
    painter.drawText(box, Qt::AlignCenter, text.trimmed());
}

// ---- tabs and program -------------------------------------------------------------------------------------

void DataForm::markDataViewCurrent()
{
    if (!dataMenu)
        return;
    const QList<QAction *> &views = dataMenu->viewActions();
    for (int i = 0; i < views.size(); ++i)
        views.at(i)->setChecked(i == MenuSet::ViewData);
}

void DataForm::slotGotoEdcTab(int tab_id)
{
    if (tab_id == kDataTab)
        return;
    taskPid = -1;
    taskSite = taskVisit = taskPlate = -1;
    // The page is left as the record tree leaves it: a changed page is saved,
    // discarded or kept, as the user answers the save question.
    if (!recTree->confirmLeaveCurrentPage()) {
        markDataViewCurrent();
        return;
    }
    if (plateItem) {
        QTreeWidgetItem *subjectItem = plateItem->parent() ? plateItem->parent()->parent() : nullptr;
        taskPlate = columnNumber(plateItem, RecordTree::ColKey);
        taskVisit = columnNumber(plateItem, RecordTree::ColVisit);
        taskPid = subjectItem ? subjectItem->text(RecordTree::ColKey).toLongLong() : -1;
        taskSite = subjectItem ? columnNumber(subjectItem->parent(), RecordTree::ColKey) : -1;
    }
    emit GotoEdcTab(tab_id);
    recTree->closeCurrentPage();
    hideReturnButtons();
}

void DataForm::slotSwitchToBatchView()
{
    slotGotoEdcTab(10);
}

void DataForm::slotSwitchToQryView()
{
    slotGotoEdcTab(3);
}

void DataForm::slotSwitchToRsnView()
{
    slotGotoEdcTab(4);
}

void DataForm::slotSwitchToFaxView()
{
    qint64 pid = -1;
    int visit = -1;
    int plate = -1;
    if (plateItem) {
        QTreeWidgetItem *subjectItem = plateItem->parent() ? plateItem->parent()->parent() : nullptr;
        pid = subjectItem ? subjectItem->text(RecordTree::ColKey).toLongLong() : -1;
        visit = columnNumber(plateItem, RecordTree::ColVisit);
        plate = columnNumber(plateItem, RecordTree::ColKey);
    }
    const int field = plateItem && page ? qMax(page->focusFieldNumber(), 0) : 0;
    if (!closeSubjectBinder())
        return;
    emit GotoEdcTab(6);
    emit SwitchToFaxPage(pid, visit, plate, field, 0);
    hideReturnButtons();
}

void DataForm::slotSwitchToListView()
{
    if (!recTree->confirmLeaveCurrentPage())
        return;
    qint64 pid = -1;
    int visit = -1;
    int plate = -1;
    if (plateItem) {
        QTreeWidgetItem *subjectItem = plateItem->parent() ? plateItem->parent()->parent() : nullptr;
        pid = subjectItem ? subjectItem->text(RecordTree::ColKey).toLongLong() : -1;
        visit = columnNumber(plateItem, RecordTree::ColVisit);
        plate = columnNumber(plateItem, RecordTree::ColKey);
        taskPid = pid;
        taskVisit = visit;
        taskPlate = plate;
        taskSite = subjectItem ? columnNumber(subjectItem->parent(), RecordTree::ColKey) : -1;
    }
    const int field = plateItem && page ? qMax(page->focusFieldNumber(), 0) : 0;
    emit GotoEdcTab(9);
    recTree->closeCurrentPage();
    emit SwitchToListPage(pid, visit, plate, field, 0, fromList, listStale);
    qryViewBtn->hide();
    rsnViewBtn->hide();
}

void DataForm::slotShowPatientBinder()
{
    if (binderOpen) {
        if (!recTree->showBinderTaskRecords(false))
            return;
        binderOpen = false;
        binderBtn->setChecked(true);
        binderBtn->setText(tr("Show All Records for This Subject"));
    } else {
        if (!recTree->showBinderTaskRecords(true))
            return;
        binderOpen = true;
        binderBtn->setChecked(false);
        binderBtn->setText(tr("Show Task Records for This Subject"));
    }
}

void DataForm::slotUpdatePatientBinderBtn(bool is_selected)
{
    binderOpen = !is_selected;
    binderBtn->setChecked(is_selected);
    binderBtn->setText(is_selected ? tr("Show All Records for This Subject")
                                   : tr("Show Task Records for This Subject"));
}

void DataForm::slotPatientBinderOpened(bool binder_open)
{
    binderBtn->setEnabled(binder_open);
}

void DataForm::filterSubjects(int filter)
{
    if (recTree->showSubjects(filter))
        subjectFilter = filter;
    else if (dataMenu)
        dataMenu->setSubjectFilter(subjectFilter);
}

void DataForm::slotShowAllPatient()
{
    filterSubjects(2);
}

void DataForm::slotShowPotentialPatient()
{
    filterSubjects(3);
}

void DataForm::slotShowEnrollPatient()
{
    filterSubjects(4);
}

void DataForm::slotShowCompletePatient()
{
    filterSubjects(5);
}

void DataForm::slotShowIncompletePatient()
{
    filterSubjects(6);
}

void DataForm::slotGotoNextIncompletePatient()
{
    recTree->gotoNextIncompleteSubject();
}

void DataForm::slotGotoNextIncompleteVisit()
{
    recTree->gotoNextIncompleteVisit();
}

void DataForm::slotGotoNextIncompletePlate()
{
    recTree->gotoNextIncompletePage();
}

void DataForm::slotFieldSelected(int f_num)
{
    if (page)
        page->focusField(f_num);
}

void DataForm::slotFieldIndexSelected(int f_idx)
{
    if (imgView && page == imgViewPage.get())
        imgView->focusFieldAt(f_idx);
}

void DataForm::slotKeysChanged(RecordTreeItem *plate_item, int new_sid, qint64 new_pid, int new_vst, int new_plt,
                               bool to_new)
{
    if (!plate_item)
        return;
    if (page)
        page->setModified(false);
    recTree->setPageChanged(false);
    QTreeWidgetItem *subjectItem = plate_item->parent() ? plate_item->parent()->parent() : nullptr;
    const qint64 oldSubject = subjectItem ? subjectItem->text(RecordTree::ColKey).toLongLong() : -1;
    const int oldSite = subjectItem ? columnNumber(subjectItem->parent(), RecordTree::ColKey) : -1;
    emit UpdateKeys(oldSite, oldSubject, columnNumber(plate_item, RecordTree::ColVisit),
                    columnNumber(plate_item, RecordTree::ColKey), new_sid, new_pid, new_vst, new_plt);
    recTree->keysChanged(plate_item, new_sid, new_pid, new_vst, new_plt, to_new);
    keysChangedSinceOpen = true;
}

void DataForm::slotOpenNewPageOnKeyChange(int new_sid, qint64 new_pid, int new_vst, int new_plt, const QString &)
{
    if (recTree->openNewPageOnKeyChange(new_sid, new_pid, new_vst, new_plt) && page)
        page->focusField(0);
}

void DataForm::slotSwitchToScheduleView()
{
    emit GotoEdcTab(1);
}

void DataForm::slotCloseStudy()
{
    if (!recTree->confirmLeaveCurrentPage())
        return;
    recTree->releaseLocks(false);
    emit CloseStudy();
}

void DataForm::slotFileExit()
{
    // Nothing ends while a study, subject or page loads or a save is under way.
    if (isEcSuspended() || isSaveInProgress())
        return;
    if (!recTree->confirmLeaveCurrentPage())
        return;
    recTree->releaseLocks(false);
    emit QuitTool();
    QCoreApplication::quit();
}

#include "moc_dataform.cpp"
