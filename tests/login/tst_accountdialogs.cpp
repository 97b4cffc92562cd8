// The account dialogs against the local study server: the password change, the user
// profile and the password reset page of the login window.
#include "login/contactinfoform.h"
#include "login/loginform.h"
#include "login/passwdform.h"
#include "login/resetpassform.h"
#include "modalanswer.h"
#include "net/authorizationreply.h"
#include "net/db.h"
#include "records/ztuser.h"
#include "replycatcher.h"
#include "studyserverfixture.h"
#include "widgets/mesgform.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class tst_AccountDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passwordIsCheckedWhileTyped_data();
    void passwordIsCheckedWhileTyped();
    void passwordChangeOutcomes();
    void lostConnectionIsSaid();
    void profileShowsAndStoresChanges();
    void profileFieldsRefuseForgingText();
    void profileOfASingleSignOnUserHasNoPasswordButton();
    void failedProfileIsReportedAndCloses();
    void resetPageChecks_data();
    void resetPageChecks();
    void resetRequestReachesTheServer();

private:
    std::unique_ptr<DB> login(const QString &user, const QString &password);

    StudyServerFixture server{StudyServerFixture::Stateful};
    ReplyCatcher catcher;
};

void tst_AccountDialogs::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    server.addUser("pat", "Start-pass1");
    server.addUser("quinn", "Start-pass1");
    server.addUser("pat12345", "Start-pass1");
    StudyServer::Account account;
    account.email = "quinn@example.org";
    account.twoFactor = true;
    QVERIFY(server.server()->updateAccount("quinn", account));
    DB::setDefaultCaFilePath(server.caPath());
}

std::unique_ptr<DB> tst_AccountDialogs::login(const QString &user, const QString &password)
{
    auto db = std::make_unique<DB>();
    connectToFixture(*db, server);
    catcher.replies.clear();
    const CaughtReply reply = logIn(*db, catcher, user, password);
    AuthorizationReply read;
    read.read(reply.body, false);
    if (read.outcome != AuthorizationReply::Accepted)
        return nullptr;
    read.applySession(db.get());
    db->setConnected(true);
    return db;
}

void tst_AccountDialogs::passwordIsCheckedWhileTyped_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters only") << "abcdefgh" << "Must contain number and letter\n";
    QTest::newRow("too short") << "ab1" << "Must contain at least 8 characters\n";
    QTest::newRow("the user name") << "Pat12345" << "";
    QTest::newRow("rules first, then the name") << "PAT" << "Must contain number and letter\nMust contain at least 8 characters\n";
    QTest::newRow("good") << "Good-pass9" << "";
}

void tst_AccountDialogs::passwordIsCheckedWhileTyped()
{
    QFETCH(QString, password);
    QFETCH(QString, message);
    // A user name that meets the rules itself, to show it refused as a password.
    const auto db = login("pat12345", "Start-pass1");
    QVERIFY(db);
    PasswdForm dialog(db.get(), nullptr, "ZTbrowse");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ZTbrowse - Change Password"));
    QCOMPARE(dialog.newpass->maxLength(), 64);
    QTest::keyClicks(dialog.newpass, password);
    const QString expected = password == "Pat12345" ? "The Password and Username must not be the same." : message;
    QCOMPARE(dialog.mesgLbl->text(), expected);
    QTest::keyClicks(dialog.confirm, password);
    QVERIFY(dialog.buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
    // OK checks again: a refused password sends nothing.
    const int sent = server.requests("chpass").size();
    dialog.slotOK();
    QCOMPARE(server.requests("chpass").size() - sent, expected.isEmpty() ? 1 : 0);
    QCOMPARE(dialog.result(), expected.isEmpty() ? int(QDialog::Accepted) : 0);
}

void tst_AccountDialogs::passwordChangeOutcomes()
{
    const auto db = login("pat", "Start-pass1");
    QVERIFY(db);
    PasswdForm dialog(db.get(), nullptr, QString());
    QTest::keyClicks(dialog.newpass, "Other-pass2");
    QTest::keyClicks(dialog.confirm, "Other-pass3");
    dialog.slotOK();
    QCOMPARE(dialog.mesgLbl->text(), QStringLiteral("Password mismatch."));
    QCOMPARE(dialog.result(), 0);
    // The server refuses the current password as the new one; the dialog stays.
    dialog.newpass->setText("Start-pass1");
    dialog.confirm->setText("Start-pass1");
    dialog.slotOK();
    QVERIFY2(dialog.mesgLbl->text().startsWith("Error: "), qPrintable(dialog.mesgLbl->text()));
    QCOMPARE(dialog.result(), 0);
    dialog.newpass->setText("Other-pass2");
    dialog.confirm->setText("Other-pass2");
    dialog.slotOK();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.newPassword(), QStringLiteral("Other-pass2"));
    QVERIFY(login("pat", "Other-pass2"));
}

