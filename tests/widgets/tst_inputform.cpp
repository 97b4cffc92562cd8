#include "base/processstate.h"
#include "modalanswerer.h"
#include "net/db.h"
#include "widgets/inputform.h"
#include "widgets/loginconfirmer.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// The login window as the credential dialog sees it: the login's user name and
// password digest, and scripted answers of the server.
class FakeLogin : public QObject, public LoginConfirmer
{
public:
    FakeLogin() : digest(PasswordDigest::of(QStringLiteral("Pass word1"))) {}

    QString userText() const override { return QStringLiteral("ann"); }
    int passwordMaxLength() const override { return 48; }
    PasswordDigest loginPasswordDigest() const override { return digest; }
    int checkPassword(QString password) override
    {
        sent.append(password);
        return answers.isEmpty() ? 0 : answers.takeFirst();
    }
    int checkSso() override
    {
        ++ssoChecks;
        return answers.isEmpty() ? 0 : answers.takeFirst();
    }

    PasswordDigest digest;
    QList<int> answers;
    QStringList sent;
    int ssoChecks = 0;
};

QLineEdit *edit(QDialog *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QLatin1String(name));
}

QPushButton *button(QDialog *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}

QString message(QDialog *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("mesgLbl"))->text();
}

// One attempt: the user name (when asked) and the password typed, then a button.
struct Attempt
{
    QString user;
    QString password;
    const char *press = "signBtn";
};

} // namespace

// The credential and signature dialog, driven offscreen against a scripted
// login window, for servers before and from 5.3 and for single sign-on.
class TestInputForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void olderServerChecksTheLoginDigest();
    void refusalDisablesUntilRetypedAndSaysWhy();
    void wrongPasswordsEndTheRun_data();
    void wrongPasswordsEndTheRun();
    void doNotSignOnOlderServerNeedsThePassword();
    void newerServerAnswers_data();
    void newerServerAnswers();
    void newerServerDoNotSignAcceptsAtOnce();
    void wrongUserNameSendsNoPassword();
    void singleSignOn();
    void cancelLeavesMinusOne_data();
    void cancelLeavesMinusOne();
    void prompts_data();
    void prompts();
    void versionTest_data();
    void versionTest();

private:
    int run(const std::function<void(QDialog *)> &drive);

    std::unique_ptr<InputForm> form;
    std::unique_ptr<FakeLogin> login;
    std::unique_ptr<DB> session;
};

void TestInputForm::init()
{
    form = std::make_unique<InputForm>(nullptr, true);
    login = std::make_unique<FakeLogin>();
    session = std::make_unique<DB>(QStringLiteral("ann"));
    session->setServerVersion(QStringLiteral("5.2"));
    form->setLoginForm(login.get());
    form->setSession(session.get());
    form->prepare(QString(), true, true, 0);
}

int TestInputForm::run(const std::function<void(QDialog *)> &drive)
{
    ModalAnswerer answer([&](QDialog *dialog) { drive(dialog); });
    form->exec();
    return form->signatureResult();
}

namespace {

void type(QDialog *dialog, const Attempt &attempt)
{
    if (!edit(dialog, "nameVal")->isHidden())
        QTest::keyClicks(edit(dialog, "nameVal"), attempt.user);
    QTest::keyClicks(edit(dialog, "inputVal"), attempt.password);
}

void tryOnce(QDialog *dialog, const Attempt &attempt)
{
    edit(dialog, "nameVal")->clear();
    edit(dialog, "inputVal")->clear();
    type(dialog, attempt);
    button(dialog, attempt.press)->click();
}

} // namespace

void TestInputForm::olderServerChecksTheLoginDigest()
{
    QCOMPARE(edit(form.get(), "inputVal")->maxLength(), 48);
    bool userAsked = false;
    QCOMPARE(run([&](QDialog *dialog) {
                 userAsked = !edit(dialog, "nameVal")->isHidden();
                 QVERIFY(!button(dialog, "signBtn")->isEnabled());
                 tryOnce(dialog, {QStringLiteral("ann"), QStringLiteral("Pass word1")});
             }),
             2);
    QVERIFY(userAsked);
    QVERIFY(login->sent.isEmpty()); // the old server is never asked
    QVERIFY(!form->asksUserName());

    // The next run asks only the password.
    QCOMPARE(run([&](QDialog *dialog) {
                 userAsked = !edit(dialog, "nameVal")->isHidden();
                 tryOnce(dialog, {QString(), QStringLiteral("Pass word1")});
             }),
             2);
    QVERIFY(!userAsked);
}

