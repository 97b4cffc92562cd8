// Every move of the record tree through the lock of its lock mode, on the
// demo study of the local study server: the requests of each mode for the same
// walk through a subject, a lock held by another user (the question to view
// only, answered both ways), the question to save a changed page with each
// answer, and a release the server refuses, after which the tree no longer
// counts on the lock and asks for the next one.
#include "treefixture.h"

#include "demostudysession.h"
#include "modalanswerer.h"
#include "net/db.h"
#include "replycatcher.h"
#include "scriptedreply.h"
#include "widgets/askform.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(EDC_Lock)

class tst_RecordTreeLocks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachModeLocksItsOwnKeys_data();
    void eachModeLocksItsOwnKeys();
    void anotherSubjectAlwaysSendsLock();
    void lockHeldByAnotherUser_data();
    void lockHeldByAnotherUser();
    void failedLockNeverOpensForEditing_data();
    void failedLockNeverOpensForEditing();
    void changedPageAsksToSave_data();
    void changedPageAsksToSave();
    void failedReleaseDropsTheClaim_data();
    void failedReleaseDropsTheClaim();
    void failedReleaseAnsweredBackStays();

private:
    // Runs one step and gives the commands it sent.
    QStringList step(const std::function<void()> &move);
    RecordTreeItem *page(qint64 subject, int visit, int plate) const;
    // Opens subject 1001 and its baseline vital signs in the lock mode.
    void openFirstPage(EDC_Lock mode);
    // Another session of the user "demo" takes the lock of the keys (visit or plate -1: wider).
    bool lockAsOtherUser(qint64 subject, int visit, int plate);

    TreeFixture fixture;
    std::unique_ptr<DemoStudySession> other;
};

void tst_RecordTreeLocks::initTestCase()
{
    QString error;
    QVERIFY2(fixture.start(&error), qPrintable(error));
}

void tst_RecordTreeLocks::init()
{
    other.reset();
    QString error;
    QVERIFY2(fixture.open(fixture.server.userName(), &error), qPrintable(error));
    fixture.tree->slotAboutToExpand(fixture.site(1));
    fixture.server.clearRequests();
}

void tst_RecordTreeLocks::cleanup()
{
    // The other user gives back what it holds of subject 1001 (its visits and pages too).
    if (other) {
        ReplyCatcher catcher;
        awaitReply(*other->db(), catcher, [](DB &db, QObject *receiver) { return db.unlockSubject(receiver, 1001); });
        other.reset();
    }
    const QStringList closed = fixture.guard.closed;
    fixture.guard.closed.clear();
    QVERIFY2(closed.isEmpty(), qPrintable(closed.join(QLatin1Char(';'))));
}

QStringList tst_RecordTreeLocks::step(const std::function<void()> &move)
{
    fixture.server.clearRequests();
    move();
    return fixture.commands();
}

RecordTreeItem *tst_RecordTreeLocks::page(qint64 subject, int visit, int plate) const
{
    return TreeFixture::plateOf(TreeFixture::visitOf(fixture.subject(1, subject), visit), plate);
}

void tst_RecordTreeLocks::openFirstPage(EDC_Lock mode)
{
    fixture.tree->setLockMode(mode);
    fixture.tree->slotAboutToExpand(fixture.subject(1, 1001));
    fixture.tree->slotAboutToChange(page(1001, 1, 2));
}

bool tst_RecordTreeLocks::lockAsOtherUser(qint64 subject, int visit, int plate)
{
    other = std::make_unique<DemoStudySession>();
    if (!other->open(fixture.server, QStringLiteral("demo"), fixture.server.password()))
        return false;
    ReplyCatcher catcher;
    const CaughtReply reply = awaitReply(*other->db(), catcher, [&](DB &db, QObject *receiver) {
        if (visit < 0)
            return db.lockSubject(receiver, quint64(subject));
        if (plate < 0)
            return db.lockVisit(receiver, quint64(subject), quint32(visit));
        return db.lockRecord(receiver, quint64(subject), quint32(visit), quint32(plate));
    });
    return reply.status == 200;
}

