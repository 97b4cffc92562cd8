// Signing in: the session, the server's login page, the login action, the
// authorization reply with the admission and version checks, single sign-on,
// password confirmation, change and reset, and the user profile.
#include "login/loginform.h"

#include "base/processstate.h"
#include "login/contactinfoform.h"
#include "login/passwdform.h"
#include "login/ssoform.h"
#include "net/authorizationreply.h"
#include "net/db.h"
#include "net/dbevent.h"
#include "net/jsoncommand.h"
#include "net/localdb.h"
#include "net/zteventloop.h"
#include "widgets/busyform.h"
#include "widgets/ztwebview.h"

#include <QApplication>

namespace {

const char kClientVersion[] = "5.11.2";
constexpr int kHeartbeat = 3;

// "5.11.2" gives "511", "5.9.0" gives "509".
QString versionKey(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    return parts.value(0) + QStringLiteral("%1").arg(parts.value(1).toInt(), 2, 10, QLatin1Char('0'));
}

bool waitCursorShown()
{
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

} // namespace

// ---- the session and the login page -----------------------------------------------

bool LoginForm::connectServer(const QString &server)
{
    if (m_session && m_session->hostName() != server) {
        m_session->cancelRequestsFor(this);
        delete m_session;
    }
    if (!m_session) {
        auto *session = new DB(QString());
        m_session = session;
        session->setAskOnCertificateError(m_checkServerAgain);
        connect(session, &DB::disconnected, this, &LoginForm::slotLostConnection);
        connect(session, &DB::serverValidationFailed, this, &LoginForm::slotServerValidationFailed);
        connect(session, &DB::WaitForConfirm, this, &LoginForm::slotWaitForConfirm);
        if (hasStudyFileCache())
            connect(session, &DB::DoBGRequest, this, &LoginForm::slotDoBGRequest);
        session->connect(this, server);
    } else {
        m_validationFailed = false;
    }
    return m_session != nullptr;
}

void LoginForm::slotReqLoginHtml()
{
    stopTimers();
    const QString server = serverText();
    if (server.isEmpty() || m_loginPageFetched)
        return;
    if (isWebMode()) {
        if (!m_registeredServers.contains(server)) {
            slotShowError(tr("This server is not registered."));
            findErrorHelp();
            return;
        }
        m_registryEntries = registeredServerUsers(server);
    }
    QPalette palette = mesgLbl->palette();
    palette.setColor(QPalette::WindowText, QColor(32, 118, 250));
    mesgLbl->setPalette(palette);
    m_errorKey.clear();
    mesgLbl->clear();
    loginFm->setEnabled(false);
    m_loginPageText.clear();
    m_loadedPageAddress.clear();
    showHomePage();
    applyProxy();
    activateWindow();
    raise();

    startTimers(1500, true);
    connectServer(server);
    m_loginPagePending = true;
    m_session->getBroadcast(this, QStringLiteral("login_html"), true);
    m_loginPageFetched = true;
    if (m_waitLoop->exec() != 200)
        m_authorizeRequestId = 0;

    loginFm->setEnabled(true);
    if (!isProgram("ZTVERIFY")) {
        if (m_ssoOnly && loginSso->isVisible()) {
            loginSso->setFocus();
        } else {
            nameVal->selectAll();
            nameVal->setFocus();
        }
    }
    stopTimers();
    updateSecurityInfo();
    m_loginPagePending = false;
    m_waitLoop->setWaitCursor(true);
    if (isProgram("ZTVERIFY"))
        passVal->setFocus();
}

void LoginForm::applyLoginPage(const QByteArray &body)
{
    m_loginPageText.clear();
    m_tenant.clear();
    m_clientId.clear();
    m_redirect.clear();
    m_ssoOnly = false;
    JsonCommand reader;
    QString error;
    reader.parseLoginPage(body, m_loginPageText, m_tenant, m_clientId, m_redirect, m_ssoOnly, error);
    if (!body.isEmpty() && error.isEmpty() && m_loginPageText.isEmpty())
        m_loginPageText = QStringLiteral("<html></html>");
    if (!m_loginPageText.isEmpty())
        m_homePageView->setHtml(m_loginPageText);
    loginBtn->setEnabled(!nameVal->text().trimmed().isEmpty() && hasPassword());
    if (!error.isEmpty()) {
        slotShowError(error);
    } else if (isProgram("ZTdesign") && !reader.serverVersion.isEmpty()) {
        setStandingMessageForVersion(reader.serverVersion);
        showStandingMessage();
    }
    m_loginPageFetched = true;
    m_loginPagePending = false;
    if (m_focusUserAfterPage)
        nameVal->setFocus();
    if (isProgram("ZTVERIFY")) {
        passVal->setFocus();
        return;
    }
    if (m_tenant.isEmpty() || m_clientId.isEmpty()) {
        loginSso->hide();
        LSP->clear();
    } else {
        LSP->setText(tr("OR"));
        loginSso->setEnabled(true);
        loginSso->show();
        applyUserLabelRule(m_ssoOnly);
    }
}

void LoginForm::setStandingMessageForVersion(const QString &serverVersion)
{
    const QString client = versionKey(QLatin1String(kClientVersion));
    const QString server = versionKey(serverVersion);
    const int order = client.compare(server);
    QString message;
    if (order > 0)
        message = tr("The %1 version (%2) is newer than the %3 server version (%4). Please check that you're using "
                     "the correct %1 version before selecting a study.");
    else if (order < 0)
        message = tr("The %1 version (%2) is older than your %3 server version (%4). You may be missing new "
                     "features and improvements. Please check that you're using the correct %1 version before "
                     "selecting a study.");
    if (message.isEmpty()) {
        m_standingMessage.clear();
        return;
    }
    message = message.arg(m_programName.toHtmlEscaped(), QLatin1String(kClientVersion), QStringLiteral("Quorvane"),
                          serverVersion.toHtmlEscaped());
    m_standingMessage = QStringLiteral("<p><span style=\"color:#9B0000;\">") + message + QStringLiteral("<span></p>");
}

// ---- the login action ---------------------------------------------------------------

void LoginForm::slotLogin()
{
    m_loginPageFetched = true;
    startLogin();
}

void LoginForm::startLogin()
{
    const QString server = serverText();
    const QString user = userText();
    const QString password = passVal->text().trimmed();
    const bool codeShown = codeVal->isVisible();
    const QString code = codeShown ? codeVal->text().trimmed() : QString();
    if (!codeShown)
        m_codeRequestTime = QTime();
    const bool newCode = m_newCodeRequested;

    resetSession(true);
    if (m_study)
        deleteStudy();
    if (!canLogin())
        return;
    if (newCode) {
        m_codeRequestTime = QTime::currentTime();
        resendCodeLb->hide();
    }
    m_loginPasswordDigest = PasswordDigest::of(password);
    sendAuthorization(server, true, [&] {
        return m_session->authorize(this, user, password, m_programName, kHeartbeat, QLatin1String(kClientVersion),
                                    code, newCode, true);
    });
    loginBtn->setEnabled(!password.isEmpty());
    if (loggedIn)
        return;
    if (codeVal->isVisible()) {
        codeVal->setFocus();
        codeVal->selectAll();
        loginBtn->setEnabled(!codeVal->text().trimmed().isEmpty());
    } else {
        passVal->setFocus();
        passVal->selectAll();
    }
}

// What a password and a sign-on login share: the session for the server, the request
// sent and waited for in the window's loop, and the window back in use.
void LoginForm::sendAuthorization(const QString &server, bool explainMessage, const std::function<int()> &send)
{
    loginFm->setEnabled(false);
    loginBtn->setEnabled(false);
    showBlueMessage(tr("Connecting to %1...").arg(server));
    if (explainMessage)
        findErrorHelp();
    m_routerUser = false;
    applyProxy();
    startTimers(1000, true);
    connectServer(server);
    m_authorizeRequestId = send();
    if (m_waitLoop->exec() != 200)
        m_authorizeRequestId = 0;
    stopTimers();
    m_waitLoop->setWaitCursor(true);
    m_studyOpenedAutomatically = false;
    loginFm->setEnabled(true);
    updateSecurityInfo();
}

bool LoginForm::isPlainToken(const QString &text)
{
    return !text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char('&')) && !text.contains(QLatin1Char('='));
}

