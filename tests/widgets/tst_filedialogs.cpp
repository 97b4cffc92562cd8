#include "widgets/filedialogs.h"
#include "widgets/sharedlook.h"
#include "widgets/winevent.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

class TestFileDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void firstDialogOpensOnTheDesktop();
    void chosenFolderIsRemembered();
    void cancelledDialogForgetsTheStartFolder();
    void dialogKeepsEventsFlowing();
    void destroyingARunningPumpStopsIt();
    void defaultDirectory();
    void writablePaths();
    void hiddenSiblings();
    void hiddenSiblingsNeverReuseATakenName();
    void externalToolPaths();
    void screenPlacement();
    void fixedPitchFontFitsTheLine();
    void fusionStyleIsShared();

private:
    QTemporaryDir m_dir;
};

void TestFileDialogs::cleanup()
{
    setFileDialogRunner(FileDialogRunner());
}

void TestFileDialogs::firstDialogOpensOnTheDesktop()
{
    QString openedIn;
    setFileDialogRunner([&](const FileDialogRequest &r) {
        openedIn = r.folder;
        return QStringList();
    });
    askSaveFileName(nullptr, QStringLiteral("Save"), QString(), QString());
    QCOMPARE(openedIn, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

void TestFileDialogs::chosenFolderIsRemembered()
{
    const QString chosen = m_dir.filePath(QStringLiteral("report.pdf"));
    setFileDialogRunner([&](const FileDialogRequest &) { return QStringList{chosen}; });
    QCOMPARE(askOpenFileName(nullptr, QStringLiteral("Open"), QString(), QString()), chosen);

    QString openedIn;
    setFileDialogRunner([&](const FileDialogRequest &r) {
        openedIn = r.folder;
        return QStringList();
    });
    askOpenFileName(nullptr, QStringLiteral("Open"), QString(), QString());
    QCOMPARE(openedIn, m_dir.path());

    // Each dialog kind remembers its own folder.
    askExistingDirectory(nullptr, QStringLiteral("Folder"), QString());
    QVERIFY(openedIn != m_dir.path());
}

void TestFileDialogs::cancelledDialogForgetsTheStartFolder()
{
    const QString chosen = m_dir.filePath(QStringLiteral("a.txt"));
    setFileDialogRunner([&](const FileDialogRequest &) { return QStringList{chosen}; });
    askOpenFileNames(nullptr, QStringLiteral("Open"), QString(), QString());

    QString openedIn;
    setFileDialogRunner([&](const FileDialogRequest &r) {
        openedIn = r.folder;
        return QStringList();
    });
    askOpenFileNames(nullptr, QStringLiteral("Open"), QStringLiteral("/tmp/elsewhere"), QString());
    QCOMPARE(openedIn, QStringLiteral("/tmp/elsewhere"));
    askOpenFileNames(nullptr, QStringLiteral("Open"), QString(), QString());
    QCOMPARE(openedIn, m_dir.path());
}

void TestFileDialogs::dialogKeepsEventsFlowing()
{
    // While the dialog blocks without an event loop of its own, the pump must
    // deliver a queued call.
    bool delivered = false;
    QTimer::singleShot(0, this, [&] { delivered = true; });
    setFileDialogRunner([&](const FileDialogRequest &r) {
        WinEvent *pump = r.parent ? r.parent->findChild<WinEvent *>() : nullptr;
        if (!pump || !pump->isRunning())
            return QStringList();
        pump->processEvents();
        return QStringList{QStringLiteral("/x/y")};
    });
    QWidget parent;
    QCOMPARE(askOpenFileName(&parent, QStringLiteral("Open"), QString(), QString()), QStringLiteral("/x/y"));
    QVERIFY(delivered);
    QVERIFY(!parent.findChild<WinEvent *>());
}

void TestFileDialogs::destroyingARunningPumpStopsIt()
{
    QObject owner;
    auto *pump = new WinEvent(&owner);
    QVERIFY(!pump->isRunning());
    pump->start(5000);
    QVERIFY(pump->isRunning());
    pump->stop();
    QVERIFY(!pump->isRunning());
    pump->start(1);
    delete pump;
    // A timer left running would fire into the deleted pump.
    QTest::qWait(20);
}

void TestFileDialogs::defaultDirectory()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QCOMPARE(withDefaultDirectory(QStringLiteral("out.csv")), desktop + QStringLiteral("/out.csv"));
    QCOMPARE(withDefaultDirectory(QStringLiteral("sub/out.csv")), QStringLiteral("sub/out.csv"));
    QCOMPARE(withDefaultDirectory(QStringLiteral("/tmp/out.csv")), QStringLiteral("/tmp/out.csv"));
}

void TestFileDialogs::writablePaths()
{
    QString message;
    QVERIFY(!checkWritablePath(m_dir.path(), message, true));
    QCOMPARE(message, QStringLiteral("Invalid file name specified."));
    QVERIFY(checkWritablePath(m_dir.path(), message, false));

    const QString file = m_dir.filePath(QStringLiteral("existing.txt"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    QVERIFY(!checkWritablePath(file, message, false));
    QCOMPARE(message, QStringLiteral("Invalid directory specified."));
    QVERIFY(checkWritablePath(file, message, true));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep"));
    f.close();

    QVERIFY(checkWritablePath(m_dir.filePath(QStringLiteral("new.txt")), message, true));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("existing.txt")});

    QVERIFY(!checkWritablePath(QStringLiteral("/nonexistent-folder/x.txt"), message, true));
    QCOMPARE(message, QStringLiteral("No permission on specified file."));
}

void TestFileDialogs::hiddenSiblings()
{
    const QString report = m_dir.filePath(QStringLiteral("report.2024.html"));
    QCOMPARE(hiddenSiblingName(report), m_dir.filePath(QStringLiteral(".report.2024.html")));
    QFile(m_dir.filePath(QStringLiteral(".report.2024.html"))).open(QIODevice::WriteOnly);
    QCOMPARE(hiddenSiblingName(report), m_dir.filePath(QStringLiteral(".report(1).2024.html")));
}

void TestFileDialogs::hiddenSiblingsNeverReuseATakenName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    QFile(dir.filePath(QStringLiteral(".list.csv"))).open(QIODevice::WriteOnly);
    for (int n = 1; n <= 48; ++n)
        QFile(dir.filePath(QStringLiteral(".list(%1).csv").arg(n))).open(QIODevice::WriteOnly);
    QCOMPARE(hiddenSiblingName(path), dir.filePath(QStringLiteral(".list(49).csv")));
    QFile(dir.filePath(QStringLiteral(".list(49).csv"))).open(QIODevice::WriteOnly);
    QCOMPARE(hiddenSiblingName(path), QString());
}

