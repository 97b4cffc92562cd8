// The main window with the demo study of the local study server: the study
// window by the user's rights, page changes and their menu bars, closing the
// study, the settings row, and how a session ends and the program relaunches.
#include "base/processstarter.h"
#include "base/processstate.h"
#include "fields/fieldfocus.h"
#include "fields/fieldpagecanvas.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/metapanelgate.h"
#include "menus/datamenu.h"
#include "menus/edcmenu.h"
#include "menus/reportmenu.h"
#include "model/plate.h"
#include "model/study.h"
#include "movableclock.h"
#include "navigation/recordtree.h"
#include "navigation/recordtreeitem.h"
#include "net/db.h"
#include "net/storelocation.h"
#include "net/studysetting.h"
#include "net/zteventloop.h"
#include "records/edcuserperm.h"
#include "records/record.h"
#include "recordview/dataform.h"
#include "recordview/scriptedrecordpage.h"
#include "replycatcher.h"
#include "shell/edclogin.h"
#include "shell/preferenceform.h"
#include "shell/propertypages.h"
#include "shell/tabform.h"
#include "shell/zazid.h"
#include "studyserverfixture.h"
#include "widgets/askform.h"

#include <QApplication>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Keeps what would have been started instead of starting it.
class RecordingStarter : public ProcessStarter
{
public:
    RecordingStarter() { install(this); }
    ~RecordingStarter() override { install(nullptr); }

    Outcome run(const QString &, const QStringList &, int) override { return Outcome(); }
    bool startDetached(const QString &program, const QStringList &arguments, const QByteArray &input) override
    {
        programs.append(program);
        argumentLists.append(arguments);
        inputs.append(input);
        return succeeds;
    }

    bool succeeds = true;
    QStringList programs;
    QList<QStringList> argumentLists;
    QList<QByteArray> inputs;
};

// A logged-in session with the demo study loaded for one user.
struct LoadedStudy
{
    std::unique_ptr<DB> db;
    std::unique_ptr<Study> study;
};

QStringList visibleTabLabels(const TabForm *tabs)
{
    QStringList labels;
    for (int tab = 1; tab <= 11; ++tab) {
        if (const QLabel *label = tabs->tabLabel(tab); label && !label->isHidden())
            labels.append(label->text());
    }
    return labels;
}

QMenu *firstBarMenu(const QMainWindow &window)
{
    const QList<QAction *> entries = window.menuBar()->actions();
    return entries.isEmpty() ? nullptr : entries.first()->menu();
}

// Answers the next modal dialog with yes (1) or no (0) and returns its text.
void answerNextQuestion(bool yes, QString *seen)
{
    QTimer::singleShot(50, [yes, seen] {
        auto *question = qobject_cast<AskForm *>(QApplication::activeModalWidget());
        if (!question) {
            answerNextQuestion(yes, seen);
            return;
        }
        const QList<QLabel *> labels = question->findChildren<QLabel *>();
        for (const QLabel *label : labels)
            *seen += label->text();
        question->done(yes ? 1 : 0);
    });
}

void closeNotices()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("zazidNotice"))
            window->close();
    }
}

// A field of the data page that may not be left: the record's meta panel
// refuses its pending edit, so finishing the field's edit says no.
class RefusingField : public FieldPageCanvas, public MetaPanelGate
{
public:
    explicit RefusingField(Study *study)
        : record(QStringLiteral("1|1|0000/0000000|254|2|1|1001|x|1|*|*|"))
    {
        widget = new FieldWidget(FieldWidget::StringLine, &page, QStringLiteral("plt002_007"), false);
        widget->field = study->getPlate(2)->getFields().value(2);
        setCurrentStudy(study);
        setCurrentFieldOwner(&record, this, 1);
        setRecordNavigator(this);
        changeCurrentField(widget, 0, false);
    }
    ~RefusingField() override
    {
        setRecordNavigator(nullptr);
        resetFieldFocusState();
        setCurrentFieldOwner(nullptr, nullptr, 1);
        setCurrentStudy(nullptr);
    }

