#pragma once

#include "net/imgsetting.h"
#include "net/studysetting.h"
#include "shell/autologoutsplash.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class DB;
class DisplayForm;
class EdcLogin;
class EdcMenu;
class InputForm;
class PreferenceForm;
class QCalendarWidget;
class QFrame;
class QGridLayout;
class QMenu;
class QMenuBar;
class QWidgetAction;
class SettingsFile;
class Study;
class TabForm;
class WebUsage;
class ZTsqlite;

class BatchEditForm;
class DataForm;
class FaxForm;
class HistoryForm;
class ListForm;
class PatientForm;
class QueryForm;
class ReportForm;
class RsnForm;
class StatusForm;
class StudyForm;

// The one top-level window of ZTbrowse. It stays hidden behind the login
// window until a study is ready, then becomes the study window: the view
// container with its tab pages and the menu bar of the page shown. It owns
// the dialogs the client shares, the settings file and the study's settings
// row, watches all input for the automatic logout, and ends a session by
// starting the program anew (it never reconnects in place).
class ZAzid : public QMainWindow, public AutoLogoutSplash
{
    Q_OBJECT

public:
    // A "NewWindow" start passes the user name and password its predecessor
    // handed over; the login window signs in with them at once.
    ZAzid(QWidget *parent, Qt::WindowFlags flags, const QString &userName, const QString &password);
    ~ZAzid() override;

    // The entry keeps every argument but "-start=" for relaunching.
    void setRelaunchArguments(const QStringList &arguments) { relaunchArguments = arguments; }
    QStringList keptArguments() const { return relaunchArguments; }
    void setWebUsage(WebUsage *usage, const QStringList &servers);

    // ---- settings file ----
    bool openSettingsDatabase();
    bool prepareSettingsTable();
    void saveSettings();
    ZTsqlite *settingsDatabase() const { return settingsDb; }
    QString settingsWarning() const { return m_settingsWarning; }
    const StudySetting &studySettings() const { return studySetting; }
    StudySetting &studySettings() { return studySetting; }

    // ---- study window ----
    void buildStudyView();
    void wirePages();
    void installMenuBar();
    void applyStudy(Study *study);
    void applyToolPermissions();
    void setTabAllowed(int tab, bool allowed);
    bool isTabAllowed(int tab) const;
    void showStudyWindow();
    void closeStudy(bool ask);
    void closeOtherWindows();
    void applyMinimumWidth(QWidget *window, int word);