void tst_RecordTreeLocks::eachModeLocksItsOwnKeys_data()
{
    QTest::addColumn<EDC_Lock>("mode");
    QTest::addColumn<QStringList>("openSubject");
    QTest::addColumn<QStringList>("firstPage");
    QTest::addColumn<QStringList>("samePlaceNextPage");
    QTest::addColumn<QStringList>("otherVisit");
    QTest::addColumn<QStringList>("closeSubject");

    QTest::newRow("subject") << LockSubject << QStringList {"lock&id=1001", "reclist&id=1001&deref"}
                             << QStringList {"getrecord&id=1001&visit=1&plate=2"}
                             << QStringList {"getrecord&id=1001&visit=1&plate=3"}
                             << QStringList {"getrecord&id=1001&visit=10&plate=2"}
                             << QStringList {"unlock&id=1001"};
    QTest::newRow("visit") << LockVisit << QStringList {"reclist&id=1001&deref"}
                           << QStringList {"lock&id=1001&visit=1", "getrecord&id=1001&visit=1&plate=2"}
                           << QStringList {"getrecord&id=1001&visit=1&plate=3"}
                           << QStringList {"unlock&id=1001&visit=1", "lock&id=1001&visit=10",
                                           "getrecord&id=1001&visit=10&plate=2"}
                           << QStringList {"unlock&id=1001&visit=10"};
    QTest::newRow("page") << LockPage << QStringList {"reclist&id=1001&deref"}
                          << QStringList {"lock&id=1001&visit=1&plate=2", "getrecord&id=1001&visit=1&plate=2"}
                          << QStringList {"unlock&id=1001&visit=1&plate=2", "lock&id=1001&visit=1&plate=3",
                                          "getrecord&id=1001&visit=1&plate=3"}
                          << QStringList {"unlock&id=1001&visit=1&plate=3", "lock&id=1001&visit=10&plate=2",
                                          "getrecord&id=1001&visit=10&plate=2"}
                          << QStringList {"unlock&id=1001&visit=10&plate=2"};
    QTest::newRow("view only") << LockViewOnly << QStringList {"reclist&id=1001&deref"}
                               << QStringList {"getrecord&id=1001&visit=1&plate=2"}
                               << QStringList {"getrecord&id=1001&visit=1&plate=3"}
                               << QStringList {"getrecord&id=1001&visit=10&plate=2"} << QStringList {};
}

void tst_RecordTreeLocks::eachModeLocksItsOwnKeys()
{
    QFETCH(EDC_Lock, mode);
    QFETCH(QStringList, openSubject);
    QFETCH(QStringList, firstPage);
    QFETCH(QStringList, samePlaceNextPage);
    QFETCH(QStringList, otherVisit);
    QFETCH(QStringList, closeSubject);
    RecordTree &tree = *fixture.tree;
    tree.setLockMode(mode);
    QSignalSpy shown(&tree, &RecordTree::PlateSelected);

    QCOMPARE(step([&] { tree.slotAboutToExpand(fixture.subject(1, 1001)); }), openSubject);
    QVERIFY(tree.isMoveAccepted());
    QCOMPARE(step([&] { tree.slotAboutToChange(page(1001, 1, 2)); }), firstPage);
    QVERIFY(tree.isMoveAccepted());
    QCOMPARE(tree.currentPlateItem(), page(1001, 1, 2));
    QCOMPARE(step([&] { tree.slotAboutToChange(page(1001, 1, 3)); }), samePlaceNextPage);
    QVERIFY(tree.isMoveAccepted());
    QCOMPARE(step([&] { tree.slotAboutToChange(page(1001, 10, 2)); }), otherVisit);
    QVERIFY(tree.isMoveAccepted());
    QCOMPARE(tree.currentPlateItem(), page(1001, 10, 2));
    QCOMPARE(tree.isLockHeld(), mode != LockViewOnly);

    // Every page was shown; editable exactly when the mode holds a lock.
    QCOMPARE(shown.count(), 3);
    for (const QList<QVariant> &signal : std::as_const(shown)) {
        QVERIFY(signal.at(0).value<RecordTreeItem *>());
        QCOMPARE(signal.at(1).toBool(), mode == LockViewOnly);
    }

    QCOMPARE(step([&] { tree.slotAboutToCollapse(fixture.subject(1, 1001)); }), closeSubject);
    QVERIFY(tree.isMoveAccepted());
    QVERIFY(!tree.isLockHeld());
}

