// The save dialog against the demo study of the local study server: the page
// header and problems it names, the statuses it offers by mode and record,
// the choice codes of its buttons, the signing state a signature plate gets,
// and the password a status needs in message mode.
#include "demostudysession.h"
#include "fields/fieldwidgetstate.h"
#include "modalanswerer.h"
#include "model/study.h"
#include "records/record.h"
#include "recordview/saveform.h"
#include "studyserverfixture.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

class tst_SaveForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void recordModeNamesPageAndProblems_data();
    void recordModeNamesPageAndProblems();
    void missedRecordOffersOnlyMissed_data();
    void missedRecordOffersOnlyMissed();
    void buttonsAnswerWithTheirChoice_data();
    void buttonsAnswerWithTheirChoice();
    void escapeCancels();
    void focusFollowsTheOfferedStatuses_data();
    void focusFollowsTheOfferedStatuses();
    void passwordRequiredWithoutHostKeepsDialogOpen();

private:
    Study *study() const { return session->study(); }
    static QPushButton *button(SaveForm &form, const char *name) { return form.findChild<QPushButton *>(name); }
    static QString message(SaveForm &form) { return form.findChild<QLabel *>("problemLbl")->text(); }

    StudyServerFixture server {StudyServerFixture::Stateful};
    std::unique_ptr<DemoStudySession> session;
};

namespace {

// A saved record of the plate at the visit for subject 1001 (site 1).
std::unique_ptr<Record> recordOf(int status, int plate, int visit)
{
    return std::make_unique<Record>(QStringLiteral("%1|1|0000/0000000|254|%2|%3|1001|x|").arg(status).arg(plate).arg(visit));
}

} // namespace

void tst_SaveForm::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("ZTbrowse"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    session = std::make_unique<DemoStudySession>();
    QVERIFY2(session->open(server, server.userName(), server.password()), qPrintable(session->errorString()));
}

void tst_SaveForm::init()
{
    setWidgetStateFlagB(0);
}

void tst_SaveForm::recordModeNamesPageAndProblems_data()
{
    QTest::addColumn<QList<int>>("counts"); // illegal, unresolved, required, rejected
    QTest::addColumn<QString>("problems");
    QTest::newRow("no problems") << QList<int>{0, 0, 0, 0} << QString();
    QTest::newRow("illegal and unresolved")
            << QList<int>{2, 1, 0, 0}
            << QStringLiteral("<br><b>Problems:</b> <br>2 illegal values<br>1 unresolved queries<br>");
    QTest::newRow("all four in order")
            << QList<int>{1, 2, 3, 4}
            << QStringLiteral("<br><b>Problems:</b> <br>1 illegal values<br>3 required values<br>2 unresolved "
                              "queries<br>4 rejected reasons<br>");
}

void tst_SaveForm::recordModeNamesPageAndProblems()
{
    QFETCH(QList<int>, counts);
    QFETCH(QString, problems);
    auto record = recordOf(2, 2, 1);
    SaveForm form(nullptr, true);
    form.setRecord(study(), record.get(), true, true, true, counts[0], counts[1], counts[2], counts[3]);
    const QString text = message(form);
    QVERIFY2(text.startsWith(QStringLiteral("<b>Site:</b> 1<br><b>Subject:</b> 1001<br><b>Visit:</b> ")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("<br><b>Page:</b> ")));
    QVERIFY(text.endsWith(QStringLiteral("<br><b><font size=+1>There are unsaved changes on this page.")));
    QCOMPARE(text.contains(QStringLiteral("Problems:")), !problems.isEmpty());
    if (!problems.isEmpty())
        QVERIFY2(text.contains(problems), qPrintable(text));
    QVERIFY(button(form, "lostBtn")->isHidden());
    QVERIFY(!button(form, "finalBtn")->isHidden());
    QVERIFY(button(form, "discardBtn")->isEnabled());
}

void tst_SaveForm::missedRecordOffersOnlyMissed_data()
{
    QTest::addColumn<bool>("checkMissed");
    QTest::newRow("missed is checked") << true;
    QTest::newRow("missed is not checked") << false;
}

void tst_SaveForm::missedRecordOffersOnlyMissed()
{
    QFETCH(bool, checkMissed);
    auto record = recordOf(0, 2, 1);
    QVERIFY(record->isMissed());
    SaveForm form(nullptr, checkMissed);
    form.setRecord(study(), record.get(), true, true, true, 3, 0, 0, 0);
    QCOMPARE(button(form, "lostBtn")->isHidden(), !checkMissed);
    QCOMPARE(button(form, "finalBtn")->isHidden(), checkMissed);
    QCOMPARE(button(form, "incompleteBtn")->isHidden(), checkMissed);
    QCOMPARE(button(form, "pendingBtn")->isHidden(), checkMissed);
    // A missed page lists no problems.
    QCOMPARE(message(form).contains(QStringLiteral("Problems:")), !checkMissed);
}