    TabForm *tabForm() const;
    EdcMenu *menuSets() const;
    EdcLogin *loginWindow() const;
    PreferenceForm *preferences() const { return preferenceDialog; }
    Study *openStudy() const;
    int databaseMode() const { return dbMode; }
    int idleLimitMinutes() const { return idleMinutes; }
    bool isLongJobRunning() const { return longJobRunning; }
    bool isSessionEnding() const { return sessionEnding; }
    // The exit code the window ended the event loop with; -1 while it has not.
    int exitCode() const { return m_exitCode; }
    // What ends the event loop (QCoreApplication::exit unless a test installs
    // its own; null restores it).
    using EventLoopEnder = void (*)(int code);
    static void setEventLoopEnder(EventLoopEnder ender);
    // What the window last told the user after a failed relaunch.
    QString lastNotice() const { return m_lastNotice; }
    // The Show Roles page of the open study (built on first use).
    QString roleInformation();

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void SessionTimeout();
    void EcLoaded(bool test_ec);

public Q_SLOTS:
    void slotLanguageChanged();
    void slotReloadLut();
    void slotReloadEc(bool test_ec);
    void slotSaveTaskSet();
    void slotPrintTaskSet();
    void slotChangePassword();
    void slotChangeContactInfo();
    void slotOpenPreference();
    void slotHelpContents();
    void slotHelpTask();
    void slotTaskInstruction();
    void slotHelpRole();
    void slotHelpStudy();
    void slotHelpPlate();
    void slotHelpField();
    void slotSetStudyHelp(const QString &msg);
    void slotSetPlateHelp(const QString &msg, const QString &name);
    void slotSetFieldHelp(const QString &msg, const QString &name);
    void slotOpenZTrouter();
    void slotRouterReady(DB *db);
    void slotCloseRouter();
    void slotExitRouter();
    void slotStudyReady(Study *work_study);
    void slotCloseStudy();
    void slotAboutToQuit();
    void slotSaveSettingOnTimeOut();
    void slotSaveResolutionSetting(bool is_HD);
    void slotEcCloseStudy();
    void slotEcLogoutSession(int code = 4);
    void slotPasswordFailure();
    void slotOpenDataPatient(int sid, qlonglong pid);
    void slotOpenDataVisit(int sid, qlonglong pid, int vst);
    void slotOpenDataQuery(int sid, qlonglong pid);
    void slotOpenDataField(int sid, qlonglong pid, int vst, int plt, int fld, int prb = 0);
    void slotSwitchToDataPlate(const QString &raster, int sid, qlonglong pid, int vst, int plt, int fld, int prb = 0);
    void slotSwitchToDataPlate(int sid, qlonglong pid, int vst, int plt, int fld, int prb = 0);
    void slotSwitchToDataPlate(int sid, qlonglong pid, int vst, int plt, int fld, int prb, const QString &type);
    void slotSwitchToFaxPage(qlonglong pid, int vst, int plt, int fld, int prb = 0);
    void slotGotoEdcTab(int tab_id);
    void slotOpenEdcTab(int tab_id);
    void slotLostConnection();
    void slotAutoLogout(const QString &header, const QString &mesg);
    void slotNewLogin();
    void slotClearCache();
    void slotPreferChanged(int new_pref);
    void slotPrefer2Changed(int new_pref2);
    void slotPreferLockChanged(int new_pref_lock);
    void slotPreferBkgdChanged(const QString &new_bg_type, bool emit_sig);
    void slotAutoLogoutChanged(int new_timeout, bool is_session);
    void slotECrfBgChanged(const QString &bg);
    void slotTraceEditCheck();
    void slotPageProperty(qlonglong pid, int vst_num, int plt_num);
    void slotFieldProperty(int plt_num, int fld_num);
    void slotSubmitPDF();
    void slotTransmitPDF();
    void slotCreatePatientPackage();
    void slotStartCreatePackage();
    void slotOdmExport();
    void slotOdmExportStart();
    void slotExitFullScreen();
    void slotEnterFullScreen();
    void slotMissedCodeChanged(const QString &code);
    void slotShowFieldDescChanged(bool b);
    void slotRem_LV_item(const QString &name, const QString &desc);
    void slotAdd_LV_item(const QString &name, const QString &desc);
    void slotRem_DV_item(const QString &name, const QString &desc);
    void slotAdd_DV_item(const QString &name, const QString &desc, const QString &instruct);

private Q_SLOTS:
    void slotSetLongJob(bool is_start);
    void slotDrfPathChanged(const QString &new_path);
    void slotSetDate(const QDate &date);
    void slotShowBatch();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // ---- login window (the parts that touch it) ----
    void makeLoginWindow(const QString &userName, const QString &password);
    void showLoginWindow();
    void hideLoginWindow();
    void deleteLoginWindow();
    void returnLoginWindowToStudyList(bool show);
    void setLoginWindowTitle(const QString &title);
    bool loginWindowSignedIn() const;
    bool loginWindowHidden() const;
    bool isLoginWindow(const QWidget *window) const;
    // Connects the menus' About, Certificate Info and Color Coding to the login window.
    void connectLoginHelp();
    // Gives the new view container the login window (its security padlock).
    void setTabFormLogin();
    // Ends the signed-in session of the login window (back to its sign-in page).
    void endLoginSession();
    bool loginWindowHasPassword() const;
    QString loginUserText() const;
    QString loginPasswordText() const;

