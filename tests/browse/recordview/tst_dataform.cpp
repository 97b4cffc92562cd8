// The record data tab on the demo study of the local study server, with a
// record view of the test's own in place of the page: which saves it offers,
// what a written, an empty and a failed save leave behind (a save that wrote
// nothing or failed never moves on and keeps the page's changes), the save
// question and end-of-list prompt it answers for the record tree, and the
// save label's level captions.
#include "demostudysession.h"
#include "modalanswerer.h"
#include "model/study.h"
#include "navigation/endoflistprompt.h"
#include "navigation/recordtree.h"
#include "navigation/recordtreeitem.h"
#include "records/record.h"
#include "recordview/dataform.h"
#include "fields/fieldwidget.h"
#include "recordview/datawidget.h"
#include "recordview/imgview.h"
#include "widgets/displayform.h"
#include "recordview/recordpage.h"
#include "recordview/triggerqueue.h"
#include "scriptedrecordpage.h"
#include "recordview/saveform.h"
#include "studyserverfixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The edit-check host's trigger queue as the tab works it off: the test fills
// it; what the tab writes and traces is kept.
class ScriptedTriggerQueue : public TriggerQueue
{
public:
    ~ScriptedTriggerQueue() override { clear(); }
    void add(qint64 subject, int visit, int plate, int action)
    {
        TriggerItem entry;
        entry.subject = subject;
        entry.visit = visit;
        entry.plate = plate;
        entry.status = 2;
        entry.level = 1;
        entry.action = action;
        entry.record = new Record(QStringLiteral("2|1|0000/0000000|254|%1|%2|%3|x|").arg(plate).arg(visit).arg(subject));
        items.append(entry);
    }
    int count() const override { return int(items.size()); }
    TriggerItem *item(int index) override { return &items[index]; }
    void refreshItem(int) override {}
    bool replaceMissedRecord(int, bool) override { return true; }
    bool putRecordText(int, const QString &body) override
    {
        bodies << body;
        return writes;
    }
    void forgetCachedRecord(qint64, int, int) override {}
    void trace(const QString &line, bool) override { traced << line; }
    void clear() override
    {
        // The records went to the tree's items; the items' earlier records are the queue's.
        for (TriggerItem &entry : items)
            delete entry.replaced;
        items.clear();
        ++clears;
    }

    QList<TriggerItem> items;
    QStringList bodies;
    QStringList traced;
    bool writes = true;
    int clears = 0;
};

class tst_DataForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void selectedPageIsShownForEditing();
    void recordViewShowsTheSelectedPage_data();
    void recordViewShowsTheSelectedPage();
    void savesOfferedByProblems_data();
    void savesOfferedByProblems();
    void saveButtonOutcome_data();
    void saveButtonOutcome();
    void finalWithProblemsIsRefused();
    void leavingAChangedPageAsksAndSaves_data();
    void leavingAChangedPageAsksAndSaves();
    void endOfListPromptAnswersForTheTree();
    void levelCaptions();
    void leftPaneModesOnASmallScreen();
    void pageOpenInTheImageReviewIsOnlyViewed();
    void switchToListViewLeavesThePage();
    void fieldRevertAndProblemListOnTheRecordView();
    void imageWindowFollowsItsButtonAndTheTab();
    void triggerQueueRun_data();
    void triggerQueueRun();
    void levelChangesRelabelTheSaveLabel();
    void tabSwitchLeavesThePageAsTheUserAnswers_data();
    void tabSwitchLeavesThePageAsTheUserAnswers();
    void editCheckHelpGetsItsOwnWindow();
    void statusLineWithoutALock();
    void escapeLeavesThePageForTheTree();
    void missedStateSaveShowsThePageAfresh();
    void recordNotFittingThePageIsNotShown_data();
    void recordNotFittingThePageIsNotShown();
    void positionKeyOfThePage();

