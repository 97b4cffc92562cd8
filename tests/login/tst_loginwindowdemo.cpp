// The login window as a user meets it on a real display (run under Xvfb): the
// server, user name and password typed into its fields, Return in the password
// field, and the demo study opened and handed over. Pictures of the window before
// and after the login are kept in the build folder for people to look at.
#include "testlogin.h"

#include "login/studyview.h"
#include "net/db.h"
#include "studyserverfixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

class tst_LoginWindowDemo : public QObject
{
    Q_OBJECT

private slots:
    void logsInAndOpensTheDemoStudy();

private:
    void keep(QWidget *window, const QString &name);
};

void tst_LoginWindowDemo::keep(QWidget *window, const QString &name)
{
    QDir().mkpath(QStringLiteral(ZT_ARTEFACT_DIR));
    const QString path = QStringLiteral(ZT_ARTEFACT_DIR "/%1.png").arg(name);
    QVERIFY2(window->grab().save(path), qPrintable(path));
    qInfo("picture of the login window: %s", qPrintable(path));
}

void tst_LoginWindowDemo::logsInAndOpensTheDemoStudy()
{
    StudyServerFixture server(StudyServerFixture::Stateful);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    DB::setDefaultCaFilePath(server.caPath());

    TestLogin window;
    window.resize(window.sizeHint());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy ready(&window, &LoginForm::StudyReady);

    // A server remembered from an earlier run is typed over, as a user would.
    window.serverBox->lineEdit()->setFocus();
    window.serverBox->lineEdit()->selectAll();
    QTest::keyClicks(window.serverBox->lineEdit(), server.host());
    QTest::keyClick(window.serverBox->lineEdit(), Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests("getbroadcast").isEmpty() && window.loginFm->isEnabled(), 30000);
    window.nameVal->setFocus();
    QTest::keyClicks(window.nameVal, server.userName());
    window.passVal->setFocus();
    QTest::keyClicks(window.passVal, server.password());
    QTest::qWait(300); // let the page settle for the picture
    keep(&window, QStringLiteral("login-window"));

    QTest::keyClick(window.passVal, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 60000);
    QCOMPARE(window.study()->studyNumber(), 254);
    QVERIFY(!window.study()->plates().isEmpty());
    QVERIFY(window.session()->isHeartbeatRunning());
    QTest::qWait(300);
    keep(&window, QStringLiteral("login-window-studies"));
}

QTEST_MAIN(tst_LoginWindowDemo)
#include "tst_loginwindowdemo.moc"
