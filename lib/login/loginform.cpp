// The login window as a whole: construction, the reply dispatcher, time-outs, the
// session reset, logout and destruction. The login itself is in loginformlogin.cpp,
// the study in loginformstudy.cpp, the stored settings in loginformsettings.cpp, the
// connection information and language in loginforminfo.cpp and the hands-on
// behaviour in loginforminteraction.cpp.
#include "login/loginform.h"

#include "base/processstate.h"
#include "login/languageloader.h"
#include "login/resetpassform.h"
#include "login/ssoform.h"
#include "login/studylist.h"
#include "login/studymodel.h"
#include "login/studytable.h"
#include "login/studyview.h"
#include "model/study.h"
#include "net/db.h"
#include "net/dbevent.h"
#include "net/jsoncommand.h"
#include "net/localdb.h"
#include "net/loginsettings.h"
#include "net/zteventloop.h"
#include "widgets/aboutdialog.h"
#include "widgets/busyform.h"
#include "widgets/capslockteller.h"
#include "widgets/zteditmenu.h"
#include "widgets/ztwebview.h"

#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QMenu>
#include <QScreen>
#include <QWebEngineProfile>

namespace {

const char kReleaseText[] = "2026 Version 5.11.2";
constexpr int kServerTimeoutMs = 55000;

} // namespace