void tst_RecordTreeLocks::anotherSubjectAlwaysSendsLock()
{
    RecordTree &tree = *fixture.tree;
    QCOMPARE(step([&] { tree.slotAboutToExpand(fixture.subject(1, 1001)); }),
             (QStringList {"lock&id=1001", "reclist&id=1001&deref"}));
    // Opening the next subject gives back the first one's lock and asks for its own.
    QCOMPARE(step([&] { tree.slotAboutToExpand(fixture.subject(1, 1002)); }),
             (QStringList {"unlock&id=1001", "lock&id=1002", "reclist&id=1002&deref"}));
    QCOMPARE(tree.lockedTreeItem(), fixture.subject(1, 1002));
    // And back: the lock of 1001 is asked for again, never taken for granted.
    QCOMPARE(step([&] { tree.slotAboutToExpand(fixture.subject(1, 1001)); }),
             (QStringList {"unlock&id=1002", "lock&id=1001", "reclist&id=1001&deref"}));
    QCOMPARE(tree.lockedTreeItem(), fixture.subject(1, 1001));
}

void tst_RecordTreeLocks::lockHeldByAnotherUser_data()
{
    QTest::addColumn<EDC_Lock>("mode");
    QTest::addColumn<bool>("viewOnly");

    QTest::newRow("subject, view it") << LockSubject << true;
    QTest::newRow("subject, stay") << LockSubject << false;
    QTest::newRow("visit, view it") << LockVisit << true;
    QTest::newRow("visit, stay") << LockVisit << false;
    QTest::newRow("page, view it") << LockPage << true;
    QTest::newRow("page, stay") << LockPage << false;
}

void tst_RecordTreeLocks::lockHeldByAnotherUser()
{
    QFETCH(EDC_Lock, mode);
    QFETCH(bool, viewOnly);
    RecordTree &tree = *fixture.tree;
    tree.setLockMode(mode);
    QVERIFY(lockAsOtherUser(1001, mode == LockSubject ? -1 : 1, mode == LockPage ? 2 : -1));
    fixture.server.clearRequests();

    QString title;
    ModalAnswerer answerer([&](QDialog *dialog) {
        if (qobject_cast<AskForm *>(dialog))
            title = dialog->windowTitle();
        if (viewOnly)
            dialog->accept();
        else
            dialog->reject();
    });
    QSignalSpy shown(&tree, &RecordTree::PlateSelected);
    QSignalSpy states(&tree, &RecordTree::LockStatusChanged);
    tree.slotAboutToExpand(fixture.subject(1, 1001));
    if (mode == LockSubject) {
        QCOMPARE(answerer.count(), 1);
        QVERIFY2(title.endsWith(QStringLiteral("Database Lock")), qPrintable(title));
        if (!viewOnly) {
            // The subject stays closed: nothing of it is read.
            QVERIFY(!tree.isMoveAccepted());
            QCOMPARE(fixture.subject(1, 1001)->childCount(), 0);
            QCOMPARE(fixture.commands(), QStringList {"lock&id=1001"});
            return;
        }
        QVERIFY(tree.isMoveAccepted());
        QCOMPARE(fixture.commands(), (QStringList {"lock&id=1001", "reclist&id=1001&deref"}));
    }
    QVERIFY(!tree.isLockHeld());
    tree.slotAboutToChange(page(1001, 1, 2));
    QCOMPARE(answerer.count(), 1);
    QVERIFY2(title.endsWith(QStringLiteral("Database Lock")), qPrintable(title));
    QVERIFY(!tree.isLockHeld());
    if (!viewOnly) {
        // The page is not opened; the tree keeps its place at the visit.
        QCOMPARE(tree.currentPlateItem(), nullptr);
        QVERIFY(!fixture.commands().contains(QStringLiteral("getrecord&id=1001&visit=1&plate=2")));
        for (const QList<QVariant> &signal : std::as_const(shown))
            QCOMPARE(signal.at(0).value<RecordTreeItem *>(), nullptr);
        return;
    }
    // Viewed, never edited: the page comes read only.
    QVERIFY(fixture.commands().contains(QStringLiteral("getrecord&id=1001&visit=1&plate=2")));
    QCOMPARE(tree.currentPlateItem(), page(1001, 1, 2));
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().at(0).value<RecordTreeItem *>(), page(1001, 1, 2));
    QCOMPARE(shown.last().at(1).toBool(), true);
    QVERIFY(!states.isEmpty());
    QCOMPARE(states.last().at(0).value<LockState>(), LockStateViewOnly);
}

