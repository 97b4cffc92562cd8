// The single sign-on dialog with the local study server playing the identity
// provider: tokens come back from the registered redirect page only, for the state
// sent; errors, sign-out and confirmation report through their own signals.
#include "login/ssoform.h"
#include "studyserverfixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QtTest>

class tst_SsoForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void untrustedCertificateLoadsNothing();
    void signInHandsTheTokenOn();
    void confirmationReportsThroughItsOwnSignals();
    void providerErrorIsReportedByItsFirstLine();
    void signOutClosesWithoutASignal();

private:
    void prepare(SsoForm &form, bool trusted = true);

    StudyServerFixture server{StudyServerFixture::Stateful};
    QString redirect;
};

void tst_SsoForm::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    redirect = QStringLiteral("https://%1/login").arg(server.host());
    server.server()->setLoginPage({QString(), QStringLiteral("tenant-7"), QStringLiteral("client-7"), redirect, false});
    SsoRequest::setIdentityHost(server.host());
}

void tst_SsoForm::init()
{
    server.clearRequests();
    server.server()->setSingleSignOnUser(server.userName());
}

void tst_SsoForm::prepare(SsoForm &form, bool trusted)
{
    form.tenant = QStringLiteral("tenant-7");
    form.clientId = QStringLiteral("client-7");
    form.setRedirectUri(redirect);
    if (trusted)
        form.setTrustedCertificate(server.host(), server.ca().serverCertificate());
}

void tst_SsoForm::signInHandsTheTokenOn()
{
    SsoForm form;
    prepare(form);
    QSignalSpy token(&form, &SsoForm::TokenAvail);
    QSignalSpy error(&form, &SsoForm::TokenError);
    QSignalSpy checked(&form, &SsoForm::CheckPass);
    form.loginHint = QStringLiteral("tester@example.org");
    form.signIn(0);
    form.open();
    QTRY_COMPARE_WITH_TIMEOUT(token.count(), 1, 30000);
    QCOMPARE(error.count(), 0);
    QCOMPARE(checked.count(), 0);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
    const QJsonObject object = QJsonDocument::fromJson(token.first().first().toByteArray()).object();
    QVERIFY(!object.value("id_token").toString().isEmpty());
    QCOMPARE(object.value("state").toString(), QString::number(form.request().state()));
    QCOMPARE(object.value("nonce").toString(), QString::number(form.request().nonce()));
    bool hinted = false;
    for (const ReceivedRequest &request : server.requests())
        hinted = hinted || (request.path.contains("/oauth2/v2.0/authorize") && request.path.contains("login_hint=tester%40example.org"));
    QVERIFY(hinted);
}

void tst_SsoForm::confirmationReportsThroughItsOwnSignals()
{
    SsoForm form;
    prepare(form);
    QSignalSpy token(&form, &SsoForm::TokenAvail);
    QSignalSpy checked(&form, &SsoForm::CheckPass);
    form.signIn(2);
    QCOMPARE(form.titleLb->text(), QStringLiteral("Sign with Microsoft"));
    form.open();
    QTRY_COMPARE_WITH_TIMEOUT(checked.count(), 1, 30000);
    QCOMPARE(token.count(), 0);
}

void tst_SsoForm::providerErrorIsReportedByItsFirstLine()
{
    server.server()->setSingleSignOnUser(QString());
    SsoForm form;
    prepare(form);
    QSignalSpy error(&form, &SsoForm::TokenError);
    QSignalSpy checkError(&form, &SsoForm::CheckError);
    form.signIn(0);
    form.open();
    QTRY_COMPARE_WITH_TIMEOUT(error.count(), 1, 30000);
    QCOMPARE(error.first().first().toString(), QStringLiteral("AADSTS50020: The user account is not available."));
    QCOMPARE(checkError.count(), 0);
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

void tst_SsoForm::signOutClosesWithoutASignal()
{
    SsoForm form;
    prepare(form);
    QSignalSpy token(&form, &SsoForm::TokenAvail);
    QSignalSpy error(&form, &SsoForm::TokenError);
    QSignalSpy finished(&form, &QDialog::finished);
    form.signOut();
    QCOMPARE(form.titleLb->text(), QStringLiteral("Sign out Microsoft"));
    form.open();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(token.count() + error.count(), 0);
}

// The embedded browser trusts no certificate the program's own connection does not:
// the provider's page never loads, and closing the dialog reports nothing.
void tst_SsoForm::untrustedCertificateLoadsNothing()
{
    SsoForm form;
    prepare(form, false);
    QSignalSpy token(&form, &SsoForm::TokenAvail);
    QSignalSpy error(&form, &SsoForm::TokenError);
    QSignalSpy loaded(form.webView(), &QWebEngineView::loadFinished);
    form.signIn(0);
    form.open();
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
    QTest::qWait(500);
    QVERIFY(server.requests().isEmpty()); // no request got through
    QVERIFY(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QCOMPARE(token.count() + error.count(), 0);
}

QTEST_MAIN(tst_SsoForm)
#include "tst_ssoform.moc"