LoginForm::LoginForm(QWidget *parent, const QString &title, const QString &programName)
    : QWidget(parent)
{
    // 1. The form; a plain top-level window.
    setupUi(this);
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(true);

    // 2. The application font fitted to the screen.
    slotCheckScreen();
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &LoginForm::slotCheckScreen);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &LoginForm::slotCheckScreen);

    // 3. Names and the header pictures.
    m_programName = programName;
    m_titleName = title;
    setWindowTitle(title);
    logoLbl->setScaledContents(true);
    appLbl->setScaledContents(true);
    logoLbl->setFixedSize(32, 32);
    appLbl->setFixedSize(324, 38);
    appLbl->clear();
    m_preferredSize = QSize(qMax(760, minimumWidth()), qMax(500, minimumHeight()));

    // 4. Language and state.
    currentLanguage = systemLanguage();
    serverList.clear();
    titleLb->clear();
    infoLbl->clear();
    infoLbl->setTextFormat(Qt::PlainText);
    mesgLbl->setTextFormat(Qt::RichText);
    m_settingsKey = QStringLiteral("Server");

    // 5. The study chooser.
    m_studyView = new StudyView;
    m_studyList = m_studyView->studyList();
    m_studyTable = m_studyView->studyTable();
    m_studyModel = m_studyView->studyModel();
    m_openButton = m_studyView->continueButton();
    m_listButton = m_studyView->listButton();
    m_iconButton = m_studyView->iconButton();
    m_selectionLabel = m_studyView->selectionLabel();
    m_openButton->setEnabled(false);
    m_openButton->setFocusPolicy(Qt::StrongFocus);
    for (QPushButton *button : {m_openButton, loginBtn, loginSso, logoutBtn})
        button->setStyleSheet(buttonStyleSheet());

    // 6. The busy window.
    m_busyWindow = new BusyForm;
    m_busyWindow->setTitle(tr("Connecting..."));

    // 7. The language menu.
    m_languageNames = {QStringLiteral("English"), QString::fromUtf8("简体中文"), QString::fromUtf8("Français"),
                       QString::fromUtf8("Español")};
    m_languageCodes = {QStringLiteral("en_US"), QStringLiteral("zh_CN"), QStringLiteral("fr"), QStringLiteral("es")};
    m_languageMenu = new QMenu(this);
    for (const QString &name : std::as_const(m_languageNames)) {
        QAction *action = m_languageMenu->addAction(name);
        action->setCheckable(true);
        m_languageActions << action;
    }
    connect(m_languageMenu, &QMenu::triggered, this, &LoginForm::slotChangeLanguage);
    LA->hide();

    // 8. The login settings, and the language they keep.
    m_settingColumns = {QStringLiteral("Xpos"), QStringLiteral("Ypos"), QStringLiteral("Width"),
                        QStringLiteral("Height"), QStringLiteral("IconView"), QStringLiteral("Language")};
    if (openLoginSettings())
        restoreLoginSettings();
    const qsizetype current = m_languageCodes.indexOf(currentLanguage);
    checkLanguageAction(m_languageActions.value(current < 0 ? 0 : current));
    if (!currentLanguage.isEmpty())
        QWebEngineProfile::defaultProfile()->setHttpAcceptLanguage(currentLanguage);

    // 9. The version text.
    const QString release = QLatin1String(kReleaseText);
    m_versionText = tr("%1 Version %2")
                        .arg(release.section(QStringLiteral("Version"), 0, 0).trimmed(),
                             release.section(QStringLiteral("Version"), 1).trimmed());

    // 10. Input lengths and caps-lock notices.
    nameVal->setMaxLength(16);
    prxNameVal->setMaxLength(16);
    passVal->setMaxLength(64);
    prxPassVal->setMaxLength(64);
    codeVal->setMaxLength(6);
    new CapsLockTeller(passVal, this);
    new CapsLockTeller(prxPassVal, this);

    // 11. Server and proxy server boxes.
    for (QComboBox *box : {serverBox, prxServerBox}) {
        box->clear();
        box->setInsertPolicy(QComboBox::InsertAtTop);
        box->setDuplicatesEnabled(false);
    }
    loadProxySetting();
    fillServerBox();

    // 12. The server box's context menu.
    if (QLineEdit *edit = serverBox->lineEdit()) {
        serverBox->setContextMenuPolicy(Qt::CustomContextMenu);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        m_serverMenu = new ZTeditMenu(this);
        m_serverMenu->setEditor(edit);
        m_serverMenu->menu()->addSeparator();
        m_removeServerAction = m_serverMenu->menu()->addAction(tr("Remove Server"), this, &LoginForm::slotRemoveServer);
        m_removeServerAction->setEnabled(!serverList.isEmpty());
        connect(serverBox, &QWidget::customContextMenuRequested, this, &LoginForm::slotContextMenuRequested);
        connect(edit, &QWidget::customContextMenuRequested, this, &LoginForm::slotContextMenuRequested);
    }

    // 13. The wait loop.
    m_waitLoop = new ZTeventLoop(this);
    m_waitLoop->setPromptEnabled(false);
    connect(this, &LoginForm::RequestProcessed, m_waitLoop, &ZTeventLoop::slotQuit);

    // 14. The pages.
    m_homePageView = new ZTWebView;
    m_homePageView->setObjectName(QStringLiteral("Login_webview"));
    m_homePageView->setContextMenuPolicy(Qt::NoContextMenu);
    m_aboutPage = new QFrame;
    m_aboutPage->setObjectName(QStringLiteral("About_tab"));
    m_aboutPage->setFrameShape(QFrame::NoFrame);
    m_aboutDialog = new AboutDialog(m_aboutPage, m_smallIcon, m_wideLogo, QStringLiteral("5.11.2"));
    m_aboutDialog->setWindowFlags(Qt::Widget);
    m_aboutDialog->move(-10, 40);
    m_aboutDialog->resize(m_aboutDialog->sizeHint());
    m_aboutDialog->show();
    m_resetForm = new ResetPassForm;
    m_proxyPage = new QFrame;
    m_proxyPage->setObjectName(QStringLiteral("Proxy_tab"));
    m_proxyPage->setFrameShape(QFrame::NoFrame);
    pxvLyt->removeWidget(proxFm);
    proxFm->setParent(m_proxyPage);
    proxFm->setGeometry(26, 6, proxFm->sizeHint().width() + 60, proxFm->sizeHint().height());
    spFmR->setFixedWidth(1);
    proxLb->hide();
    m_resetForm->setLoginForm(this);

    // 15. The stack of pages.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_studyList.data()),
                                    static_cast<QAbstractItemView *>(m_studyTable.data())}) {
        view->setFocusPolicy(Qt::StrongFocus);
        view->setFrameStyle(QFrame::Box | QFrame::Plain);
        view->setLineWidth(4);
    }
    loginStack->setFocusPolicy(Qt::NoFocus);
    loginStack->insertWidget(0, m_homePageView);
    loginStack->insertWidget(1, m_resetForm);
    loginStack->insertWidget(2, m_proxyPage);
    loginStack->insertWidget(3, m_studyView);
    loginStack->insertWidget(4, m_aboutPage);
    proxBoxGrp->setEnabled(false);

    // 16. Colours.
    QPalette header = appFm->palette();
    header.setColor(QPalette::Window, Qt::white);
    appFm->setPalette(header);
    appFm->setAutoFillBackground(true);
    for (QLabel *label : {LH, PX, RP, ST, IR, TP, AB, LA}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(12, 73, 145));
        label->setPalette(palette);
    }
    applyPalette();
    for (QWidget *widget : {static_cast<QWidget *>(loginStack), static_cast<QWidget *>(m_homePageView),
                            static_cast<QWidget *>(m_resetForm), static_cast<QWidget *>(spFmR),
                            static_cast<QWidget *>(loginFm), static_cast<QWidget *>(proxLb),
                            static_cast<QWidget *>(proxBoxGrp), static_cast<QWidget *>(proxFm)})
        widget->setAutoFillBackground(true);
    RP->hide();
    ST->hide();
    IR->hide();
    TP->setVisible(!isProgram("ZTVERIFY"));

    // 17. Connections.
    connect(m_studyTable, &StudyTable::StudySelected, this, &LoginForm::slotStudySelected);
    connect(m_studyTable, &StudyTable::OpenStudy, this, qOverload<StudyItem *>(&LoginForm::slotOpenStudy));
    connect(m_studyList, &StudyList::OpenStudy, this, qOverload<StudyItem *>(&LoginForm::slotOpenStudy));
    connect(loginSso, &QPushButton::clicked, this, &LoginForm::slotOpenSsoLogin);
    connect(loginBtn, &QPushButton::clicked, this, &LoginForm::slotLogin);
    connect(logoutBtn, &QPushButton::clicked, this, &LoginForm::slotLogout);
    connect(m_openButton, &QPushButton::clicked, this, qOverload<>(&LoginForm::slotOpenStudy));
    connect(serverBox, &QComboBox::editTextChanged, this, &LoginForm::slotEnableLogin);
    connect(serverBox, &QComboBox::editTextChanged, this, &LoginForm::slotServerChanged);
    connect(serverBox, &QComboBox::activated, this, &LoginForm::slotSwitchServer);
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(proxBox), static_cast<QAbstractButton *>(httpCk),
                                    static_cast<QAbstractButton *>(sock5Ck)})
        connect(button, &QAbstractButton::toggled, this, &LoginForm::slotProxyChanged);
    for (QLineEdit *edit : {portVal, prxNameVal, prxPassVal})
        connect(edit, &QLineEdit::textChanged, this, &LoginForm::slotProxyChanged);
    connect(prxServerBox, &QComboBox::editTextChanged, this, &LoginForm::slotProxyServerChanged);
    connect(prxServerBox, &QComboBox::currentIndexChanged, this, &LoginForm::slotProxyServerChanged);
    connect(nameVal, &QLineEdit::textChanged, this, &LoginForm::slotEnableLogin);
    connect(nameVal, &QLineEdit::textChanged, this, &LoginForm::slotSwitchUser);
    connect(passVal, &QLineEdit::textChanged, this, &LoginForm::slotEnableLogin);
    connect(codeVal, &QLineEdit::textChanged, this, &LoginForm::slotEnableLogin);
    connect(m_resetForm, &ResetPassForm::ResetPassword, this, &LoginForm::slotResetPassword);
    connect(m_resetForm, &ResetPassForm::ResetCanceled, this, &LoginForm::slotResetCanceled);
    connect(m_resetForm, &ResetPassForm::ResetError, this, &LoginForm::slotShowError);
    connect(m_homePageView, &QWebEngineView::loadStarted, this, &LoginForm::slotLoadStarted);
    connect(m_homePageView, &QWebEngineView::loadFinished, this, &LoginForm::slotLoginHtmlLoaded);

    // 18. Event filters and the starting state of the login column.
    for (QObject *watched : std::initializer_list<QObject *>{
             appLbl, loginFm, LH, PX, ST, IR, TP, AB, LA, nameVal, passVal, codeVal, pwdLb, resendCodeLb, this,
             loginSso, loginBtn, logoutBtn, m_studyList.data(), m_studyTable.data(), proxLb})
        watched->installEventFilter(this);
    pwdLb->show();
    pwdLb->setEnabled(false);
    for (QWidget *widget : {static_cast<QWidget *>(codeVal), static_cast<QWidget *>(codeLb),
                            static_cast<QWidget *>(resendCodeLb), static_cast<QWidget *>(logoutBtn),
                            static_cast<QWidget *>(loginSso)})
        widget->hide();
    codeVal->clear();
    loginBtn->setEnabled(false);
    logoutBtn->setEnabled(false);
    loginSso->setFixedSize(202, 26);
    loginBtn->setFixedSize(100, 26);
    logoutBtn->setFixedSize(124, 26);
    serverBox->setFixedHeight(22);
    prxServerBox->setFixedHeight(22);
    slotShowHtml();
    applyPageRules();
    showHomePage();

    // 19. A web start has no proxy page.
    if (isWebMode()) {
        PX->hide();
        proxLb->hide();
        vtSp->hide();
    }

    // 20. Timers.
    for (QTimer *timer : {&m_serverTimer, &m_logoTimer, &m_busyTimer})
        timer->setSingleShot(true);
    connect(&m_serverTimer, &QTimer::timeout, this, &LoginForm::slotServerTimeout);
    connect(&m_logoTimer, &QTimer::timeout, this, &LoginForm::slotLoadStudyLogos);
    connect(&m_busyTimer, &QTimer::timeout, this, &LoginForm::slotShowBusyWin);
    connect(m_busyWindow, &BusyForm::Canceled, this, &LoginForm::slotServerTimeout);

    // 21. The painted marks of the login column.
    const int iconY = (serverBox->height() - 14) / 2 + svrLb->height() + 7;
    m_infoIconRect = QRect(1, iconY, 14, 14);
    m_explanationRect = QRect(0, 196, 16, 16);
    mesgLbl->setMargin(2);

    // 22. The explanations of the error messages.
    fillErrorHelp();

    // 23. The study-file cache of the programs that keep one.
    if (hasStudyFileCache()) {
        m_studyFileCache = new LocalDB(this);
        m_studyList->setDatabase(m_studyFileCache);
        m_studyTable->setDatabase(m_studyFileCache);
    }

    // 24. Tab order, and the window comes up.
    const QList<QWidget *> order{serverBox, nameVal, passVal, pwdLb, codeVal, resendCodeLb, loginBtn, loginSso,
                                 logoutBtn, LH, PX, ST, IR, TP, AB, m_studyList, m_studyTable, m_openButton,
                                 m_homePageView, serverBox};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));
    show();
    activateWindow();
    raise();
}