    bool applyMetaPanelEdits() override
    {
        ++asked;
        return !refuses;
    }
    QWidget *canvasWidget() override { return &page; }
    int pageMode() const override { return 0; }
    QWidget *focusedEditor() const override { return nullptr; }
    int fieldWidgetCount() const override { return 1; }
    FieldWidget *fieldWidgetAt(int index) const override { return index == 0 ? widget : nullptr; }
    void markDoubleEntryDone(FieldWidget *) override {}
    void takePendingChange(FieldWidget *, bool, bool) override {}

    int asked = 0;
    bool refuses = true;

private:
    QWidget page;
    Record record;
    FieldWidget *widget = nullptr;
};

} // namespace

class TestZAzid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void studyWindowFollowsTheUsersRights_data();
    void studyWindowFollowsTheUsersRights();
    void pageChangesBuildTheirMenuBarAndTitle();
    void refusedPageChangeKeepsTheDataPage();
    void closingTheStudyStoresItsSettingsRow();
    void previousSessionIsOfferedAfterAnEditCheckClosedIt();
    void editCheckLogoutStartsOneProcess();
    void failedRelaunchKeepsTheUserWithAMessage();
    void relaunchWaitsForAPendingReply();
    void idleLogoutCountsDownAndRelaunches();
    void idleLogoutWaitsForAPendingReply();
    void sessionWaitsForASaveUnderWay();
    void keyDuringCountdownKeepsTheSession();
    void inputRestartsTheIdleTime();
    void showRolesListsEachPermissionGroup();
    void newWindowTakesTheLoginOverItsInput();
    void studyWindowKeysKeepTheBarOutAndOpenANewWindow();
    void lostConnectionAtTheLoginWindowStoresNothing();
    void propertyPagesOfTheDemoStudy();

private:
    LoadedStudy load(const QString &user);
    std::unique_ptr<ZAzid> openWindow(const LoadedStudy &loaded);

    StudyServerFixture server { StudyServerFixture::Stateful };
    std::unique_ptr<QTemporaryDir> home;
    int demoStudy = 0;
};

void TestZAzid::initTestCase()
{
    // Ending the event loop would end the loops of every later test too.
    ZAzid::setEventLoopEnder([](int) {});
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    for (const char *user : { "entry", "monitor", "reader" })
        server.addUser(user, server.password());
    QFile info(server.demoStudyFolder() + "/study.json");
    QVERIFY(info.open(QIODevice::ReadOnly));
    demoStudy = QJsonDocument::fromJson(info.readAll()).object().value("number").toInt();
}

void TestZAzid::init()
{
    home = std::make_unique<QTemporaryDir>();
    StoreLocation::setRootOverride(home->path());
    setCurrentViewKind(false);
}

void TestZAzid::cleanup()
{
    closeNotices();
    StoreLocation::setRootOverride(QString());
    home.reset();
}

LoadedStudy TestZAzid::load(const QString &user)
{
    LoadedStudy loaded;
    loaded.db = std::make_unique<DB>();
    connectToFixture(*loaded.db, server);
    ReplyCatcher catcher;
    const CaughtReply reply = logIn(*loaded.db, catcher, user, server.password());
    if (reply.status != 200)
        return loaded;
    loaded.db->setUserName(user);
    loaded.db->setConnected(true);
    loaded.study = std::make_unique<Study>(loaded.db.get());
    loaded.study->setStudy(demoStudy, QString());
    if (!loaded.study->loadStudyFiles(true))
        loaded.study.reset();
    else
        loaded.study->completeSetup();
    return loaded;
}

std::unique_ptr<ZAzid> TestZAzid::openWindow(const LoadedStudy &loaded)
{
    auto window = std::make_unique<ZAzid>(nullptr, Qt::WindowFlags(), QString(), QString());
    window->setRelaunchArguments({ QStringLiteral("-roam") });
    window->slotStudyReady(loaded.study.get());
    return window;
}

void TestZAzid::studyWindowFollowsTheUsersRights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("dbMode");
    QTest::addColumn<bool>("packages");
    QTest::addColumn<bool>("reload");

    QTest::newRow("study coordinator: every page")
            << "tester"
            << QStringList { "Schedule", "Data", "Queries", "Reasons", "Image", "Reports", "Status", "List",
                             "Batch Edits", "Dashboard" }
            << 1 << true << true;
    QTest::newRow("data entry")
            << "entry" << QStringList { "Schedule", "Data", "Queries", "Reasons", "Status", "Dashboard" } << 1
            << false << false;
    QTest::newRow("site monitor")
            << "monitor"
            << QStringList { "Schedule", "Data", "Queries", "Reasons", "Reports", "Status", "Dashboard" } << 1
            << true << false;
    QTest::newRow("read-only reviewer") << "reader" << QStringList { "Schedule", "Data", "Queries", "Reasons", "List" }
                                        << 0 << false << false;
}

