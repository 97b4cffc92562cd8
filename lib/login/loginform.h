#pragma once

#include "net/bgqueue.h"
#include "net/db.h"
#include "net/passworddigest.h"
#include "net/proxyentry.h"
#include "ui_loginform.h"
#include "widgets/loginconfirmer.h"

#include <QImage>
#include <QMap>
#include <QPalette>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <functional>

class AboutDialog;
class BusyForm;
class DBEvent;
class LocalDB;
class LoginSettings;
class QAction;
class QMenu;
class ResetPassForm;
class SsoForm;
class Study;
class StudyList;
class StudyModel;
class StudyTable;
class StudyView;
class ZTWebView;
class ZTeditMenu;
class ZTeventLoop;
struct StudyItem;

// The login window of every desktop program. It owns the session with one server,
// signs the user in (password, security code or single sign-on), lists the user's
// studies, opens and loads the chosen one and hands it to the program's main window
// with StudyReady. It then stays as the keeper of the session. Each program derives
// its own login window and supplies the storage hooks.
class LoginForm : public QWidget, public Ui::LoginForm, public LoginConfirmer
{
    Q_OBJECT

public:
    LoginForm(QWidget *parent, const QString &title, const QString &programName);
    ~LoginForm() override;

    // ---- the session and the study (owned by the window) ------------------------
    DB *session() const { return m_session; }
    Study *study() const { return m_study; }
    StudyView *studyView() const { return m_studyView; }
    BusyForm *busyWindow() const { return m_busyWindow; }
    SsoForm *ssoForm() const { return m_ssoForm; }
    LocalDB *studyFileCache() const { return m_studyFileCache; }
    QString programName() const { return m_programName; }
    QString titleName() const { return m_titleName; }
    bool isLoggedIn() const { return loggedIn; }
    bool isCertificateValid() const { return certificateValid; }
    QString currentLanguageCode() const { return currentLanguage; }
    QString explanationKey() const { return m_errorKey; }
    QStringList savedServers() const { return serverList; }
    const QList<ProxyEntry> &rememberedProxies() const { return proxyEntries; }
    // The main window asks the window to open the image router as soon as the study list arrives.
    void setOpenRouterAfterList(bool on) { m_openRouterAfterList = on; }

    // ---- confirmation of the signed-in user (the credential dialog) -------------
    int checkPassword(QString password) override;
    int checkSso() override;
    QString userText() const override;
    int passwordMaxLength() const override;
    PasswordDigest loginPasswordDigest() const override { return m_loginPasswordDigest; }

    QString serverText() const;
    bool hasPassword() const;
    void clearStudyCache(bool all);
    bool canLogin();
    static bool isPlainToken(const QString &text);

    // ---- program hooks ----------------------------------------------------------
    virtual void saveLastStudy(const QString &server, const QString &user, int study);
    virtual int lastStudy(const QString &server, const QString &user);
    virtual QStringList registeredServerUsers(const QString &server);
    virtual QString registryValue(const QString &key, const QString &name);
    virtual bool recordWebLogin(const QString &server, const QString &user);
    virtual QString readServerHistory();
    virtual QString readProxyHistory();
    virtual void writeServerHistory(QString text);
    virtual void writeProxyHistory(QString text);

    // ---- saved servers, login settings and proxy --------------------------------
    bool openLoginSettings();
    void restoreLoginSettings();
    void saveLoginSettings();
    void fillServerBox();
    void loadServerList();
    void saveServerList();
    void loadProxySetting();
    void readProxySetting();
    void parseProxySetting(const QString &text, bool use);
    QString proxySettingText() const;
    void applyProxy();
    void saveProxySetting();
    void requestStudyLogos(bool cacheOnly);

    void setLogos(const QImage &wideLogo, const QImage &smallIcon);
    void setHomePage(const QString &html) { m_homePageOverride = html; }

