// The eleven menu sets of ZTbrowse: the bars built per tab page, web mode,
// shortcuts, the busy guard, and entries that are found by what they carry,
// never by the text shown (accelerators, "&" in codes, translations).
#include "base/processstate.h"
#include "fields/fieldwidgetstate.h"
#include "menus/batchmenu.h"
#include "menus/datamenu.h"
#include "menus/edcmenu.h"
#include "menus/faxmenu.h"
#include "menus/historymenu.h"
#include "menus/listmenu.h"
#include "menus/querymenu.h"
#include "menus/reportmenu.h"
#include "menus/rsnmenu.h"
#include "menus/statusmenu.h"
#include "menus/studymenu.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/ztrole.h"
#include "records/ztroleperm.h"
#include "records/ztuserrole.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Shown entries of a menu in order, with "-" for a separator; the menu shows
// consecutive separators as one.
QStringList shownEntries(const QMenu *menu)
{
    QStringList entries;
    for (const QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator() && (entries.isEmpty() || entries.last() == QLatin1String("-")))
            continue;
        entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return entries;
}

QStringList barTitles(const QMenuBar *bar)
{
    QStringList titles;
    for (const QAction *action : bar->actions()) {
        if (action->isVisible())
            titles.append(action->text().trimmed());
    }
    return titles;
}

// A study whose user holds one role with these client tools.
std::unique_ptr<Study> studyWithTools(const QString &tools, bool readOnly = false)
{
    auto study = std::make_unique<Study>();
    study->setStudy(254, QStringLiteral("Menus"));
    auto *permissions = new EdcUserPerm(study.get(), QStringLiteral("amy"));
    auto *role = new ZTrole;
    role->name = QStringLiteral("Role");
    role->browseTools.parse(tools);
    auto *userRole = new ZTuserRole;
    userRole->sites.parse(QStringLiteral("*"));
    userRole->subjects.parse(QStringLiteral("*"));
    auto *permission = new ZTrolePerm;
    permission->visits.parse(QStringLiteral("*"));
    permission->plates.parse(QStringLiteral("*"));
    permissions->addGroup(role, userRole, permission);
    permissions->deriveCoverage();
    study->setPermissions(permissions);
    permissions->setReadOnly(readOnly);
    return study;
}

// Puts every text of the day lists into another language, keeping nothing of
// the digits, as a translation may.
class DayTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        const QString source = QString::fromLatin1(sourceText);
        if ((qstrcmp(context, "QueryMenu") == 0 || qstrcmp(context, "RsnMenu") == 0) && source.contains("day"))
            return QStringLiteral("quelques jours (%1)").arg(source.size());
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class TestMenuSets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void barsFollowTheTabPage_data();
    void barsFollowTheTabPage();
    void everyPageChangeBuildsANewBarOfTheSameMenus();
    void fileMenusInAndOutOfWebMode_data();
    void fileMenusInAndOutOfWebMode();
    void viewEntriesSwitchPagesAndCarryShortcuts();
    void busyDataPageKeepsItsView();
    void missingCodesAreFoundByWhatTheyCarry();
    void dayFiltersKeepTheirCountsInAnyLanguage();
    void showModesAreValidated_data();
    void showModesAreValidated();
    void entriesFollowTheUsersTools_data();
    void entriesFollowTheUsersTools();
    void readOnlyStudyKeepsWriteEntriesOff();
    void queryCategoriesAndTaskEmail();
    void windowMenusFollowTheReportWindows();

private:
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<EdcMenu> menus;
};

void TestMenuSets::init()
{
    setWebMode(false);
    setCurrentViewKind(false);
    setEcSuspended(false);
    window = std::make_unique<QMainWindow>();
    menus = std::make_unique<EdcMenu>(window.get());
}

void TestMenuSets::cleanup()
{
    menus.reset();
    window.reset();
    setWebMode(false);
    setEcSuspended(false);
}