void TestZAzid::studyWindowFollowsTheUsersRights()
{
    QFETCH(QString, user);
    const LoadedStudy loaded = load(user);
    QVERIFY(loaded.study);
    const auto window = openWindow(loaded);
    TabForm *tabs = window->tabForm();
    QVERIFY(tabs && tabs->isVisible());
    QVERIFY(window->isVisible());
    QTEST(visibleTabLabels(tabs), "labels");
    QTEST(window->databaseMode(), "dbMode");
    QCOMPARE(tabs->currentTab(), 2);
    QCOMPARE(window->windowTitle(),
             QStringLiteral("ZTbrowse [%1@%2] Demo Study").arg(user, loaded.db->hostName()));

    EdcMenu *menus = window->menuSets();
    QCOMPARE(firstBarMenu(*window), menus->dataMenu()->fileMenu());
    QVERIFY(menus->dataMenu()->viewActions().at(MenuSet::ViewData)->isChecked());
    QTEST(menus->dataMenu()->fileActions().at(DataMenu::FileCreatePackage)->isEnabled(), "packages");
    QTEST(menus->dataMenu()->reloadMenu()->menuAction()->isVisible(), "reload");
    // Every page is there, each saying what it will bring.
    for (int tab = 0; tab < TabForm::PageCount; ++tab) {
        if (tabs->page(tab) == tabs->dataPage())
            continue;
        const QLabel *notice = tabs->page(tab)->findChild<QLabel *>(QStringLiteral("placeholderNotice"));
        QVERIFY(notice);
        QVERIFY2(notice->text().endsWith(QLatin1String("is not built yet.")), qPrintable(notice->text()));
    }
    // The data page is built: its record tree shows the study's sites.
    QVERIFY(tabs->dataPage()->recordTree()->topLevelItemCount() > 0);
    if (user == QLatin1String("reader"))
        QVERIFY2(window->lastNotice().contains("Read-Only mode"), qPrintable(window->lastNotice()));
}

void TestZAzid::pageChangesBuildTheirMenuBarAndTitle()
{
    const LoadedStudy loaded = load(QStringLiteral("tester"));
    QVERIFY(loaded.study);
    const auto window = openWindow(loaded);
    const QString session = QStringLiteral("ZTbrowse [tester@%1] Demo Study").arg(loaded.db->hostName());
    EdcMenu *menus = window->menuSets();

    window->slotGotoEdcTab(7);
    QCOMPARE(window->tabForm()->currentTab(), 7);
    QCOMPARE(window->windowTitle(), session + " - Reports");
    QCOMPARE(firstBarMenu(*window), menus->reportMenu()->fileMenu());
    QVERIFY(menus->reportMenu()->viewActions().at(MenuSet::ViewReports)->isChecked());

    // A label click for the dashboard lands on the status page in its dashboard kind.
    emit window->tabForm()->OpenEdcTab(11);
    QCOMPARE(window->tabForm()->currentTab(), 8);
    QCOMPARE(window->windowTitle(), session + " - Dashboard");
    QCOMPARE(window->tabForm()->currentLabel(), window->tabForm()->tabLabel(11));

    // A View entry asks its page, which asks the main window.
    menus->menuSet(8)->viewActions().at(MenuSet::ViewSchedule)->trigger();
    QCOMPARE(window->tabForm()->currentTab(), 1);
    QCOMPARE(window->windowTitle(), session + " - Schedule");
    window->slotGotoEdcTab(3);
    QCOMPARE(window->windowTitle(), session + " - Schedule");
    QCOMPARE(window->tabForm()->currentLabel(), window->tabForm()->tabLabel(3));
}

