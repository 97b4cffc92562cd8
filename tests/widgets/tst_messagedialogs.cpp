#include "modalanswerer.h"
#include "widgets/askform.h"
#include "widgets/askform2.h"
#include "widgets/askformwaitprompt.h"
#include "widgets/mesgform.h"
#include "widgets/mesgform2.h"
#include "widgets/nfdialog.h"
#include "widgets/questionform.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QtTest>

// The message, confirmation and question dialogs, driven offscreen with their
// buttons, and the notification dialog.
class TestMessageDialogs : public QObject
{
    Q_OBJECT

public slots:
    // Stands in for the system browser: any link the dialogs open lands here.
    void openUrl(const QUrl &url) { openedUrls.append(url); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void iconTypes_data();
    void iconTypes();
    void showFunctionsKeepOrReplaceButtonText_data();
    void showFunctionsKeepOrReplaceButtonText();
    void messageLinksAreNotFollowed();
    void richTextMessage();
    void askAnswers_data();
    void askAnswers();
    void askOptionOnlyWhenAccepted_data();
    void askOptionOnlyWhenAccepted();
    void askEmptyQuestion();
    void askDefaultButton();
    void questionAnswers_data();
    void questionAnswers();
    void questionDefaultButton_data();
    void questionDefaultButton();
    void waitPromptShowsWithoutBlocking();
    void notificationClosesOnlyByGlyphOrEscape();
    void popUpClosesWhenAnotherWindowIsActivated();
    void notificationReportsLinks();
    void notificationGrowsToItsText();

private:
    QList<QUrl> openedUrls;
};

namespace {

QPushButton *button(QDialog *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}

QLabel *label(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLabel *>(QLatin1String(name));
}

QDialogButtonBox *buttonBox(QDialog *dialog)
{
    return dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
}

QImage iconImage(int type)
{
    return messageIconPixmap(type).toImage();
}

// Clicks the first character of a label, where a link that fills its text lies.
void clickTextStart(QLabel *target)
{
    const QPoint at(target->margin() + 3, target->margin() + target->fontMetrics().height() / 2);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

} // namespace

void TestMessageDialogs::initTestCase()
{
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
}

void TestMessageDialogs::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestMessageDialogs::iconTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("standardPixmap");

    QTest::newRow("information") << 1 << int(QStyle::SP_MessageBoxInformation);
    QTest::newRow("warning") << 2 << int(QStyle::SP_MessageBoxWarning);
    QTest::newRow("critical") << 3 << int(QStyle::SP_MessageBoxCritical);
    QTest::newRow("question") << 4 << int(QStyle::SP_MessageBoxQuestion);
    QTest::newRow("0 is the question") << 0 << int(QStyle::SP_MessageBoxQuestion);
    QTest::newRow("negative is the question") << -3 << int(QStyle::SP_MessageBoxQuestion);
}

void TestMessageDialogs::iconTypes()
{
    QFETCH(int, type);
    QFETCH(int, standardPixmap);
    QStyle *style = QApplication::style();
    const int side = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    const QPixmap expected = style->standardIcon(QStyle::StandardPixmap(standardPixmap)).pixmap(QSize(side, side));
    QVERIFY(!expected.isNull());
    QCOMPARE(iconImage(type), expected.toImage());
}

void TestMessageDialogs::showFunctionsKeepOrReplaceButtonText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<QString>("shown");

    QTest::newRow("information, empty text keeps OK") << 1 << "" << "&OK";
    QTest::newRow("warning, own text") << 2 << "&Close" << "&Close";
    QTest::newRow("critical, own text") << 3 << "Understood" << "Understood";
}