void tst_SaveForm::buttonsAnswerWithTheirChoice_data()
{
    QTest::addColumn<int>("plate");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("signing");
    QTest::addColumn<int>("signingState");
    // Plate 2 has no signature fields; plate 5 has them and may be signed Final or Incomplete.
    QTest::newRow("final") << 2 << "finalBtn" << 1 << int(QDialog::Accepted) << false << 0;
    QTest::newRow("incomplete") << 2 << "incompleteBtn" << 2 << int(QDialog::Accepted) << false << 0;
    QTest::newRow("pending") << 2 << "pendingBtn" << 3 << int(QDialog::Accepted) << false << 0;
    QTest::newRow("discard") << 2 << "discardBtn" << 4 << int(QDialog::Accepted) << false << 0;
    QTest::newRow("cancel") << 2 << "cancelBtn" << 0 << int(QDialog::Rejected) << false << 0;
    QTest::newRow("final on a signature plate") << 5 << "finalBtn" << 1 << int(QDialog::Accepted) << true << 2;
    QTest::newRow("incomplete on a final-or-incomplete plate")
            << 5 << "incompleteBtn" << 2 << int(QDialog::Accepted) << true << 2;
    QTest::newRow("pending on a signature plate") << 5 << "pendingBtn" << 3 << int(QDialog::Accepted) << false << 2;
}

void tst_SaveForm::buttonsAnswerWithTheirChoice()
{
    QFETCH(int, plate);
    QFETCH(QString, button);
    QFETCH(int, choice);
    QFETCH(int, result);
    QFETCH(bool, signing);
    QFETCH(int, signingState);
    auto record = recordOf(2, plate, plate == 5 ? 90 : 1);
    SaveForm form(nullptr, true);
    form.setRecord(study(), record.get(), true, true, true, 0, 0, 0, 0);
    const QByteArray name = button.toLatin1();
    ModalAnswerer answer([&](QDialog *) { this->button(form, name.constData())->click(); });
    QCOMPARE(form.exec(), result);
    QCOMPARE(form.choice(), choice);
    QCOMPARE(form.isSigning(), signing);
    QCOMPARE(passwordState(), signingState);
}

void tst_SaveForm::escapeCancels()
{
    auto record = recordOf(2, 2, 1);
    SaveForm form(nullptr, true);
    form.setRecord(study(), record.get(), true, true, true, 0, 0, 0, 0);
    ModalAnswerer answer([](QDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QCOMPARE(form.exec(), int(QDialog::Rejected));
    QCOMPARE(form.choice(), 0);
}

void tst_SaveForm::focusFollowsTheOfferedStatuses_data()
{
    QTest::addColumn<bool>("messageMode");
    QTest::addColumn<QList<bool>>("enabled"); // final, incomplete, pending
    QTest::addColumn<QString>("focus");
    QTest::newRow("record: final offered") << false << QList<bool>{true, true, true} << "finalBtn";
    QTest::newRow("record: final refused") << false << QList<bool>{false, true, false} << "incompleteBtn";
    QTest::newRow("message: only pending") << true << QList<bool>{false, false, true} << "pendingBtn";
    QTest::newRow("message: nothing offered") << true << QList<bool>{false, false, false} << "cancelBtn";
}

void tst_SaveForm::focusFollowsTheOfferedStatuses()
{
    QFETCH(bool, messageMode);
    QFETCH(QList<bool>, enabled);
    QFETCH(QString, focus);
    auto record = recordOf(2, 2, 1);
    SaveForm form(nullptr, true);
    if (messageMode)
        form.setMessage(QStringLiteral("Keys changed."), enabled[0], enabled[1], enabled[2], true, false);
    else
        form.setRecord(study(), record.get(), enabled[0], enabled[1], enabled[2], 0, 0, 0, 0);
    QString seen;
    ModalAnswerer answer([&](QDialog *dialog) {
        seen = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        dialog->reject();
    });
    form.exec();
    QCOMPARE(seen, focus);
}

void tst_SaveForm::passwordRequiredWithoutHostKeepsDialogOpen()
{
    SaveForm form(nullptr, false);
    form.setMessage(QStringLiteral("Keys changed."), true, true, true, true, true);
    QVERIFY(form.remainOnPage());
    bool stillOpen = false;
    ModalAnswerer answer([&](QDialog *dialog) {
        button(form, "finalBtn")->click();
        stillOpen = dialog->isVisible();
        button(form, "cancelBtn")->click();
    });
    QCOMPARE(form.exec(), int(QDialog::Rejected));
    QVERIFY(stillOpen);
    QCOMPARE(form.choice(), 0);
}

QTEST_MAIN(tst_SaveForm)
#include "tst_saveform.moc"