void TestZAzid::refusedPageChangeKeepsTheDataPage()
{
    const LoadedStudy loaded = load(QStringLiteral("tester"));
    QVERIFY(loaded.study);
    const auto window = openWindow(loaded);
    const QString dataTitle = window->windowTitle();
    EdcMenu *menus = window->menuSets();
    window->slotGotoEdcTab(2);
    RefusingField field(loaded.study.get());

    window->slotGotoEdcTab(10);
    QCOMPARE(field.asked, 1);
    QCOMPARE(window->tabForm()->currentTab(), 2);
    QCOMPARE(window->windowTitle(), dataTitle);
    QCOMPARE(firstBarMenu(*window), menus->dataMenu()->fileMenu());
    QVERIFY(menus->dataMenu()->viewActions().at(MenuSet::ViewData)->isChecked());
    QVERIFY(!isBatchHostActive());

    field.refuses = false;
    window->slotGotoEdcTab(10);
    QCOMPARE(field.asked, 2);
    QCOMPARE(window->tabForm()->currentTab(), 10);
    QVERIFY(window->windowTitle().endsWith(" - Batch Edits"));
    QVERIFY(isBatchHostActive());
    // Leaving another page asks nobody.
    field.refuses = true;
    window->slotGotoEdcTab(9);
    QCOMPARE(window->tabForm()->currentTab(), 9);
    QCOMPARE(field.asked, 2);
}

void TestZAzid::closingTheStudyStoresItsSettingsRow()
{
    const LoadedStudy loaded = load(QStringLiteral("entry"));
    QVERIFY(loaded.study);
    auto window = openWindow(loaded);
    window->resize(1111, 777);
    window->slotGotoEdcTab(3);
    window->slotCloseStudy();
    QVERIFY(!window->tabForm()->isVisible());
    QVERIFY(!window->isVisible());
    QVERIFY(!window->menuBar()->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("ZTbrowse - Quorvane Data Management"));

    StudySetting row(loaded.db->hostName(), QStringLiteral("entry"), QString(), demoStudy);
    row.setDatabase(window->settingsDatabase());
    row.load();
    QCOMPARE(row.window, 3);
    QCOMPARE(row.width, 1111);
    QCOMPARE(row.logout, 0);
    QCOMPARE(row.preference, 0x500174 | 0x0);
    QVERIFY(!row.logoutTime.isEmpty());
}

void TestZAzid::previousSessionIsOfferedAfterAnEditCheckClosedIt()
{
    const LoadedStudy loaded = load(QStringLiteral("tester"));
    QVERIFY(loaded.study);
    auto window = openWindow(loaded);
    window->slotGotoEdcTab(7);
    window->slotEcCloseStudy();
    QVERIFY(!window->tabForm()->isVisible());

    QString question;
    answerNextQuestion(true, &question);
    window->slotStudyReady(loaded.study.get());
    QVERIFY2(question.contains("The previous session was closed by edit check on"), qPrintable(question));
    QCOMPARE(window->tabForm()->currentTab(), 7);

    // Asked once: the next start goes to the default page without a question.
    window->slotCloseStudy();
    window->slotStudyReady(loaded.study.get());
    QCOMPARE(window->tabForm()->currentTab(), 2);
}

void TestZAzid::editCheckLogoutStartsOneProcess()
{
    RecordingStarter starter;
    const LoadedStudy loaded = load(QStringLiteral("tester"));
    QVERIFY(loaded.study);
    auto window = openWindow(loaded);
    window->slotEcLogoutSession(4);
    window->slotEcLogoutSession(4);
    window->slotLostConnection();
    QCOMPARE(starter.argumentLists.size(), 1);
    QCOMPARE(starter.argumentLists.first(), (QStringList { "-roam", "-start=ClosedByEC" }));
    QCOMPARE(starter.programs.first(), QCoreApplication::applicationFilePath());
    QVERIFY(starter.inputs.first().isEmpty());
    QCOMPARE(window->exitCode(), 2);

    StudySetting row(loaded.db->hostName(), QStringLiteral("tester"), QString(), demoStudy);
    row.setDatabase(window->settingsDatabase());
    row.load();
    QCOMPARE(row.logout, 4);
}

