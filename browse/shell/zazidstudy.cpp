// The main window turning into the study window when the login window hands
// it a ready study.
#include "shell/zazid.h"

#include "base/processstate.h"
#include "fields/fieldwidgetstate.h"
#include "menus/edcmenu.h"
#include "menus/menuset.h"
#include "model/study.h"
#include "net/db.h"
#include "placeholders/batcheditform.h"
#include "recordview/dataform.h"
#include "placeholders/faxform.h"
#include "placeholders/historyform.h"
#include "placeholders/listform.h"
#include "placeholders/patientform.h"
#include "placeholders/queryform.h"
#include "placeholders/reportform.h"
#include "placeholders/rsnform.h"
#include "placeholders/statusform.h"
#include "placeholders/studyform.h"
#include "records/displaycolors.h"
#include "records/edcuserperm.h"
#include "shell/preferenceform.h"
#include "shell/tabform.h"
#include "widgets/askform.h"
#include "widgets/calendarwidget.h"
#include "widgets/displayform.h"
#include "widgets/inputform.h"
#include "widgets/mesgform.h"
#include "widgets/sharedlook.h"

#include <QApplication>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWidgetAction>

namespace {

// The order in which a start tab that may not be opened gives way, first
// after a resumed session, then after a fresh start (8 with the dashboard
// flag is the dashboard).
const QList<int> kResumeFallback { 11, 6, 2, 3, 4, 7, 8, 9, 10, 0, 1, 5 };
const QList<int> kStartFallback { 6, 3, 4, 7, 8, 9, 10, 0, 1, 5 };

} // namespace

void ZAzid::slotStudyReady(Study *work_study)
{
    resetFieldWidgetState();
    setEcSuspended(true);
    if (DB *db = work_study ? work_study->getDB() : nullptr) {
        imageSetting.server = db->hostName();
        imageSetting.login = db->getUserName();
        imageSetting.load();
    }
    clockInvalid = false;
    routerOpen = false;

    buildStudyView();
    if (work_study && work_study->setupVersionCompatible()) {
        QString error;
        work_study->compileStudyEditChecks(error);
    }
    applyStudy(work_study);
    hideLoginWindow();
    show();
    showStudyWindow();

    if (tabs && tabs->isVisible()) {
        emit EcLoaded(false);
        setEcSuspended(false);
        const QString title = QStringLiteral("ZTbrowse") + tr(" - Warning");
        if (clockInvalid) {
            tellUser(title,
                     tr("It appears that the local computer's date and time are incorrect. ZTbrowse has been set to "
                        "view only mode until the date and time are fixed and then login again."),
                     2);
        } else if (study && study->isReadOnly()) {
            tellUser(title,
                     tr("<b>This study is in Read-Only mode.</b><br><br>It is permitted to view but not change study:"
                        "<br>data, queries, reasons or images."),
                     2);
        }
    }
    setEcSuspended(false);
}

void ZAzid::buildStudyView()
{
    if (tabs) {
        centralLayout->removeWidget(tabs);
        delete tabs;
    }
    if (!menus) {
        menus = new EdcMenu(this);
        installMenuBar();
        connect(menus, &EdcMenu::FileSaveTask, this, &ZAzid::slotSaveTaskSet);
        connect(menus, &EdcMenu::FilePrintTask, this, &ZAzid::slotPrintTaskSet);
        connect(menus, &EdcMenu::FilePreference, this, &ZAzid::slotOpenPreference);
        connect(menus, &EdcMenu::ChangePassword, this, &ZAzid::slotChangePassword);
        connect(menus, &EdcMenu::ChangeContactInfo, this, &ZAzid::slotChangeContactInfo);
        connect(menus, &EdcMenu::ClearCache, this, &ZAzid::slotClearCache);
        connect(menus, &EdcMenu::NewLogin, this, &ZAzid::slotNewLogin);
        connectLoginHelp();
        connect(menus, &EdcMenu::HelpContent, this, &ZAzid::slotHelpContents);
        connect(menus, &EdcMenu::HelpTask, this, &ZAzid::slotHelpTask);
        connect(menus, &EdcMenu::HelpRole, this, &ZAzid::slotHelpRole);
        connect(menus, &EdcMenu::HelpStudy, this, &ZAzid::slotHelpStudy);
        connect(menus, &EdcMenu::HelpPlate, this, &ZAzid::slotHelpPlate);
        connect(menus, &EdcMenu::HelpField, this, &ZAzid::slotHelpField);
    }
    tabs = new TabForm(menus, centralFrame);
    setTabFormLogin();
    centralLayout->addWidget(tabs, 1, 0);
    wirePages();
    tabs->setTabBarVisible(false);
    connect(tabs, &TabForm::OpenEdcTab, this, &ZAzid::slotOpenEdcTab);
    slotGotoEdcTab(2);
}