void TestMenuSets::barsFollowTheTabPage_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("dashboard");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("checkedView");

    QTest::newRow("study home") << 0 << false << QStringList { "&File", "&View", "&Window", "&Help" } << 1;
    QTest::newRow("schedule") << 1 << false << QStringList { "&File", "&View", "&Window", "&Help" } << 7;
    QTest::newRow("data") << 2 << false
                          << QStringList { "&File", "&Edit", "&View", "Selec&t", "Sh&ow", "&Subject", "Visit",
                                           "&Plate", "Fie&ld", "&Window", "&Help" }
                          << 3;
    QTest::newRow("queries") << 3 << false
                             << QStringList { "&File", "&View", "&Show", "&Query", "&Window", "&Help" } << 4;
    QTest::newRow("reasons") << 4 << false
                             << QStringList { "&File", "&View", "&Show", "&Reason", "&Window", "&Help" } << 5;
    QTest::newRow("history") << 5 << false
                             << QStringList { "&File", "&View", "&Show", "S&ession", "&Window", "&Help" } << 8;
    QTest::newRow("images") << 6 << false
                            << QStringList { "&File", "&Edit", "&View", "&Select", "&Plate", "Fie&ld", "&Window",
                                             "&Help" }
                            << 2;
    QTest::newRow("reports") << 7 << false
                             << QStringList { "&File", "&Edit", "&View", "&Select", "&Window", "&Help" } << 6;
    QTest::newRow("status") << 8 << false << QStringList { "&File", "&Edit", "&View", "&Window", "&Help" } << 9;
    QTest::newRow("dashboard") << 8 << true << QStringList { "&File", "&Edit", "&View", "&Window", "&Help" } << 0;
    QTest::newRow("list") << 9 << false
                          << QStringList { "&File", "&Edit", "&View", "Selec&t", "&Show", "Pa&ge", "Fie&ld",
                                           "&Window", "&Help" }
                          << 10;
    QTest::newRow("batch edits") << 10 << false << QStringList { "&File", "&View", "&Window", "&Help" } << 11;
}

void TestMenuSets::barsFollowTheTabPage()
{
    QFETCH(int, tab);
    QFETCH(bool, dashboard);
    QFETCH(int, checkedView);
    setCurrentViewKind(dashboard);
    menus->buildMenuBar(tab);
    std::unique_ptr<QMenuBar> bar(menus->currentMenuBar());
    QVERIFY(bar);
    QTEST(barTitles(bar.get()), "titles");
    const QList<QAction *> &view = menus->menuSet(tab)->viewActions();
    QCOMPARE(view.size(), 12);
    for (int i = 0; i < view.size(); ++i)
        QCOMPARE(view.at(i)->isChecked(), i == checkedView);
}

void TestMenuSets::everyPageChangeBuildsANewBarOfTheSameMenus()
{
    menus->buildMenuBar(2);
    std::unique_ptr<QMenuBar> first(menus->currentMenuBar());
    menus->buildMenuBar(7);
    std::unique_ptr<QMenuBar> reports(menus->currentMenuBar());
    menus->buildMenuBar(2);
    std::unique_ptr<QMenuBar> second(menus->currentMenuBar());
    QVERIFY(first.get() != second.get());
    QCOMPARE(first->actions().first()->menu(), second->actions().first()->menu());
    QCOMPARE(second->actions().first()->menu(), menus->dataMenu()->fileMenu());

    // Hidden navigation menus stay off a newly built data bar.
    menus->dataMenu()->setNavigationHidden(true, true);
    menus->buildMenuBar(2);
    std::unique_ptr<QMenuBar> hidden(menus->currentMenuBar());
    QCOMPARE(barTitles(hidden.get()),
             (QStringList { "&File", "&Edit", "&View", "Selec&t", "&Plate", "Fie&ld", "&Window", "&Help" }));

    menus->buildMenuBar(-1);
    QVERIFY(!menus->currentMenuBar());
    EdcMenu empty(nullptr);
    empty.buildMenuBar(2);
    QVERIFY(!empty.currentMenuBar());
}