LoginForm::~LoginForm()
{
    m_serverTimer.stop();
    m_logoTimer.stop();
    m_busyTimer.stop();
    delete m_busyWindow;
    delete m_ssoForm;
    if (m_session) {
        if (m_session->isConnected())
            m_session->cancelRequestsFor(this);
        m_session->deleteLater();
    }
    if (m_study)
        m_study->deleteLater();
    delete m_waitLoop;
    saveLoginSettings();
    delete loginSettings;
}

QString LoginForm::buttonStyleSheet()
{
    return QStringLiteral("QPushButton#evilButton { foreground-color:white; } "
                          "QPushButton:focus { border: none; outline: none; }");
}

bool LoginForm::isProgram(const char *name) const
{
    return m_programName == QLatin1String(name);
}

bool LoginForm::hasStudyFileCache() const
{
    return isProgram("ZTbrowse") || isProgram("ZTdesign") || isProgram("ZTmanage");
}

QSize LoginForm::sizeHint() const
{
    return m_preferredSize;
}

// ---- busy window and time-outs ----------------------------------------------------

void LoginForm::stopTimers()
{
    m_busyTimer.stop();
    m_serverTimer.stop();
    m_busyWindow->close();
}

void LoginForm::startTimers(int busyMs, bool serverTimer)
{
    stopTimers();
    m_busyTimer.start(busyMs);
    if (serverTimer)
        m_serverTimer.start(kServerTimeoutMs);
    m_waitLoop->setWaitCursor(false);
}