void TestInputForm::refusalDisablesUntilRetypedAndSaysWhy()
{
    QString said;
    bool okDisabled = false;
    bool okBack = false;
    bool signBack = false;
    run([&](QDialog *dialog) {
        tryOnce(dialog, {QStringLiteral("ann"), QStringLiteral("wrong")});
        said = message(dialog);
        okDisabled = !button(dialog, "okBtn")->isEnabled() && !button(dialog, "signBtn")->isEnabled();
        QTest::keyClick(edit(dialog, "inputVal"), Qt::Key_Backspace);
        okBack = button(dialog, "okBtn")->isEnabled();
        signBack = button(dialog, "signBtn")->isEnabled();
        button(dialog, "cancelBtn")->click();
    });
    QCOMPARE(said, QStringLiteral("Error: Username or Password is incorrect."));
    QVERIFY(okDisabled);
    QVERIFY(okBack);
    QVERIFY(signBack);

    // With the user name known, the message names the password alone.
    form->setAskUserName(false);
    run([&](QDialog *dialog) {
        tryOnce(dialog, {QString(), QStringLiteral(" Pass word1")}); // as typed: the blank counts
        said = message(dialog);
        button(dialog, "cancelBtn")->click();
    });
    QCOMPARE(said, QStringLiteral("Error: Password is incorrect."));
}

void TestInputForm::wrongPasswordsEndTheRun_data()
{
    QTest::addColumn<int>("attemptLimit");
    QTest::addColumn<int>("failureSignals");

    QTest::newRow("caller's limit of 3: no failure signal") << 3 << 0;
    QTest::newRow("no limit: the lockout of an older server") << 0 << 1;
}

void TestInputForm::wrongPasswordsEndTheRun()
{
    QFETCH(int, attemptLimit);
    QFETCH(int, failureSignals);
    form->prepare(QString(), true, true, attemptLimit);
    QSignalSpy failure(form.get(), &InputForm::PasswordFailure);
    int attempts = 0;
    QCOMPARE(run([&](QDialog *dialog) {
                 while (dialog->isVisible() && attempts < 5) {
                     tryOnce(dialog, {QStringLiteral("ann"), QStringLiteral("wrong")});
                     ++attempts;
                 }
             }),
             0);
    QCOMPARE(attempts, 3);
    QCOMPARE(failure.count(), failureSignals);
}

void TestInputForm::doNotSignOnOlderServerNeedsThePassword()
{
    QString said;
    QCOMPARE(run([&](QDialog *dialog) {
                 tryOnce(dialog, {QStringLiteral("ann"), QStringLiteral("bad"), "okBtn"});
                 said = message(dialog);
                 tryOnce(dialog, {QStringLiteral("ann"), QStringLiteral("Pass word1"), "okBtn"});
             }),
             1);
    QCOMPARE(said, QStringLiteral("Error: Username or Password is incorrect."));
}

void TestInputForm::newerServerAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("failures");

    QTest::newRow("confirmed") << 3 << 2 << false << "" << 0;
    QTest::newRow("refused") << 2 << -1 << true << "Error: Username or Password is incorrect." << 0;
    QTest::newRow("failed for good") << 1 << 0 << false << "" << 1;
    QTest::newRow("no usable answer says so")
            << 0 << -1 << true << "Error: The password could not be checked by the server." << 0;
    QTest::newRow("unknown answer says so")
            << 7 << -1 << true << "Error: The password could not be checked by the server." << 0;
}

void TestInputForm::newerServerAnswers()
{
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(bool, stays);
    QFETCH(QString, said);
    QFETCH(int, failures);
    session->setServerVersion(QStringLiteral("5.3"));
    login->answers = {answer};
    QSignalSpy failure(form.get(), &InputForm::PasswordFailure);
    bool stayed = false;
    QString seen;
    QCOMPARE(run([&](QDialog *dialog) {
                 tryOnce(dialog, {QStringLiteral("ann"), QStringLiteral(" Pass word1 ")});
                 stayed = dialog->isVisible();
                 seen = message(dialog);
                 if (stayed)
                     button(dialog, "cancelBtn")->click();
             }),
             result);
    QCOMPARE(stayed, stays);
    QCOMPARE(seen, said);
    QCOMPARE(failure.count(), failures);
    // The server checks the password, trimmed, as the login sent it.
    QCOMPARE(login->sent, QStringList{QStringLiteral("Pass word1")});
}