    QSize sizeHint() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void StudyReady(Study *work_study);
    void LostConnection();
    void RouterReady(DB *d);
    void DBConnected(DB *d, QString msg);
    void RequestProcessed(int exit_code);
    void RunLongJob(bool is_start);

public slots:
    void slotCheckScreen();
    virtual void slotOpenSsoLogin();
    virtual void slotSsoError(QString err);
    virtual void slotSsoLogin(QByteArray id_token);
    virtual void slotSsoCheckError(QString err);
    virtual void slotSsoCheckPass(QByteArray id_token);
    virtual void slotSsoLogout();
    virtual void slotLogin();
    virtual void slotLogout();
    virtual void slotOpenStudy(StudyItem *item);
    virtual void slotOpenStudy();
    virtual void slotHelpAbout();
    virtual void slotHelpContents(QString chapter);
    void slotHelpContents();
    virtual void slotServerChanged();
    virtual void slotSwitchServer();
    virtual void slotSwitchUser();
    virtual void slotRemoveServer();
    virtual void slotContextMenuRequested();
    virtual void slotLaunchRouter();
    void slotShowLanguage();
    void slotChangeLanguage(QAction *act);
    void slotSessionTimeout();
    void slotLostConnection();
    void slotServerValidationFailed();
    bool changePassword(QString msg, bool stay_conn_on_cancel);
    void changeContactInfo();
    void refreshStudyList(bool show_studys);
    void refreshStudyList();
    void slotServerTimeout();
    void slotStudyReady();
    void slotStudyLoadFailed();
    void slotStudyLoadFailed(int err_code, QString err_str);
    void slotSetupLoadFailed(int err_code, QString err_str);
    void slotResetCanceled();
    void slotResetPassword(QString email);
    void slotShowCertificateInfo();
    void slotLoginInfo(QWidget *pw, bool align_right);
    void slotLoginInfo(QWidget *pw);
    void slotEncryptInfo(QWidget *pw, bool align_right);
    void slotEncryptInfo(QWidget *pw);
    void slotShowLink(QString link);
    void slotErrorInfo(QString key);
    void slotShowError(QString msg);

protected slots:
    void slotShowProxBox();
    void slotShowStudyBox();
    void slotShowProxyTab();
    void slotShowAboutTab();
    void slotShowHtml();
    void slotShowPass();
    void slotStudySelected(StudyItem *item);
    void slotEnableLogin();
    void slotReqLoginHtml();
    virtual void loadStudy();
    void slotProxyChanged();
    void slotProxyServerChanged();
    void slotLoginHtmlLoaded(bool b);
    void slotLoadStarted();
    void slotShowBusyWin();
    void slotWaitForConfirm(bool waiting);
    void slotLoadStudyLogos();
    void slotDoBGRequest(BGQueue::BG_Req type);

protected:
    bool event(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // ---- login and authorization ------------------------------------------------
    void startLogin();
    bool connectServer(const QString &server);
    void applyLoginPage(const QByteArray &body);
    void readAuthorization(DBEvent *reply);
    void fillErrorHelp();
    void sendAuthorization(const QString &server, bool explainMessage, const std::function<int()> &send);
    // ---- the study --------------------------------------------------------------
    void readStudyList(DBEvent *reply);
    void loadCachedStudy();
    // ---- connection information and language ------------------------------------
    void updateSecurityInfo();
    void findErrorHelp();
    void checkLanguageAction(QAction *act);
    // ---- interaction ------------------------------------------------------------
    void applyPageRules();
    void applyUserLabelRule(bool ssoOnly);
    void showHomePage();
    bool checkInputCharacters();
    void showStudies(const QStringList &lines);
    void applyPalette();

    // The session reset of a new login, a logout, a time-out or a cancelled password
    // change; the single sign-on login keeps the code row (full false).
    void resetSession(bool full);
    // The standing message text into mesgLbl.
    void showStandingMessage();
    void showBlueMessage(const QString &text);
    void startTimers(int busyMs, bool serverTimer);
    void stopTimers();
    // Ends a login the window refuses after the server accepted it: the session goes.
    void refuseAdmission(const QString &message);
    void setStandingMessageForVersion(const QString &serverVersion);
    void endLoad();
    void deleteStudy();
    void setChooserEnabled(bool on);
    bool isProgram(const char *name) const;

public:
    // The face of the window's push buttons, also worn by its pages' buttons.
    static QString buttonStyleSheet();
    // The arguments a restart of the program keeps: all but "-start=" and its reason.
    static QStringList keptArguments(const QStringList &arguments);

protected:
    bool keepsHistory() const;
    bool hasStudyFileCache() const;

    // ---- members (owned by the window) ------------------------------------------
    QPointer<DB> m_session;
    Study *m_study = nullptr;
    LoginSettings *loginSettings = nullptr;
    LocalDB *m_studyFileCache = nullptr;
    QStringList m_settingColumns;
    ZTeventLoop *m_waitLoop = nullptr;
    SsoForm *m_ssoForm = nullptr;
    bool m_ssoLogin = false;
    QString m_tenant;
    QString m_clientId;
    QString m_redirect;
    bool m_ssoOnly = false;
    int m_authorizeRequestId = 0;
    int m_logoRequestId = 0;
    int m_packageRequestId = 0;
    QTimer m_logoTimer;
    QTimer m_serverTimer;
    QSize m_preferredSize;
    QString currentLanguage;
    StudyView *m_studyView = nullptr;
    QPointer<StudyList> m_studyList;
    QPointer<StudyTable> m_studyTable;
    QPointer<StudyModel> m_studyModel;
    QString m_homePageOverride;
    ZTWebView *m_homePageView = nullptr;
    QFrame *m_proxyPage = nullptr;
    QFrame *m_aboutPage = nullptr;
    AboutDialog *m_aboutDialog = nullptr;
    ResetPassForm *m_resetForm = nullptr;
    QPushButton *m_openButton = nullptr;
    QToolButton *m_listButton = nullptr;
    QToolButton *m_iconButton = nullptr;
    QLabel *m_selectionLabel = nullptr;
    QList<QAction *> m_languageActions;
    QStringList m_languageNames;
    QStringList m_languageCodes;
    QMenu *m_languageMenu = nullptr;
    ZTeditMenu *m_serverMenu = nullptr;
    QAction *m_removeServerAction = nullptr;
    bool m_routerUser = false;
    bool loggedIn = false;
    bool m_proxyLabelFolded = false;
    bool m_resetMode = false;
    bool certificateValid = false;
    QStringList serverList;
    QString savedProxyText;
    QString currentProxyText;
    QString m_programName;
    QString m_titleName;
    QString m_settingsKey;
    QString m_serverVersion;
    QStringList m_registeredServers;
    QStringList m_registryEntries;
    bool m_studyOpenedAutomatically = false;
    bool m_openRouterAfterList = false;
    int m_passwordCheckResult = 0;
    PasswordDigest m_loginPasswordDigest;
    QImage m_wideLogo;
    QImage m_smallIcon;
    QImage m_extraLogo;
    QString m_versionText;
    QString signatureAlgorithm;
    QString sessionCipher;
    QString sessionProtocol;
    QTimer m_busyTimer;
    BusyForm *m_busyWindow = nullptr;
    bool m_waitingForConfirmation = false;
    bool m_checkServerAgain = false;
    QString m_errorKey;
    QMap<QString, QString> m_errorHelp;
    QMap<QWidget *, QPalette> m_darkPalettes;
    QMap<QWidget *, QPalette> m_lightPalettes;
    QList<ProxyEntry> proxyEntries;
    bool useProxy = false;
    bool proxyChanged = true;
    QTime m_codeRequestTime;
    double m_dpiX = 0;
    double m_dpiY = 0;

    // The login window's part of the process: one login window per program.
    bool m_loginPagePending = false;
    bool m_loginPageFetched = false;
    bool m_focusUserAfterPage = false;
    bool m_newCodeRequested = false;
    bool m_studyOpening = false;
    StudyItem *m_openingItem = nullptr;
    bool m_showStudies = false;
    QString m_loginPageText;
    QString m_loadedPageAddress;
    QString m_standingMessage;
    bool m_logosWanted = true;
    bool m_validationFailed = false;
    bool m_ssoUser = false;

    // Hover and pressed states of the painted links and buttons.
    bool m_languageHover = false;
    bool m_proxyLabelHover = false;
    bool m_forgotHover = false;
    bool m_resendHover = false;
    bool m_ssoHover = false, m_ssoPressed = false;
    bool m_loginHover = false, m_loginPressed = false;
    bool m_logoutHover = false, m_logoutPressed = false;
    int m_forgotLinkWidth = 0;
    int m_resendLinkWidth = 0;
    QRect m_forgotLinkRect;
    QRect m_infoIconRect;
    QRect m_explanationRect;
};