void LoginForm::slotServerTimeout()
{
    m_busyTimer.stop();
    m_busyWindow->close();
    // Only the login window's own windows go: another window may hold unsaved work.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible())
            continue;
        const bool own = window == m_ssoForm || window == m_busyWindow || isAncestorOf(window)
            || (window->parentWidget() && (window->parentWidget() == this || isAncestorOf(window->parentWidget())));
        if (!own)
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
    }
    emit RequestProcessed(503);
    m_loginPageFetched = true;
    m_authorizeRequestId = 0;
    m_checkServerAgain = true;
    if (m_session)
        m_session->cancelRequestsFor(this);
    slotShowError(tr("Connection timeout. Check Quorvane Server and try again."));
    findErrorHelp();
    loginFm->setEnabled(true);
    loginBtn->setEnabled(!nameVal->text().trimmed().isEmpty() && hasPassword());
}

// ---- the reply dispatcher ---------------------------------------------------------

bool LoginForm::event(QEvent *event)
{
    if (event->type() != DBEvent::EventType)
        return QWidget::event(event);
    auto *reply = static_cast<DBEvent *>(event);
    const QString &kind = reply->kind;
    const int status = reply->status;

    if (kind.isEmpty() && status != 200) {
        stopTimers();
        if (reply->id == m_logoRequestId)
            m_logoRequestId = 0;
        if (reply->id == m_packageRequestId)
            m_packageRequestId = 0;
        m_waitLoop->setWaitCursor(true);
        emit RequestProcessed(status);
        const bool answersAuthorize = m_authorizeRequestId != 0 && reply->id == m_authorizeRequestId;
        if (answersAuthorize) {
            m_authorizeRequestId = 0;
            // A refused login opened no session: nothing beats for it.
            if (m_session)
                m_session->stopHeartbeat();
        }
        QString message;
        switch (status) {
        case 400:
            if (!m_loginPagePending)
                message = tr("Error: %1").arg(reply->text);
            break;
        case 403:
            message = reply->text;
            break;
        case 500:
        case 503:
        case 602:
            message = tr("Error: %1").arg(reply->text);
            break;
        case 600:
            message = tr("The Quorvane server is not reachable. Confirm the server name and network connection.");
            break;
        case 601:
            message = tr("Unable to connect to the Quorvane server. Confirm that Quorvane is available.");
            break;
        default:
            if (m_session && m_session->isConnected())
                message = tr("%1. Confirm that Quorvane is available.").arg(reply->text);
            else if (answersAuthorize)
                message = tr("Error: %1").arg(reply->text);
            break;
        }
        if (message.isEmpty())
            return true;
        if (m_resetMode) {
            m_resetForm->setMessage(503, message.toHtmlEscaped());
        } else {
            slotShowError(message);
            findErrorHelp();
        }
        return true;
    }

    if (kind == QLatin1String("nimbrel/getbroadcast")) {
        stopTimers();
        emit RequestProcessed(status);
        if (status == 200) {
            m_loginPageText = QString::fromUtf8(reply->body());
            if (m_loginPageText.isEmpty())
                m_loginPageText = QStringLiteral("<html></html>");
            m_homePageView->setHtml(m_loginPageText);
            slotShowHtml();
        }
        loginBtn->setEnabled(!nameVal->text().trimmed().isEmpty() && hasPassword());
        m_loginPageFetched = true;
        m_loginPagePending = false;
        if (m_focusUserAfterPage)
            nameVal->setFocus();
        if (isProgram("ZTVERIFY"))
            passVal->setFocus();
        showStandingMessage();
    } else if (kind == QLatin1String("nimbrel/authorization")) {
        stopTimers();
        emit RequestProcessed(status);
        if (status == 200) {
            readAuthorization(reply);
        } else {
            if (m_session)
                m_session->stopHeartbeat();
            slotShowError(tr("Authorization error: %1 - Check login credentials.").arg(reply->text));
            findErrorHelp();
            loginSso->setEnabled(true);
            m_ssoUser = false;
            setServerVersion(QString());
        }
        m_loginPageFetched = true;
        m_authorizeRequestId = 0;
    } else if (kind == QLatin1String("nimbrel/studylist")) {
        if (status == 200) {
            readStudyList(reply);
        } else {
            slotShowError(tr("Unable to get a list of studies from the server\nCause: %1").arg(reply->text));
            m_showStudies = false;
            findErrorHelp();
        }
    } else if (kind == QLatin1String("application/json")) {
        stopTimers();
        emit RequestProcessed(status);
        if (m_loginPagePending) {
            if (status == 200)
                applyLoginPage(reply->body());
        } else if (status == 200 && m_studyFileCache && m_session) {
            if (reply->id == m_logoRequestId) {
                m_studyFileCache->storeLogos(m_session->hostName(), qUncompress(reply->body()));
                m_studyTable->fitRows();
                m_studyList->refresh();
            } else if (reply->id == m_packageRequestId && m_study) {
                m_studyFileCache->storeStudyPackage(m_session->hostName(), m_study->studyNumber(),
                                                    qUncompress(reply->body()));
            }
        }
        if (reply->id == m_logoRequestId)
            m_logoRequestId = 0;
        if (reply->id == m_packageRequestId)
            m_packageRequestId = 0;
    } else if (kind == QLatin1String("nimbrel/setstudy") && isProgram("ZTVERIFY")) {
        if (status == 200) {
            loggedIn = true;
            emit StudyReady(m_study);
        } else {
            slotShowError(tr("Error: %1").arg(reply->text));
            findErrorHelp();
        }
    } else if (kind == QLatin1String("nimbrel/checkpass")) {
        if (status == 200) {
            const QStringList lines = QString::fromUtf8(reply->body()).split(QLatin1Char('\n'));
            for (const QString &line : lines) {
                if (!line.trimmed().isEmpty()) {
                    m_passwordCheckResult = line.trimmed().toInt(nullptr, 10);
                    break;
                }
            }
        }
        emit RequestProcessed(status);
    } else if (kind == QLatin1String("nimbrel/password-reset")) {
        m_busyTimer.stop();
        if (status == 200)
            m_resetForm->setMessage(200, QStringLiteral("<b>%1</b>")
                                             .arg(tr("Instructions to change password has been emailed to you.")));
        else
            slotShowError(tr("Error: %1").arg(reply->text));
        emit RequestProcessed(status);
    }
    return true;
}