void tst_AccountDialogs::lostConnectionIsSaid()
{
    DB db;
    PasswdForm dialog(&db, nullptr, QString());
    QTest::keyClicks(dialog.newpass, "x");
    QCOMPARE(dialog.mesgLbl->text(), QStringLiteral("The connection to the server was closed. Please re-login."));
}

void tst_AccountDialogs::profileShowsAndStoresChanges()
{
    // Quinn logs in with two factors: the first login asks for the code, which the
    // second one sends, trusting the device for the logins after it.
    QVERIFY(!login("quinn", "Start-pass1"));
    DB coded;
    connectToFixture(coded, server);
    catcher.replies.clear();
    awaitReply(coded, catcher, [&](DB &d, QObject *r) {
        return d.authorize(r, "quinn", "Start-pass1", "ZTbrowse", 3, "5.11.2", server.server()->twoFactorCode("quinn"),
                           false, true);
    });
    const auto session = login("quinn", "Start-pass1");
    QVERIFY(session);
    QPointer<ContactInfoForm> profile = new ContactInfoForm(session.get(), nullptr, "ZTbrowse");
    QCOMPARE(profile->windowTitle(), QStringLiteral("ZTbrowse - User Profile"));
    QTRY_VERIFY_WITH_TIMEOUT(profile->isVisible(), 20000);
    QCOMPARE(profile->loginNameLineEdit->text(), QStringLiteral("quinn"));
    QCOMPARE(profile->emailLineEdit->text(), QStringLiteral("quinn@example.org"));
    QVERIFY(profile->tfaLabel->isVisible());
    QVERIFY(profile->changePasswordBtn->isVisible());

    QTest::keyClicks(profile->cityLineEdit, "Town");
    QVERIFY(profile->cityLineEdit->font().bold());
    QTest::keyClick(profile->cityLineEdit, Qt::Key_Backspace);
    QTest::keyClick(profile->cityLineEdit, Qt::Key_Backspace);
    QTest::keyClick(profile->cityLineEdit, Qt::Key_Backspace);
    QTest::keyClick(profile->cityLineEdit, Qt::Key_Backspace);
    QVERIFY(!profile->cityLineEdit->font().bold());
    // OK without a change closes without a request.
    profile->accept();
    QTRY_VERIFY(!profile);
    QVERIFY(server.requests("updatecontactinfo").isEmpty());

    profile = new ContactInfoForm(session.get(), nullptr, QString());
    QTRY_VERIFY_WITH_TIMEOUT(profile->isVisible(), 20000);
    QTest::keyClicks(profile->affiliationLineEdit, "  Clinic  ");
    QTest::keyClicks(profile->phoneLineEdit, "555-1");
    profile->accept();
    QTRY_VERIFY_WITH_TIMEOUT(!profile, 20000);
    const ReceivedRequest update = server.requests("updatecontactinfo").last();
    const QJsonObject sent = QJsonDocument::fromJson(update.decodedBody).object();
    QCOMPARE(sent.value("affiliation").toString(), QStringLiteral("Clinic"));
    QCOMPARE(sent.value("phone").toString(), QStringLiteral("555-1"));
    QCOMPARE(sent.value("fax").toString(), QString());
    QCOMPARE(sent.size(), 8);

    profile = new ContactInfoForm(session.get(), nullptr, QString());
    QTRY_VERIFY_WITH_TIMEOUT(profile->isVisible(), 20000);
    QCOMPARE(profile->affiliationLineEdit->text(), QStringLiteral("Clinic"));
    QCOMPARE(profile->user()->phone(), QStringLiteral("555-1"));
    QSignalSpy change(profile.data(), &ContactInfoForm::ChangePasswordRequest);
    QTest::mouseClick(profile->changePasswordBtn, Qt::LeftButton);
    QCOMPARE(change.count(), 1);
    QCOMPARE(change.first().at(1).toBool(), true);
    profile->reject();
}

void tst_AccountDialogs::profileFieldsRefuseForgingText()
{
    const auto db = login("pat", "Other-pass2");
    QVERIFY(db);
    QPointer<ContactInfoForm> profile = new ContactInfoForm(db.get(), nullptr, QString());
    QTRY_VERIFY_WITH_TIMEOUT(profile->isVisible(), 20000);
    QTest::keyClicks(profile->cityLineEdit, "a|b");
    QCOMPARE(profile->cityLineEdit->text(), QStringLiteral("ab"));
    QString accented = QString::fromUtf8("Zürich");
    int position = 0;
    QCOMPARE(profile->stateLineEdit->validator()->validate(accented, position), QValidator::Invalid);
    QString tab = QStringLiteral("a\tb");
    QCOMPARE(profile->stateLineEdit->validator()->validate(tab, position), QValidator::Invalid);
    profile->faxLineEdit->setText(QString(300, 'x'));
    QCOMPARE(profile->faxLineEdit->text().size(), 256);
    profile->reject();
}