void tst_RecordTreeLocks::failedLockNeverOpensForEditing_data()
{
    QTest::addColumn<EDC_Lock>("mode");
    QTest::addColumn<int>("status");

    QTest::newRow("subject, server error") << LockSubject << 500;
    QTest::newRow("visit, server error") << LockVisit << 500;
    QTest::newRow("page, server error") << LockPage << 500;
    QTest::newRow("page, forbidden") << LockPage << 403;
}

// A lock that the server fails, other than one taken by another user, opens nothing
// for editing and offers no view: the page is not read, no lock is counted on.
void tst_RecordTreeLocks::failedLockNeverOpensForEditing()
{
    QFETCH(EDC_Lock, mode);
    QFETCH(int, status);
    RecordTree &tree = *fixture.tree;
    tree.setLockMode(mode);
    if (mode != LockSubject)
        tree.slotAboutToExpand(fixture.subject(1, 1001));
    fixture.server.scriptOnce(QStringLiteral("lock"), ScriptedReply::error(status, "Refused"));
    ModalAnswerer errorShown([](QDialog *dialog) { dialog->accept(); });
    errorShown.onlyWhen([](QDialog *dialog) { return !qobject_cast<AskForm *>(dialog); });
    QSignalSpy shown(&tree, &RecordTree::PlateSelected);
    const QStringList sent = step([&] {
        if (mode == LockSubject)
            tree.slotAboutToExpand(fixture.subject(1, 1001));
        else
            tree.slotAboutToChange(page(1001, 1, 2));
    });
    QVERIFY(!sent.isEmpty());
    QVERIFY(sent.first().startsWith(QStringLiteral("lock&id=1001")));
    QVERIFY2(!sent.join(QLatin1Char(' ')).contains(QStringLiteral("getrecord")), qPrintable(sent.join(' ')));
    QVERIFY(!tree.isLockHeld());
    QCOMPARE(tree.currentPlateItem(), nullptr);
    for (const QList<QVariant> &signal : std::as_const(shown))
        QCOMPARE(signal.at(0).value<RecordTreeItem *>(), nullptr);
    if (mode == LockSubject) {
        QVERIFY(!tree.isMoveAccepted());
        QCOMPARE(fixture.subject(1, 1001)->childCount(), 0);
    }
}