// ---- session reset, logout, lost connection ---------------------------------------

void LoginForm::resetSession(bool full)
{
    stopTimers();
    m_routerUser = false;
    m_studyOpening = false;
    m_openingItem = nullptr;
    m_openButton->setEnabled(false);
    signatureAlgorithm.clear();
    m_loginPasswordDigest.clear();
    m_ssoLogin = false;
    m_ssoUser = false;
    if (full) {
        pwdLb->show();
        codeVal->hide();
        codeLb->hide();
        resendCodeLb->hide();
        codeVal->clear();
    }
    setServerVersion(QString());
    if (loggedIn) {
        showStudies({});
        loggedIn = false;
        applyPageRules();
    }
    if (full)
        applyUserLabelRule(false);
}

void LoginForm::slotLostConnection()
{
    if (!loggedIn)
        return;
    loggedIn = false;
    applyPageRules();
    emit LostConnection();
}

void LoginForm::slotSessionTimeout()
{
    if (m_waitingForConfirmation)
        return;
    const bool ssoShown = loginSso->isVisible();
    resetSession(true);
    passVal->clear();
    passVal->setFocus();
    m_checkServerAgain = true;
    if (m_session) {
        m_session->cancelRequestsFor(this);
        delete m_session;
    }
    if (ssoShown) {
        LSP->setText(tr("OR"));
        loginSso->setEnabled(true);
        loginSso->show();
        applyUserLabelRule(m_ssoOnly);
    } else {
        applyUserLabelRule(false);
    }
}

