// Retrieval files and task export files: the header check the retrieval dialog
// shows, the lines written, and writes that fail without touching the old file.
#include "base/clock.h"
#include "failingdevice.h"
#include "records/drffile.h"
#include "records/taskentry.h"
#include "records/taskexportfile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Lets files grow to at most `bytes` for the life of the object, as a full disk
// would (also for root, whom file permissions do not stop).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class tst_DrfFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void check_data();
    void check();
    void writesHeaderAndRecordLines();
    void appendKeepsTheOldLinesAndAddsNoHeader();
    void failedWritesLeaveTheOldFile();
    void taskExportReadsBackAsTheSameDefinitions();
    void failedTaskExportLeavesTheOldFile();

private:
    QTemporaryDir dir;
};

void tst_DrfFile::init()
{
    Clock::setSource([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 30)); });
}

void tst_DrfFile::cleanup()
{
    Clock::setSource({});
}

void tst_DrfFile::check_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("description");

    QTest::newRow("record line with three fields")
        << QByteArray("#entry 26/03/01|Week one\n#Id|Visit|Plate\n1001|1|2\n") << int(DrfFile::Valid)
        << "entry 26/03/01\nWeek one\nId|Visit|Plate";
    QTest::newRow("record line with one bar") << QByteArray("1001|1\n") << int(DrfFile::NotRetrievalFile) << "";
    QTest::newRow("comment lines only") << QByteArray("#a\n#b\n") << int(DrfFile::NotRetrievalFile) << "a\nb";
    QTest::newRow("empty file") << QByteArray() << int(DrfFile::NotRetrievalFile) << "";
    QTest::newRow("six comment lines give five, empty ones count")
        << QByteArray("#one\n#\n#three\n#four\n#five\n#six\n1|2|3\n") << int(DrfFile::Valid)
        << "one\nthree\nfour\nfive";
}

void tst_DrfFile::check()
{
    QFETCH(QByteArray, content);
    QFETCH(int, expected);
    QFETCH(QString, description);
    const QString path = dir.filePath("check.drf");
    writeFile(path, content);
    QString shown;
    QCOMPARE(int(DrfFile::check(path, &shown)), expected);
    QCOMPARE(shown, description);
    QCOMPARE(int(DrfFile::check(dir.filePath("missing.drf"), &shown)), int(DrfFile::Missing));
}

void tst_DrfFile::writesHeaderAndRecordLines()
{
    const QString path = dir.filePath("new.drf");
    QString error;
    QVERIFY2(DrfFile::save(path, false, {{1001, 2, 5}, {2002, 90, 5}}, "entry", "  Missed   pages ", "", &error),
             qPrintable(error));
    QCOMPARE(readAll(path), QByteArray("#entry 26/03/14|Missed pages\n#Id|Visit|Plate\n1001|2|5\n2002|90|5\n"));
    QVERIFY(DrfFile::save(path, false, {{1001, 2, 5}}, "entry", "", "recheck", &error));
    QCOMPARE(readAll(path), QByteArray("#entry 26/03/14|\n#Id|Visit|Plate|Image|Optional Text\n1001|2|5||recheck\n"));
}

void tst_DrfFile::appendKeepsTheOldLinesAndAddsNoHeader()
{
    const QString path = dir.filePath("append.drf");
    QString error;
    QVERIFY(DrfFile::save(path, true, {{3001, 1, 2}}, "entry", "ignored", "", &error));
    QCOMPARE(readAll(path), QByteArray("3001|1|2\n"));
    QVERIFY(DrfFile::save(path, true, {{3002, 0, 1}}, "entry", "ignored", "note", &error));
    QCOMPARE(readAll(path), QByteArray("3001|1|2\n3002|0|1||note\n"));
}

void tst_DrfFile::failedWritesLeaveTheOldFile()
{
    FailingDevice device(2);
    device.open(QIODevice::WriteOnly);
    QVERIFY(!DrfFile::write(&device, {{1, 2, 3}, {4, 5, 6}}, "u", "d", "", true));

    const QString path = dir.filePath("full.drf");
    const QByteArray old = "#old 26/01/01|kept\n#Id|Visit|Plate\n1|2|3\n";
    writeFile(path, old);
    QList<RecordKey> many;
    for (quint64 subject = 1000; subject < 1200; ++subject)
        many.append({subject, 1, 2});
    QString error;
    {
        FileSizeLimit limit(512);
        QVERIFY(!DrfFile::save(path, false, many, "entry", "new", "", &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(path), old);
    // No half-written copy is left beside it either.
    const QStringList left = QDir(dir.path()).entryList({"full.drf*"}, QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList{"full.drf"});
}

void tst_DrfFile::taskExportReadsBackAsTheSameDefinitions()
{
    QList<TaskEntry *> owned = {new TaskEntry("Week 1|Baseline pages||x"),
                                new TaskEntry("Queries|Open queries|Call|a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u|v|w"
                                              "|x|y|z|1|2|3|4ZT_CRITERIA=plates=2"),
                                new TaskEntry("Empty")};
    QList<const TaskEntry *> entries(owned.cbegin(), owned.cend());
    const QByteArray content = TaskExportFile::content(254, "Demo Study", "tester 2026/03/14 09:30:00", entries);
    const QList<QByteArray> lines = content.split('\n');
    QCOMPARE(lines.size(), 7); // six lines and the final line feed
    QCOMPARE(lines.at(0), QByteArray("# Data tasks for study: 254 - Demo Study"));
    QCOMPARE(lines.at(1), QByteArray("# Exported by: tester 2026/03/14 09:30:00 (3 data tasks)"));
    QCOMPARE(lines.at(2), QByteArray("# DO NOT MODIFY THIS FILE!!!"));
    QVERIFY(lines.at(4).endsWith("|4ZT_CRITERIA=plates=2"));

    const QString path = dir.filePath("tasks.txt");
    QString error;
    QVERIFY(TaskExportFile::save(path, content, &error));
    QHash<QString, TaskEntry *> read;
    readTaskEntries(QString::fromUtf8(readAll(path)), read);
    QCOMPARE(read.size(), 3);
    for (const TaskEntry *entry : entries) {
        QVERIFY(read.contains(entry->name()));
        QCOMPARE(read.value(entry->name())->fields, entry->fields);
        QCOMPARE(read.value(entry->name())->criteria, entry->criteria);
    }
    qDeleteAll(read);
    qDeleteAll(owned);
}

void tst_DrfFile::failedTaskExportLeavesTheOldFile()
{
    const QString path = dir.filePath("old-tasks.txt");
    writeFile(path, "# Data tasks for study: 254 - Demo Study\n");
    QByteArray content = "# Data tasks for study: 254 - Demo Study\n";
    content += QByteArray(4096, 'x');
    QString error;
    {
        FileSizeLimit limit(1024);
        QVERIFY(!TaskExportFile::save(path, content, &error));
    }
    QCOMPARE(readAll(path), QByteArray("# Data tasks for study: 254 - Demo Study\n"));
}

QTEST_GUILESS_MAIN(tst_DrfFile)
#include "tst_drffile.moc"