private:
    void openChangedPage();

    StudyServerFixture server {StudyServerFixture::Stateful};
    std::unique_ptr<DemoStudySession> session;
    std::unique_ptr<ScriptedRecordPage> page;
    std::unique_ptr<DataForm> form;
};

void tst_DataForm::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("ZTbrowse"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
}

void tst_DataForm::init()
{
    session = std::make_unique<DemoStudySession>();
    QVERIFY2(session->open(server, server.userName(), server.password()), qPrintable(session->errorString()));
    page = std::make_unique<ScriptedRecordPage>();
    form = std::make_unique<DataForm>(nullptr, nullptr);
    form->setRecordPage(page.get());
    form->setStudy(session->study());
    form->resize(1000, 700);
}

void tst_DataForm::cleanup()
{
    if (form) {
        page->modified = false;
        form->recordTree()->setPageChanged(false);
        form->recordTree()->releaseLocks(false);
    }
    form.reset();
    page.reset();
    session.reset();
}

void tst_DataForm::openChangedPage()
{
    QVERIFY(form->openPage(1, 1001, 1, 2));
    QVERIFY(form->currentPlateItem());
    page->modified = true;
    form->slotValueChanged(form->currentPlateItem()->record, 0, 0, 0, 0, true);
    QVERIFY(form->recordTree()->isPageChanged());
}

void tst_DataForm::selectedPageIsShownForEditing()
{
    QVERIFY(form->openPage(1, 1001, 1, 2));
    RecordTreeItem *item = form->currentPlateItem();
    QVERIFY(item);
    QCOMPARE(page->shownPlates, QList<int>{2});
    QCOMPARE(page->shown, item);
    QVERIFY(!form->isPageReadOnly());
    QCOMPARE(page->mode, form->currentWorkMode());
    QVERIFY(form->currentWorkMode() != ViewMode);
    // Subject 1001's baseline vital signs are saved at level 1.
    const QString label = form->saveLabelText();
    QVERIFY2(label.startsWith(QStringLiteral("Save ")) && label.mid(6, 3) == QLatin1String("[1-"), qPrintable(label));
}

void tst_DataForm::recordViewShowsTheSelectedPage_data()
{
    QTest::addColumn<int>("visit");
    QTest::addColumn<int>("plate");
    QTest::newRow("web-style page") << 1 << 2;
    QTest::newRow("page over its form image") << 1 << 3;
}

void tst_DataForm::recordViewShowsTheSelectedPage()
{
    QFETCH(int, visit);
    QFETCH(int, plate);
    // The tab's own record view in place of the test's page.
    DataForm tab(nullptr, nullptr);
    tab.setStudy(session->study());
    tab.resize(1000, 700);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QVERIFY(tab.openPage(1, 1001, visit, plate));
    QVERIFY(tab.recordView()->currentCanvas());
    QCOMPARE(tab.recordView()->plateItem(), tab.currentPlateItem());
    QVERIFY(!tab.hasUnsavedChanges());
    tab.recordTree()->releaseLocks(false);
}

void tst_DataForm::savesOfferedByProblems_data()
{
    QTest::addColumn<QList<int>>("counts"); // illegal, unresolved, missing, rejected
    QTest::addColumn<bool>("final");
    QTest::addColumn<QString>("help");
    QTest::newRow("no problems") << QList<int>{0, 0, 0, 0} << true << QString();
    QTest::newRow("one missing value") << QList<int>{0, 0, 1, 0} << false << QStringLiteral("1 required values");
    QTest::newRow("illegal and unresolved") << QList<int>{2, 1, 0, 0} << false
                                            << QStringLiteral("2 illegal values, 1 unresolved queries");
}

void tst_DataForm::savesOfferedByProblems()
{
    QFETCH(QList<int>, counts);
    QFETCH(bool, final);
    QFETCH(QString, help);
    QVERIFY(form->openPage(1, 1001, 1, 2));
    page->modified = true;
    form->slotValueChanged(form->currentPlateItem()->record, counts[0], counts[1], counts[2], counts[3], true);
    QCOMPARE(form->isSaveOffered(1), final);
    QVERIFY(form->isSaveOffered(2));
    QVERIFY(form->isSaveOffered(3));
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->findChild<QPushButton *>("incompleteBtn")->setFocus();
    QCOMPARE(form->helpMessage(), help);
}