void TestFileDialogs::externalToolPaths()
{
    QVERIFY(!isExternalToolSafePath(QString()));
    QVERIFY(isExternalToolSafePath(QStringLiteral("/tmp/my report.pdf")));
    // A lone surrogate cannot survive the 8-bit round trip.
    const QString broken = QStringLiteral("/tmp/a b") + QChar(0xD800) + QStringLiteral(".pdf");
    QVERIFY(!isExternalToolSafePath(broken));
    QVERIFY(isExternalToolSafePath(QStringLiteral("/tmp/ab") + QChar(0xD800)));
}

void TestFileDialogs::screenPlacement()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget widget;
    widget.move(area.topLeft() + QPoint(3, 3));
    const QPoint start = widget.pos();

    const QSize size(100, 50);
    const QPoint edge(area.right() + 1 - size.width(), area.top() + 10);
    moveWidgetOntoScreen(&widget, edge, size);
    QCOMPARE(widget.pos(), start);

    const QPoint inside(area.right() - size.width(), area.top() + 10);
    moveWidgetOntoScreen(&widget, inside, size);
    QCOMPARE(widget.pos(), inside);
    moveWidgetOntoScreen(nullptr, inside, size);
}

void TestFileDialogs::fixedPitchFontFitsTheLine()
{
    const QFont font = fixedPitchFont();
    QVERIFY(font.bold());
    QVERIFY(QFontMetrics(font).height() <= 21 || font == QFont());
    QCOMPARE(fixedPitchFont(), font);
}

void TestFileDialogs::fusionStyleIsShared()
{
    QPointer<QStyle> style = fusionStyle();
    QVERIFY(style);
    QCOMPARE(fusionStyle(), style);
    delete style.data();
    QVERIFY(fusionStyle());
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
