// The end-of-list prompt: the choice of each button, the default it takes
// without being shown, and the new-subject button that only a user allowed to
// add subjects may press.
#include "demostudysession.h"
#include "modalanswerer.h"
#include "recordview/nextmesg.h"
#include "studyserverfixture.h"

#include <QPushButton>
#include <QtTest>

class tst_NextMesg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void buttonsAnswerWithTheirChoice_data();
    void buttonsAnswerWithTheirChoice();
    void defaultWithoutShowing_data();
    void defaultWithoutShowing();
    void subjectTitleAndNewSubjectButton();
};

void tst_NextMesg::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("ZTbrowse"));
}

void tst_NextMesg::buttonsAnswerWithTheirChoice_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("result");
    QTest::newRow("next") << "next" << 1 << int(QDialog::Accepted);
    QTest::newRow("top") << "topBtn" << 3 << int(QDialog::Accepted);
    QTest::newRow("cancel") << "cancel" << 0 << int(QDialog::Rejected);
    QTest::newRow("escape") << "escape" << 0 << int(QDialog::Rejected);
    QTest::newRow("window closed") << "close" << 0 << int(QDialog::Rejected);
}

void tst_NextMesg::buttonsAnswerWithTheirChoice()
{
    QFETCH(QString, action);
    QFETCH(int, choice);
    QFETCH(int, result);
    NextMesg prompt(nullptr, nullptr);
    prompt.setSubject(1001, false);
    ModalAnswerer answer([&](QDialog *dialog) {
        if (action == QLatin1String("next"))
            prompt.nextButton->click();
        else if (action == QLatin1String("cancel"))
            prompt.cancelButton->click();
        else if (action == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (action == QLatin1String("close"))
            dialog->close();
        else
            dialog->findChild<QPushButton *>(action)->click();
    });
    QCOMPARE(prompt.exec(), result);
    QCOMPARE(prompt.choice(), choice);
}

void tst_NextMesg::defaultWithoutShowing_data()
{
    QTest::addColumn<bool>("nextEnabled");
    QTest::addColumn<bool>("topEnabled");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("choice");
    QTest::newRow("next enabled") << true << true << int(QDialog::Accepted) << 1;
    QTest::newRow("next disabled, top enabled") << false << true << int(QDialog::Accepted) << 3;
    QTest::newRow("neither") << false << false << int(QDialog::Rejected) << 0;
}

void tst_NextMesg::defaultWithoutShowing()
{
    QFETCH(bool, nextEnabled);
    QFETCH(bool, topEnabled);
    QFETCH(int, result);
    QFETCH(int, choice);
    NextMesg prompt(nullptr, nullptr);
    prompt.setSubject(1001, false);
    prompt.setNextEnabled(nextEnabled);
    prompt.findChild<QPushButton *>("topBtn")->setEnabled(topEnabled);
    prompt.takeDefault();
    QVERIFY(!prompt.isVisible());
    QCOMPARE(prompt.result(), result);
    QCOMPARE(prompt.choice(), choice);
}

void tst_NextMesg::subjectTitleAndNewSubjectButton()
{
    NextMesg prompt(nullptr, nullptr);
    prompt.setSubject(12, true);
    QCOMPARE(prompt.windowTitle(), QStringLiteral("Subject 12"));
    QVERIFY(prompt.nextButton->isHidden());
    QVERIFY(!prompt.newButton->isHidden());
    // Without a study nobody may start a subject.
    QVERIFY(!prompt.newButton->isEnabled());

    StudyServerFixture server {StudyServerFixture::Stateful};
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    DemoStudySession session;
    QVERIFY2(session.open(server, server.userName(), server.password()), qPrintable(session.errorString()));
    NextMesg allowed(session.study(), nullptr);
    allowed.setSubject(12, true);
    QVERIFY(allowed.newButton->isEnabled());
    ModalAnswerer answer([&](QDialog *) { allowed.newButton->click(); });
    QCOMPARE(allowed.exec(), int(QDialog::Accepted));
    QCOMPARE(allowed.choice(), 2);
}

QTEST_MAIN(tst_NextMesg)
#include "tst_nextmesg.moc"