void tst_DataForm::saveButtonOutcome_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("movesOn");
    QTest::addColumn<QString>("status");
    QTest::newRow("written") << int(RecordPage::SaveWritten) << true << QString();
    QTest::newRow("nothing written") << int(RecordPage::SaveNothingWritten) << false
                                     << QStringLiteral("Nothing saved.");
    QTest::newRow("failed") << int(RecordPage::SaveFailed) << false << QString();
}

void tst_DataForm::saveButtonOutcome()
{
    QFETCH(int, outcome);
    QFETCH(bool, movesOn);
    QFETCH(QString, status);
    openChangedPage();
    RecordTreeItem *saved = form->currentPlateItem();
    page->outcome = RecordPage::SaveOutcome(outcome);
    bool savingDuringReply = false;
    page->duringSave = [&] { savingDuringReply = form->isSaveInProgress(); };
    const int shownBefore = int(page->shownPlates.size());
    form->findChild<QPushButton *>("incompleteBtn")->click();
    QCOMPARE(page->savedTypes, QList<int>{2});
    QVERIFY(savingDuringReply);
    QVERIFY(!form->isSaveInProgress());
    QCOMPARE(form->statusMessage(), status);
    if (movesOn) {
        QVERIFY(form->currentPlateItem() != saved);
        QVERIFY(!form->recordTree()->isPageChanged());
        QVERIFY(!page->modified);
    } else {
        // Still on the page with every change in place: nothing was shown afresh.
        QCOMPARE(form->currentPlateItem(), saved);
        QCOMPARE(form->recordTree()->currentPlateItem(), saved);
        QVERIFY(form->recordTree()->isPageChanged());
        QVERIFY(page->modified);
        QCOMPARE(int(page->shownPlates.size()), shownBefore);
    }
}

void tst_DataForm::finalWithProblemsIsRefused()
{
    openChangedPage();
    form->slotValueChanged(form->currentPlateItem()->record, 0, 0, 1, 0, true);
    QString warning;
    ModalAnswerer answer([&](QDialog *dialog) {
        for (QLabel *label : dialog->findChildren<QLabel *>())
            warning += label->text();
        dialog->accept();
    });
    QVERIFY(!form->saveWithStatus(1));
    QVERIFY2(warning.contains(QStringLiteral("This page can not be saved with status Final")), qPrintable(warning));
    QVERIFY(page->savedTypes.isEmpty());
    QVERIFY(form->recordTree()->isPageChanged());
}

void tst_DataForm::leavingAChangedPageAsksAndSaves_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QList<int>>("saved");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("pending written") << "pendingBtn" << int(RecordPage::SaveWritten) << QList<int>{3} << true;
    QTest::newRow("pending, nothing written") << "pendingBtn" << int(RecordPage::SaveNothingWritten)
                                              << QList<int>{3} << false;
    QTest::newRow("final failed") << "finalBtn" << int(RecordPage::SaveFailed) << QList<int>{1} << false;
    QTest::newRow("discard") << "discardBtn" << int(RecordPage::SaveWritten) << QList<int>() << true;
    QTest::newRow("cancel") << "cancelBtn" << int(RecordPage::SaveWritten) << QList<int>() << false;
}