void TestMenuSets::fileMenusInAndOutOfWebMode_data()
{
    QTest::addColumn<bool>("web");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("entries");

    const QStringList closing { "P&references...", "&User Profile...", "Clear Cache", "-", "&New Study...",
                                "&Close Study", "-", "E&xit" };
    const QStringList closingInWeb { "P&references...", "&User Profile...", "Clear Cache", "-", "&Close Study", "-",
                                     "E&xit" };
    QTest::newRow("data outside web mode")
            << false << 2
            << QStringList { "Re&load", "-", "Submit PDF...", "-", "Save &Data Retrieval File...", "&Save as PDF...",
                             "Save as &Bookmarked PDF...", "Save Task Set...", "-", "&Print...", "Print Task Set...",
                             "-", "Create Subject Packages...", "-", "CDISC ODM Export...", "-" }
                       + closing;
    QTest::newRow("data in web mode") << true << 2
                                      << QStringList { "Re&load", "-", "&Email...", "-" } + closingInWeb;
    QTest::newRow("reports in web mode") << true << 7 << QStringList { "&Email...", "-" } + closingInWeb;
    QTest::newRow("list in web mode") << true << 9 << QStringList { "&Email...", "-" } + closingInWeb;
    QTest::newRow("queries in web mode") << true << 3 << QStringList { "&Email...", "-" } + closingInWeb;
    QTest::newRow("batch edits ignore web mode")
            << true << 10
            << QStringList { "Re&load", "-", "New Control File", "Open Control File...", "Close Control File",
                             "Save Control File...", "-", "Add Log Files...", "Clear Log Files...",
                             "Save Batch Log As...", "-" }
                       + closing;
    QTest::newRow("study home has no new study")
            << false << 0
            << QStringList { "&Save", "-", "&Print", "-", "P&references...", "&User Profile...", "Clear Cache", "-",
                             "&Close Study", "-", "E&xit" };
}

void TestMenuSets::fileMenusInAndOutOfWebMode()
{
    QFETCH(bool, web);
    QFETCH(int, tab);
    // The web flag is read while the sets are built.
    setWebMode(web);
    menus = std::make_unique<EdcMenu>(window.get());
    QTEST(shownEntries(menus->menuSet(tab)->fileMenu()), "entries");
}

void TestMenuSets::viewEntriesSwitchPagesAndCarryShortcuts()
{
    StatusMenu *status = menus->statusMenu();
    QSignalSpy gotoTab(status, &MenuSet::GotoEdcTab);
    status->viewActions().at(MenuSet::ViewDashboard)->trigger();
    QCOMPARE(gotoTab.takeFirst().at(0).toInt(), 8);
    QVERIFY(currentViewKind());
    status->viewActions().at(MenuSet::ViewStatus)->trigger();
    QCOMPARE(gotoTab.takeFirst().at(0).toInt(), 8);
    QVERIFY(!currentViewKind());
    status->viewActions().at(MenuSet::ViewHistory)->trigger();
    QCOMPARE(gotoTab.takeFirst().at(0).toInt(), 5);

    const QList<QAction *> &view = menus->dataMenu()->viewActions();
    QCOMPARE(view.at(MenuSet::ViewData)->shortcut(), QKeySequence("Ctrl+D"));
    QCOMPARE(view.at(MenuSet::ViewBatch)->shortcut(), QKeySequence("Ctrl+Shift+B"));
    QCOMPARE(view.at(MenuSet::ViewInfo)->shortcut(), QKeySequence());
    QAction *newStudy = menus->dataMenu()->fileActions().at(menus->dataMenu()->fileActions().size() - 3);
    QCOMPARE(newStudy->text(), QStringLiteral("&New Study..."));
    QCOMPARE(newStudy->shortcut(), QKeySequence("Ctrl+N"));
    menus->dataMenu()->setShortcutsActive(false);
    QCOMPARE(newStudy->shortcut(), QKeySequence());
    QCOMPARE(view.at(MenuSet::ViewData)->shortcut(), QKeySequence());
    QCOMPARE(menus->historyMenu()->viewActions().at(MenuSet::ViewList)->shortcut(), QKeySequence("Ctrl+L"));

    QCOMPARE(menus->dataMenu()->isViewEntryVisible(11), true);
    QCOMPARE(menus->dataMenu()->isViewEntryVisible(12), false);
    menus->dataMenu()->setViewEntryVisible(11, false);
    QCOMPARE(menus->dataMenu()->isViewEntryVisible(11), false);
    menus->dataMenu()->setViewEntryVisible(12, true);
}