void LoginForm::slotLogout()
{
    slotSsoLogout();
    resetSession(true);
    m_loginPageText.clear();
    m_loadedPageAddress.clear();
    showHomePage();
    m_loginPageFetched = false;
    loginBtn->setEnabled(false);
    loginFm->update();
    passVal->clear();
    passVal->setEnabled(true);
    nameVal->selectAll();
    nameVal->setFocus();
    if (m_session) {
        m_session->cancelRequestsFor(this);
        delete m_session;
    }
    if (m_study) {
        if (isProgram("ZTdesign"))
            emit StudyReady(nullptr);
        deleteStudy();
    }
    if (m_tenant.isEmpty() || m_clientId.isEmpty()) {
        applyUserLabelRule(false);
    } else {
        loginSso->setEnabled(true);
        loginSso->show();
        applyUserLabelRule(m_ssoOnly);
    }
}

void LoginForm::slotLaunchRouter()
{
    if (m_routerUser && m_session && m_session->isConnected())
        emit RouterReady(m_session);
}

void LoginForm::hideEvent(QHideEvent *event)
{
    saveLoginSettings();
    QWidget::hideEvent(event);
}

void LoginForm::showStandingMessage()
{
    mesgLbl->setText(m_standingMessage);
}

void LoginForm::showBlueMessage(const QString &text)
{
    QPalette palette = mesgLbl->palette();
    palette.setColor(QPalette::WindowText, QColor(32, 118, 250));
    mesgLbl->setPalette(palette);
    mesgLbl->setText(text.toHtmlEscaped());
}

void LoginForm::slotShowBusyWin()
{
    m_busyTimer.stop();
    if (!isVisible())
        return;
    m_busyWindow->activateWindow();
    m_busyWindow->raise();
    m_busyWindow->show();
}

#include "moc_loginform.cpp"