void tst_DataForm::leavingAChangedPageAsksAndSaves()
{
    QFETCH(QString, button);
    QFETCH(int, outcome);
    QFETCH(QList<int>, saved);
    QFETCH(bool, leaves);
    openChangedPage();
    RecordTreeItem *first = form->currentPlateItem();
    page->outcome = RecordPage::SaveOutcome(outcome);
    QString asked;
    const QByteArray name = button.toLatin1();
    ModalAnswerer answer([&](QDialog *dialog) {
        asked = dialog->windowTitle();
        if (auto *question = qobject_cast<SaveForm *>(dialog))
            question->findChild<QPushButton *>(name.constData())->click();
        else
            dialog->accept();
    });
    const bool moved = form->openPage(1, 1001, 1, 3);
    QCOMPARE(asked, QStringLiteral("ZTbrowse - Save"));
    QCOMPARE(page->savedTypes, saved);
    QCOMPARE(moved, leaves);
    QCOMPARE(form->recordTree()->currentPlateItem() != first, leaves);
    if (!leaves && !saved.isEmpty())
        QVERIFY(page->modified);
}

void tst_DataForm::endOfListPromptAnswersForTheTree()
{
    EndOfListPrompt prompt;
    prompt.title = QStringLiteral("ZTbrowse - Subject 1001");
    prompt.message = QStringLiteral("End of record list for this subject.");
    prompt.topText = QStringLiteral("Return to &Top\nof Task List");
    prompt.nextText = QStringLiteral("&Next Subject");
    prompt.nextEnabled = false;
    QCOMPARE(form->endOfListPrompt(prompt, false), 3);
    QString title;
    ModalAnswerer answer([&](QDialog *dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    });
    QCOMPARE(form->endOfListPrompt(prompt, true), 0);
    QCOMPARE(title, prompt.title);
}

void tst_DataForm::recordNotFittingThePageIsNotShown_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("status");
    QTest::newRow("no permission") << "9|0|0000/0000000|254|2|1|1001|"
                                   << "<br><br>No permission on this page." << "No permission on this page";
    QTest::newRow("definition changed") << "1|1|0000/0000000|254|2|1|1001|2026/03/09|"
                                        << "<br><br>The definition of this page has changed."
                                        << "Page definition has changed";
}

void tst_DataForm::recordNotFittingThePageIsNotShown()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QFETCH(QString, status);
    QVERIFY(form->openPage(1, 1001, 1, 2));
    RecordTreeItem *item = form->currentPlateItem();
    const int shown = int(page->shownPlates.size());
    Record *loaded = item->record;
    Record record(line);
    item->record = &record;
    QString told;
    QString title;
    ModalAnswerer answer([&](QDialog *dialog) {
        title = dialog->windowTitle();
        for (QLabel *label : dialog->findChildren<QLabel *>())
            told += label->text();
        dialog->accept();
    });
    form->slotPlateSelected(item, false);
    QCOMPARE(title, QStringLiteral("ZTbrowse - Error"));
    QVERIFY2(told.contains(QStringLiteral("<b>Site:</b> 1, <b>Subject:</b> 1001, <b>Visit:</b> ")), qPrintable(told));
    QVERIFY2(told.contains(reason), qPrintable(told));
    QCOMPARE(form->statusMessage(), status);
    QCOMPARE(int(page->shownPlates.size()), shown);
    QVERIFY(!form->isSaveOffered(1) && !form->isSaveOffered(3));
    QVERIFY2(form->taskLabelText().startsWith(QStringLiteral("1001 - ")), qPrintable(form->taskLabelText()));
    item->record = loaded;
}

void tst_DataForm::levelChangesRelabelTheSaveLabel()
{
    QVERIFY(form->openPage(1, 1001, 1, 2));
    const QString label = form->saveLabelText();
    QVERIFY2(label.contains(QStringLiteral("[1->")), qPrintable(label));
    const QString saveTo = label.section(QStringLiteral("->"), 1).left(1);
    // Approval raises the record's level: the save-to level stays.
    form->slotRecordStatusChanged(3);
    QCOMPARE(form->saveLabelText(), label.left(label.indexOf(QLatin1Char('[')) + 1) + QStringLiteral("3->") + saveTo
                     + QStringLiteral("]"));
    // The page's own level changed (after a save or an edit check).
    form->slotCurrentPageLevelChanged(2);
    QVERIFY(form->saveLabelText().contains(QStringLiteral("[2->")));
}