void TestInputForm::newerServerDoNotSignAcceptsAtOnce()
{
    session->setServerVersion(QStringLiteral("6.0"));
    QCOMPARE(run([&](QDialog *dialog) { button(dialog, "okBtn")->click(); }), 1);
    QVERIFY(login->sent.isEmpty());
}

void TestInputForm::wrongUserNameSendsNoPassword()
{
    session->setServerVersion(QStringLiteral("5.3"));
    login->answers = {2};
    QString said;
    run([&](QDialog *dialog) {
        tryOnce(dialog, {QStringLiteral("bob"), QStringLiteral("Pass word1")});
        said = message(dialog);
        button(dialog, "cancelBtn")->click();
    });
    QCOMPARE(login->sent, QStringList{QString()});
    QCOMPARE(said, QStringLiteral("Error: Username or Password is incorrect."));
}

void TestInputForm::singleSignOn()
{
    session->setServerVersion(QStringLiteral("5.9"));
    session->setSsoSignedIn(true);
    form->setSession(session.get());
    form->prepare(QString(), true, true, 0);
    login->answers = {2, 3};
    bool fieldsHidden = false;
    bool stillEnabled = false;
    QString text, said, info;
    QCOMPARE(run([&](QDialog *dialog) {
                 fieldsHidden = dialog->findChild<QFrame *>(QStringLiteral("inputFm"))->isHidden();
                 text = button(dialog, "signBtn")->text();
                 info = dialog->findChild<QLabel *>(QStringLiteral("infoLbl"))->text();
                 button(dialog, "signBtn")->click();
                 said = message(dialog);
                 stillEnabled = button(dialog, "signBtn")->isEnabled();
                 button(dialog, "signBtn")->click();
             }),
             2);
    QVERIFY(fieldsHidden);
    QCOMPARE(text, QStringLiteral("Sign with Microsoft"));
    QCOMPARE(info, QStringLiteral("Click Sign with Microsoft and continue."));
    QCOMPARE(said, QStringLiteral("Error: Signing with Microsoft could not be completed."));
    QVERIFY(stillEnabled);
    QCOMPARE(login->ssoChecks, 2);
    QVERIFY(login->sent.isEmpty());

    session->setSsoSignedIn(false);
    form->setSession(session.get());
    QVERIFY(!form->isSsoMode());
}

void TestInputForm::cancelLeavesMinusOne_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << "cancel";
    QTest::newRow("escape") << "escape";
    QTest::newRow("window close") << "close";
}

void TestInputForm::cancelLeavesMinusOne()
{
    QFETCH(QString, how);
    QCOMPARE(run([&](QDialog *dialog) {
                 type(dialog, {QStringLiteral("ann"), QStringLiteral("x")});
                 if (how == QLatin1String("cancel"))
                     button(dialog, "cancelBtn")->click();
                 else if (how == QLatin1String("escape"))
                     QTest::keyClick(dialog, Qt::Key_Escape);
                 else
                     dialog->close();
             }),
             -1);
}

void TestInputForm::prompts_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("signature");
    QTest::addColumn<bool>("askUser");
    QTest::addColumn<QString>("shown");

    QTest::newRow("signature default") << "" << true << true << "Enter username and password.";
    QTest::newRow("password default") << "" << false << false << "Enter password.";
    QTest::newRow("rewritten while the user name is asked")
            << "Enter password to approve." << false << true << "Enter username and password to approve.";
    QTest::newRow("kept once the user name is known")
            << "Enter password to approve." << false << false << "Enter password to approve.";
}

void TestInputForm::prompts()
{
    QFETCH(QString, prompt);
    QFETCH(bool, signature);
    QFETCH(bool, askUser);
    QFETCH(QString, shown);
    form->setAskUserName(askUser);
    form->prepare(prompt, signature, true, 0);
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("infoLbl"))->text(), shown);
    QCOMPARE(!button(form.get(), "okBtn")->isHidden(), signature);
    QCOMPARE(button(form.get(), "signBtn")->text(), signature ? QStringLiteral("Sign") : QStringLiteral("&OK"));
}

void TestInputForm::versionTest_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("older");

    QTest::newRow("empty") << "" << true;
    QTest::newRow("5.2") << "5.2" << true;
    QTest::newRow("5.3") << "5.3" << false;
    QTest::newRow("6.0") << "6.0" << false;
}

void TestInputForm::versionTest()
{
    QFETCH(QString, version);
    QFETCH(bool, older);
    QCOMPARE(isVersionBelow5_3(version), older);
}

QTEST_MAIN(TestInputForm)
#include "tst_inputform.moc"
