#include "net/localdb.h"

#include "sqlitecli.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Item
{
    QString name;
    QByteArray data;
    QString timestamp;
};

// A "studypackage" or "studylogos" reply body as the server sends it.
QByteArray replyBody(const QList<Item> &items)
{
    QJsonArray array;
    for (const Item &item : items) {
        array.append(QJsonObject { { "name", item.name },
                                   { "data", QString::fromLatin1(item.data.toBase64()) },
                                   { "timestamp", item.timestamp } });
    }
    return QJsonDocument(array).toJson();
}

QByteArray pngBytes(const QColor &color)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

using Timestamps = QMap<QString, QString>;

} // namespace

class TestLocalDB : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void studyPackageReplacesAddsAndDropsFiles();
    void givenTimestampsWin();
    void studiesAndServersAreKeptApart();
    void malformedReplyChangesNothing_data();
    void malformedReplyChangesNothing();
    void takeDataHandsOverOnce();
    void logos();
    void logosWithoutAFile();
    void deleteEntries();

private:
    QString folder() const { return m_dir->filePath(QStringLiteral("ZTlocal_db")); }
    QString dbPath() const { return folder() + QStringLiteral("/ZTlocal.db"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    const QString m_server = QStringLiteral("study.example.org");
};

void TestLocalDB::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestLocalDB::studyPackageReplacesAddsAndDropsFiles()
{
    {
        LocalDB cache(folder(), nullptr);
        QVERIFY(cache.hasDatabase());
        Timestamps first;
        cache.fileTimestamps(m_server, 254, first);
        QVERIFY2(first.isEmpty(), "a study never opened sends no timestamps");

        cache.storeStudyPackage(m_server, 254, replyBody({ { "SETUP", "setup v1", "t1" },
                                                           { "VISITMAP", "visits v1", "t1" },
                                                           { "PAGEMAP", "pages v1", "t1" } }));
        QCOMPARE(cache.data("SETUP"), QByteArray("setup v1"));
    }

    // A later session offers what it holds, and an empty timestamp for every
    // standard file it lacks, so that the server sends those too.
    LocalDB cache(folder(), nullptr);
    Timestamps offered;
    cache.fileTimestamps(m_server, 254, offered);
    QCOMPARE(offered.value("SETUP"), QStringLiteral("t1"));
    QCOMPARE(offered.value("PAGEMAP"), QStringLiteral("t1"));
    QCOMPARE(offered.size(), cache.cacheKeys().size());
    QVERIFY(offered.contains("TRANSLATIONS"));
    QVERIFY(offered.value("LUTMAP").isEmpty());

    // The reply replaces SETUP, adds LUTMAP and a file of a name the cache does
    // not know, and drops PAGEMAP by sending it without data.
    cache.loadFiles(m_server, 254);
    cache.storeStudyPackage(m_server, 254, replyBody({ { "SETUP", "setup v2", "t2" },
                                                       { "LUTMAP", "luts", "t2" },
                                                       { "EXTRAFILE", "extra", "t2" },
                                                       { "PAGEMAP", "", "t3" } }));
    QCOMPARE(cache.data("SETUP"), QByteArray("setup v2"));
    QVERIFY(cache.data("PAGEMAP").isNull());

    LocalDB next(folder(), nullptr);
    next.loadFiles(m_server, 254);
    QCOMPARE(next.data("SETUP"), QByteArray("setup v2"));
    QCOMPARE(next.data("VISITMAP"), QByteArray("visits v1"));
    QCOMPARE(next.data("LUTMAP"), QByteArray("luts"));
    QCOMPARE(next.data("EXTRAFILE"), QByteArray("extra"));
    QVERIFY(next.data("PAGEMAP").isNull());

    Timestamps again;
    next.fileTimestamps(m_server, 254, again);
    QCOMPARE(again.value("SETUP"), QStringLiteral("t2"));
    QCOMPARE(again.value("VISITMAP"), QStringLiteral("t1"));
    QCOMPARE(again.value("PAGEMAP"), QStringLiteral("t3"));
    QCOMPARE(again.value("EXTRAFILE"), QStringLiteral("t2"));

    // What is on disk, read with the sqlite3 shell.
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT ztname, zttimestamp, ifnull(ztdata, 'NULL') FROM ztconfig "
                                        "WHERE ztname IN ('PAGEMAP', 'SETUP') ORDER BY ztname"),
             (QStringList { "PAGEMAP|t3|NULL", "SETUP|t2|setup v2" }));
}

void TestLocalDB::givenTimestampsWin()
{
    LocalDB cache(folder(), nullptr);
    cache.storeStudyPackage(m_server, 1, replyBody({ { "SETUP", "s", "cached" } }));
    Timestamps map { { "SETUP", "given" } };
    cache.fileTimestamps(m_server, 1, map);
    QCOMPARE(map.value("SETUP"), QStringLiteral("given"));
}

void TestLocalDB::studiesAndServersAreKeptApart()
{
    const QString tricky = QStringLiteral("o'neil%_server");
    LocalDB cache(folder(), nullptr);
    cache.storeStudyPackage(tricky, 7, replyBody({ { "SETUP", "tricky 7", "a" } }));
    cache.storeStudyPackage(QStringLiteral("o'neilXYserver"), 7, replyBody({ { "SETUP", "other server", "b" } }));
    cache.storeStudyPackage(tricky, 8, replyBody({ { "SETUP", "tricky 8", "c" } }));

    cache.loadFiles(tricky, 7);
    QCOMPARE(cache.data("SETUP"), QByteArray("tricky 7"));
    Timestamps map;
    cache.fileTimestamps(tricky, 7, map);
    QCOMPARE(map.value("SETUP"), QStringLiteral("a"));
    cache.loadFiles(tricky, 9);
    QVERIFY(cache.data("SETUP").isNull());
}