void tst_DataForm::tabSwitchLeavesThePageAsTheUserAnswers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("cancel keeps the data page") << "cancelBtn" << false;
    QTest::newRow("discard leaves it") << "discardBtn" << true;
}

void tst_DataForm::tabSwitchLeavesThePageAsTheUserAnswers()
{
    QFETCH(QString, button);
    QFETCH(bool, leaves);
    openChangedPage();
    QSignalSpy asked(form.get(), &DataForm::GotoEdcTab);
    const QByteArray name = button.toLatin1();
    ModalAnswerer answer([&](QDialog *dialog) { dialog->findChild<QPushButton *>(name.constData())->click(); });
    form->slotGotoEdcTab(3);
    QCOMPARE(answer.count(), 1);
    QCOMPARE(asked.size(), leaves ? 1 : 0);
    QCOMPARE(form->currentPlateItem() == nullptr, leaves);
    QVERIFY(page->savedTypes.isEmpty());
}

void tst_DataForm::editCheckHelpGetsItsOwnWindow()
{
    form->slotHelpMessage(QStringLiteral("Weight in <b>kilograms</b>"));
    QCOMPARE(form->helpMessage(), QStringLiteral("Weight in kilograms"));
    QVERIFY(!form->ecHelpWindow());
    form->slotHelpMessage(QStringLiteral("EC_HELP:Enter the <b>fasting</b> weight"));
    QCOMPARE(form->helpMessage(), QStringLiteral("Enter the fasting weight"));
    QCOMPARE(form->helpToolTip(), QStringLiteral("Enter the <b>fasting</b> weight"));
    QVERIFY(form->ecHelpWindow());
    QVERIFY(form->ecHelpWindow()->windowTitle().endsWith(QStringLiteral(" - zthelp")));
}

void tst_DataForm::statusLineWithoutALock()
{
    form->slotRecordStatusMessage(QStringLiteral("record in use"), false);
    QCOMPARE(form->statusMessage(), QStringLiteral("record in use"));
    form->setLockMode(LockViewOnly);
    form->slotRecordStatusMessage(QStringLiteral("record in use"), false);
    QCOMPARE(form->statusMessage(), QStringLiteral("view mode"));
}

void tst_DataForm::escapeLeavesThePageForTheTree()
{
    openChangedPage();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto *final = form->findChild<QPushButton *>("finalBtn");
    final->setFocus();
    QCOMPARE(QApplication::focusWidget(), final);
    QTest::keyClick(final, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), form->recordTree());
}

void tst_DataForm::missedStateSaveShowsThePageAfresh()
{
    openChangedPage();
    const int shown = int(page->shownPlates.size());
    QVERIFY(form->saveMissedState(6));
    QCOMPARE(page->savedTypes, QList<int>{6});
    QVERIFY(!form->recordTree()->isPageChanged());
    QVERIFY(int(page->shownPlates.size()) > shown);
    page->outcome = RecordPage::SaveNothingWritten;
    QVERIFY(!form->saveMissedState(5));
    QCOMPARE(form->statusMessage(), QStringLiteral("Nothing saved."));
}

void tst_DataForm::triggerQueueRun_data()
{
    QTest::addColumn<qint64>("subject");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("namesTheTreesPage");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<bool>("shown");
    QTest::newRow("same subject, nothing to write") << qint64(1001) << 0 << QString() << false << QString() << false;
    QTest::newRow("same subject, written, visit checked")
            << qint64(1001) << 1 << QStringLiteral("d|2|1|x|") << true << QString() << false;
    QTest::newRow("another subject, written, to be shown")
            << qint64(1002) << 1 << QStringLiteral("d|2|1|x|") << false << QStringLiteral("1|1002|1|3") << true;
    QTest::newRow("another subject, nothing written, listed only")
            << qint64(1002) << 1 << QString() << false << QStringLiteral("1|1002|1|3") << false;
}