void TestMenuSets::busyDataPageKeepsItsView()
{
    DataMenu *data = menus->dataMenu();
    data->checkViewEntry(2);
    QSignalSpy gotoTab(data, &MenuSet::GotoEdcTab);
    QSignalSpy printed(data, &RecordPageMenu::FilePrint);
    QSignalSpy newLogin(data, &MenuSet::NewLogin);
    setEcSuspended(true);
    data->viewActions().at(MenuSet::ViewQueries)->trigger();
    data->fileActions().at(DataMenu::FilePrintEntry)->trigger();
    data->fileActions().at(data->fileActions().size() - 3)->trigger();
    QCOMPARE(gotoTab.count(), 0);
    QCOMPARE(printed.count(), 0);
    QCOMPARE(newLogin.count(), 1);
    QVERIFY(data->viewActions().at(MenuSet::ViewData)->isChecked());
    QVERIFY(!data->viewActions().at(MenuSet::ViewQueries)->isChecked());

    setEcSuspended(false);
    data->viewActions().at(MenuSet::ViewQueries)->trigger();
    data->fileActions().at(DataMenu::FilePrintEntry)->trigger();
    QCOMPARE(gotoTab.count(), 1);
    QCOMPARE(printed.count(), 1);
}

void TestMenuSets::missingCodesAreFoundByWhatTheyCarry()
{
    auto study = studyWithTools(QStringLiteral("3"));
    study->missingValueMap().insert(QStringLiteral("A&B"), QStringLiteral("not asked"));
    study->missingValueMap().insert(QStringLiteral("ND"), QStringLiteral("not done"));
    for (RecordPageMenu *set : QList<RecordPageMenu *> { menus->dataMenu(), menus->faxMenu() }) {
        QMenu *missing = set->missingMenu();
        QCOMPARE(shownEntries(missing), QStringList { "(none)" });
        set->setStudy(study.get());
        // A code's "&" is shown, not taken for a mnemonic.
        QCOMPARE(shownEntries(missing), (QStringList { "A&&B", "ND", "-", "No Code (reset)" }));
        QSignalSpy marked(set, &RecordPageMenu::FieldMarkMissing);
        QAction *entry = missing->actions().first();
        // Whatever the text became on the way to the screen, the entry is the code.
        entry->setText(QStringLiteral("&A&&B"));
        missing->triggered(entry);
        missing->triggered(missing->actions().last());
        QCOMPARE(marked.count(), 2);
        QCOMPARE(marked.at(0).at(0).toString(), QStringLiteral("A&B"));
        QCOMPARE(marked.at(1).at(0).toString(), QStringLiteral("No Code (reset)"));
    }
    // The add-visits entries are found by their index too.
    DataMenu *data = menus->dataMenu();
    data->setAssessmentTexts({ QStringLiteral("Week && Day"), QStringLiteral("Follow-up") });
    QSignalSpy byIndex(data, qOverload<int>(&DataMenu::AssessmentAdd));
    QSignalSpy byName(data, qOverload<QString>(&DataMenu::AssessmentAdd));
    QAction visit(QStringLiteral("F&ollow-up"));
    visit.setData(1);
    data->slotAssessmentAdd(&visit);
    QCOMPARE(byIndex.takeFirst().at(0).toInt(), 1);
    QCOMPARE(byName.takeFirst().at(0).toString(), QStringLiteral("Follow-up"));
}

void TestMenuSets::dayFiltersKeepTheirCountsInAnyLanguage()
{
    DayTranslator translator;
    QCoreApplication::installTranslator(&translator);
    menus = std::make_unique<EdcMenu>(window.get());
    QCoreApplication::removeTranslator(&translator);
    QueryMenu *queries = menus->queryMenu();
    QVERIFY2(queries->dayTexts().first().startsWith("quelques jours"), qPrintable(queries->dayTexts().first()));

    QSignalSpy shown(queries, &QueryMenu::ShowQuery);
    queries->recentMenu()->triggered(queries->recentActions().at(2));
    QCOMPARE(queries->showMode(), 102);
    QCOMPARE(queries->recentDays(), 15);
    QCOMPARE(queries->olderDays(), 0);
    QCOMPARE(queries->showIndex(), int(QueryMenu::ShowRecent));
    QCOMPARE(shown.takeFirst().at(0).value<EDC_QueryShowMenu>(), QueryShowModifiedRecently);
    queries->olderMenu()->triggered(queries->olderActions().at(5));
    QCOMPARE(queries->olderDays(), 30);
    QCOMPARE(shown.takeFirst().at(0).value<EDC_QueryShowMenu>(), QueryShowModifiedLongAgo);

    // Opening the Show menu marks the day entry and none of the plain filters.
    queries->slotAboutToShow();
    QVERIFY(queries->olderActions().at(5)->isChecked());
    QVERIFY(!queries->recentActions().at(2)->isChecked());
    QVERIFY(!queries->showActions().at(QueryMenu::ShowOutstanding)->isChecked());
}