void ZAzid::installMenuBar()
{
    QMenuBar *bar = menus ? menus->currentMenuBar() : nullptr;
    if (bar == installedMenuBar && bar)
        return;
    // The window deletes the bar it replaces.
    setMenuBar(bar ? bar : new QMenuBar(this));
    installedMenuBar = menuBar();
    installedMenuBar->installEventFilter(this);
    installedMenuBar->setAttribute(Qt::WA_MouseTracking, true);
    // A bar made without a parent would show only once the event loop runs.
    if (bar && isVisible() && !isFullScreen())
        installedMenuBar->show();
}

void ZAzid::wirePages()
{
    studyPage = tabs->studyPage();
    subjectPage = tabs->subjectPage();
    dataPage = tabs->dataPage();
    queryPage = tabs->queryPage();
    reasonPage = tabs->reasonPage();
    imagePage = tabs->imagePage();
    reportPage = tabs->reportPage();
    statusPage = tabs->statusPage();
    listPage = tabs->listPage();
    historyPage = tabs->historyPage();
    batchPage = tabs->batchPage();

    const QList<PlaceholderPage *> pages { studyPage, subjectPage, queryPage, reasonPage, historyPage,
                                           imagePage, reportPage, statusPage, listPage, batchPage };
    for (PlaceholderPage *page : pages) {
        connect(page, &PlaceholderPage::RunLongJob, this, &ZAzid::slotSetLongJob);
        connect(page, &PlaceholderPage::GotoEdcTab, this, &ZAzid::slotGotoEdcTab);
        connect(page, &PlaceholderPage::CloseStudy, this, &ZAzid::slotCloseStudy);
        connect(page, &PlaceholderPage::LogoutTool, dataPage.data(), &DataForm::slotFileExit);
    }
    connect(dataPage, &DataForm::RunLongJob, this, &ZAzid::slotSetLongJob, Qt::UniqueConnection);
    connect(dataPage, &DataForm::GotoEdcTab, this, &ZAzid::slotGotoEdcTab, Qt::UniqueConnection);
    connect(dataPage, &DataForm::CloseStudy, this, &ZAzid::slotCloseStudy, Qt::UniqueConnection);
    connect(dataPage, &DataForm::QuitTool, this, &ZAzid::slotAboutToQuit, Qt::UniqueConnection);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ZAzid::slotAboutToQuit, Qt::UniqueConnection);

    if (!calendarMenu) {
        calendarMenu = new QMenu(this);
        calendar = new CalendarWidget(calendarMenu);
        calendar->setMinimumDate(QDate(1900, 1, 1));
        calendar->setMaximumDate(QDate(2099, 12, 31));
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setGridVisible(true);
        calendar->setDateEditEnabled(false);
        calendarAction = new QWidgetAction(calendarMenu);
        calendarAction->setDefaultWidget(calendar);
        calendarMenu->addAction(calendarAction);
        connect(calendar, &QCalendarWidget::activated, this, &ZAzid::slotSetDate);
        connect(calendar, &QCalendarWidget::activated, calendarMenu, &QMenu::close);
    }
    // A study load forgets them: the date fields' calendar button finds them again.
    setCalendarMenu(calendarMenu);
    setCalendarWidget(calendar);
}