void tst_DataForm::triggerQueueRun()
{
    QFETCH(qint64, subject);
    QFETCH(int, action);
    QFETCH(QString, body);
    QFETCH(bool, namesTheTreesPage);
    QFETCH(QString, listed);
    QFETCH(bool, shown);
    ScriptedTriggerQueue queue;
    form->setTriggerQueue(&queue);
    QList<DataForm::TriggerPage> pages;
    QVERIFY(!form->runTriggerQueue(&pages));
    QVERIFY(pages.isEmpty());

    QVERIFY(form->openPage(1, 1001, 1, 2));
    RecordTreeItem *start = form->currentPlateItem();
    queue.add(subject, 1, 3, action);
    page->triggerBody = body;
    const int clearsBefore = queue.clears;
    RecordTreeItem *named = form->runTriggerQueue(&pages);
    QCOMPARE(page->triggerPages.size(), 1);
    QCOMPARE(queue.clears, clearsBefore + 1);
    QVERIFY(queue.items.isEmpty());
    QVERIFY(!form->isTriggerRunning());
    QCOMPARE(queue.traced.first(), QStringLiteral("> Firing triggers:"));
    QCOMPARE(queue.traced.last(), QStringLiteral("> End of triggers"));
    QCOMPARE(queue.bodies, body.isEmpty() ? QStringList() : QStringList{body});
    if (namesTheTreesPage) {
        QVERIFY(named);
        QCOMPARE(named, page->triggerPages.first());
        QCOMPARE(named->text(RecordTree::ColKey).toInt(), 3);
    } else {
        QVERIFY(!named);
    }
    if (listed.isEmpty()) {
        QVERIFY(pages.isEmpty());
        QCOMPARE(form->currentPlateItem(), start);
    } else {
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.first().key, listed);
        QCOMPARE(pages.first().show, shown);
        // The subject was closed for the other subject's page.
        QVERIFY(!form->recordTree()->subjectItem());
    }
    form->setTriggerQueue(nullptr);
}

void tst_DataForm::imageWindowFollowsItsButtonAndTheTab()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(form->openPage(1, 1001, 1, 2));
    QVERIFY(form->formPageView());
    auto *imageButton = form->findChild<QToolButton *>("imgBtn");
    QVERIFY(!form->isImageWindowShown());
    imageButton->click();
    QVERIFY(form->isImageWindowShown());
    imageButton->click();
    QVERIFY(!form->isImageWindowShown());

    // First shown with the window closed: leaving and coming back keeps it closed.
    form->tabShown(true);
    form->tabShown(false);
    form->tabShown(true);
    QVERIFY(!form->isImageWindowShown());
    // Open when the tab is left: closed while away, open again on return.
    imageButton->click();
    form->tabShown(false);
    QVERIFY(!form->isImageWindowShown());
    form->tabShown(true);
    QVERIFY(form->isImageWindowShown());
}

void tst_DataForm::fieldRevertAndProblemListOnTheRecordView()
{
    DataForm tab(nullptr, nullptr);
    tab.setStudy(session->study());
    QVERIFY(tab.openDataField(1, 1001, 1, 2, 9, 0, false));
    ImgView *view = tab.recordView();
    QVERIFY(view->currentCanvas());
    FieldWidget *weight = view->currentCanvas()->fieldWidgetForNumber(9);
    QVERIFY(weight);
    const QString stored = weight->value();
    QVERIFY(weight->assignValue(QStringLiteral("99.5")).isEmpty());
    weight->modified = true;
    Q_EMIT weight->ValueChanged(weight);
    QVERIFY(weight->value() != stored);

    QString asked;
    ModalAnswerer confirm([&](QDialog *dialog) {
        asked = dialog->windowTitle();
        dialog->accept();
    });
    tab.slotFieldRevert(weight, view->loadedRecord());
    QCOMPARE(asked, QStringLiteral("ZTbrowse - Confirm"));
    QCOMPARE(weight->value(), stored);

    QString shown;
    ModalAnswerer list([&](QDialog *dialog) {
        shown = dialog->windowTitle();
        dialog->accept();
    });
    tab.slotShowProblem();
    QCOMPARE(shown, QStringLiteral("ZTbrowse - List All Outstanding Problems on This Page"));
    tab.recordTree()->releaseLocks(false);
}