void TestMenuSets::showModesAreValidated_data()
{
    QTest::addColumn<bool>("reasons");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("stored");

    QTest::newRow("queries: outstanding") << false << 2 << 2;
    QTest::newRow("queries: category only from its menu") << false << 5 << 1;
    QTest::newRow("queries: unknown") << false << 42 << 1;
    QTest::newRow("queries: last recent day") << false << 105 << 105;
    QTest::newRow("queries: no such recent day") << false << 106 << 100;
    QTest::newRow("queries: no such older day") << false << 260 << 200;
    QTest::newRow("reasons: pending") << true << 4 << 4;
    QTest::newRow("reasons: beyond pending") << true << 6 << 1;
    QTest::newRow("reasons: older day") << true << 203 << 203;
}

void TestMenuSets::showModesAreValidated()
{
    QFETCH(bool, reasons);
    QFETCH(int, mode);
    if (reasons) {
        menus->rsnMenu()->setShowMode(mode);
        QTEST(menus->rsnMenu()->showMode(), "stored");
    } else {
        menus->queryMenu()->setShowMode(mode);
        QTEST(menus->queryMenu()->showMode(), "stored");
    }
}

void TestMenuSets::entriesFollowTheUsersTools_data()
{
    QTest::addColumn<QString>("tools");
    QTest::addColumn<bool>("reload");
    QTest::addColumn<bool>("selections");
    QTest::addColumn<bool>("packages");
    QTest::addColumn<bool>("submitPdf");
    QTest::addColumn<bool>("retrieval");

    QTest::newRow("data entry only") << "3" << false << false << false << false << false;
    QTest::newRow("developer reloads") << "3,18" << true << false << false << false << false;
    QTest::newRow("data selections") << "8" << false << true << false << false << false;
    QTest::newRow("packages and PDF submission") << "3,13,28" << false << false << true << true << false;
    QTest::newRow("images") << "21" << false << false << false << false << true;
    QTest::newRow("every tool") << "*" << true << true << true << true << true;
}

void TestMenuSets::entriesFollowTheUsersTools()
{
    QFETCH(QString, tools);
    QFETCH(bool, reload);
    QFETCH(bool, selections);
    // Whatever the language, entries are reached by their place.
    DayTranslator translator;
    QCoreApplication::installTranslator(&translator);
    auto study = studyWithTools(tools);
    DataMenu *data = menus->dataMenu();
    data->setStudy(study.get());
    data->setShortcutsActive(true);
    menus->faxMenu()->setStudy(study.get());
    menus->faxMenu()->setShortcutsActive(true);
    QCoreApplication::removeTranslator(&translator);

    for (MenuSet *set : QList<MenuSet *> { data, menus->faxMenu() }) {
        QCOMPARE(set->reloadMenu()->menuAction()->isVisible(), reload);
        QCOMPARE(set->fileMenu()->actions().at(1)->isSeparator(), true);
        QCOMPARE(set->fileMenu()->actions().at(1)->isVisible(), reload);
    }
    QStringList select = shownEntries(data->selectMenu());
    QCOMPARE(select.size(), selections ? 13 : 3);
    QCOMPARE(select.mid(0, 3), (QStringList { "&All Records...", "-", "By &Task..." }));
    QTEST(data->fileActions().at(DataMenu::FileCreatePackage)->isEnabled(), "packages");
    QTEST(data->fileActions().at(DataMenu::FileSubmitPdf)->isEnabled(), "submitPdf");
    // Without a connection the server version counts as old: no ODM export.
    QVERIFY(!data->fileActions().at(DataMenu::FileOdmExport)->isEnabled());
    QTEST(menus->faxMenu()->selectActions().at(FaxMenu::SelectAutomatic)->isEnabled(), "retrieval");
}