bool LoginForm::canLogin()
{
    if (!checkInputCharacters())
        return false;
    if (codeVal->isVisible() && codeVal->text().trimmed().isEmpty())
        return false;
    return !serverText().isEmpty() && !userText().isEmpty() && hasPassword();
}

// ---- the authorization reply ---------------------------------------------------------

void LoginForm::readAuthorization(DBEvent *reply)
{
    m_errorKey.clear();
    showStandingMessage();
    m_serverVersion.clear();
    pwdLb->setEnabled(false);
    if (m_session)
        m_session->setSsoSignedIn(false);
    loginSso->setEnabled(false);
    m_ssoUser = false;
    saveServerList();
    saveProxySetting();

    AuthorizationReply read;
    read.read(reply->body(), m_ssoLogin);
    read.applySession(m_session);
    if (read.hasServerVersion)
        m_serverVersion = read.serverVersion;
    if (m_ssoForm && read.hasUserEmail)
        m_ssoForm->loginHint = read.userEmail;

    if (read.outcome != AuthorizationReply::Accepted) {
        const bool askCode = read.outcome == AuthorizationReply::CodeWanted || read.outcome == AuthorizationReply::WrongCode;
        if (read.outcome == AuthorizationReply::WrongCode)
            slotShowError(tr("Authentication failed - incorrect security code."));
        else if (!askCode)
            slotShowError(tr("Authentication failed."));
        if (askCode) {
            pwdLb->hide();
            codeVal->show();
            codeLb->show();
            resendCodeLb->setVisible(!m_codeRequestTime.isValid() || m_codeRequestTime.secsTo(QTime::currentTime()) > 60);
            codeVal->setFocus();
        } else {
            pwdLb->show();
            codeVal->hide();
            codeLb->hide();
            resendCodeLb->hide();
            codeVal->clear();
        }
        stopTimers();
        if (waitCursorShown())
            QApplication::restoreOverrideCursor();
        m_studyOpening = false;
        m_openingItem = nullptr;
        findErrorHelp();
        // No session was opened: nothing may beat on behalf of this login.
        if (m_session)
            m_session->stopHeartbeat();
        return;
    }

    m_session->setConnected(true);
    m_session->setMaxMediaSize(read.maxMediaSize);
    if (isWebMode())
        recordWebLogin(serverText(), userText());
    if (isProgram("ZTVERIFY") && !AuthorizationReply::sameMajorMinor(QLatin1String(kClientVersion), m_serverVersion)) {
        refuseAdmission(tr("Error: ATK version not compatible"));
        return;
    }
    if (isProgram("ZTmanage") && !read.sysAdmin && read.studyAdmins.isEmpty()) {
        refuseAdmission(tr("Error: Not Administrator"));
        nameVal->selectAll();
        nameVal->setFocus();
        return;
    }
    if (read.passwordExpired) {
        const bool cursor = waitCursorShown();
        if (!changePassword(tr("Your password has expired, or has never been initialized. Choose a new password."),
                            false)) {
            if (cursor)
                QApplication::restoreOverrideCursor();
            return;
        }
        if (cursor)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    read.applyRights(m_session, isProgram("ZTmanage"));
    m_routerUser = read.routerUser && isProgram("ZTbrowse");
    if (!isProgram("ZTbrowse"))
        m_session->setRouterUser(false);
    if (read.hasServerVersion && QApplication::applicationName() == QLatin1String("ZTdispatch")) {
        emit DBConnected(m_session, QStringLiteral("ZTdispatch"));
        return;
    }
    if (!isProgram("ZTmanage")) {
        m_openingItem = nullptr;
        m_showStudies = true;
        m_session->getToolStudyList(this, false);
    } else {
        if (!isVersionBelow5_4(m_session->getServerVersion()))
            m_session->queueBGRequest(1, 1);
        emit DBConnected(m_session, read.sysAdmin ? QStringLiteral("-1") : read.studyAdmins);
    }
    applyUserLabelRule(m_ssoLogin && m_ssoOnly);
}

// A user the program does not admit leaves no session behind: the server's session
// is given up with the connection, and nothing beats for it.
void LoginForm::refuseAdmission(const QString &message)
{
    slotShowError(message);
    findErrorHelp();
    if (m_session) {
        m_session->cancelRequestsFor(this);
        delete m_session;
    }
    m_routerUser = false;
    m_loginPasswordDigest.clear();
}

// ---- single sign-on ----------------------------------------------------------------------

void LoginForm::slotOpenSsoLogin()
{
    showStandingMessage();
    if (m_tenant.isEmpty() || m_clientId.isEmpty())
        return;
    if (!m_ssoForm) {
        m_ssoForm = new SsoForm;
        connect(m_ssoForm, &SsoForm::TokenError, this, &LoginForm::slotSsoError);
        connect(m_ssoForm, &SsoForm::TokenAvail, this, &LoginForm::slotSsoLogin);
        connect(m_ssoForm, &SsoForm::CheckError, this, &LoginForm::slotSsoCheckError);
        connect(m_ssoForm, &SsoForm::CheckPass, this, &LoginForm::slotSsoCheckPass);
    }
    if (m_redirect.isEmpty())
        m_ssoForm->setDefaultRedirect(serverText());
    else
        m_ssoForm->setRedirectUri(m_redirect);
    m_ssoForm->tenant = m_tenant;
    m_ssoForm->clientId = m_clientId;
    if (m_session)
        m_ssoForm->setTrustedCertificate(m_session->hostName(), m_session->isCertificateAcceptedAfterWarning()
                                                                     ? QSslCertificate()
                                                                     : m_session->getPeerCertificate());
    m_ssoForm->signIn(0);
    m_ssoForm->exec();
}

void LoginForm::slotSsoLogin(QByteArray id_token)
{
    const QString server = serverText();
    resetSession(false);
    if (m_study)
        deleteStudy();
    m_ssoLogin = true;
    sendAuthorization(server, false, [&] {
        return m_session->authorizeSso(this, id_token, m_programName, kHeartbeat, QLatin1String(kClientVersion));
    });
    if (m_session && m_session->isConnected() && m_session->isSsoSignedIn())
        m_ssoUser = true;
}

void LoginForm::slotSsoError(QString err)
{
    slotShowError(err);
}

void LoginForm::slotSsoLogout()
{
    if (m_ssoForm && m_session && m_session->isConnected() && m_session->isSsoSignedIn()) {
        m_ssoForm->signOut();
        m_ssoForm->exec();
    }
}

int LoginForm::checkSso()
{
    m_passwordCheckResult = 2;
    if (m_ssoForm && m_session && m_session->isConnected() && m_session->isSsoSignedIn()) {
        m_ssoForm->signIn(2);
        m_ssoForm->exec();
    }
    return m_passwordCheckResult;
}

void LoginForm::slotSsoCheckPass(QByteArray id_token)
{
    if (m_session && m_session->isConnected() && m_session->isSsoSignedIn()) {
        m_session->checkPasswordSso(this, id_token);
        m_waitLoop->exec();
    }
}

void LoginForm::slotSsoCheckError(QString)
{
    m_passwordCheckResult = 0;
}

int LoginForm::checkPassword(QString password)
{
    m_passwordCheckResult = 0;
    if (m_session && m_session->isConnected()) {
        m_session->checkPassword(this, password);
        m_waitLoop->exec();
    }
    return m_passwordCheckResult;
}

// ---- password reset, change and the profile ------------------------------------------

void LoginForm::slotResetPassword(QString email)
{
    const QString server = serverText();
    const QString user = userText();
    if (server.isEmpty() || user.isEmpty() || user == QLatin1String("nimbrel") || email.isEmpty())
        return;
    applyProxy();
    m_errorKey.clear();
    showStandingMessage();
    loginFm->setEnabled(false);
    startTimers(1000, false);
    m_resetMode = true;
    connectServer(server);
    m_session->resetPassword(this, user, email);
    m_waitLoop->exec();
    stopTimers();
    m_resetMode = false;
    loginFm->setEnabled(true);
    m_waitLoop->setWaitCursor(true);
}

bool LoginForm::changePassword(QString msg, bool stay_conn_on_cancel)
{
    if (!m_session || !m_session->isConnected())
        return false;
    const bool cursor = waitCursorShown();
    if (cursor)
        QApplication::restoreOverrideCursor();
    PasswdForm dialog(m_session, this, m_titleName);
    dialog.setInfoText(msg);
    dialog.resize(dialog.size().expandedTo(dialog.sizeHint()));
    const bool changed = dialog.exec() == QDialog::Accepted;
    if (changed) {
        passVal->setText(dialog.newPassword());
        m_loginPasswordDigest = PasswordDigest::of(dialog.newPassword().trimmed());
    }
    if (cursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!changed && !stay_conn_on_cancel && !m_waitingForConfirmation)
        slotSessionTimeout();
    return changed;
}

void LoginForm::changeContactInfo()
{
    if (!m_session || !m_session->isConnected())
        return;
    if (auto *profile = findChild<ContactInfoForm *>()) {
        profile->refresh();
        profile->activateWindow();
        profile->raise();
        return;
    }
    auto *profile = new ContactInfoForm(m_session, this, QString());
    connect(profile, &ContactInfoForm::ChangePasswordRequest, this, &LoginForm::changePassword);
}

// ---- explanations of the error messages ------------------------------------------------

namespace {

const char *const kUnableToConnectHelp = QT_TRANSLATE_NOOP(
    "LoginForm",
    "<p>Quorvane is not running on the specified server or Quorvane's network service is not running.</p>"
    "Contact your Quorvane Study Coordinator or System Administrator and confirm that the Quorvane server "
    "and network service are running properly.</p>");

// Titles found in the message line and their explanations; the last title stays untranslated.
const char *const kErrorHelp[][2] = {
    {QT_TRANSLATE_NOOP("LoginForm", "The Quorvane server is not reachable"),
     QT_TRANSLATE_NOOP("LoginForm",
                       "<p>There is no internet connection available or server address/name entered is invalid.</p>"
                       "<p>Confirm that your internet service is functioning properly. Confirm that you have "
                       "correctly typed the Quorvane server name in the login dialog. Otherwise, contact your "
                       "Quorvane Study Coordinator or System Administrator.</p>")},
    {QT_TRANSLATE_NOOP("LoginForm", "Unable to connect to the Quorvane server"), kUnableToConnectHelp},
    {QT_TRANSLATE_NOOP("LoginForm", "Connection timeout"), kUnableToConnectHelp},
    {QT_TRANSLATE_NOOP("LoginForm", "No Quorvane connection available"),
     QT_TRANSLATE_NOOP("LoginForm",
                       "<p>Quorvane is not running on the specified server or Quorvane network service is not "
                       "running.</p><p>Contact your Quorvane Study Coordinator or System Administrator and confirm "
                       "that the Quorvane server and network service are running properly.<p>")},
    {QT_TRANSLATE_NOOP("LoginForm", "Authorization Failed"),
     QT_TRANSLATE_NOOP("LoginForm",
                       "<p>Username or Password were either mistyped or could not be validated by the server.</p>"
                       "<p>Re-enter your Username and Password, attempt to login again. Contact your Quorvane "
                       "Study Coordinator or System Administrator and confirm that your login account is active.</p>")},
    {QT_TRANSLATE_NOOP("LoginForm", "Account locked because of"),
     QT_TRANSLATE_NOOP("LoginForm",
                       "<p>Multiple attempts to login with incorrect password has blocked the account.</p><p>Contact "
                       "your Quorvane Study Coordinator or System Administrator and request re-activation of your "
                       "account.</p>")},
    {QT_TRANSLATE_NOOP("LoginForm", "Not Administrator"),
     QT_TRANSLATE_NOOP("LoginForm",
                       "<p>Attempting to login to ZTmanage tool using a non-admin account.</p><p>Only Study and "
                       "System Administrators can use the ZTmanage tool. Contact your Quorvane System "
                       "Administrator.</p>")},
    {QT_TRANSLATE_NOOP("LoginForm", "Check if Quorvane server"),
     QT_TRANSLATE_NOOP("LoginForm",
                       "<p>Connected to Quorvane network service however Quorvane server is not available.</p>"
                       "<p>Contact your Quorvane System Administrator. Confirm that the Quorvane server and network "
                       "service are running properly.</p>")},
    {QT_TRANSLATE_NOOP("LoginForm", "This client software is not compatible with this server"),
     QT_TRANSLATE_NOOP("LoginForm",
                       "<p>Connecting to Quorvane server with incompatible version of Quorvane client tool.</p><p>"
                       "Contact your Quorvane System Administrator to download a version of the Quorvane tools "
                       "which is compatible with the Quorvane server.</p>")},
    {"http request failed",
     QT_TRANSLATE_NOOP("LoginForm", "<p>Check the network connection. Contact your IT department if proxy server "
                                    "has installed and configured properly.</p>")},
};

} // namespace

void LoginForm::fillErrorHelp()
{
    m_errorHelp.clear();
    const int count = int(sizeof(kErrorHelp) / sizeof(kErrorHelp[0]));
    for (int i = 0; i < count; ++i) {
        const QString title = i + 1 == count ? QLatin1String(kErrorHelp[i][0]) : tr(kErrorHelp[i][0]);
        m_errorHelp.insert(title, tr(kErrorHelp[i][1]));
    }
}
