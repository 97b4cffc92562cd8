// The record tree in ZTbrowse on a real (virtual) display: the main window signs
// in at the local study server with the demo study, the tree takes its place at
// the left of the data page, a site and a subject are opened and a page chosen,
// and a picture of the window is kept in the build folder. The record view that
// will show the page beside the tree is not part of this picture.
#include "treefixture.h"

#include "browsedemoshared.h"

#include "menus/edcmenu.h"
#include "net/db.h"
#include "shell/edclogin.h"
#include "shell/tabform.h"
#include "shell/zazid.h"

#include <QHBoxLayout>
#include <QtTest>

class TestRecordTreeDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void treeOpenOnADemoSubject();

private:
    void keep(QWidget *window, const QString &name);
};

void TestRecordTreeDemo::keep(QWidget *window, const QString &name)
{
    QVERIFY2(!BrowseDemo::keepPicture(window, QStringLiteral(ZT_ARTEFACT_DIR), name).isEmpty(), qPrintable(name));
}

void TestRecordTreeDemo::treeOpenOnADemoSubject()
{
    StudyServerFixture server(StudyServerFixture::StatefulWithRecords);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    DB::setDefaultCaFilePath(server.caPath());
    ZAzid::setEventLoopEnder([](int) {});
    QVERIFY(BrowseDemo::offerServerFirst(server.host()));
    ZAzid window(nullptr, Qt::WindowFlags(), server.userName(), server.password());
    QTRY_VERIFY_WITH_TIMEOUT(window.tabForm() && window.tabForm()->isVisible(), 60000);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.tabForm()->currentTab(), 2);
    Study *study = window.openStudy();
    QVERIFY(study);

    // The tree at the left of the data page, as the data view holds it.
    QWidget *page = window.tabForm()->page(2);
    QVERIFY(page);
    EdcTask task(study);
    ScriptedRecordView view;
    QuietEditCheckHost host;
    auto *tree = new RecordTree(page);
    tree->setMinimumWidth(280);
    tree->setRecordView(&view);
    tree->setEditCheckHost(&host);
    tree->setStudy(study, &task, QString());
    tree->bindDataMenu(window.menuSets()->dataMenu());
    tree->setLockMode(LockSubject);
    auto *layout = qobject_cast<QBoxLayout *>(page->layout());
    if (layout) {
        layout->insertWidget(0, tree);
    } else {
        tree->setGeometry(0, 0, 320, page->height());
    }
    tree->show();
    window.resize(1100, 760);

    RecordTreeItem *site = tree->findSiteItem(1);
    QVERIFY(site);
    tree->slotAboutToExpand(site);
    QVERIFY(tree->isMoveAccepted());
    RecordTreeItem *subject = tree->findSubjectItem(site, 1003);
    QVERIFY(subject);
    tree->slotAboutToExpand(subject);
    QVERIFY(tree->isMoveAccepted());
    QVERIFY(subject->isExpanded());
    QVERIFY(tree->isLockHeld());
    RecordTreeItem *week = TreeFixture::visitOf(subject, 10);
    RecordTreeItem *vitals = TreeFixture::plateOf(week, 2);
    QVERIFY(vitals);
    week->setExpanded(true);
    tree->slotAboutToChange(vitals);
    QVERIFY(tree->isMoveAccepted());
    QCOMPARE(tree->currentPlateItem(), vitals);
    QVERIFY(!vitals->isHidden());
    tree->setCurrentItem(vitals);
    tree->QTreeWidget::scrollToItem(subject, QAbstractItemView::PositionAtTop);
    QTest::qWait(300); // let the window settle for the picture
    keep(&window, QStringLiteral("ztbrowse-record-tree"));

    QVERIFY(tree->releaseLocks(false));
    QVERIFY(!tree->isLockHeld());
    delete tree;
}

QTEST_MAIN(TestRecordTreeDemo)
#include "tst_recordtreedemo.moc"