void tst_DataForm::pageOpenInTheImageReviewIsOnlyViewed()
{
    form->setReviewKeys(1001, 1, 2);
    QVERIFY(form->openPage(1, 1001, 1, 2));
    QVERIFY(form->isPageReadOnly());
    QCOMPARE(form->statusMessage(), QStringLiteral("view only: record in use by Image View"));
    QVERIFY(!form->isSaveOffered(3));
    // Another page of the subject is edited as usual.
    QVERIFY(form->openPage(1, 1001, 0, 1));
    QVERIFY(!form->isPageReadOnly());
}

void tst_DataForm::switchToListViewLeavesThePage()
{
    QVERIFY(form->openPage(1, 1001, 1, 2));
    form->setListMode(true);
    QToolButton *list = nullptr;
    for (QToolButton *button : form->findChildren<QToolButton *>()) {
        if (button->text() == QLatin1String("Return to List View"))
            list = button;
    }
    QVERIFY(list);
    QVERIFY(list->isEnabled());
    QSignalSpy tab(form.get(), &DataForm::GotoEdcTab);
    QSignalSpy listPage(form.get(), &DataForm::SwitchToListPage);
    list->click();
    QCOMPARE(tab.size(), 1);
    QCOMPARE(tab.first().first().toInt(), 9);
    QCOMPARE(listPage.size(), 1);
    QCOMPARE(listPage.first().at(0).toLongLong(), 1001);
    QCOMPARE(listPage.first().at(5).toBool(), true);
    QVERIFY(!form->currentPlateItem());
    form->setListMode(false);
    QCOMPARE(list->text(), QStringLiteral("Switch to List View"));
}

void tst_DataForm::leftPaneModesOnASmallScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    auto *control = form->findChild<QToolButton *>("ctlBtn");
    if (screen.width() >= 1025 && screen.height() > 768) {
        QVERIFY(control->isHidden());
        QSKIP("the left pane is always shown on a large screen");
    }
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(!control->isHidden());
    form->setLeftPaneMode(1);
    QCOMPARE(form->leftPaneMode(), 1);
    QVERIFY(!form->isLeftPaneShown());
    QCOMPARE(control->arrowType(), Qt::LeftArrow);
    // A stored mode out of range restores the pane shown.
    form->setLeftPaneMode(5);
    QCOMPARE(form->leftPaneMode(), 0);
    QVERIFY(form->isLeftPaneShown());
    QCOMPARE(control->arrowType(), Qt::RightArrow);
    control->click();
    QCOMPARE(form->leftPaneMode(), 1);
    control->click();
    QCOMPARE(form->leftPaneMode(), 2);
    QCOMPARE(control->arrowType(), Qt::DownArrow);
}

void tst_DataForm::levelCaptions()
{
    // The demo study labels level 2 "Reviewed".
    QCOMPARE(form->levelCaption(2), QStringLiteral("'Reviewed: 2'"));
    session->study()->setLevelLabel(5, QString());
    QCOMPARE(form->levelCaption(5), QStringLiteral("': 5'"));
}

void tst_DataForm::positionKeyOfThePage()
{
    QCOMPARE(form->positionKey(), QStringLiteral("|||"));
    QVERIFY(form->openPage(1, 1001, 1, 2));
    QCOMPARE(form->positionKey(), QStringLiteral("1|1001|1|2"));
    QVERIFY(form->openPositionKey(QStringLiteral("1|1001|0|1")));
    QCOMPARE(form->positionKey(), QStringLiteral("1|1001|0|1"));
}

QTEST_MAIN(tst_DataForm)
#include "tst_dataform.moc"