void tst_AccountDialogs::profileOfASingleSignOnUserHasNoPasswordButton()
{
    const auto db = login("pat", "Other-pass2");
    QVERIFY(db);
    db->setSsoSignedIn(true);
    QPointer<ContactInfoForm> profile = new ContactInfoForm(db.get(), nullptr, QString());
    QTRY_VERIFY_WITH_TIMEOUT(profile->isVisible(), 20000);
    QVERIFY(!profile->changePasswordBtn->isVisible());
    QVERIFY(!profile->tfaLabel->isVisible());
    profile->reject();
}

void tst_AccountDialogs::failedProfileIsReportedAndCloses()
{
    const auto db = login("pat", "Other-pass2");
    QVERIFY(db);
    server.server()->scriptOnce("getuser", ScriptedReply::error(500, "<b>Broken</b>"));
    QString shown;
    auto answer = ModalAnswer::to<MesgForm>([&shown](QWidget *w) {
        shown = w->windowTitle();
        static_cast<QDialog *>(w)->accept();
    });
    QPointer<ContactInfoForm> profile = new ContactInfoForm(db.get(), nullptr, QString());
    QTRY_VERIFY_WITH_TIMEOUT(answer->answered(), 20000);
    QCOMPARE(shown, QStringLiteral("Get User Profile"));
    QTRY_VERIFY(!profile);
}

void tst_AccountDialogs::resetPageChecks_data()
{
    QTest::addColumn<QString>("serverName");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("no server") << "" << "pat" << "p@example.org" << false << "Quorvane Server is required." << "";
    QTest::newRow("no user") << "srv" << "" << "p@example.org" << false << "Username is required." << "";
    QTest::newRow("email with blank") << "srv" << "pat" << "p @example.org" << false << ""
                                      << "Email contains invalid character.";
    QTest::newRow("email with ampersand") << "srv" << "pat" << "p&q@example.org" << false << ""
                                          << "Email contains invalid character.";
    QTest::newRow("the built-in account") << "srv" << "nimbrel" << "p@example.org" << true
                                          << "Cannot reset nimbrel password." << "";
    QTest::newRow("its name in capitals passes") << "srv" << "NIMBREL" << "p@example.org" << true << "" << "";
}

void tst_AccountDialogs::resetPageChecks()
{
    QFETCH(QString, serverName);
    QFETCH(QString, user);
    QFETCH(QString, email);
    QFETCH(bool, enabled);
    QFETCH(QString, error);
    QFETCH(QString, message);
    LoginForm login(nullptr, "ZTbrowse", "ZTbrowse");
    login.serverBox->setEditText(serverName);
    login.nameVal->setText(user);
    ResetPassForm form;
    form.setLoginForm(&login);
    QSignalSpy errors(&form, &ResetPassForm::ResetError);
    QSignalSpy resets(&form, &ResetPassForm::ResetPassword);
    QTest::keyClicks(form.emailVal, email);
    QCOMPARE(form.okBtn->isEnabled(), enabled);
    if (!message.isEmpty())
        QCOMPARE(form.mesgLbl->text(), message);
    form.slotResetPassword();
    if (!error.isEmpty()) {
        QVERIFY(!errors.isEmpty());
        QCOMPARE(errors.last().first().toString(), error);
    }
    QCOMPARE(resets.size(), error.isEmpty() && message.isEmpty() ? 1 : 0);
}

void tst_AccountDialogs::resetRequestReachesTheServer()
{
    StudyServer::Account account;
    account.email = "pat@example.org";
    QVERIFY(server.server()->updateAccount("pat", account));
    LoginForm login(nullptr, "ZTbrowse", "ZTbrowse");
    login.serverBox->setEditText(server.host());
    login.nameVal->setText("pat");
    login.slotResetPassword("pat@example.org");
    QCOMPARE(server.server()->passwordResetMails(), QStringList{"pat pat@example.org"});
    auto *page = login.findChild<ResetPassForm *>();
    QVERIFY(page);
    QCOMPARE(page->mesgLbl->text(), QStringLiteral("<b>Instructions to change password has been emailed to you.</b>"));
    QCOMPARE(page->mesgLbl->palette().color(QPalette::WindowText), QColor(Qt::black));
}

QTEST_MAIN(tst_AccountDialogs)
#include "tst_accountdialogs.moc"
