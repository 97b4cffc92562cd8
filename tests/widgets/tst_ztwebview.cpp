#include "base/processstate.h"
#include "modalanswerer.h"
#include "widgets/busyform.h"
#include "widgets/filedialogs.h"
#include "widgets/mesgform.h"
#include "widgets/nfdialog.h"
#include "widgets/ztsavepage.h"
#include "widgets/ztwebpage.h"
#include "widgets/ztwebview.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEngineSettings>
#include <QtTest>

namespace {

// A plain HTTP server on loopback that answers every request with the head of
// a download and then holds the body back until the test sends it or hangs up.
class SlowDownloadServer : public QObject
{
public:
    static constexpr int bodySize = 4000;

    SlowDownloadServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    const QByteArray request = socket->readAll();
                    const QByteArray name = request.mid(5, request.indexOf(' ', 5) - 5);
                    if (m_broken.contains(QString::fromLatin1(name))) {
                        socket->write("HTTP/1.1 500 Gone\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                        socket->disconnectFromHost();
                        return;
                    }
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                                  "Content-Disposition: attachment; filename=" + name + ".bin\r\n"
                                  "Content-Length: " + QByteArray::number(bodySize) + "\r\nConnection: close\r\n\r\n");
                    socket->write(QByteArray(100, 'a'));
                    m_sockets.insert(QString::fromLatin1(name), socket);
                });
            }
        });
    }

    QUrl url(const QString &name) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(name));
    }
    // The browser may ask for one download on more than one connection: each
    // connection of a name gets the same.
    void finish(const QString &name)
    {
        for (QTcpSocket *socket : m_sockets.values(name))
            socket->write(QByteArray(bodySize - 100, 'b'));
    }
    // Hangs up in the middle of the body; asked again, the server fails.
    void hangUp(const QString &name)
    {
        m_broken.insert(name);
        for (QTcpSocket *socket : m_sockets.values(name))
            socket->abort();
    }

private:
    QTcpServer m_server;
    QMultiHash<QString, QTcpSocket *> m_sockets;
    QSet<QString> m_broken;
};

bool loadHtml(ZTWebView &view, const QString &html)
{
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.setHtml(html);
    return loaded.wait(20000) && loaded.first().first().toBool();
}

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// The embedded web view: settings, navigation reports, saving page content
// and downloads that the user places, watched and ended.
class TestZTWebView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void keepsQtDefaultSettings();
    void savesPageContent_data();
    void savesPageContent();
    void savesPageAsHtmlFile();
    void saveFailuresAreReported_data();
    void saveFailuresAreReported();
    void navigationReports();
    void downloadGoesWhereTheUserSays();
    void downloadWithoutAPlaceIsCancelled();
    void interruptedDownloadEndsAndSaysSo();
    void secondDownloadReplacesTheFirst();
    void notificationShowsHtmlInAWebView();
};

void TestZTWebView::cleanup()
{
    setFileDialogRunner({});
    setWebMode(false);
}

void TestZTWebView::keepsQtDefaultSettings()
{
    ZTWebView view;
    QWebEngineSettings *s = view.settings();
    QVERIFY(!s->testAttribute(QWebEngineSettings::PluginsEnabled));
    QVERIFY(!s->testAttribute(QWebEngineSettings::JavascriptCanAccessClipboard));
    QVERIFY(!s->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    QVERIFY(!s->testAttribute(QWebEngineSettings::LinksIncludedInFocusChain));
    QVERIFY(!s->testAttribute(QWebEngineSettings::ScreenCaptureEnabled));
    QCOMPARE(view.sizeHint(), QSize(40, 20));
    QCOMPARE(view.webPage(), view.page());
    QCOMPARE(view.page()->settings()->fontFamily(QWebEngineSettings::StandardFont), QApplication::font().family());
}

void TestZTWebView::savesPageContent_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("html");

    QTest::newRow("HTML") << "HTML" << true;
    QTest::newRow("htm, lower case") << "htm" << true;
    QTest::newRow("text") << "txt" << false;
}

void TestZTWebView::savesPageContent()
{
    QFETCH(QString, type);
    QFETCH(bool, html);
    ZTWebView view;
    QVERIFY(loadHtml(view, QStringLiteral("<html><body><p>Grüße <b>report</b></p></body></html>")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page"));
    QSignalSpy finished(view.webPage(), &ZTWebPage::SaveFinished);
    savePageContent(view.page(), path, type);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().toInt(), 0);
    const QString written = QString::fromUtf8(fileContent(path));
    QVERIFY2(written.contains(QStringLiteral("Grüße")), qPrintable(written));
    QCOMPARE(written.contains(QStringLiteral("<b>report</b>")), html);
}

void TestZTWebView::savesPageAsHtmlFile()
{
    int asked = 0;
    setFileDialogRunner([&](const FileDialogRequest &) {
        ++asked;
        return QStringList();
    });
    ZTWebView view;
    QVERIFY(loadHtml(view, QStringLiteral("<html><body><p>Saved page</p></body></html>")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    savePageHtml(view.page(), path);
    QTRY_VERIFY_WITH_TIMEOUT(fileContent(path).contains("Saved page"), 20000);
    QCOMPARE(asked, 0); // the program's own save asks nobody where to go
}

void TestZTWebView::saveFailuresAreReported_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing folder") << "/nonexistent-folder/page.txt";
    QTest::newRow("disk full") << "/dev/full";
}

void TestZTWebView::saveFailuresAreReported()
{
    QFETCH(QString, path);
    ZTWebView view;
    QVERIFY(loadHtml(view, QStringLiteral("<p>text</p>")));
    QSignalSpy finished(view.webPage(), &ZTWebPage::SaveFinished);
    savePageText(view.page(), path);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().toInt(), 1);
    QTRY_VERIFY(view.page()->findChildren<ZTSavePage *>().isEmpty()); // nothing left behind
}

void TestZTWebView::navigationReports()
{
    ZTWebView view;
    QSignalSpy links(view.webPage(), &ZTWebPage::linkClicked);
    QVERIFY(loadHtml(view, QStringLiteral("<a id=l href=\"about:blank#next\">next</a>")));
    QCOMPARE(links.count(), 1); // a load started by code is reported

    setWebMode(true);
    links.clear();
    QSignalSpy loads(&view, &QWebEngineView::loadStarted);
    view.page()->runJavaScript(QStringLiteral("document.getElementById('l').click()"));
    QTest::qWait(500);
    QCOMPARE(links.count(), 0); // a clicked link is refused in web mode
}

void TestZTWebView::downloadGoesWhereTheUserSays()
{
    SlowDownloadServer server;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("chosen.bin"));
    QString suggested;
    setFileDialogRunner([&](const FileDialogRequest &request) {
        suggested = request.folder;
        return QStringList{target};
    });
    ZTWebView view;
    view.load(server.url(QStringLiteral("report")));
    QTRY_VERIFY_WITH_TIMEOUT(view.webPage()->currentDownload(), 20000);
    QVERIFY(suggested.endsWith(QStringLiteral("report.bin")));
    QVERIFY(view.webPage()->downloadDialog()->isVisible());
    server.finish(QStringLiteral("report"));
    QTRY_VERIFY_WITH_TIMEOUT(!view.webPage()->currentDownload(), 20000);
    QVERIFY(!view.webPage()->downloadDialog()->isVisible());
    QCOMPARE(fileContent(target).size(), SlowDownloadServer::bodySize);
}