void TestZAzid::failedRelaunchKeepsTheUserWithAMessage()
{
    RecordingStarter starter;
    starter.succeeds = false;
    const LoadedStudy loaded = load(QStringLiteral("tester"));
    QVERIFY(loaded.study);
    auto window = openWindow(loaded);
    window->slotEcLogoutSession(2);
    QCOMPARE(starter.argumentLists.size(), 1);
    QCOMPARE(starter.argumentLists.first().last(), QStringLiteral("-start=LogoutByEC"));
    QCOMPARE(window->exitCode(), -1);
    QVERIFY(!window->tabForm()->isVisible());
    QVERIFY2(window->lastNotice().contains("could not be started again"), qPrintable(window->lastNotice()));
    QVERIFY(!window->isSessionEnding());

    // A later cause may try again.
    starter.succeeds = true;
    window->slotLostConnection();
    QCOMPARE(starter.argumentLists.size(), 2);
    QCOMPARE(starter.argumentLists.last(), (QStringList { "-roam", "-start=NoConnection" }));
    QCOMPARE(window->exitCode(), 2);
}

void TestZAzid::relaunchWaitsForAPendingReply()
{
    RecordingStarter starter;
    const LoadedStudy loaded = load(QStringLiteral("tester"));
    QVERIFY(loaded.study);
    auto window = openWindow(loaded);
    ZTeventLoop save;
    save.setPromptEnabled(false);
    int startsDuringTheWait = -1;
    QTimer::singleShot(0, &save, [&] {
        window->slotEcLogoutSession(4);
        QTimer::singleShot(500, &save, [&] {
            startsDuringTheWait = int(starter.argumentLists.size());
            save.slotQuit(200);
        });
    });
    QCOMPARE(save.exec(), 200);
    QCOMPARE(startsDuringTheWait, 0);
    QCOMPARE(window->exitCode(), -1);
    QTRY_COMPARE(starter.argumentLists.size(), 1);
    QCOMPARE(window->exitCode(), 2);
}

