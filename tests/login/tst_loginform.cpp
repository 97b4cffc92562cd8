// The login window against the local study server: logging in through its fields,
// two-factor codes, expired passwords, refused users, studies that cannot be
// opened, certificates, time-outs, saved servers and proxies, and the language.
#include "testlogin.h"

#include "login/passwdform.h"
#include "login/ssoform.h"
#include "login/ssorequest.h"
#include "login/studylist.h"
#include "login/studymodel.h"
#include "login/studytable.h"
#include "login/studyview.h"
#include "modalanswer.h"
#include "net/certificateasker.h"
#include "net/db.h"
#include "net/loginsettings.h"
#include "net/storedtext.h"
#include "net/studylistreply.h"
#include "scriptedasker.h"
#include "studyserverfixture.h"
#include "unixmode.h"
#include "widgets/busyform.h"

#include "base/processstarter.h"

#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kWait = 30000;

// Records what would have been started instead of starting it.
class RecordingStarter : public ProcessStarter
{
public:
    Outcome run(const QString &, const QStringList &, int) override { return {}; }
    bool startDetached(const QString &program, const QStringList &arguments, const QByteArray &input) override
    {
        started << program;
        startedArguments = arguments;
        startedInput = input;
        return true;
    }
    QStringList started;
    QStringList startedArguments;
    QByteArray startedInput;
};

} // namespace

class tst_LoginForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void logsInThroughItsFieldsAndOpensTheOnlyStudy();
    void userNameTravelsPercentEncoded();
    void twoFactorCodeIsAskedRefusedAndAccepted();
    void expiredPasswordLeadsToTheChangeDialog();
    void cancelledPasswordChangeLogsOut();
    void refusedUsersKeepNoSession_data();
    void refusedUsersKeepNoSession();
    void unavailableStudiesCannotBeOpened();
    void studyLinesOutsideTheRangeAreDropped();
    void serverTextsAreShownAsText();
    void certificates_data();
    void certificates();
    void timeoutClosesOnlyItsOwnWindows();
    void savedServersRoundTrip();
    void proxyTextRoundTrip();
    void languageIsKeptAndTheRestartKeepsArguments();
    void logoutEndsTheSession();
    void anotherUserNameEndsTheSession();
    void designWarnsOfOtherServerVersions_data();
    void designWarnsOfOtherServerVersions();
    void singleSignOnThroughTheStubPage();

private:
    void fill(LoginForm &form, const QString &server, const QString &user, const QString &password);
    bool login(LoginForm &form, const QString &user, const QString &password);

    StudyServerFixture server{StudyServerFixture::Stateful};
    ScriptedAsker asker;
    QTemporaryDir lockedStudy;
};

void tst_LoginForm::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    for (const char *user : {"ann", "bob", "carol", "dave", "erin"})
        server.addUser(user, QStringLiteral("Start-pass1"));
    DB::setDefaultCaFilePath(server.caPath());
    CertificateAsker::setDefaultAsker(&asker);
}

void tst_LoginForm::init()
{
    DB::clearPinnedCertificates();
    asker = ScriptedAsker();
    server.clearRequests();
    server.server()->clearScripts();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

void tst_LoginForm::cleanup()
{
    server.server()->setCertificate(server.ca().serverCertificate(), server.ca().serverKey(),
                                    {server.ca().caCertificate()});
}

void tst_LoginForm::fill(LoginForm &form, const QString &serverName, const QString &user, const QString &password)
{
    form.serverBox->setFocus();
    form.serverBox->lineEdit()->selectAll();
    QTest::keyClicks(form.serverBox->lineEdit(), serverName);
    form.nameVal->setFocus();
    // Entering the user name fetches the server's login page.
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests("getbroadcast").isEmpty() && form.loginFm->isEnabled(), kWait);
    form.nameVal->clear();
    QTest::keyClicks(form.nameVal, user);
    QTest::keyClicks(form.passVal, password);
}

bool tst_LoginForm::login(LoginForm &form, const QString &user, const QString &password)
{
    fill(form, server.host(), user, password);
    if (!form.loginBtn->isEnabled())
        return false;
    QTest::mouseClick(form.loginBtn, Qt::LeftButton);
    return true;
}