void TestZTWebView::downloadWithoutAPlaceIsCancelled()
{
    SlowDownloadServer server;
    int asked = 0;
    setFileDialogRunner([&](const FileDialogRequest &) {
        ++asked;
        return QStringList();
    });
    ZTWebView view;
    view.load(server.url(QStringLiteral("report")));
    QTRY_COMPARE_WITH_TIMEOUT(asked, 1, 20000);
    QTest::qWait(200);
    QVERIFY(!view.webPage()->currentDownload());
    QVERIFY(!view.webPage()->downloadDialog());
}

void TestZTWebView::interruptedDownloadEndsAndSaysSo()
{
    SlowDownloadServer server;
    QTemporaryDir dir;
    setFileDialogRunner([&](const FileDialogRequest &) { return QStringList{dir.filePath(QStringLiteral("x.bin"))}; });
    ZTWebView view;
    view.load(server.url(QStringLiteral("report")));
    QTRY_VERIFY_WITH_TIMEOUT(view.webPage()->currentDownload(), 20000);
    QString said;
    ModalAnswerer answer([&](QDialog *dialog) {
        said = dialog->findChild<QLabel *>(QStringLiteral("mesgLbl"))->text();
        dialog->accept();
    });
    answer.onlyWhen([](QDialog *dialog) { return qobject_cast<MesgForm *>(dialog) != nullptr; });
    server.hangUp(QStringLiteral("report"));
    QTRY_COMPARE_WITH_TIMEOUT(answer.count(), 1, 20000);
    QVERIFY2(said.startsWith(QStringLiteral("The download of x.bin did not finish:<br>")), qPrintable(said));
    QVERIFY(!view.webPage()->currentDownload());
    QVERIFY(!view.webPage()->downloadDialog()->isVisible());
}

void TestZTWebView::secondDownloadReplacesTheFirst()
{
    SlowDownloadServer server;
    QTemporaryDir dir;
    int chosen = 0;
    setFileDialogRunner([&](const FileDialogRequest &) {
        return QStringList{dir.filePath(QStringLiteral("file%1.bin").arg(++chosen))};
    });
    ZTWebView view;
    ZTWebPage *page = view.webPage();
    view.load(server.url(QStringLiteral("first")));
    QTRY_VERIFY_WITH_TIMEOUT(page->currentDownload(), 20000);
    QPointer<QWebEngineDownloadRequest> first = page->currentDownload();
    view.load(server.url(QStringLiteral("second")));
    QTRY_VERIFY_WITH_TIMEOUT(page->currentDownload() && page->currentDownload() != first, 20000);
    QPointer<QWebEngineDownloadRequest> second = page->currentDownload();

    // Cancelling cancels only the current (second) download.
    page->downloadDialog()->slotClose();
    QTRY_COMPARE_WITH_TIMEOUT(second->state(), QWebEngineDownloadRequest::DownloadCancelled, 20000);
    QVERIFY(first->state() == QWebEngineDownloadRequest::DownloadInProgress);
    server.finish(QStringLiteral("first"));
    QTRY_COMPARE_WITH_TIMEOUT(first->state(), QWebEngineDownloadRequest::DownloadCompleted, 20000);
    QCOMPARE(fileContent(dir.filePath(QStringLiteral("file1.bin"))).size(), SlowDownloadServer::bodySize);
    QVERIFY(!page->currentDownload());
}

void TestZTWebView::notificationShowsHtmlInAWebView()
{
    auto *note = new NFdialog(nullptr, false);
    note->setHtml(QStringLiteral("<p>Notice</p>"));
    auto *web = note->findChild<ZTWebView *>(QStringLiteral("m_web"));
    QVERIFY(web);
    QCOMPARE(note->webView(), web);
    QCOMPARE(web->contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(note->findChild<QLabel *>(QStringLiteral("mesgLbl"))->isHidden());
    QCOMPARE(note->size(), QSize(620, 400));
    QSignalSpy loaded(web, &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(20000));
    delete note;
}

QTEST_MAIN(TestZTWebView)
#include "tst_ztwebview.moc"