void ZAzid::applyStudy(Study *work_study)
{
    study = work_study;
    passwordDialog->setAskUserName(true);
    DB *db = study ? study->getDB() : nullptr;
    EdcUserPerm *permissions = study ? study->permissions() : nullptr;
    passwordDialog->setSession(db);

    if (db && !db->isServerClockValid() && permissions) {
        permissions->setReadOnly(true);
        clockInvalid = true;
    }
    if (permissions && permissions->saveLevels.isEmpty())
        permissions->setReadOnly(true);

    deleteDisplayWindows();
    const QString helpTitles[] = { tr(" - Study Help"), tr(" - Plate Help"), tr(" - Field Help") };
    QPointer<DisplayForm> *helpWindows[] = { &studyHelpWindow, &plateHelpWindow, &fieldHelpWindow };
    for (int i = 0; i < 3; ++i) {
        auto *window = new DisplayForm(nullptr);
        window->setOutputButtons(true, false);
        window->setWindowTitle(QStringLiteral("ZTbrowse") + helpTitles[i]);
        *helpWindows[i] = window;
    }

    const QString server = db ? db->hostName() : QString();
    const QString user = db ? db->getUserName() : QString();
    studySetting.server = server;
    studySetting.login = user;
    studySetting.studyName = study ? study->getName() : QString();
    studySetting.studyNumber = study ? study->studyNumber() : 0;
    studySetting.load();
    studySetting.preferLock = 0;

    if (studySetting.width > width())
        resize(studySetting.width, height());
    if (studySetting.height >= 1)
        resize(width(), studySetting.height);

    setAuditState(studySetting.auditState);
    setAuditShow(studySetting.auditShow);
    setAuditWindowRectText(studySetting.auditRect);
    setDocPanelMode(studySetting.docPanelMode);
    setDocPanelRectText(studySetting.docPanelRect);
    setReviewSplit(studySetting.reviewSplit);

    dbMode = permissions && permissions->isReadOnly() ? 0 : 1;
    menus->setDatabaseMode(dbMode == 0 ? tr("Database Mode: view only") : tr("Database Mode: lock subject"), QIcon());

    setSessionTitle(QStringLiteral("ZTbrowse [") + user + QLatin1Char('@') + server + QStringLiteral("] ")
                    + (study ? study->getName() : QString()));

    if (study) {
        const int maximum = study->maxAutoLogout();
        if (studySetting.timeout > 0)
            studySetting.timeout = maximum > 0 ? qMin(studySetting.timeout, maximum) : studySetting.timeout;
        else
            studySetting.timeout = study->defaultAutoLogout();
    }
    idleMinutes = studySetting.timeout > 0 ? studySetting.timeout : idleMinutes;

    fillPreferenceDialog();
    const QString background = preferenceDialog->eCrfColor();
    if (QColor::isValidColorName(background))
        displayColors().colors[6] = QColor(background);
    if (study) {
        const QString crfType = studySetting.bkgdType;
        for (auto it = study->crfTypeMap().cbegin(); it != study->crfTypeMap().cend(); ++it) {
            if (it.value() == crfType) {
                study->setCrfType(it.key(), false);
                break;
            }
        }
    }
    missedCode = studySetting.missedCode;
    showFieldDescription = studySetting.showDesc > 0;

    for (PlaceholderPage *page : QList<PlaceholderPage *> { studyPage, subjectPage, queryPage, reasonPage,
                                                             historyPage, imagePage, reportPage, statusPage,
                                                             listPage, batchPage })
        page->setStudy(study);
    dataPage->setStudy(study);

    applyToolPermissions();
    longJobRunning = false;
    rolePage.clear();
    setWindowTitle(sessionTitle());
    slotSetStudyHelp(study ? study->studyHelp() : QString());
}

void ZAzid::fillPreferenceDialog()
{
    PreferenceForm *dialog = preferenceDialog;
    dialog->setStudy(study);
    dialog->setLanguage(studySetting.language);
    setCurrentLanguage(dialog->language());
    QStringList crfTypes { tr("Default") };
    if (study) {
        for (const QString &name : study->crfTypeMap()) {
            if (!name.isEmpty())
                crfTypes.append(name);
        }
    }
    dialog->setCrfTypes(crfTypes);
    dialog->setMaxTimeout(study && study->maxAutoLogout() > 0 ? study->maxAutoLogout() : 999);
    dialog->setECrfColor(studySetting.eCrfBg);
    dialog->setECrfColorList(studySetting.eCrfBgList);
    dialog->setPreference(QStringLiteral("MissedCode"), studySetting.missedCode, 0);
    dialog->setDefaultView(studySetting.defaultView);
    dialog->setPreferences(studySetting.preference, studySetting.preference2, studySetting.preferLock,
                           studySetting.timeout, studySetting.sessionDays, studySetting.bkgdType);
    dialog->setDescriptionShown(studySetting.showDesc > 0);
}

// ---- tab permissions -------------------------------------------------------------