void tst_LoginForm::logsInThroughItsFieldsAndOpensTheOnlyStudy()
{
    TestLogin form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy ready(&form, &LoginForm::StudyReady);
    QSignalSpy longJob(&form, &LoginForm::RunLongJob);
    QVERIFY(login(form, server.userName(), server.password()));
    QTRY_VERIFY2_WITH_TIMEOUT(ready.count() == 1,
                              qPrintable(form.mesgLbl->text() + ' '
                                         + (form.studyView()->studyModel()->item(0)
                                                ? form.studyView()->studyModel()->item(0)->status
                                                : QString())),
                              kWait);
    Study *study = ready.first().first().value<Study *>();
    QVERIFY(study);
    QCOMPARE(study, form.study());
    QCOMPARE(study->studyNumber(), 254);
    QVERIFY(!study->plates().isEmpty());
    QCOMPARE(longJob.count(), 2);
    QVERIFY(form.isLoggedIn());
    QVERIFY(form.session()->isConnected());
    // The heartbeat waits while any request is on its way, so it shows once they are answered.
    QTRY_VERIFY_WITH_TIMEOUT(form.session()->isHeartbeatRunning(), kWait);
    QCOMPARE(form.session()->getUserName(), server.userName());
    QVERIFY(form.logoutBtn->isVisible());
    QVERIFY(form.isCertificateValid()); // the fixture's authority is the program's
    QCOMPARE(form.lastStudies.value(server.host() + "\n" + server.userName()), 254);
    // The study came through the local cache in one package.
    QCOMPARE(server.requests("studypackage").size(), 1);
    QCOMPARE(server.requests("setstudy").size(), 1);
}

void tst_LoginForm::userNameTravelsPercentEncoded()
{
    TestLogin form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(login(form, "a+b%c#d/e", "pa%ss+word/1"));
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests("authorize").isEmpty() && form.loginFm->isEnabled(), kWait);
    const ReceivedRequest request = server.requests("authorize").last();
    QVERIFY2(request.path.contains("username=a%2Bb%25c%23d%2Fe&"), request.path.constData());
    QCOMPARE(request.parameter("username"), QStringLiteral("a+b%c#d/e"));
    QVERIFY(!form.isLoggedIn());
    QVERIFY(form.mesgLbl->text().contains("Authorization Failed"));
    QCOMPARE(form.explanationKey(), QStringLiteral("Authorization Failed"));
    // A refused login opened no session: nothing beats for it.
    QVERIFY(!form.session() || !form.session()->isHeartbeatRunning());
}