void TestLocalDB::malformedReplyChangesNothing_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not json") << QByteArray("<html>502 Bad Gateway</html>");
    QTest::newRow("object") << QByteArray(R"({"name":"SETUP","data":"eA==","timestamp":"x"})");
    QTest::newRow("cut short") << QByteArray(R"([{"name":"SETUP","data":"eA==")");
}

void TestLocalDB::malformedReplyChangesNothing()
{
    QFETCH(QByteArray, body);

    LocalDB cache(folder(), nullptr);
    cache.storeStudyPackage(m_server, 1, replyBody({ { "SETUP", "kept", "t1" } }));
    cache.storeStudyPackage(m_server, 1, body);
    QCOMPARE(cache.data("SETUP"), QByteArray("kept"));
    cache.loadFiles(m_server, 1);
    QCOMPARE(cache.data("SETUP"), QByteArray("kept"));

    QSignalSpy loaded(&cache, &LocalDB::LogosLoaded);
    cache.storeLogos(m_server, body);
    QCOMPARE(loaded.count(), 0);
}

void TestLocalDB::takeDataHandsOverOnce()
{
    LocalDB cache(folder(), nullptr);
    cache.storeStudyPackage(m_server, 1, replyBody({ { "SETUP", "setup", "t" } }));
    QCOMPARE(cache.data("SETUP"), QByteArray("setup"));
    QCOMPARE(cache.takeData("SETUP"), QByteArray("setup"));
    QVERIFY(cache.takeData("SETUP").isNull());
    QVERIFY(cache.data("SETUP").isNull());
}

void TestLocalDB::logos()
{
    const QByteArray red = pngBytes(Qt::red);
    {
        LocalDB cache(folder(), nullptr);
        QSignalSpy loaded(&cache, &LocalDB::LogosLoaded);
        cache.storeLogos(m_server, replyBody({ { "12", red, "t12" },
                                               { "13", "no picture", "t13" },
                                               { "logo", pngBytes(Qt::blue), "t0" } }));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(cache.logoPixmap(12).toImage().pixelColor(2, 2), QColor(Qt::red));
        QVERIFY(cache.hasLogoEntry(13));
        QVERIFY(cache.logoPixmap(13).isNull());
        QCOMPARE(cache.logoPixmap(0).toImage().pixelColor(2, 2), QColor(Qt::blue));
    }

    LocalDB cache(folder(), nullptr);
    Timestamps map { { "13", "given" } };
    cache.logoTimestamps(m_server, map);
    QCOMPARE(map, (Timestamps { { "0", "t0" }, { "12", "t12" }, { "13", "given" } }));
    Timestamps otherServer;
    cache.logoTimestamps(QStringLiteral("elsewhere"), otherServer);
    QVERIFY(otherServer.isEmpty());

    cache.loadLogos(m_server);
    QCOMPARE(cache.logoPixmap(12).toImage().pixelColor(2, 2), QColor(Qt::red));
    cache.clearLogos();
    QVERIFY(cache.logoPixmap(12).isNull());
}

void TestLocalDB::logosWithoutAFile()
{
    // A plain file where the folder should be: the cache cannot be made.
    QFile blocker(folder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LocalDB cache(folder() + QStringLiteral("/sub"), nullptr);
    QVERIFY(!cache.hasDatabase());
    QSignalSpy loaded(&cache, &LocalDB::LogosLoaded);
    cache.storeLogos(m_server, replyBody({ { "5", pngBytes(Qt::green), "t" } }));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(cache.logoPixmap(5).toImage().pixelColor(1, 1), QColor(Qt::green));

    // The study files still reach the study from memory.
    cache.storeStudyPackage(m_server, 1, replyBody({ { "SETUP", "setup", "t" } }));
    QCOMPARE(cache.takeData("SETUP"), QByteArray("setup"));
    Timestamps map;
    cache.fileTimestamps(m_server, 1, map);
    QVERIFY(map.isEmpty());
    QVERIFY(!cache.deleteEntries(QString(), 0));
}

void TestLocalDB::deleteEntries()
{
    LocalDB cache(folder(), nullptr);
    cache.storeStudyPackage(m_server, 1, replyBody({ { "SETUP", "one", "t" } }));
    cache.storeStudyPackage(m_server, 2, replyBody({ { "SETUP", "two", "t" } }));
    cache.storeStudyPackage(QStringLiteral("other"), 1, replyBody({ { "SETUP", "other", "t" } }));

    QVERIFY(cache.deleteEntries(m_server, 1));
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT ztserver || ':' || ztstudy FROM ztconfig ORDER BY 1"),
             (QStringList { "other:1", "study.example.org:2" }));
    // Memory is left alone.
    QCOMPARE(cache.data("SETUP"), QByteArray("other"));

    // A study number of 0 empties the whole cache, whatever the server.
    QVERIFY(cache.deleteEntries(m_server, 0));
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT count(*) FROM ztconfig"), QStringList { "0" });
}

QTEST_MAIN(TestLocalDB)
#include "tst_localdb.moc"