bool ZAzid::grantsTool(int tool) const
{
    const EdcUserPerm *permissions = study ? study->permissions() : nullptr;
    return permissions && permissions->grantsBrowseTool(tool);
}

bool ZAzid::tabToolsGranted(int tab) const
{
    const EdcUserPerm *permissions = study ? study->permissions() : nullptr;
    if (!permissions)
        return false;
    // "*" opens every page but the study home and the session history.
    auto any = [permissions](std::initializer_list<int> tools) {
        for (int tool : tools) {
            if (permissions->grantsBrowseTool(tool, tool != 1 && tool != 5))
                return true;
        }
        return false;
    };
    switch (tab) {
    case 0: return any({ 1 });
    case 1: return any({ 2 });
    case 2: return any({ 3, 8, 27, 28, 31 });
    case 3: return any({ 4 });
    case 4: return any({ 6 });
    case 5: return any({ 5 });
    case 6: return any({ 7, 21, 22, 25 });
    case 7: return any({ 9, 19 });
    case 8: return any({ 10 });
    case 9: return any({ 11, 20, 24 });
    case 10: return any({ 29 }) && study && !study->isReadOnly() && !isWebMode();
    case 11: return any({ 30 });
    default: return false;
    }
}

void ZAzid::applyToolPermissions()
{
    for (int tab : { 0, 1, 2, 6, 3, 4, 7, 8, 11, 9, 10, 5 })
        setTabAllowed(tab, tabToolsGranted(tab));
    for (int tab : { 2, 6, 3, 4, 7, 8, 11, 9, 10 })
        tabs->setTabVisible(tab, isTabAllowed(tab));
}

void ZAzid::setTabAllowed(int tab, bool allowed)
{
    for (PlaceholderPage *page : QList<PlaceholderPage *> { studyPage, subjectPage, queryPage, reasonPage,
                                                             imagePage, reportPage, statusPage, listPage, batchPage,
                                                             historyPage }) {
        if (page)
            page->setTabAllowed(tab, allowed);
    }
    if (dataPage)
        dataPage->setTabAllowed(tab, allowed);
}

bool ZAzid::isTabAllowed(int tab) const
{
    if (tab == 8 || tab == 11) {
        if (!study || !study->permissions())
            return statusPage && statusPage->isTabAllowed(tab);
        return grantsTool(30) || grantsTool(10);
    }
    if (tab == 2)
        return dataPage && dataPage->isTabAllowed(tab);
    const QList<PlaceholderPage *> byTab { studyPage, subjectPage, nullptr, queryPage, reasonPage, historyPage,
                                           imagePage, reportPage, nullptr, listPage, batchPage };
    PlaceholderPage *page = tab >= 0 && tab < byTab.size() ? byTab.at(tab) : nullptr;
    return page && page->isTabAllowed(tab);
}

// ---- showing the study window ------------------------------------------------------

void ZAzid::showStudyWindow()
{
    if (!tabs)
        return;
    const QRect available = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1920, 1080);
    if (!isRoamMode()) {
        resize(qMin(studySetting.width, available.width()), qMin(studySetting.height, available.height()));
        if (!isWebMode()) {
            moveWidgetOntoScreen(this, QPoint(studySetting.xpos, studySetting.ypos), size());
            if (pos() != QPoint(studySetting.xpos, studySetting.ypos))
                move(available.topLeft());
        }
    }
    applyMinimumWidth(this, 0);
    tabs->show();
    if (installedMenuBar) {
        installedMenuBar->show();
        installedMenuBar->clearFocus();
    }
    if (isRoamMode())
        showMaximized();

    if (study && !study->setupEmpty() && !study->setupVersionCompatible()) {
        MesgForm warning(this);
        warning.setIconType(2);
        warning.setWindowTitle(QStringLiteral("ZTbrowse") + tr(" - Warning"));
        warning.setMessage(study->setupNewerMajor()
                                   ? tr("<b>WARNING - newer study setup</b><br><br>The study setup is not compatible "
                                        "with the current<br>version of Quorvane.")
                                   : tr("<b>WARNING - old study setup</b><br><br>The study setup is older than the "
                                        "current version<br>of Quorvane. It needs to be migrated by a Quorvane<br>"
                                        "administrator using ZTupgrade before continuing."));
        warning.setMinimumSize(warning.sizeHint() + QSize(20, 20));
        warning.exec();
        if (!statusPage->isReportRunning())
            closeStudyByUser();
        return;
    }

    if (study) {
        if (currentLanguage() != study->currentLanguage() && !currentLanguage().isEmpty())
            study->setLanguage(currentLanguage());
        const bool alias = (preferenceDialog->preference2() & 0x80000) != 0;
        if (alias != study->usesSubjectAlias())
            study->setUseSubjectAlias(alias);
    }

    if (studySetting.logout >= 1 && studySetting.logout <= 4) {
        askAboutPreviousSession();
        return;
    }
    slotGotoEdcTab(startTab());
    spreadPreferenceWords();
}