void tst_LoginForm::twoFactorCodeIsAskedRefusedAndAccepted()
{
    StudyServer::Account account;
    account.twoFactor = true;
    QVERIFY(server.server()->updateAccount("bob", account));
    TestLogin form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(login(form, "bob", "Start-pass1"));
    QTRY_VERIFY_WITH_TIMEOUT(form.codeVal->isVisible(), kWait);
    QVERIFY(form.codeLb->isVisible());
    QVERIFY(!form.pwdLb->isVisible());
    QVERIFY(form.resendCodeLb->isVisible());
    QVERIFY(!form.isLoggedIn());
    QVERIFY(!form.session()->isHeartbeatRunning());
    // "Send New Code" asks the server for another code.
    const QString first = server.server()->twoFactorCode("bob");
    QTest::mouseClick(form.resendCodeLb, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(server.requests("authorize").last().hasParameter("getnewcode"), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(form.loginFm->isEnabled(), kWait);
    QVERIFY(!form.resendCodeLb->isVisible()); // offered again only a minute later
    const QString code = server.server()->twoFactorCode("bob");
    QCOMPARE(code.size(), 6);
    Q_UNUSED(first);

    QTest::keyClicks(form.codeVal, code == "000000" ? "111111" : "000000");
    QTest::keyClick(form.codeVal, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(form.mesgLbl->text().contains("incorrect security code"), kWait);
    QVERIFY(form.codeVal->isVisible());
    const ReceivedRequest wrong = server.requests("authorize").last();
    QVERIFY(wrong.hasParameter("authcode") && wrong.hasParameter("trustdevice"));

    form.codeVal->clear();
    QTest::keyClicks(form.codeVal, code);
    QTest::mouseClick(form.loginBtn, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(form.isLoggedIn(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(form.session()->isHeartbeatRunning(), kWait);
    QVERIFY(!form.codeVal->isVisible());
    account.twoFactor = false;
    QVERIFY(server.server()->updateAccount("bob", account));
}

void tst_LoginForm::expiredPasswordLeadsToTheChangeDialog()
{
    StudyServer::Account account;
    account.passwordExpired = true;
    QVERIFY(server.server()->updateAccount("carol", account));
    TestLogin form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QString info;
    auto answer = ModalAnswer::to<PasswdForm>([&info](QWidget *w) {
        auto *dialog = static_cast<PasswdForm *>(w);
        info = dialog->infoLbl->text();
        QTest::keyClicks(dialog->newpass, "carol");
        QVERIFY(dialog->mesgLbl->text().contains("Must contain number and letter"));
        dialog->newpass->clear();
        QTest::keyClicks(dialog->newpass, "Better-pass2");
        QTest::keyClicks(dialog->confirm, "Better-pass2");
        QTest::mouseClick(dialog->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QVERIFY(login(form, "carol", "Start-pass1"));
    QTRY_VERIFY_WITH_TIMEOUT(form.isLoggedIn(), kWait);
    QVERIFY(answer->answered());
    QCOMPARE(info, QStringLiteral("Your password has expired, or has never been initialized. Choose a new password."));
    QCOMPARE(form.passVal->text(), QStringLiteral("Better-pass2"));
    QVERIFY(form.loginPasswordDigest().matches("Better-pass2"));
    QCOMPARE(server.requests("chpass").size(), 1);
}

void tst_LoginForm::cancelledPasswordChangeLogsOut()
{
    StudyServer::Account account;
    account.passwordExpired = true;
    QVERIFY(server.server()->updateAccount("dave", account));
    TestLogin form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto answer = ModalAnswer::to<PasswdForm>([](QWidget *w) { static_cast<PasswdForm *>(w)->reject(); });
    QVERIFY(login(form, "dave", "Start-pass1"));
    QTRY_VERIFY_WITH_TIMEOUT(answer->answered(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(form.loginFm->isEnabled() && !form.session(), kWait);
    QVERIFY(!form.isLoggedIn());
    QVERIFY(server.requests("getstudylist").isEmpty());
}

void tst_LoginForm::refusedUsersKeepNoSession_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("serverVersion");
    QTest::addColumn<QString>("message");
    QTest::newRow("ZTmanage without administration rights") << "ZTmanage" << "5.11.2" << "Error: Not Administrator";
    QTest::newRow("ZTverify of another version") << "ZTVERIFY" << "5.10.4" << "Error: ATK version not compatible";
}

void tst_LoginForm::refusedUsersKeepNoSession()
{
    QFETCH(QString, program);
    QFETCH(QString, serverVersion);
    QFETCH(QString, message);
    server.server()->setServerVersion(serverVersion);
    TestLogin form(program);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy connected(&form, &LoginForm::DBConnected);
    QVERIFY(login(form, "erin", "Start-pass1"));
    QTRY_VERIFY_WITH_TIMEOUT(form.mesgLbl->text().contains(message), kWait);
    server.server()->setServerVersion("5.11.2");
    // The session is given up with its connection: no heartbeat goes out for it.
    QVERIFY(!form.session());
    QVERIFY(!form.isLoggedIn());
    QCOMPARE(connected.count(), 0);
    QVERIFY(server.requests("getstudylist").isEmpty());
    QTest::qWait(200);
    QVERIFY(server.requests("heartbeat").isEmpty());
}

void tst_LoginForm::unavailableStudiesCannotBeOpened()
{
    QVERIFY(lockedStudy.isValid());
    QFile description(lockedStudy.filePath("study.json"));
    QVERIFY(description.open(QIODevice::WriteOnly));
    description.write(R"({"number": 7, "name": "Locked Study", "status": "locked for maintenance"})");
    description.close();
    StudyServerFixture twoStudies(StudyServerFixture::Stateful, {server.demoStudyFolder(), lockedStudy.path()});
    QVERIFY2(twoStudies.start(), qPrintable(twoStudies.errorString()));
    DB::setDefaultCaFilePath(twoStudies.caPath());

    TestLogin form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy ready(&form, &LoginForm::StudyReady);
    form.serverBox->setEditText(twoStudies.host());
    form.nameVal->setText(twoStudies.userName());
    form.passVal->setText(twoStudies.password());
    QTest::mouseClick(form.loginBtn, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(form.isLoggedIn(), kWait);
    DB::setDefaultCaFilePath(server.caPath());
    StudyModel *model = form.studyView()->studyModel();
    QCOMPARE(model->rowCount(), 2); // two studies: none is opened by itself
    QCOMPARE(model->item(0)->status, QStringLiteral("not available:locked for maintenance"));
    QCOMPARE(model->item(1)->status, QStringLiteral("available"));
    QCOMPARE(StudyListReply::availability(model->item(0)->status), 2); // the red cross

    form.slotOpenStudy(model->item(0));
    QCOMPARE(form.mesgLbl->text(), QStringLiteral("The selected study is currently unavailable."));
    QVERIFY(twoStudies.requests("setstudy").isEmpty());
    QCOMPARE(ready.count(), 0);

    form.studyView()->studyTable()->selectRow(1);
    QTest::mouseClick(form.studyView()->continueButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, kWait);
    QCOMPARE(form.study()->studyNumber(), 254);
}

void tst_LoginForm::studyLinesOutsideTheRangeAreDropped()
{
    server.script("getstudylist", ScriptedReply::nimbrel("studylist", "0|Every study\n1000|Too big\n-3|Minus\n"
                                                                      "254|Demo Study\n12|Other|closed\n"));
    TestLogin form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(login(form, "ann", "Start-pass1"));
    QTRY_VERIFY_WITH_TIMEOUT(form.isLoggedIn(), kWait);
    StudyModel *model = form.studyView()->studyModel();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->item(0)->number, 12);
    QCOMPARE(model->item(1)->number, 254);
}

void tst_LoginForm::serverTextsAreShownAsText()
{
    server.script("authorize", ScriptedReply::error(403, "<b>Locked</b> <a href=\"https://evil.example\">here</a>"));
    TestLogin form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(login(form, "ann", "Start-pass1"));
    QTRY_VERIFY_WITH_TIMEOUT(form.mesgLbl->text().contains("Locked"), kWait);
    QVERIFY2(form.mesgLbl->text().contains("&lt;b&gt;Locked&lt;/b&gt;"), qPrintable(form.mesgLbl->text()));
    QVERIFY(!form.mesgLbl->text().contains("<a href"));
}

void tst_LoginForm::certificates_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("verified") << true << false << true;
    QTest::newRow("refused after the warning") << false << false << false;
    QTest::newRow("accepted after the warning") << false << true << true;
}

void tst_LoginForm::certificates()
{
    QFETCH(bool, trusted);
    QFETCH(bool, accept);
    QFETCH(bool, loggedIn);
    if (!trusted)
        server.useCertificate(server.ca().untrusted());
    asker.answer = accept;
    TestLogin form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.serverBox->setEditText(server.host());
    form.nameVal->setText("ann");
    form.passVal->setText("Start-pass1");
    QVERIFY(form.loginBtn->isEnabled());
    QTest::mouseClick(form.loginBtn, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(form.loginFm->isEnabled(), kWait);
    QCOMPARE(asker.messages.isEmpty(), trusted);
    if (loggedIn)
        QTRY_VERIFY_WITH_TIMEOUT(form.isLoggedIn(), kWait);
    QCOMPARE(form.isLoggedIn(), loggedIn);
    // The padlock and "Secure Connection" are for a certificate that verified.
    QCOMPARE(form.isCertificateValid(), trusted);
}

void tst_LoginForm::timeoutClosesOnlyItsOwnWindows()
{
    server.script("authorize", ScriptedReply::nimbrel("authorization", "AuthStatus:1\n").delayed(20000));
    TestLogin form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QDialog otherWork; // another window of the program, with unsaved work
    otherWork.setWindowTitle("Unsaved work");
    otherWork.show();
    QDialog ownDialog(&form);
    // The timeout comes while the login waits for its reply, whenever a busy
    // machine gets there: as soon as the busy window shows, not after a fixed time.
    QTimer whileWaiting;
    connect(&whileWaiting, &QTimer::timeout, &form, [&] {
        if (!form.busyWindow()->isVisible())
            return;
        whileWaiting.stop();
        ownDialog.show();
        form.slotServerTimeout();
    });
    whileWaiting.start(50);
    QVERIFY(login(form, "ann", "Start-pass1"));
    QTRY_VERIFY_WITH_TIMEOUT(form.mesgLbl->text().contains("Connection timeout"), kWait);
    QVERIFY(otherWork.isVisible());
    QVERIFY(!ownDialog.isVisible());
    QVERIFY(!form.busyWindow()->isVisible());
    QVERIFY(form.loginFm->isEnabled());
    QVERIFY(!form.isLoggedIn());
}

void tst_LoginForm::savedServersRoundTrip()
{
    QTemporaryDir settings;
    {
        TestLogin form("ZTbrowse", settings.path());
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.servers.setServers(" one.example | two.example |");
        form.servers.save();
        form.fillServerBox();
        QCOMPARE(form.serverBox->count(), 2);
        QCOMPARE(form.serverBox->currentText(), QStringLiteral("one.example"));
        QVERIFY(login(form, "ann", "Start-pass1"));
        QTRY_VERIFY_WITH_TIMEOUT(form.isLoggedIn(), kWait);
    }
    TestLogin again("ZTbrowse", settings.path());
    QCOMPARE(again.savedServers(), QStringList({server.host(), "one.example", "two.example"}));
    QCOMPARE(again.serverBox->currentText(), server.host());
    QCOMPARE(unixMode(settings.filePath("ZTbrowse.db")), 0600);
}

void tst_LoginForm::proxyTextRoundTrip()
{
    QTemporaryDir settings;
    {
        TestLogin form("ZTbrowse", settings.path());
        form.proxBox->setChecked(true);
        form.sock5Ck->setChecked(true);
        form.prxServerBox->setEditText("proxy.example");
        form.portVal->setText("1080");
        form.prxNameVal->setText("proxyuser");
        form.prxPassVal->setText("proxy-secret");
        form.saveCk->setChecked(true);
        form.applyProxy();
        const QNetworkProxy applied = QNetworkProxy::applicationProxy();
        QCOMPARE(applied.type(), QNetworkProxy::Socks5Proxy);
        QCOMPARE(applied.hostName(), QStringLiteral("proxy.example"));
        QCOMPARE(applied.port(), quint16(1080));
        QCOMPARE(applied.user(), QStringLiteral("proxyuser"));
        form.saveProxySetting();
        form.proxy.load();
        QVERIFY(form.proxy.proxy().startsWith("ZTPROXY:proxy.example 1080 1 "));
        QVERIFY(!form.proxy.proxy().contains("proxy-secret"));
        QVERIFY(!form.proxy.proxy().contains("proxyuser"));
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
    QCOMPARE(unixMode(settings.filePath("ZTbrowse.db")), 0600);
    TestLogin again("ZTbrowse", settings.path());
    QVERIFY(again.proxBox->isChecked());
    QVERIFY(again.sock5Ck->isChecked());
    QCOMPARE(again.prxServerBox->currentText(), QStringLiteral("proxy.example"));
    QCOMPARE(again.portVal->text(), QStringLiteral("1080"));
    QCOMPARE(again.prxNameVal->text(), QStringLiteral("proxyuser"));
    QCOMPARE(again.prxPassVal->text(), QStringLiteral("proxy-secret"));
    QCOMPARE(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("proxy.example"));
    // Without "Remember", a proxy user is not kept and the proxy not used next time.
    again.saveCk->setChecked(false);
    again.prxPassVal->setText("other-secret");
    again.applyProxy();
    again.saveProxySetting();
    again.proxy.load();
    QCOMPARE(again.proxy.proxy(), QStringLiteral("proxy.example 1080 1"));
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

void tst_LoginForm::languageIsKeptAndTheRestartKeepsArguments()
{
    RecordingStarter starter;
    ProcessStarter::install(&starter);
    {
        TestLogin form;
        QVERIFY(form.LA->isVisible()); // ZTbrowse offers its translations
        QAction *french = nullptr;
        for (QAction *action : form.findChildren<QAction *>()) {
            if (action->text() == QString::fromUtf8("Français"))
                french = action;
        }
        QVERIFY(french);
        form.slotChangeLanguage(french);
        QCOMPARE(form.currentLanguageCode(), QStringLiteral("fr"));
        QCOMPARE(form.LA->text(), QString::fromUtf8("Français"));
        // Choosing it again restarts nothing.
        form.slotChangeLanguage(french);
    }
    ProcessStarter::install(nullptr);
    QCOMPARE(starter.started, QStringList{QCoreApplication::applicationFilePath()});
    QCOMPARE(starter.startedArguments, LoginForm::keptArguments(QCoreApplication::arguments().mid(1)));
    QCOMPARE(LoginForm::keptArguments({"-style", "fusion", "-start=AutoLogout", "-web"}),
             QStringList({"-style", "fusion", "-web"}));
    QVERIFY(starter.startedInput.isEmpty());
    QCOMPARE(LoginSettings::storedLanguage("ZTbrowse"), QStringLiteral("fr"));
    {
        // The next start keeps the choice.
        TestLogin restarted;
        QCOMPARE(restarted.currentLanguageCode(), QStringLiteral("fr"));
    }
    LoginSettings settings;
    QVERIFY(settings.open());
    QVERIFY(settings.writeRow("ZTbrowse", {0, 0, 760, 500, false, QString()}));
}

void tst_LoginForm::logoutEndsTheSession()
{
    TestLogin form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy ready(&form, &LoginForm::StudyReady);
    QVERIFY(login(form, server.userName(), server.password()));
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, kWait);
    QTest::mouseClick(form.logoutBtn, Qt::LeftButton);
    QVERIFY(!form.session());
    QVERIFY(!form.study());
    QVERIFY(!form.isLoggedIn());
    QVERIFY(form.passVal->text().isEmpty());
    QVERIFY(form.loginBtn->isVisible());
    QCOMPARE(form.studyView()->studyModel()->rowCount(), 0);
}

void tst_LoginForm::anotherUserNameEndsTheSession()
{
    TestLogin form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(login(form, "ann", "Start-pass1"));
    QTRY_VERIFY_WITH_TIMEOUT(form.isLoggedIn(), kWait);
    QPointer<DB> session = form.session();
    QTest::keyClick(form.nameVal, Qt::Key_Backspace);
    QVERIFY(!session);
    QVERIFY(!form.isLoggedIn());
    QVERIFY(form.passVal->text().isEmpty());
}

void tst_LoginForm::designWarnsOfOtherServerVersions_data()
{
    QTest::addColumn<QString>("serverVersion");
    QTest::addColumn<QString>("warning");
    QTest::newRow("same minor") << "5.11.0" << "";
    QTest::newRow("older server") << "5.9.3" << "is newer than the Quorvane server version (5.9.3)";
    QTest::newRow("newer server") << "5.12.0" << "is older than your Quorvane server version (5.12.0)";
}

void tst_LoginForm::designWarnsOfOtherServerVersions()
{
    QFETCH(QString, serverVersion);
    QFETCH(QString, warning);
    server.server()->setServerVersion(serverVersion);
    TestLogin form("ZTdesign");
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.serverBox->setEditText(server.host());
    form.nameVal->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests("getbroadcast").isEmpty() && form.loginFm->isEnabled(), kWait);
    server.server()->setServerVersion("5.11.2");
    if (warning.isEmpty())
        QVERIFY(form.mesgLbl->text().isEmpty());
    else
        QVERIFY2(form.mesgLbl->text().contains(warning), qPrintable(form.mesgLbl->text()));
}

void tst_LoginForm::singleSignOnThroughTheStubPage()
{
    const QString redirect = QStringLiteral("https://%1/login").arg(server.host());
    server.server()->setLoginPage({QStringLiteral("<p>Welcome</p>"), QStringLiteral("tenant-5"),
                                   QStringLiteral("client-5"), redirect, false});
    server.server()->setSingleSignOnUser(server.userName());
    SsoRequest::setIdentityHost(server.host());

    TestLogin form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy ready(&form, &LoginForm::StudyReady);
    form.serverBox->setEditText(server.host());
    form.nameVal->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(form.loginSso->isVisible() && form.loginFm->isEnabled(), kWait);
    QCOMPARE(form.LSP->text(), QStringLiteral("OR"));
    QTest::mouseClick(form.loginSso, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, kWait);
    QVERIFY(form.session()->isSsoSignedIn());
    QCOMPARE(form.session()->getUserName(), server.userName());
    QCOMPARE(form.logoutBtn->text(), QStringLiteral("Sign out"));
    const QList<ReceivedRequest> logins = server.requests("authorize");
    QCOMPARE(logins.last().method, QByteArray("POST"));
    QVERIFY(!logins.last().hasParameter("username"));

    // Confirming the signed-in user goes through the provider again.
    QCOMPARE(form.checkSso(), 3);
    QCOMPARE(server.requests("checkpass").size(), 1);

    QSignalSpy signedOut(form.ssoForm(), &QDialog::finished);
    QTest::mouseClick(form.logoutBtn, Qt::LeftButton);
    QCOMPARE(signedOut.count(), 1);
    QCOMPARE(form.ssoForm()->result(), int(QDialog::Accepted));
    QVERIFY(!form.session());
    server.server()->setLoginPage({});
}

QTEST_MAIN(tst_LoginForm)
#include "tst_loginform.moc"
