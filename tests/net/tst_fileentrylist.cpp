// Retrieval files of a folder with their header lines, and server file listings.
#include "net/fileentrylist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_FileEntryList : public QObject
{
    Q_OBJECT
private slots:
    void scanListsRetrievalFilesWithTheirHeaders();
    void missingFolder();
    void serverLines_data();
    void serverLines();
    void cursor();
    void drfNamesAndPaths();
};

void tst_FileEntryList::scanListsRetrievalFilesWithTheirHeaders()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(writeFile(folder.filePath("a.drf"), "#tester  2026/05/01 |  Subjects with   queries |x\n1001|1|2\n"));
    QVERIFY(writeFile(folder.filePath("B.DRF"), "1001|1|2\n"));
    QVERIFY(writeFile(folder.filePath("c.txt"), "#not listed|x\n"));
    QVERIFY(writeFile(folder.filePath("blank.drf"), "\n\n   \nno header\n"));
    QVERIFY(writeFile(folder.filePath("empty.drf"), ""));
    QVERIFY(QDir(folder.path()).mkdir("folder.drf"));
    QVERIFY(writeFile(folder.filePath("locked.drf"), "#x|y\n"));
    QVERIFY(QFile::setPermissions(folder.filePath("locked.drf"), {}));

    FileEntryList list;
    QVERIFY(list.setDirectory(folder.path()));
    QVERIFY(list.scanDirectory());
    QStringList expected {"B.DRF", "a.drf", "blank.drf", "empty.drf"};
    // Superusers read files whatever their permissions say.
    if (QFile(folder.filePath("locked.drf")).open(QIODevice::ReadOnly))
        expected.append("locked.drf");
    QCOMPARE(list.names(), expected);
    const FileEntry *a = list.find("a.drf");
    QCOMPARE(a->firstField, QStringLiteral("tester 2026/05/01"));
    QCOMPARE(a->secondField, QStringLiteral("Subjects with queries"));
    QVERIFY(a->local);
    QVERIFY(list.find("B.DRF")->firstField.isEmpty());
    // "   " is a line that is not empty: it is the first line, and no header.
    QVERIFY(list.find("blank.drf")->secondField.isEmpty());
}

void tst_FileEntryList::missingFolder()
{
    FileEntryList list;
    QVERIFY(!list.setDirectory("/nonexistent/folder"));
    QCOMPARE(list.lastError(), QStringLiteral("No such directory: '/nonexistent/folder'"));
    QVERIFY(list.directory().isEmpty());
}

void tst_FileEntryList::serverLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("entry"); // name, first, second; empty: none
    QTest::newRow("name only") << "only.drf" << QStringList{"only.drf", "", ""};
    QTest::newRow("fields trimmed, bars kept") << "x.drf| me 2026 | a|b " << QStringList{"x.drf", "me 2026", "a|b"};
    QTest::newRow("no name") << "|a|b" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void tst_FileEntryList::serverLines()
{
    QFETCH(QString, line);
    QFETCH(QStringList, entry);
    FileEntryList list;
    list.addServerEntry(line);
    QCOMPARE(list.count(), entry.isEmpty() ? 0 : 1);
    if (entry.isEmpty())
        return;
    const FileEntry *added = list.first();
    QCOMPARE((QStringList{added->name, added->firstField, added->secondField}), entry);
    QVERIFY(!added->local);
}

void tst_FileEntryList::cursor()
{
    FileEntryList list;
    QVERIFY(!list.first());
    QVERIFY(!list.next());
    for (const char *name : {"a.drf", "b.drf", "c.drf"})
        list.addServerEntry(QString::fromLatin1(name));
    QCOMPARE(list.first()->name, QStringLiteral("a.drf"));
    QCOMPARE(list.next()->name, QStringLiteral("b.drf"));
    QCOMPARE(list.next()->name, QStringLiteral("c.drf"));
    QVERIFY(!list.next());
    QVERIFY(!list.next());
    QCOMPARE(list.find("b.drf")->name, QStringLiteral("b.drf"));
    QCOMPARE(list.next()->name, QStringLiteral("c.drf"));
    QVERIFY(!list.find("B.drf"));
    list.clear();
    QCOMPARE(list.count(), 0);
}

void tst_FileEntryList::drfNamesAndPaths()
{
    QVERIFY(FileEntryList::isDrfName("x.drf"));
    QVERIFY(!FileEntryList::isDrfName("x.DRF"));
    QVERIFY(!FileEntryList::isDrfName(""));
    FileEntryList list;
    QVERIFY(list.setDirectory(QDir::tempPath()));
    QCOMPARE(list.filePath("../x.drf"), QDir::cleanPath(QDir::tempPath() + "/../x.drf"));
    QCOMPARE(list.filePath("sub//./y.drf"), QDir::cleanPath(QDir::tempPath() + "/sub/y.drf"));
}

QTEST_GUILESS_MAIN(tst_FileEntryList)
#include "tst_fileentrylist.moc"