void tst_RecordTreeLocks::changedPageAsksToSave_data()
{
    QTest::addColumn<EDC_Lock>("mode");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("saveMode");
    QTest::addColumn<bool>("moves");

    QTest::newRow("subject: cancel") << LockSubject << 0 << false << -1 << false;
    QTest::newRow("subject: final, saved") << LockSubject << 1 << true << int(SaveFinal) << true;
    QTest::newRow("subject: final, save failed") << LockSubject << 1 << false << int(SaveFinal) << false;
    QTest::newRow("subject: incomplete") << LockSubject << 2 << true << int(SaveIncomplete) << true;
    QTest::newRow("subject: pending") << LockSubject << 3 << true << int(SavePending) << true;
    QTest::newRow("subject: discard") << LockSubject << 4 << true << int(SaveDiscard) << true;
    QTest::newRow("visit: final") << LockVisit << 1 << true << int(SaveFinal) << true;
    QTest::newRow("visit: cancel") << LockVisit << 0 << false << -1 << false;
    QTest::newRow("page: final") << LockPage << 1 << true << int(SaveFinal) << true;
    QTest::newRow("page: cancel") << LockPage << 0 << false << -1 << false;
}

void tst_RecordTreeLocks::changedPageAsksToSave()
{
    QFETCH(EDC_Lock, mode);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(int, saveMode);
    QFETCH(bool, moves);
    RecordTree &tree = *fixture.tree;
    openFirstPage(mode);
    QCOMPARE(tree.currentPlateItem(), page(1001, 1, 2));
    QVERIFY(tree.isLockHeld());

    // The user types: the record view reports a changed page.
    fixture.view.modified = true;
    fixture.view.saveAnswer = answer;
    fixture.view.saveQuestions = 0;
    tree.setPageChanged(true);
    QList<int> saves;
    connect(&tree, &RecordTree::SaveChange, this, [&](SaveMode how) {
        saves << int(how);
        // The record view saves (or discards); the tree learns the page is clean.
        if (saved) {
            fixture.view.modified = false;
            tree.setPageChanged(false);
        }
    });
    const QStringList sent = step([&] { tree.slotAboutToChange(page(1001, 10, 2)); });
    disconnect(&tree, &RecordTree::SaveChange, this, nullptr);
    QCOMPARE(fixture.view.saveQuestions, 1);
    QCOMPARE(saves, saveMode < 0 ? QList<int>() : QList<int> {saveMode});
    QCOMPARE(tree.isMoveAccepted(), moves);
    if (!moves) {
        // Nothing moved: the changed page stays, and so does its lock.
        QCOMPARE(sent, QStringList());
        QCOMPARE(tree.currentPlateItem(), page(1001, 1, 2));
        QVERIFY(tree.isLockHeld());
        QVERIFY(tree.isPageChanged());
        // The next try asks again.
        fixture.view.saveAnswer = 4;
        connect(&tree, &RecordTree::SaveChange, this, [&](SaveMode) { tree.setPageChanged(false); });
        tree.slotAboutToChange(page(1001, 10, 2));
        disconnect(&tree, &RecordTree::SaveChange, this, nullptr);
        QCOMPARE(fixture.view.saveQuestions, 2);
    } else {
        QVERIFY(sent.contains(QStringLiteral("getrecord&id=1001&visit=10&plate=2")));
    }
    QCOMPARE(tree.currentPlateItem(), page(1001, 10, 2));
    QVERIFY(tree.isMoveAccepted());
    fixture.view.modified = false;
}

void tst_RecordTreeLocks::failedReleaseDropsTheClaim_data()
{
    QTest::addColumn<EDC_Lock>("mode");
    QTest::addColumn<QStringList>("failedMove");
    QTest::addColumn<QStringList>("goingBack");

    QTest::newRow("subject") << LockSubject
                             << QStringList {"unlock&id=1001", "lock&id=1002", "reclist&id=1002&deref"}
                             << QStringList {"unlock&id=1002", "lock&id=1001", "reclist&id=1001&deref"};
    QTest::newRow("visit") << LockVisit
                           << QStringList {"unlock&id=1001&visit=1", "lock&id=1001&visit=10",
                                           "getrecord&id=1001&visit=10&plate=2"}
                           << QStringList {"unlock&id=1001&visit=10", "lock&id=1001&visit=1",
                                           "getrecord&id=1001&visit=1&plate=2"};
    QTest::newRow("page") << LockPage
                          << QStringList {"unlock&id=1001&visit=1&plate=2", "lock&id=1001&visit=10&plate=2",
                                          "getrecord&id=1001&visit=10&plate=2"}
                          << QStringList {"unlock&id=1001&visit=10&plate=2", "lock&id=1001&visit=1&plate=2",
                                          "getrecord&id=1001&visit=1&plate=2"};
}