void TestMessageDialogs::showFunctionsKeepOrReplaceButtonText()
{
    QFETCH(int, kind);
    QFETCH(QString, buttonText);
    QFETCH(QString, shown);
    QString seenButton, seenTitle, seenText;
    bool quitsOnClose = true;
    bool iconShown = false;
    ModalAnswerer answer([&](QDialog *dialog) {
        seenButton = button(dialog, "okBtn")->text();
        seenTitle = dialog->windowTitle();
        seenText = label(dialog, "mesgLbl")->text();
        quitsOnClose = dialog->testAttribute(Qt::WA_QuitOnClose);
        iconShown = label(dialog, "iconLbl")->pixmap().toImage() == iconImage(kind);
        button(dialog, "okBtn")->click();
    });
    const auto show = kind == 1 ? showInformation : kind == 2 ? showWarning : showCritical;
    show(nullptr, QStringLiteral("Title"), QStringLiteral("Saved."), buttonText);
    QCOMPARE(answer.count(), 1);
    QCOMPARE(seenButton, shown);
    QCOMPARE(seenTitle, QStringLiteral("Title"));
    QCOMPARE(seenText, QStringLiteral("Saved."));
    QVERIFY(!quitsOnClose);
    QVERIFY(iconShown);
}

void TestMessageDialogs::messageLinksAreNotFollowed()
{
    openedUrls.clear();
    // A server error carrying a link: the label shows it but opens nothing itself.
    MesgForm message;
    message.setMessage(QStringLiteral("<a href=\"https://example.invalid/x\">xxxxxxxxxxxxxxxxxxxx</a>"), true);
    message.show();
    QVERIFY(QTest::qWaitForWindowExposed(&message));
    clickTextStart(label(&message, "mesgLbl"));
    QTest::qWait(50);
    QVERIFY(openedUrls.isEmpty());
    QVERIFY(!label(&message, "mesgLbl")->openExternalLinks());

    AskForm ask;
    QVERIFY(!label(&ask, "infoLbl")->openExternalLinks());
    QVERIFY(!label(&ask, "askLbl")->openExternalLinks());
    MesgForm2 rich(nullptr, true);
    QVERIFY(!rich.findChild<QTextBrowser *>(QStringLiteral("mesgTxt"))->openExternalLinks());
}

void TestMessageDialogs::richTextMessage()
{
    MesgForm2 rich(nullptr, true);
    rich.setMessage(QStringLiteral("<b>bold</b> text"), false);
    auto *browser = rich.findChild<QTextBrowser *>(QStringLiteral("mesgTxt"));
    QVERIFY(!browser->isHidden());
    QVERIFY(label(&rich, "mesgLbl")->isHidden());
    QCOMPARE(browser->toPlainText(), QStringLiteral("bold text"));

    MesgForm2 plain(nullptr, false);
    plain.setMessage(QStringLiteral("line"), false);
    QVERIFY(browser != plain.findChild<QTextBrowser *>(QStringLiteral("mesgTxt")));
    QVERIFY(plain.findChild<QTextBrowser *>(QStringLiteral("mesgTxt"))->isHidden());
    QCOMPARE(label(&plain, "mesgLbl")->text(), QStringLiteral("line"));
    QVERIFY(!label(&plain, "mesgLbl")->wordWrap());
    QCOMPARE(plain.size(), QSize(380, 160)); // 380 x 150 asked, the minimum height holds
}

void TestMessageDialogs::askAnswers_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");

    QTest::newRow("yes accepts") << false << "yes" << int(QDialog::Accepted);
    QTest::newRow("no rejects") << false << "no" << int(QDialog::Rejected);
    QTest::newRow("escape rejects") << false << "escape" << int(QDialog::Rejected);
    QTest::newRow("reversed: yes rejects") << true << "yes" << int(QDialog::Rejected);
    QTest::newRow("reversed: no accepts") << true << "no" << int(QDialog::Accepted);
}