    // ---- idle time ----
    void restartIdleTimer();
    qint64 idleMilliseconds() const;
    bool waitsForServer() const;
    void idleLogout();
    // Brings the window to the user's attention and waits (at most 10 s) for
    // one of the program's windows to become active.
    bool waitForActiveWindow();

    // ---- relaunch ----
    // Starts the program anew with the kept arguments plus "-start=<reason>"
    // (no such argument when reason is empty) and ends the event loop with 2.
    // While a reply is awaited the start waits for it; when the start fails
    // the user is taken back to the login window and told why.
    void relaunch(const QString &reason);
    // What every logout does before the relaunch: the other windows closed,
    // pending events run, media and display windows released.
    void releaseWindowsForLogout();
    // Closing the study at the user's request (menus, pages, an old setup).
    void closeStudyByUser();
    void relaunchFailed();
    void endEventLoop(int code);
    void tellUser(const QString &title, const QString &text, int iconType);

    // ---- study window helpers ----
    void setWindowTitleForTab(int tabId);
    QString closedStudyTitle() const;
    bool grantsTool(int tool) const;
    bool tabToolsGranted(int tab) const;
    int startTab();
    int fallbackTab(const QList<int> &order, int otherwise) const;
    void askAboutPreviousSession();
    QString previousSessionText() const;
    void spreadPreferenceWords();
    void showHelpWindow(DisplayForm *window);
    DisplayForm *sharedDisplay();
    void showInSharedDisplay(const QString &title, const QString &html, const QSize &size);
    void deleteDisplayWindows();
    void fillPreferenceDialog();

    bool longJobRunning = false;
    bool sessionEnding = false;
    bool clockInvalid = false;
    QDateTime idleSince;
    QTimer *settingsTimer = nullptr;
    QStringList relaunchArguments;
    QPointer<Study> study;
    StudySetting studySetting;
    int dbMode = 1;
    ImgSetting imageSetting;
    QPointer<EdcMenu> menus;
    QPointer<QMenuBar> installedMenuBar;
    QPointer<TabForm> tabs;
    QPointer<StudyForm> studyPage;
    QPointer<PatientForm> subjectPage;
    QPointer<DataForm> dataPage;
    QPointer<QueryForm> queryPage;
    QPointer<RsnForm> reasonPage;
    QPointer<FaxForm> imagePage;
    QPointer<ReportForm> reportPage;
    QPointer<StatusForm> statusPage;
    QPointer<ListForm> listPage;
    QPointer<HistoryForm> historyPage;
    QPointer<BatchEditForm> batchPage;
    PreferenceForm *preferenceDialog = nullptr;
    int idleMinutes = 10;
    bool routerOpen = false;
    QPointer<EdcLogin> login;
    QFrame *centralFrame = nullptr;
    QGridLayout *centralLayout = nullptr;
    QString rolePage;
    QPointer<DisplayForm> studyHelpWindow;
    QPointer<DisplayForm> plateHelpWindow;
    QPointer<DisplayForm> fieldHelpWindow;
    QPointer<DisplayForm> m_sharedDisplay;
    QString switchRaster;
    qint64 switchSubject = -1;
    int switchVisit = -1;
    int switchPlate = -1;
    InputForm *passwordDialog = nullptr;
    SettingsFile *m_settingsFile = nullptr;
    ZTsqlite *settingsDb = nullptr;
    QString m_settingsWarning;
    bool showFieldDescription = false;
    QString missedCode;
    QMenu *calendarMenu = nullptr;
    QWidgetAction *calendarAction = nullptr;
    QCalendarWidget *calendar = nullptr;

    bool ecLogoutStarted = false;
    bool m_relaunchStarted = false;
    QString m_pendingRelaunch;
    bool m_relaunchPending = false;
    int m_exitCode = -1;
    QString m_lastNotice;
};