void TestZAzid::idleLogoutCountsDownAndRelaunches()
{
    RecordingStarter starter;
    MovableClock clock(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    const LoadedStudy loaded = load(QStringLiteral("tester"));
    QVERIFY(loaded.study);
    auto window = openWindow(loaded);
    QCOMPARE(window->idleLimitMinutes(), 30);
    window->slotAutoLogoutChanged(5, false);

    clock.advance(4 * 60);
    window->slotSaveSettingOnTimeOut();
    QVERIFY(starter.argumentLists.isEmpty());
    QVERIFY(!window->isSplashVisible());

    clock.advance(2 * 60);
    bool countdownShown = false;
    QTimer::singleShot(300, window.get(), [&] {
        countdownShown = window->isSplashVisible();
        clock.advance(31);
    });
    // Without an active window the wait for one also runs out by the clock.
    QTimer::singleShot(600, window.get(), [&] { clock.advance(31); });
    window->activateWindow();
    window->slotSaveSettingOnTimeOut();
    QVERIFY(countdownShown);
    QCOMPARE(starter.argumentLists.size(), 1);
    QCOMPARE(starter.argumentLists.first().last(), QStringLiteral("-start=AutoLogout"));
    QCOMPARE(window->exitCode(), 2);
    StudySetting row(loaded.db->hostName(), QStringLiteral("tester"), QString(), demoStudy);
    row.setDatabase(window->settingsDatabase());
    row.load();
    QCOMPARE(row.logout, 1);
}

void TestZAzid::idleLogoutWaitsForAPendingReply()
{
    RecordingStarter starter;
    MovableClock clock(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    const LoadedStudy loaded = load(QStringLiteral("tester"));
    QVERIFY(loaded.study);
    auto window = openWindow(loaded);
    clock.advance(3 * 3600);
    ZTeventLoop save;
    save.setPromptEnabled(false);
    bool splashDuringWait = true;
    QTimer::singleShot(0, &save, [&] {
        window->slotSaveSettingOnTimeOut();
        splashDuringWait = window->isSplashVisible();
        save.slotQuit(200);
    });
    save.exec();
    QVERIFY(!splashDuringWait);
    QVERIFY(starter.argumentLists.isEmpty());
    QCOMPARE(window->exitCode(), -1);
}

void TestZAzid::sessionWaitsForASaveUnderWay()
{
    // A save runs its checks and dialogs before its request goes out, outside
    // any wait for a reply: neither the idle logout nor a relaunch may end the
    // session meanwhile.
    RecordingStarter starter;
    MovableClock clock(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    const LoadedStudy loaded = load(QStringLiteral("tester"));
    QVERIFY(loaded.study);
    auto window = openWindow(loaded);
    DataForm *data = window->tabForm()->dataPage();
    ScriptedRecordPage page;
    data->setRecordPage(&page);
    QVERIFY(data->openPage(1, 1001, 1, 2));
    page.modified = true;
    data->slotValueChanged(data->currentPlateItem()->record, 0, 0, 0, 0, true);
    bool splashDuringSave = true;
    int startsDuringSave = -1;
    page.duringSave = [&] {
        clock.advance(3 * 3600);
        window->slotSaveSettingOnTimeOut();
        splashDuringSave = window->isSplashVisible();
        window->slotEcLogoutSession(4);
        startsDuringSave = int(starter.argumentLists.size());
    };
    data->findChild<QPushButton *>(QStringLiteral("incompleteBtn"))->click();
    QCOMPARE(page.savedTypes, QList<int> { 2 });
    QVERIFY(!splashDuringSave);
    QCOMPARE(startsDuringSave, 0);
    QCOMPARE(window->exitCode(), -1);
    // Once the save is over the relaunch that was asked for goes ahead.
    QTRY_COMPARE(starter.argumentLists.size(), 1);
    data->recordTree()->releaseLocks(false);
    data->setRecordPage(nullptr);
}

void TestZAzid::keyDuringCountdownKeepsTheSession()
{
    RecordingStarter starter;
    MovableClock clock(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    const LoadedStudy loaded = load(QStringLiteral("tester"));
    QVERIFY(loaded.study);
    auto window = openWindow(loaded);
    window->slotAutoLogoutChanged(1, false);
    clock.advance(2 * 60);
    QString message;
    QTimer::singleShot(300, window.get(), [&] {
        message = window->splashMessage();
        clock.advance(10);
        QTimer::singleShot(300, window.get(), [&] { QTest::keyClick(window->tabForm(), Qt::Key_A); });
    });
    window->activateWindow();
    window->slotSaveSettingOnTimeOut();
    QVERIFY2(message.startsWith("ZTbrowse will auto logout in 30 seconds"), qPrintable(message));
    QVERIFY(!window->isSplashVisible());
    QVERIFY(starter.argumentLists.isEmpty());
    QCOMPARE(window->exitCode(), -1);
    // The key restarted the idle time: the next check finds the session active.
    window->slotSaveSettingOnTimeOut();
    QVERIFY(starter.argumentLists.isEmpty());
}

void TestZAzid::inputRestartsTheIdleTime()
{
    RecordingStarter starter;
    MovableClock clock(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    const LoadedStudy loaded = load(QStringLiteral("tester"));
    QVERIFY(loaded.study);
    auto window = openWindow(loaded);
    window->slotAutoLogoutChanged(5, false);
    clock.advance(6 * 60);
    QTest::mouseMove(window->tabForm());
    QTest::keyClick(window->tabForm(), Qt::Key_Shift);
    window->slotSaveSettingOnTimeOut();
    QVERIFY(starter.argumentLists.isEmpty());
    QVERIFY(!window->isSplashVisible());
}

void TestZAzid::showRolesListsEachPermissionGroup()
{
    const LoadedStudy loaded = load(QStringLiteral("monitor"));
    QVERIFY(loaded.study);
    auto window = openWindow(loaded);
    const QString page = window->roleInformation();
    QVERIFY2(page.contains("<td>Site Monitor&nbsp;&nbsp;</td>"), qPrintable(page));
    QVERIFY2(page.contains("<td>1&nbsp;&nbsp;</td>"), qPrintable(page));
    QVERIFY2(page.contains("<td>all&nbsp;&nbsp;</td>"), qPrintable(page));
    QVERIFY(page.contains("<td>monitor</td>"));
    QCOMPARE(window->roleInformation(), page);
}

void TestZAzid::newWindowTakesTheLoginOverItsInput()
{
    RecordingStarter starter;
    ZAzid window(nullptr, Qt::WindowFlags(), QString(), QString());
    window.setRelaunchArguments({ QStringLiteral("-style"), QStringLiteral("fusion") });
    EdcLogin *login = window.loginWindow();
    QVERIFY(login);
    login->nameVal->setText(QString::fromUtf8("Żaneta "));
    login->passVal->setText(QString::fromUtf8(" pass  wörd€ "));
    window.slotNewLogin();
    QCOMPARE(starter.argumentLists.size(), 1);
    // Only the start mode: the login never travels on the command line.
    QCOMPARE(starter.argumentLists.first(), QStringList { "-start=NewWindow" });
    QCOMPARE(starter.inputs.first(), QString::fromUtf8("Żaneta | pass  wörd€ \n").toUtf8());
    QCOMPARE(window.exitCode(), -1);

    // In web mode there is no second login window.
    setWebMode(true);
    window.slotNewLogin();
    setWebMode(false);
    QCOMPARE(starter.argumentLists.size(), 1);
}

void TestZAzid::studyWindowKeysKeepTheBarOutAndOpenANewWindow()
{
    RecordingStarter starter;
    const LoadedStudy loaded = load(QStringLiteral("tester"));
    QVERIFY(loaded.study);
    auto window = openWindow(loaded);
    QVERIFY(window->loginWindow()->isHidden());
    auto *editor = new QLineEdit(window->tabForm()->page(2));
    QTest::keyClicks(editor, QStringLiteral("a|b"));
    QCOMPARE(editor->text(), QStringLiteral("ab"));
    editor->setProperty("ZT_allow_pipe", true);
    QTest::keyClicks(editor, QStringLiteral("|"));
    QCOMPARE(editor->text(), QStringLiteral("ab|"));

    QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(starter.argumentLists.size(), 1);
    QCOMPARE(starter.argumentLists.first(), QStringList { "-start=NewWindow" });
}

void TestZAzid::lostConnectionAtTheLoginWindowStoresNothing()
{
    RecordingStarter starter;
    ZAzid window(nullptr, Qt::WindowFlags(), QString(), QString());
    window.setRelaunchArguments({ QStringLiteral("-web") });
    window.slotLostConnection();
    QCOMPARE(starter.argumentLists.size(), 1);
    QCOMPARE(starter.argumentLists.first(), (QStringList { "-web", "-start=NoConnection" }));
    QCOMPARE(window.exitCode(), 2);
    QVERIFY(!window.loginWindow());
}

void TestZAzid::propertyPagesOfTheDemoStudy()
{
    const LoadedStudy loaded = load(QStringLiteral("tester"));
    QVERIFY(loaded.study);
    const Study *study = loaded.study.get();
    const QString field = PropertyPages::fieldPage(study, 1, 6, QStringLiteral("tester"));
    // The subject identifier is field 6 of the model and field 7 for the user.
    QVERIFY2(field.contains("<tr><td>Field 7:&nbsp;</td>"), qPrintable(field));
    QVERIFY(field.contains("<tr bgcolor=#E8EFFE><td><b>Field Number</b>&nbsp;&nbsp;</td><td>7&nbsp;</td></tr>"));
    QVERIFY(field.contains("<b>Style</b>"));
    QVERIFY(field.endsWith("</table><hr>\n</body></html>"));
    // Rows alternate in colour from the first to the last, the type's own rows included.
    const QRegularExpression row(QStringLiteral("<tr (bgcolor=#E8EFFE)?><td><b>"));
    int index = 0;
    for (auto it = row.globalMatch(field); it.hasNext(); ++index)
        QCOMPARE(it.next().capturedLength(1) > 0, index % 2 == 0);
    QVERIFY(index > 20);

    const QString plate = PropertyPages::platePage(study, 1001, 0, 1, QStringLiteral("tester"));
    QVERIFY(plate.contains("<b>No.</b>"));
    QVERIFY(plate.contains("<td>7&nbsp;</td>"));
    QVERIFY(PropertyPages::fieldPage(study, 999, 6, QString()).isEmpty());
    QVERIFY(PropertyPages::fieldPage(study, 1, 9999, QString()).isEmpty());
    QVERIFY(PropertyPages::platePage(study, 1, 0, 999, QString()).isEmpty());
}

QTEST_MAIN(TestZAzid)
#include "tst_zazid.moc"