void TestMessageDialogs::askAnswers()
{
    QFETCH(bool, reverse);
    QFETCH(QString, press);
    QFETCH(int, result);
    for (const bool second : {false, true}) {
        std::unique_ptr<AskForm> ask(second ? new AskForm2 : new AskForm);
        ask->reverseResult = reverse;
        QCOMPARE(buttonBox(ask.get())->button(QDialogButtonBox::Ok)->text(), QStringLiteral("&OK"));
        QCOMPARE(buttonBox(ask.get())->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("&Cancel"));
        ModalAnswerer answer([&](QDialog *dialog) {
            if (press == QLatin1String("yes"))
                buttonBox(dialog)->button(QDialogButtonBox::Ok)->click();
            else if (press == QLatin1String("no"))
                buttonBox(dialog)->button(QDialogButtonBox::Cancel)->click();
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QCOMPARE(ask->exec(), result);
    }
}

void TestMessageDialogs::askOptionOnlyWhenAccepted_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("checked");

    QTest::newRow("yes keeps the tick") << "yes" << true;
    QTest::newRow("no unticks") << "no" << false;
    QTest::newRow("window close unticks") << "close" << false;
    QTest::newRow("escape unticks") << "escape" << false;
}

void TestMessageDialogs::askOptionOnlyWhenAccepted()
{
    QFETCH(QString, how);
    QFETCH(bool, checked);
    AskForm ask;
    QVERIFY(ask.findChild<QCheckBox *>(QStringLiteral("optChk"))->isHidden());
    ask.setOptionVisible(true, QStringLiteral("Include all plates"));
    auto *option = ask.findChild<QCheckBox *>(QStringLiteral("optChk"));
    QCOMPARE(option->text(), QStringLiteral("Include all plates"));
    ModalAnswerer answer([&](QDialog *dialog) {
        dialog->findChild<QCheckBox *>(QStringLiteral("optChk"))->setChecked(true);
        if (how == QLatin1String("yes"))
            buttonBox(dialog)->button(QDialogButtonBox::Ok)->click();
        else if (how == QLatin1String("no"))
            buttonBox(dialog)->button(QDialogButtonBox::Cancel)->click();
        else if (how == QLatin1String("close"))
            dialog->close();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ask.exec();
    QCOMPARE(ask.isOptionChecked(), checked);
}

void TestMessageDialogs::askEmptyQuestion()
{
    AskForm ask;
    ask.setMessage(QStringLiteral("Title"), QStringLiteral("Info"), QString(), true);
    QCOMPARE(ask.windowTitle(), QStringLiteral("Title"));
    QVERIFY(!label(&ask, "askLbl")->isHidden());
    QVERIFY(label(&ask, "askLbl")->text().isEmpty());

    AskForm2 ask2;
    ask2.setMessage(QStringLiteral("Title"), QStringLiteral("Info"), QString(), true);
    QVERIFY(label(&ask2, "askLbl")->isHidden());
    ask2.setMessage(QStringLiteral("Title"), QStringLiteral("Info"), QStringLiteral("Go on?"), false);
    QVERIFY(!label(&ask2, "askLbl")->isHidden());
    QVERIFY(!label(&ask2, "askLbl")->wordWrap());
    QVERIFY(buttonBox(&ask2)->button(QDialogButtonBox::Ok)->minimumWidth() >= 90);

    AskForm2 rich(nullptr, true);
    rich.setMessage(QStringLiteral("Title"), QStringLiteral("<i>HTML</i>"), QString(), true);
    QCOMPARE(rich.findChild<QTextBrowser *>(QStringLiteral("infoTxt"))->toPlainText(), QStringLiteral("HTML"));
    QVERIFY(label(&rich, "infoLbl")->isHidden());
}

void TestMessageDialogs::askDefaultButton()
{
    AskForm ask;
    ask.setButtonText(QStringLiteral("&Continue"), QString());
    QPushButton *yes = buttonBox(&ask)->button(QDialogButtonBox::Ok);
    QPushButton *no = buttonBox(&ask)->button(QDialogButtonBox::Cancel);
    QCOMPARE(yes->text(), QStringLiteral("&Continue"));
    QCOMPARE(no->text(), QStringLiteral("&Cancel"));
    ask.setDefaultButton(1);
    QVERIFY(yes->isDefault());
    QVERIFY(!no->isDefault());
    ask.setDefaultButton(7);
    QVERIFY(no->isDefault());
    QVERIFY(!yes->isDefault());
    // Return presses the default button.
    ModalAnswerer answer([](QDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    QCOMPARE(ask.exec(), int(QDialog::Rejected));
}

void TestMessageDialogs::questionAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("withOption");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("optionSeen");

    QTest::newRow("yes with the option ticked") << "yes" << true << 0 << true;
    QTest::newRow("no") << "no" << true << 1 << true;
    QTest::newRow("cancel") << "cancel" << false << 2 << false;
    QTest::newRow("window close") << "close" << false << 2 << false;
    QTest::newRow("escape") << "escape" << true << 2 << true;
}

void TestMessageDialogs::questionAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, withOption);
    QFETCH(int, answer);
    QFETCH(bool, optionSeen);
    bool optionVisible = !optionSeen;
    QString info;
    ModalAnswerer answerer([&](QDialog *dialog) {
        auto *option = dialog->findChild<QCheckBox *>(QStringLiteral("optChk"));
        optionVisible = !option->isHidden();
        info = label(dialog, "infoLbl")->text();
        option->setChecked(true);
        QDialogButtonBox *box = buttonBox(dialog);
        if (how == QLatin1String("yes"))
            box->button(QDialogButtonBox::Yes)->click();
        else if (how == QLatin1String("no"))
            box->button(QDialogButtonBox::No)->click();
        else if (how == QLatin1String("cancel"))
            box->button(QDialogButtonBox::Cancel)->click();
        else if (how == QLatin1String("close"))
            dialog->close();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    bool doNotAsk = false;
    const int result = QuestionForm::ask(nullptr, QStringLiteral("Save"), QStringLiteral("The record changed."),
                                         QStringLiteral("Save it?"), QString(), QString(), QString(), 0,
                                         withOption ? &doNotAsk : nullptr);
    QCOMPARE(result, answer);
    QCOMPARE(optionVisible, optionSeen);
    QCOMPARE(info, QStringLiteral("The record changed."));
    if (withOption)
        QCOMPARE(doNotAsk, true);
}

void TestMessageDialogs::questionDefaultButton_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("standardButton");

    QTest::newRow("0 yes") << 0 << int(QDialogButtonBox::Yes);
    QTest::newRow("1 no") << 1 << int(QDialogButtonBox::No);
    QTest::newRow("2 cancel") << 2 << int(QDialogButtonBox::Cancel);
    QTest::newRow("5 cancel") << 5 << int(QDialogButtonBox::Cancel);
}

void TestMessageDialogs::questionDefaultButton()
{
    QFETCH(int, which);
    QFETCH(int, standardButton);
    QList<QDialogButtonBox::StandardButton> defaults;
    ModalAnswerer answerer([&](QDialog *dialog) {
        QDialogButtonBox *box = buttonBox(dialog);
        for (QAbstractButton *b : box->buttons()) {
            if (static_cast<QPushButton *>(b)->isDefault())
                defaults.append(box->standardButton(b));
        }
        box->button(QDialogButtonBox::Cancel)->click();
    });
    QuestionForm::ask(nullptr, QString(), QString(), QString(), QStringLiteral("&Save"), QString(), QString(), which,
                      nullptr);
    QCOMPARE(defaults, QList<QDialogButtonBox::StandardButton>{QDialogButtonBox::StandardButton(standardButton)});
}

void TestMessageDialogs::waitPromptShowsWithoutBlocking()
{
    AskFormWaitPrompt prompt;
    QSignalSpy ok(&prompt, &WaitPrompt::okChosen);
    QSignalSpy exit(&prompt, &WaitPrompt::exitChosen);
    prompt.setButtonTexts(QStringLiteral("&OK"), QStringLiteral("E&xit"));
    prompt.setMessage(QStringLiteral("ZTbrowse - Message"), QStringLiteral("Waiting for server to complete."),
                      QStringLiteral("Please wait or click Exit to quit ZTbrowse"));
    prompt.makeOkDefault();
    // Showing returns at once: the wait loop's timer slot runs no nested loop.
    prompt.showModal();
    QVERIFY(prompt.isShown());
    QVERIFY(prompt.dialog()->isModal());
    QCOMPARE(label(prompt.dialog(), "infoLbl")->text(), QStringLiteral("Waiting for server to complete."));
    QCOMPARE(label(prompt.dialog(), "askLbl")->text(), QStringLiteral("Please wait or click Exit to quit ZTbrowse"));
    QPushButton *okButton = buttonBox(prompt.dialog())->button(QDialogButtonBox::Ok);
    QPushButton *exitButton = buttonBox(prompt.dialog())->button(QDialogButtonBox::Cancel);
    QVERIFY(okButton->isDefault());
    QCOMPARE(exitButton->text(), QStringLiteral("E&xit"));

    okButton->click();
    QCOMPARE(ok.count(), 1);
    QVERIFY(!prompt.isShown());
    prompt.showModal();
    exitButton->click();
    QCOMPARE(exit.count(), 1);
    prompt.showModal();
    prompt.closePrompt();
    QCOMPARE(ok.count(), 2);
    QCOMPARE(exit.count(), 1);
    QVERIFY(!prompt.isShown());
}

void TestMessageDialogs::notificationClosesOnlyByGlyphOrEscape()
{
    QPointer<NFdialog> note = new NFdialog(nullptr, false);
    note->setTitle(QStringLiteral("Notice"));
    note->setMessage(QStringLiteral("Text"));
    note->show();
    QVERIFY(QTest::qWaitForWindowExposed(note));
    QTest::mouseClick(label(note, "mesgLbl"), Qt::LeftButton);
    QTest::mouseClick(label(note, "titleLbl"), Qt::LeftButton);
    QVERIFY(note->isVisible());
    QTest::mouseClick(label(note, "closeBtn"), Qt::LeftButton);
    QTRY_VERIFY(note.isNull()); // closed and deleted itself

    note = new NFdialog(nullptr, false);
    note->show();
    QVERIFY(QTest::qWaitForWindowExposed(note));
    QTest::keyClick(label(note, "mesgLbl"), Qt::Key_Escape);
    QTRY_VERIFY(note.isNull());
}

void TestMessageDialogs::popUpClosesWhenAnotherWindowIsActivated()
{
    QWidget other;
    other.show();
    QPointer<NFdialog> popUp = new NFdialog(nullptr, true);
    popUp->setMessage(QStringLiteral("Pop-up"));
    popUp->show();
    QVERIFY(QTest::qWaitForWindowExposed(popUp));
    // The user turns to another window.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(popUp, &deactivate);
    QTRY_VERIFY(popUp.isNull());

    popUp = new NFdialog(nullptr, true);
    popUp->show();
    QVERIFY(QTest::qWaitForWindowExposed(popUp));
    QTest::mouseClick(label(popUp, "mesgLbl"), Qt::LeftButton);
    QTRY_VERIFY(popUp.isNull());
}

void TestMessageDialogs::notificationReportsLinks()
{
    openedUrls.clear();
    QPointer<NFdialog> popUp = new NFdialog(nullptr, true);
    popUp->setMessage(QStringLiteral("<a href=\"https://example.invalid/help\">xxxxxxxxxxxxxxxxxxxx</a>"));
    QSignalSpy links(popUp.data(), &NFdialog::LinkClicked);
    popUp->show();
    QVERIFY(QTest::qWaitForWindowExposed(popUp));
    clickTextStart(label(popUp, "mesgLbl"));
    QCOMPARE(links.count(), 1);
    QCOMPARE(links.first().first().toString(), QStringLiteral("https://example.invalid/help"));
    QVERIFY(openedUrls.isEmpty());
    QTRY_VERIFY(popUp.isNull()); // the pop-up vanished with the click
}

void TestMessageDialogs::notificationGrowsToItsText()
{
    NFdialog *note = new NFdialog(nullptr, false);
    QCOMPARE(note->size(), QSize(300, 90));
    note->setMessage(QStringLiteral("A long one-line notification text that is wider than the dialog's start width"));
    QVERIFY(note->width() > 300);
    QCOMPARE(note->size(), note->sizeHint().expandedTo(note->minimumSize()));
    note->setMessage(QStringLiteral("Short"));
    QCOMPARE(note->width(), 300); // the minimum width holds
    QVERIFY(note->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(note->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(note->findChild<QWidget *>(QStringLiteral("editText"))->isHidden());
    delete note;
}

QTEST_MAIN(TestMessageDialogs)
#include "tst_messagedialogs.moc"