void TestMenuSets::readOnlyStudyKeepsWriteEntriesOff()
{
    auto study = studyWithTools(QStringLiteral("*"), true);
    DataMenu *data = menus->dataMenu();
    data->setStudy(study.get());
    QSignalSpy saveEnabled(data, &RecordPageMenu::PageSaveEnabled);
    data->setPageSaveEnabled(true, true, true, true);
    QVERIFY(!data->saveMenu()->isEnabled());
    for (QAction *entry : data->saveActions())
        QVERIFY(!entry->isEnabled());
    QVERIFY(!data->plateActions().at(DataMenu::PlateRevert)->isEnabled());
    QCOMPARE(saveEnabled.takeFirst(), (QVariantList { false, false, false }));
    data->setChangeKeysEnabled(true);
    data->setAddVisitsEnabled(true);
    QVERIFY(!data->plateActions().at(DataMenu::PlateChangeKeys)->isEnabled());
    QVERIFY(!data->visitActions().at(DataMenu::VisitAdd)->isEnabled());

    auto writable = studyWithTools(QStringLiteral("*"));
    data->setStudy(writable.get());
    data->setPageSaveEnabled(true, false, true, true);
    QVERIFY(data->saveMenu()->isEnabled());
    QVERIFY(!data->saveActions().at(1)->isEnabled());
    QVERIFY(data->plateActions().at(DataMenu::PlateRevert)->isEnabled());
    QCOMPARE(saveEnabled.takeFirst(), (QVariantList { true, false, true }));
}

void TestMenuSets::queryCategoriesAndTaskEmail()
{
    // "&Email..." is shown in web mode only.
    setWebMode(true);
    menus = std::make_unique<EdcMenu>(window.get());
    auto study = studyWithTools(QStringLiteral("4"));
    study->loadQCProblemMap(QByteArray("30|Lab values & units|0|1\n"));
    QueryMenu *queries = menus->queryMenu();
    queries->setStudy(study.get());
    QVERIFY(queries->categoryActions().size() >= 1);
    QCOMPARE(queries->categoryActions().size(), queries->categoryCodes().size());
    QSignalSpy category(queries, &QueryMenu::ShowCategory);
    const int last = int(queries->categoryActions().size()) - 1;
    queries->categoryMenu()->triggered(queries->categoryActions().at(last));
    QCOMPARE(category.takeFirst().at(0).toInt(), queries->categoryCodes().at(last));
    QCOMPARE(queries->showMode(), 5);
    queries->slotAboutToShow();
    QVERIFY(queries->categoryActions().at(last)->isChecked());

    // "&Email..." follows printing, or a loaded task set.
    queries->setTaskSetEnabled(true);
    queries->setPrintEnabled(false);
    QVERIFY(!queries->fileActions().at(NoteListMenu::FilePrintEntry)->isEnabled());
    QVERIFY(queries->fileActions().at(NoteListMenu::FileEmailEntry)->isEnabled());
    queries->setTaskSetEnabled(false);
    queries->setPrintEnabled(false);
    QVERIFY(!queries->fileActions().at(NoteListMenu::FileEmailEntry)->isEnabled());
}

void TestMenuSets::windowMenusFollowTheReportWindows()
{
    QSignalSpy filled(menus.get(), &EdcMenu::FillWindowMenu);
    menus->reportMenu()->toggleWindowMenuActions(true);
    for (MenuSet *set : menus->menuSets()) {
        QVERIFY(set->windowActions().at(MenuSet::WindowDock)->isEnabled());
        QCOMPARE(set->windowActions().at(MenuSet::WindowToggleFull)->isVisible(), set == menus->reportMenu());
    }
    QCOMPARE(filled.count(), 10);
    QCOMPARE(menus->reportMenu()->windowActions().at(MenuSet::WindowToggleFull)->shortcut(),
             QKeySequence("Ctrl+Shift+F"));
    menus->reportMenu()->toggleWindowMenuActions(false);
    QVERIFY(!menus->batchMenu()->windowActions().at(MenuSet::WindowClose)->isEnabled());
    QVERIFY(menus->reportMenu()->windowActions().at(MenuSet::WindowToggleFull)->isEnabled());
}

QTEST_MAIN(TestMenuSets)
#include "tst_menusets.moc"
