// The view container: label clicks ask for a tab, never switch it; the
// underline follows the page shown.
#include "base/processstate.h"
#include "menus/edcmenu.h"
#include "recordview/dataform.h"
#include "shell/tabform.h"

#include <QMainWindow>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestTabForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void labelsAskForTheirTab_data();
    void labelsAskForTheirTab();
    void scheduleFromTheDataPageGoesThroughThePage();
    void underlineFollowsThePageShown();
    void tabIdsOutsideTheirRangeChangeNothing();

private:
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<EdcMenu> menus;
    TabForm *tabs = nullptr;
};

void TestTabForm::init()
{
    setCurrentViewKind(false);
    window = std::make_unique<QMainWindow>();
    menus = std::make_unique<EdcMenu>(window.get());
    tabs = new TabForm(menus.get(), window.get());
    window->setCentralWidget(tabs);
    window->show();
}

void TestTabForm::cleanup()
{
    menus.reset();
    window.reset();
}

void TestTabForm::labelsAskForTheirTab_data()
{
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("asked");
    QTest::newRow("data") << 2 << 2;
    QTest::newRow("image") << 6 << 6;
    QTest::newRow("queries") << 3 << 3;
    QTest::newRow("reports") << 7 << 7;
    QTest::newRow("status") << 8 << 8;
    QTest::newRow("dashboard") << 11 << 11;
    QTest::newRow("schedule from another page") << 1 << 1;
    QTest::newRow("batch edits") << 10 << 10;
}

void TestTabForm::labelsAskForTheirTab()
{
    QFETCH(int, label);
    tabs->setCurrentTab(9);
    QSignalSpy asked(tabs, &TabForm::OpenEdcTab);
    QTest::mouseClick(tabs->tabLabel(label), Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
    QTEST(asked.first().at(0).toInt(), "asked");
    QCOMPARE(tabs->currentTab(), 9);
    // The label of the page shown asks for nothing.
    QTest::mouseClick(tabs->tabLabel(9), Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
}

void TestTabForm::scheduleFromTheDataPageGoesThroughThePage()
{
    tabs->setCurrentTab(2);
    QSignalSpy asked(tabs, &TabForm::OpenEdcTab);
    QSignalSpy pageAsked(tabs->dataPage(), &DataForm::GotoEdcTab);
    QTest::mouseClick(tabs->tabLabel(1), Qt::LeftButton);
    QCOMPARE(asked.count(), 0);
    QCOMPARE(pageAsked.count(), 1);
    QCOMPARE(pageAsked.first().at(0).toInt(), 1);
}

void TestTabForm::underlineFollowsThePageShown()
{
    QCOMPARE(tabs->currentLabel(), tabs->tabLabel(11));
    tabs->setCurrentTab(3);
    QCOMPARE(tabs->currentLabel(), tabs->tabLabel(3));
    tabs->setCurrentTab(0);
    QCOMPARE(tabs->currentTab(), 0);
    QCOMPARE(tabs->currentLabel(), tabs->tabLabel(3));
    tabs->setCurrentTab(5);
    QCOMPARE(tabs->currentLabel(), tabs->tabLabel(3));
    setCurrentViewKind(true);
    tabs->setCurrentTab(8);
    QCOMPARE(tabs->currentLabel(), tabs->tabLabel(11));
    setCurrentViewKind(false);
    tabs->setCurrentTab(8);
    QCOMPARE(tabs->currentLabel(), tabs->tabLabel(8));
}

void TestTabForm::tabIdsOutsideTheirRangeChangeNothing()
{
    tabs->setCurrentTab(4);
    tabs->setCurrentTab(11);
    tabs->setCurrentTab(-1);
    QCOMPARE(tabs->currentTab(), 4);
    QVERIFY(!tabs->page(11));
    tabs->setTabVisible(0, false);
    tabs->setTabVisible(5, false);
    tabs->setTabVisible(2, false);
    QVERIFY(tabs->tabLabel(2)->isHidden());
    QVERIFY(!tabs->tabLabel(0));
}

QTEST_MAIN(TestTabForm)
#include "tst_tabform.moc"
