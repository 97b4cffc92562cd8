// ZTbrowse as a user meets it on a real (virtual) display: its main window's
// login window signs in at the local study server, the demo study opens, and
// the study window shows every page and its menus. A picture of the main
// window with the demo study open is kept in the build folder.
#include "browsedemoshared.h"
#include "menus/datamenu.h"
#include "menus/edcmenu.h"
#include "menus/menuset.h"
#include "net/db.h"
#include "shell/edclogin.h"
#include "shell/tabform.h"
#include "shell/zazid.h"
#include "studyserverfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QtTest>

class TestBrowseDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void logsInAndShowsTheDemoStudy();
    void newWindowSignsInWithTheLoginItWasGiven();

private:
    void keep(QWidget *window, const QString &name);
};

void TestBrowseDemo::keep(QWidget *window, const QString &name)
{
    QVERIFY2(!BrowseDemo::keepPicture(window, QStringLiteral(ZT_ARTEFACT_DIR), name).isEmpty(), qPrintable(name));
}

void TestBrowseDemo::logsInAndShowsTheDemoStudy()
{
    StudyServerFixture server(StudyServerFixture::Stateful);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    DB::setDefaultCaFilePath(server.caPath());
    ZAzid::setEventLoopEnder([](int) {});

    ZAzid window(nullptr, Qt::WindowFlags(), QString(), QString());
    EdcLogin *login = window.loginWindow();
    QVERIFY(login);
    QVERIFY(QTest::qWaitForWindowExposed(login));
    QVERIFY(!window.isVisible());
    login->activateWindow();

    login->serverBox->lineEdit()->setFocus();
    login->serverBox->lineEdit()->selectAll();
    QTest::keyClicks(login->serverBox->lineEdit(), server.host());
    QTest::keyClick(login->serverBox->lineEdit(), Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests("getbroadcast").isEmpty() && login->loginFm->isEnabled(), 30000);
    login->nameVal->setFocus();
    QTest::keyClicks(login->nameVal, server.userName());
    login->passVal->setFocus();
    QTest::keyClicks(login->passVal, server.password());
    QTest::keyClick(login->passVal, Qt::Key_Return);

    QTRY_VERIFY_WITH_TIMEOUT(window.tabForm() && window.tabForm()->isVisible(), 60000);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(login->isHidden());
    TabForm *tabs = window.tabForm();
    EdcMenu *menus = window.menuSets();
    QCOMPARE(tabs->currentTab(), 2);
    QVERIFY(window.windowTitle().endsWith("] Demo Study"));

    // The coordinator may open every page; each page has its menus on the bar.
    for (int tab : { 1, 2, 3, 4, 6, 7, 8, 9, 10, 11 })
        QVERIFY2(!tabs->tabLabel(tab)->isHidden(), qPrintable(tabs->tabLabel(tab)->text()));
    for (int tab = 0; tab < TabForm::PageCount; ++tab) {
        window.slotGotoEdcTab(tab);
        QCOMPARE(tabs->currentTab(), tab);
        QMenuBar *bar = window.menuBar();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->actions().size(), menus->menuSet(tab)->barMenus().size());
        QCOMPARE(bar->actions().first()->menu(), menus->menuSet(tab)->fileMenu());
    }
    // Back on the data page through its View entry, as a user would choose it.
    menus->menuSet(10)->viewActions().at(MenuSet::ViewData)->trigger();
    QCOMPARE(tabs->currentTab(), 2);
    QTest::qWait(300); // let the window settle for the picture
    keep(&window, QStringLiteral("ztbrowse-main-window"));
    // The View menu lists every page, the data page checked.
    QMenu *view = menus->dataMenu()->viewMenu();
    view->popup(window.mapToGlobal(QPoint(100, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QTest::qWait(200);
    keep(view, QStringLiteral("ztbrowse-view-menu"));
    view->close();

    window.slotCloseStudy();
    QVERIFY(!window.isVisible());
    QTRY_VERIFY(login->isVisible());
}

void TestBrowseDemo::newWindowSignsInWithTheLoginItWasGiven()
{
    StudyServerFixture server(StudyServerFixture::Stateful);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The server the window offers first, as the first window left it.
    const std::unique_ptr<ZAzid> window = BrowseDemo::signedInWindow(server);
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->tabForm() && window->tabForm()->isVisible(), 60000);
    QCOMPARE(window->tabForm()->currentTab(), 2);
    QVERIFY(window->loginWindow()->isHidden());
}

QTEST_MAIN(TestBrowseDemo)
#include "tst_browsedemo.moc"