int ZAzid::fallbackTab(const QList<int> &order, int otherwise) const
{
    for (int tab : order) {
        if (isTabAllowed(tab))
            return tab;
    }
    return otherwise;
}

int ZAzid::startTab()
{
    setCurrentViewKind(false);
    int tab = preferenceDialog->defaultView();
    if (tab == 11 && grantsTool(30)) {
        setCurrentViewKind(true);
        tab = 8;
    }
    if (isTabAllowed(tab))
        return tab;
    if (tab == 2 && grantsTool(30)) {
        setCurrentViewKind(true);
        return 8;
    }
    if (tab == 8 && isTabAllowed(2))
        return 2;
    return fallbackTab(kStartFallback, tab);
}

QString ZAzid::previousSessionText() const
{
    QString text;
    switch (studySetting.logout) {
    case 1: text = tr("The previous session was automatically logged out on<br>%1"); break;
    case 2: text = tr("The previous session was closed due to too many incorrect password attempts on<br>%1"); break;
    case 3: text = tr("The previous session was terminated due to communication problems on<br>%1"); break;
    default: text = tr("The previous session was closed by edit check on %1"); break;
    }
    text = text.arg(studySetting.logoutTime);
    if (studySetting.uncommitted) {
        const QStringList key = studySetting.record.split(QLatin1Char('|'));
        const qint64 subject = key.value(1).toLongLong();
        text += tr("<br>Site: %1").arg(key.value(0));
        text += tr(", Subject: %1").arg(subject > 0 && study ? study->subjectAlias(quint64(subject)) : key.value(1));
        text += tr(", Visit: %1").arg(key.value(2));
        text += tr(", Page: %1").arg(key.value(3));
        text += tr("</b><br>The changes on this page have been lost.") + tr("<br><b>Resume the previous session?</b>");
    } else {
        text += QStringLiteral("<br>") + tr("OK to resume the previous session?");
    }
    return text;
}

void ZAzid::askAboutPreviousSession()
{
    AskForm question(this);
    question.setMessage(QStringLiteral("ZTbrowse")
                                + (studySetting.logout == 1 ? tr(" - Resume Previous Session") : tr(" - Information")),
                        previousSessionText(), QString(), true);
    question.setButtonText(tr("Resume"), tr("Ignore"));
    question.setMinimumSize(question.sizeHint());
    if (question.exec() == 1) {
        setCurrentViewKind(false);
        int tab = studySetting.uncommitted ? 2 : studySetting.window;
        if (tab == 8 && grantsTool(30))
            setCurrentViewKind(true);
        if (!isTabAllowed(tab)) {
            tab = fallbackTab(kResumeFallback, tab);
            if (tab == 11) {
                setCurrentViewKind(true);
                tab = 8;
            }
        }
        slotGotoEdcTab(tab);
        spreadPreferenceWords();
        studySetting.logout = 0;
        return;
    }
    if (grantsTool(30) && (preferenceDialog->preference2() & 0x8)) {
        setCurrentViewKind(true);
        slotGotoEdcTab(8);
    } else {
        slotGotoEdcTab(startTab());
    }
    spreadPreferenceWords();
    studySetting.logout = 0;
}

void ZAzid::spreadPreferenceWords()
{
    // The pages that take the preference words arrive later; the record is kept.
    studySetting.logout = 0;
}

void ZAzid::applyMinimumWidth(QWidget *window, int word)
{
    if (!window)
        return;
    if (word <= 0)
        word = preferenceDialog->preference2();
    const int minimum = (word & 0x400) ? 1300 : 886;
    window->setMinimumWidth(minimum);
    if (window->width() < minimum)
        window->resize(minimum, window->height());
}
