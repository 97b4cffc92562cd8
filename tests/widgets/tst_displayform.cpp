#include "base/processstate.h"
#include "modalanswerer.h"
#include "widgets/displayform.h"
#include "widgets/filedialogs.h"
#include "widgets/mesgform.h"
#include "widgets/ztwebview.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

namespace {

// Opens the protected parts a subclass of the browse client uses.
class TestableDisplay : public DisplayForm
{
public:
    using DisplayForm::printPagedText;
    bool emailLandscape = false;
    int emails = 0;

protected:
    void sendEmail(bool landscape) override
    {
        ++emails;
        emailLandscape = landscape;
    }
};

template <typename T>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

QString pdfText(const QString &path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    tool.waitForFinished(20000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace

// The text display dialog: plain and HTML content, zoom, keys, printing of
// texts with page breaks, and saving as text with its failures.
class TestDisplayForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void emptyContent();
    void htmlGoesToWebViewOrBrowser();
    void textZoomStopsFiveFromBase();
    void webZoomStopsAtItsLimits();
    void controlKeysZoom_data();
    void controlKeysZoom();
    void escapeRejects();
    void buttonsFollowMode();
    void pagedTextPrintsPageByPage();
    void cancelledPrintDialogPrintsNothing();
    void webModePrintSendsEmail();
    void savesPlainText();
    void unwritableFileSaysSo_data();
    void unwritableFileSaysSo();
    void webPageTextThatFailsToSaveSaysSo();
};

void TestDisplayForm::cleanup()
{
    setWebMode(false);
    setFileDialogRunner({});
}

void TestDisplayForm::emptyContent()
{
    DisplayForm display;
    display.setOutputButtons(true, true);
    display.setSaveButton(true);
    display.setContent(QString(), false, false);
    QVERIFY(!child<QTextBrowser>(&display, "dispText")->isHidden());
    QVERIFY(child<QFrame>(&display, "webFm")->isHidden());
    QVERIFY(!child<QPushButton>(&display, "printBtn")->isEnabled());
    QVERIFY(!child<QPushButton>(&display, "saveBtn")->isEnabled());
    QVERIFY(!display.holdsWebContent());
}

void TestDisplayForm::htmlGoesToWebViewOrBrowser()
{
    DisplayForm display;
    display.setContent(QStringLiteral("<b>Report</b>"), false, false);
    QVERIFY(display.holdsWebContent());
    QVERIFY(!child<QFrame>(&display, "webFm")->isHidden());
    QVERIFY(child<QTextBrowser>(&display, "dispText")->isHidden());
    QVERIFY(child<QPushButton>(&display, "printBtn")->isEnabled());

    setWebMode(true);
    DisplayForm web;
    web.setContent(QStringLiteral("<b>Report</b> <a href=\"https://example.invalid\">x</a>"), false, false);
    auto *browser = child<QTextBrowser>(&web, "dispText");
    QVERIFY(!web.holdsWebContent());
    QVERIFY(!browser->isHidden());
    QCOMPARE(browser->lineWrapMode(), QTextEdit::WidgetWidth);
    QVERIFY(browser->openExternalLinks());
    QCOMPARE(browser->toPlainText(), QStringLiteral("Report x"));

    // A plain text keeps its lines and opens no links.
    setWebMode(false);
    DisplayForm plain;
    plain.setContent(QStringLiteral("a\fb"), true, false);
    QCOMPARE(child<QTextBrowser>(&plain, "dispText")->lineWrapMode(), QTextEdit::NoWrap);
    QVERIFY(!child<QTextBrowser>(&plain, "dispText")->openExternalLinks());
    QVERIFY(plain.hasPageBreaks());
    plain.setContent(QStringLiteral("a b"), true, true);
    QVERIFY(!plain.hasPageBreaks());
    QCOMPARE(child<QTextBrowser>(&plain, "dispText")->lineWrapMode(), QTextEdit::WidgetWidth);
}

void TestDisplayForm::textZoomStopsFiveFromBase()
{
    DisplayForm display;
    display.setContent(QStringLiteral("text"));
    auto *browser = child<QTextBrowser>(&display, "dispText");
    auto *in = child<QToolButton>(&display, "zoomIn");
    auto *out = child<QToolButton>(&display, "zoomOut");
    auto *actual = child<QToolButton>(&display, "zoomActual");
    const int base = QApplication::font().pointSize();
    QVERIFY(!actual->isEnabled());
    for (int i = 0; i < 8; ++i)
        display.slotZoomIn();
    QCOMPARE(browser->font().pointSize(), base + 5);
    QVERIFY(!in->isEnabled());
    QVERIFY(out->isEnabled());
    QVERIFY(actual->isEnabled());
    display.slotZoomActual();
    QCOMPARE(browser->font().pointSize(), base);
    QVERIFY(in->isEnabled() && out->isEnabled() && !actual->isEnabled());
    for (int i = 0; i < 8; ++i)
        display.slotZoomOut();
    QCOMPARE(browser->font().pointSize(), base - 5);
    QVERIFY(!out->isEnabled());
}

void TestDisplayForm::webZoomStopsAtItsLimits()
{
    DisplayForm display;
    display.setContent(QStringLiteral("<p>web</p>"), false);
    auto *in = child<QToolButton>(&display, "zoomIn");
    auto *out = child<QToolButton>(&display, "zoomOut");
    auto *actual = child<QToolButton>(&display, "zoomActual");
    for (int i = 0; i < 15; ++i)
        display.slotZoomIn();
    QVERIFY(display.webView()->zoomFactor() >= 2.0 - 1e-9);
    QVERIFY(display.webView()->zoomFactor() < 2.1);
    QVERIFY(!in->isEnabled());
    QVERIFY(actual->isEnabled());
    display.slotZoomActual();
    QCOMPARE(display.webView()->zoomFactor(), 1.0);
    QVERIFY(!actual->isEnabled());
    for (int i = 0; i < 15; ++i)
        display.slotZoomOut();
    QVERIFY(display.webView()->zoomFactor() <= 0.5 + 1e-9);
    QVERIFY(!out->isEnabled());
}

void TestDisplayForm::controlKeysZoom_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("control");
    QTest::addColumn<int>("change");

    QTest::newRow("Ctrl +") << int(Qt::Key_Plus) << true << 1;
    QTest::newRow("Ctrl =") << int(Qt::Key_Equal) << true << 1;
    QTest::newRow("Ctrl -") << int(Qt::Key_Minus) << true << -1;
    QTest::newRow("= alone passes") << int(Qt::Key_Equal) << false << 0;
    QTest::newRow("- alone passes") << int(Qt::Key_Minus) << false << 0;
}

void TestDisplayForm::controlKeysZoom()
{
    QFETCH(int, key);
    QFETCH(bool, control);
    QFETCH(int, change);
    DisplayForm display;
    display.setContent(QStringLiteral("text"));
    auto *browser = child<QTextBrowser>(&display, "dispText");
    const int before = browser->font().pointSize();
    QTest::keyClick(browser, Qt::Key(key), control ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(browser->font().pointSize(), before + change);
    QTest::keyClick(browser, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(browser->font().pointSize(), QApplication::font().pointSize());
}

void TestDisplayForm::escapeRejects()
{
    DisplayForm display;
    display.setContent(QStringLiteral("text"));
    ModalAnswerer answer([](QDialog *dialog) { QTest::keyClick(child<QTextBrowser>(dialog, "dispText"), Qt::Key_Escape); });
    QCOMPARE(display.exec(), int(QDialog::Rejected));
    QVERIFY(!display.testAttribute(Qt::WA_QuitOnClose));
}

void TestDisplayForm::buttonsFollowMode()
{
    DisplayForm display;
    QVERIFY(child<QPushButton>(&display, "printBtn")->isHidden());
    display.setOutputButtons(true, false);
    QVERIFY(!child<QPushButton>(&display, "printBtn")->isHidden());
    QVERIFY(child<QCheckBox>(&display, "landscapeCk")->isHidden());
    QCOMPARE(child<QPushButton>(&display, "printBtn")->text(), QStringLiteral("&Print"));
    display.setSave2Button(true, QStringLiteral("Save &Report"));
    QSignalSpy save2(&display, &DisplayForm::DoSave2);
    child<QPushButton>(&display, "save2Btn")->click();
    QCOMPARE(save2.count(), 1);
    display.reset();
    QVERIFY(child<QPushButton>(&display, "printBtn")->isHidden());
    QVERIFY(child<QPushButton>(&display, "save2Btn")->isHidden());

    setWebMode(true);
    display.setSaveButton(true, QStringLiteral("Save &As"));
    QVERIFY(child<QPushButton>(&display, "saveBtn")->isHidden());
    QCOMPARE(child<QPushButton>(&display, "saveBtn")->text(), QStringLiteral("Save &As"));
    display.setOutputButtons(true, true);
    QCOMPARE(child<QPushButton>(&display, "printBtn")->text(), QStringLiteral("&Email"));
}

void TestDisplayForm::pagedTextPrintsPageByPage()
{
    TestableDisplay display;
    // Form feeds on lines of their own and in front of text.
    display.setContent(QStringLiteral("First page line\n\nsecond line\n\f\nThird line on page two\n\fpage three"));
    QVERIFY(display.hasPageBreaks());
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("paged.pdf")));
    display.printPagedText(&printer);
    const QStringList pages = pdfText(printer.outputFileName()).split(QChar(12), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages.at(0).contains(QStringLiteral("First page line")));
    QVERIFY(pages.at(0).contains(QStringLiteral("second line")));
    QVERIFY(pages.at(1).contains(QStringLiteral("Third line on page two")));
    QVERIFY(!pages.at(1).contains(QStringLiteral("page three")));
    QVERIFY(pages.at(2).contains(QStringLiteral("page three")));
}

void TestDisplayForm::cancelledPrintDialogPrintsNothing()
{
    DisplayForm display;
    display.setContent(QStringLiteral("text"));
    bool printDialog = false;
    ModalAnswerer answer([&](QDialog *dialog) {
        printDialog = qobject_cast<QPrintDialog *>(dialog) != nullptr;
        dialog->reject();
    });
    display.slotPrint();
    QCOMPARE(answer.count(), 1);
    QVERIFY(printDialog);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestDisplayForm::webModePrintSendsEmail()
{
    setWebMode(true);
    TestableDisplay display;
    display.setOutputButtons(true, true);
    child<QCheckBox>(&display, "landscapeCk")->setChecked(true);
    display.slotPrint();
    QCOMPARE(display.emails, 1);
    QVERIFY(display.emailLandscape);
    display.setOutputButtons(true, false);
    display.slotPrint();
    QVERIFY(!display.emailLandscape); // the hidden box does not count
}

void TestDisplayForm::savesPlainText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    QString caption;
    setFileDialogRunner([&](const FileDialogRequest &request) {
        caption = request.caption;
        return QStringList{path};
    });
    DisplayForm display;
    display.setWindowTitle(QStringLiteral("ZTbrowse - Field"));
    display.setContent(QStringLiteral("Grüße\nline two"));
    display.slotSave();
    QCOMPARE(caption, QStringLiteral("ZTbrowse - Field - Save as Text"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("Grüße\nline two"));
}

void TestDisplayForm::unwritableFileSaysSo_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shownName");

    QTest::newRow("missing folder, name escaped") << "/nonexistent-folder/a<b>.txt" << "/nonexistent-folder/a&lt;b&gt;.txt";
    QTest::newRow("disk full") << "/dev/full" << "/dev/full";
}

void TestDisplayForm::unwritableFileSaysSo()
{
    QFETCH(QString, path);
    QFETCH(QString, shownName);
    setFileDialogRunner([&](const FileDialogRequest &) { return QStringList{path}; });
    DisplayForm display;
    display.setWindowTitle(QStringLiteral("Props"));
    display.setContent(QStringLiteral("text"));
    QString title, text;
    bool critical = false;
    ModalAnswerer answer([&](QDialog *dialog) {
        title = dialog->windowTitle();
        text = child<QLabel>(dialog, "mesgLbl")->text();
        critical = child<QLabel>(dialog, "iconLbl")->pixmap().toImage() == messageIconPixmap(3).toImage();
        dialog->accept();
    });
    display.slotSave();
    QCOMPARE(answer.count(), 1);
    QCOMPARE(title, QStringLiteral("Props - Save as Text"));
    QCOMPARE(text, QStringLiteral("Unable to write to file:<br>") + shownName);
    QVERIFY(critical);
    QVERIFY(!QFile::exists(QStringLiteral("/nonexistent-folder")));
}

void TestDisplayForm::webPageTextThatFailsToSaveSaysSo()
{
    setFileDialogRunner([&](const FileDialogRequest &) { return QStringList{QStringLiteral("/dev/full")}; });
    DisplayForm display;
    QSignalSpy loaded(display.webView(), &QWebEngineView::loadFinished);
    display.setContent(QStringLiteral("<p>web text</p>"), false);
    QVERIFY(loaded.wait(20000));
    QString text;
    ModalAnswerer answer([&](QDialog *dialog) {
        text = child<QLabel>(dialog, "mesgLbl")->text();
        dialog->accept();
    });
    display.slotSave();
    QTRY_COMPARE_WITH_TIMEOUT(answer.count(), 1, 20000);
    QCOMPARE(text, QStringLiteral("Unable to write to file:<br>/dev/full"));
}

QTEST_MAIN(TestDisplayForm)
#include "tst_displayform.moc"