void tst_RecordTreeLocks::failedReleaseDropsTheClaim()
{
    QFETCH(EDC_Lock, mode);
    QFETCH(QStringList, failedMove);
    QFETCH(QStringList, goingBack);
    RecordTree &tree = *fixture.tree;
    openFirstPage(mode);
    QVERIFY(tree.isLockHeld());

    // The server fails the release; the user goes on.
    fixture.server.scriptOnce(QStringLiteral("unlock"), ScriptedReply::error(500, "Internal Server Error"));
    // The server's error is shown, then the question whether to go on without the release.
    QString error;
    ModalAnswerer errorShown([&](QDialog *dialog) {
        error = dialog->windowTitle();
        dialog->accept();
    });
    errorShown.onlyWhen([](QDialog *dialog) { return !qobject_cast<AskForm *>(dialog); });
    QString title;
    ModalAnswerer answerer([&](QDialog *dialog) {
        title = dialog->windowTitle();
        dialog->accept();
    });
    answerer.onlyWhen([](QDialog *dialog) { return qobject_cast<AskForm *>(dialog) != nullptr; });
    const QStringList sent = step([&] {
        if (mode == LockSubject)
            tree.slotAboutToExpand(fixture.subject(1, 1002));
        else
            tree.slotAboutToChange(page(1001, 10, 2));
    });
    QCOMPARE(errorShown.count(), 1);
    QVERIFY2(error.endsWith(QStringLiteral("Error")), qPrintable(error));
    QCOMPARE(answerer.count(), 1);
    QVERIFY2(title.endsWith(QStringLiteral("Database Lock")), qPrintable(title));
    QVERIFY(tree.isMoveAccepted());
    QCOMPARE(sent, failedMove);

    // Going back asks the server for the lock of the first keys again.
    const QStringList back = step([&] {
        if (mode == LockSubject)
            tree.slotAboutToExpand(fixture.subject(1, 1001));
        else
            tree.slotAboutToChange(page(1001, 1, 2));
    });
    QCOMPARE(back, goingBack);
    QVERIFY(tree.isLockHeld());
}

void tst_RecordTreeLocks::failedReleaseAnsweredBackStays()
{
    RecordTree &tree = *fixture.tree;
    openFirstPage(LockPage);
    fixture.server.scriptOnce(QStringLiteral("unlock"), ScriptedReply::error(500, "Internal Server Error"));
    ModalAnswerer errorShown([](QDialog *dialog) { dialog->accept(); });
    errorShown.onlyWhen([](QDialog *dialog) { return !qobject_cast<AskForm *>(dialog); });
    ModalAnswerer answerer([](QDialog *dialog) { dialog->reject(); });
    answerer.onlyWhen([](QDialog *dialog) { return qobject_cast<AskForm *>(dialog) != nullptr; });
    const QStringList sent = step([&] { tree.slotAboutToChange(page(1001, 10, 2)); });
    QCOMPARE(answerer.count(), 1);
    // Back to the page: no other lock is asked for, the page stays current and locked.
    QVERIFY(!tree.isMoveAccepted());
    QCOMPARE(sent, QStringList {"unlock&id=1001&visit=1&plate=2"});
    QCOMPARE(tree.currentPlateItem(), page(1001, 1, 2));
    QCOMPARE(tree.lockedPageItem(), page(1001, 1, 2));
    QVERIFY(tree.isLockHeld());
}

QTEST_MAIN(tst_RecordTreeLocks)
#include "tst_recordtreelocks.moc"
