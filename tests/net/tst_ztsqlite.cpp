#include "net/storedtext.h"
#include "net/ztsqlite.h"

#include "sqlitecli.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

class TestZTsqlite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void queryDetection_data();
    void queryDetection();
    void createIsStoredOnOneLine();
    void failuresLeaveAMessage_data();
    void failuresLeaveAMessage();

    void boundTextIsStoredLiterally_data();
    void boundTextIsStoredLiterally();
    void bindingKinds_data();
    void bindingKinds();
    void boundWriteRunsOncePerRow();
    void boundQueryKeepsLastRow();

    void fetchTextJoinsColumnsAndRows();
    void fetchTextGivesBlobBytes();
    void fetchRowsAppendsAndKeepsTextForm();
    void columnNamesOfATable();
    void fetchFirstValue_data();
    void fetchFirstValue();
    void findTable_data();
    void findTable();

    void lockedWriteWaitsForTheOtherConnection();
    void lockedWriteFailsLoudlyAfterTheTimeout();

    void storedTextRoundTrip_data();
    void storedTextRoundTrip();
    void storedTextReadsFilesOfEarlierWriters_data();
    void storedTextReadsFilesOfEarlierWriters();
    void damagedStoredTextDecodesToNothing_data();
    void damagedStoredTextDecodesToNothing();

private:
    QString dbPath() const { return m_dir->filePath(QStringLiteral("test.db")); }
    std::unique_ptr<ZTsqlite> openDb();

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestZTsqlite::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

std::unique_ptr<ZTsqlite> TestZTsqlite::openDb()
{
    auto db = std::make_unique<ZTsqlite>(dbPath());
    if (!db->open(false))
        return nullptr;
    db->exec(QStringLiteral("CREATE TABLE t (a TEXT, b INTEGER)"));
    db->exec(QStringLiteral("INSERT INTO t VALUES ('x', 1)"));
    db->exec(QStringLiteral("INSERT INTO t VALUES ('y', 2)"));
    return db;
}

void TestZTsqlite::queryDetection_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("isQuery");
    QTest::addColumn<int>("rows");

    QTest::newRow("select") << "SELECT a FROM t" << true << 2;
    QTest::newRow("lower-case select") << "select a from t" << true << 2;
    QTest::newRow("select after a line break") << "SELECT\na FROM t" << true << 2;
    QTest::newRow("leading blanks") << "  \n SELECT a FROM t" << true << 2;
    QTest::newRow("with clause") << "WITH s AS (SELECT a FROM t) SELECT * FROM s" << true << 2;
    QTest::newRow("pragma with a result") << "PRAGMA table_info(t)" << true << 2;
    QTest::newRow("pragma that sets") << "PRAGMA user_version = 3" << false << 0;
    QTest::newRow("insert") << "INSERT INTO t VALUES ('z', 3)" << false << 0;
    QTest::newRow("insert returning") << "INSERT INTO t VALUES ('z', 3) RETURNING a" << true << 1;
}

void TestZTsqlite::queryDetection()
{
    QFETCH(QString, sql);
    QFETCH(bool, isQuery);
    QFETCH(int, rows);

    auto db = openDb();
    QVERIFY(db);
    QVERIFY2(db->exec(sql), qPrintable(db->lastError()));
    QCOMPARE(db->isQuery(), isQuery);
    SqlRowList fetched;
    SqlRowsGuard guard(fetched);
    QCOMPARE(db->fetchRows(fetched), rows);
}

void TestZTsqlite::createIsStoredOnOneLine()
{
    auto db = openDb();
    QVERIFY(db);
    QVERIFY(db->exec(QStringLiteral("CREATE TABLE u (\n    a    TEXT,\n\tb INTEGER\n)")));
    bool ok = false;
    const QStringList schema = SqliteCli::query(dbPath(), QStringLiteral("SELECT sql FROM sqlite_master WHERE name='u'"), &ok);
    QVERIFY(ok);
    QCOMPARE(schema, QStringList { QStringLiteral("CREATE TABLE u ( a TEXT, b INTEGER )") });
}

void TestZTsqlite::failuresLeaveAMessage_data()
{
    QTest::addColumn<QString>("sql");

    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "  \n ";
    QTest::newRow("syntax error") << "SELEC a FROM t";
    QTest::newRow("missing table") << "INSERT INTO nowhere VALUES (1)";
    QTest::newRow("constraint") << "INSERT INTO k VALUES (1)";
}

void TestZTsqlite::failuresLeaveAMessage()
{
    QFETCH(QString, sql);

    auto db = openDb();
    QVERIFY(db);
    QVERIFY(db->exec(QStringLiteral("CREATE TABLE k (id INTEGER PRIMARY KEY)")));
    QVERIFY(db->exec(QStringLiteral("INSERT INTO k VALUES (1)")));

    QVERIFY(!db->exec(sql));
    QVERIFY2(db->lastError().startsWith(QLatin1String("Error executing SQL: ")), qPrintable(db->lastError()));
    // The object stays usable and the next statement clears the message.
    QVERIFY(db->exec(QStringLiteral("SELECT a FROM t")));
    QVERIFY(db->lastError().isEmpty());

    ZTsqlite closed(dbPath());
    QVERIFY(!closed.exec(QStringLiteral("SELECT 1")));
    QVERIFY(closed.lastError().startsWith(QLatin1String("Error executing SQL: ")));
}

void TestZTsqlite::boundTextIsStoredLiterally_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("single quote") << "O'Brien";
    QTest::newRow("quote that ends the statement") << "x'); DROP TABLE t; --";
    QTest::newRow("double quote") << "say \"hi\"";
    QTest::newRow("percent") << "100%";
    QTest::newRow("underscore") << "a_b";
    QTest::newRow("backslash") << "C:\\data\\";
    QTest::newRow("parameter marker") << ":v1 ? @x $y";
    QTest::newRow("non-ascii") << QStringLiteral("Zürich \u4e2d\u6587");
}

void TestZTsqlite::boundTextIsStoredLiterally()
{
    QFETCH(QString, text);

    auto db = openDb();
    QVERIFY(db);
    SqlRow row { SqlValue(SqlValue::Text, text), SqlValue(SqlValue::Integer, QStringLiteral("7")) };
    QVERIFY2(db->execBound(QStringLiteral("INSERT INTO t (a, b) VALUES (:v1, :v2)"), SqlRowList { &row }),
             qPrintable(db->lastError()));

    SqlRow key { SqlValue(SqlValue::Text, text) };
    QVERIFY(db->execBound(QStringLiteral("SELECT a, b FROM t WHERE a = :v1"), SqlRowList { &key }));
    SqlRowList rows;
    SqlRowsGuard guard(rows);
    QCOMPARE(db->fetchRows(rows), 1);
    QCOMPARE(sqlRowValue(rows.first(), 0)->toString(), text);

    bool ok = false;
    const QStringList counts = SqliteCli::query(dbPath(), QStringLiteral("SELECT count(*) FROM t WHERE b = 7"), &ok);
    QVERIFY(ok);
    QCOMPARE(counts, QStringList { QStringLiteral("1") });
}

void TestZTsqlite::bindingKinds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("storedType");
    QTest::addColumn<QString>("storedText");

    QTest::newRow("text") << 0 << QVariant(QStringLiteral("abc")) << "text" << "abc";
    QTest::newRow("integer") << 1 << QVariant(QStringLiteral("-42")) << "integer" << "-42";
    QTest::newRow("integer with a letter stays text") << 1 << QVariant(QStringLiteral("12a")) << "text" << "12a";
    QTest::newRow("float") << 2 << QVariant(QStringLiteral("2.5")) << "real" << "2.5";
    QTest::newRow("float that is no number") << 2 << QVariant(QStringLiteral("n/a")) << "text" << "n/a";
    QTest::newRow("blob") << 3 << QVariant(QByteArray("\x01\x02", 2)) << "blob" << "0102";
    QTest::newRow("empty text is null") << 0 << QVariant(QString()) << "null" << "";
    QTest::newRow("empty blob is null") << 3 << QVariant(QByteArray()) << "null" << "";
    QTest::newRow("invalid variant is null") << 1 << QVariant() << "null" << "";
}

void TestZTsqlite::bindingKinds()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, storedType);
    QFETCH(QString, storedText);

    auto db = openDb();
    QVERIFY(db);
    QVERIFY(db->exec(QStringLiteral("CREATE TABLE v (x)")));
    SqlRow row { SqlValue(type, value) };
    QVERIFY2(db->execBound(QStringLiteral("INSERT INTO v VALUES (:v1)"), SqlRowList { &row }), qPrintable(db->lastError()));

    bool ok = false;
    const QStringList stored = SqliteCli::query(
            dbPath(), QStringLiteral("SELECT typeof(x) || '|' || CASE typeof(x) WHEN 'blob' THEN hex(x) "
                                     "ELSE ifnull(x, '') END FROM v"), &ok);
    QVERIFY(ok);
    QCOMPARE(stored, QStringList { storedType + QLatin1Char('|') + storedText });
}

void TestZTsqlite::boundWriteRunsOncePerRow()
{
    auto db = openDb();
    QVERIFY(db);
    QVERIFY(db->exec(QStringLiteral("CREATE TABLE w (a TEXT, b TEXT, c TEXT)")));
    SqlRow full { SqlValue(0, QStringLiteral("1")), SqlValue(0, QStringLiteral("2")), SqlValue(0, QStringLiteral("3")),
                  SqlValue(0, QStringLiteral("beyond the parameters")) };
    SqlRow empty;
    SqlRow shortRow { SqlValue(0, QStringLiteral("only")) };
    QVERIFY(db->execBound(QStringLiteral("INSERT INTO w VALUES (:v1, :v2, :v3)"),
                          SqlRowList { &full, nullptr, &empty, &shortRow }));

    const QStringList stored = SqliteCli::query(
            dbPath(), QStringLiteral("SELECT a, ifnull(b,'NULL'), ifnull(c,'NULL') FROM w ORDER BY rowid"));
    QCOMPARE(stored, (QStringList { QStringLiteral("1|2|3"), QStringLiteral("only|NULL|NULL") }));

    // A statement with parameters but no rows writes nothing and is no failure.
    QVERIFY(db->exec(QStringLiteral("INSERT INTO w VALUES (:v1, :v2, :v3)")));
    QVERIFY(db->execBound(QStringLiteral("INSERT INTO w VALUES (:v1, :v2, :v3)"), SqlRowList {}));
    QCOMPARE(SqliteCli::query(dbPath(), QStringLiteral("SELECT count(*) FROM w")), QStringList { QStringLiteral("2") });

    // The run stops at the first row that fails.
    QVERIFY(db->exec(QStringLiteral("CREATE TABLE k (id INTEGER PRIMARY KEY)")));
    SqlRow one { SqlValue(1, QStringLiteral("1")) };
    SqlRow two { SqlValue(1, QStringLiteral("2")) };
    QVERIFY(!db->execBound(QStringLiteral("INSERT INTO k VALUES (:v1)"), SqlRowList { &one, &one, &two }));
    QVERIFY(db->lastError().contains(QLatin1String("UNIQUE")));
    QCOMPARE(SqliteCli::query(dbPath(), QStringLiteral("SELECT id FROM k")), QStringList { QStringLiteral("1") });
}

void TestZTsqlite::boundQueryKeepsLastRow()
{
    auto db = openDb();
    QVERIFY(db);
    SqlRow x { SqlValue(0, QStringLiteral("x")) };
    SqlRow y { SqlValue(0, QStringLiteral("y")) };
    QVERIFY(db->execBound(QStringLiteral("SELECT b FROM t WHERE a = :v1"), SqlRowList { &x, &y }));
    SqlRowList rows;
    SqlRowsGuard guard(rows);
    QCOMPARE(db->fetchRows(rows), 1);
    QCOMPARE(sqlRowValue(rows.first(), 0)->toInt(), 2);
}

void TestZTsqlite::fetchTextJoinsColumnsAndRows()
{
    auto db = openDb();
    QVERIFY(db);
    QVERIFY(db->exec(QStringLiteral("INSERT INTO t VALUES (NULL, 3)")));
    QVERIFY(db->exec(QStringLiteral("SELECT a, b FROM t ORDER BY b")));
    QByteArray out;
    bool isBlob = true;
    QCOMPARE(db->fetchText(out, isBlob), 3);
    QCOMPARE(out, QByteArray("x|1\r\ny|2\r\n|3\r\n"));
    QVERIFY(!isBlob);
    // The statement is gone after fetchText.
    QCOMPARE(db->fetchText(out, isBlob), 0);
}

void TestZTsqlite::fetchTextGivesBlobBytes()
{
    auto db = openDb();
    QVERIFY(db);
    QVERIFY(db->exec(QStringLiteral("CREATE TABLE b (x BLOB)")));
    const QByteArray bytes("\x00\x89PNG\r\n", 7);
    SqlRow row { SqlValue(SqlValue::Blob, bytes) };
    QVERIFY(db->execBound(QStringLiteral("INSERT INTO b VALUES (:v1)"), SqlRowList { &row }));
    QVERIFY(db->exec(QStringLiteral("SELECT x FROM b")));
    QByteArray out("previous");
    bool isBlob = false;
    QCOMPARE(db->fetchText(out, isBlob), 1);
    QCOMPARE(out, bytes);
    QVERIFY(isBlob);
}

void TestZTsqlite::fetchRowsAppendsAndKeepsTextForm()
{
    auto db = openDb();
    QVERIFY(db);
    QVERIFY(db->exec(QStringLiteral("CREATE TABLE n (i INTEGER, f REAL, s TEXT, z)")));
    QVERIFY(db->exec(QStringLiteral("INSERT INTO n VALUES (12, 1.5, 'txt', NULL)")));
    QVERIFY(db->exec(QStringLiteral("INSERT INTO n VALUES (-3, 0.25, '', NULL)")));

    SqlRowList rows;
    SqlRowsGuard guard(rows);
    for (int i = 0; i < 3; ++i)
        rows.append(new SqlRow);
    QVERIFY(db->exec(QStringLiteral("SELECT i, f, s, z FROM n ORDER BY rowid")));
    QCOMPARE(db->fetchRows(rows), 5);
    const SqlRow *first = rows.at(3);
    QCOMPARE(first->size(), 4);
    QCOMPARE(first->at(0).type, int(SqlValue::Integer));
    QCOMPARE(first->at(0).toString(), QStringLiteral("12"));
    QCOMPARE(first->at(0).toInt(), 12);
    QCOMPARE(first->at(1).type, int(SqlValue::Float));
    QCOMPARE(first->at(1).toString(), QStringLiteral("1.5"));
    QCOMPARE(first->at(2).toString(), QStringLiteral("txt"));
    QCOMPARE(first->at(3).type, int(SqlValue::Text));
    QVERIFY(first->at(3).toString().isEmpty());
    QCOMPARE(rows.at(4)->at(0).toInt(), -3);
    QCOMPARE(sqlRowValue(first, 4), nullptr);
    QCOMPARE(sqlRowValue(first, -1), nullptr);
}

void TestZTsqlite::columnNamesOfATable()
{
    auto db = openDb();
    QVERIFY(db);
    QVERIFY(db->exec(QStringLiteral("SELECT * FROM t LIMIT 0")));
    QByteArray names;
    QCOMPARE(db->columnNames(names), 2);
    QCOMPARE(names, QByteArray("a|b"));
}

// A second program writing the same file while the first holds its write lock
// waits for the lock instead of losing its row.
void TestZTsqlite::fetchFirstValue_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("value");

    QTest::newRow("one row") << "SELECT a FROM t WHERE b = 2" << 1 << "y";
    QTest::newRow("first of several") << "SELECT a FROM t ORDER BY b" << 2 << "x";
    QTest::newRow("no row") << "SELECT a FROM t WHERE b = 9" << 0 << "";
}

void TestZTsqlite::fetchFirstValue()
{
    QFETCH(QString, sql);
    QFETCH(int, rows);
    QFETCH(QString, value);

    auto db = openDb();
    QVERIFY(db);
    QVERIFY(db->exec(sql));
    SqlValue found(SqlValue::Text, QStringLiteral("stale"));
    QCOMPARE(db->fetchFirstValue(found), rows);
    QCOMPARE(found.toString(), value);
}

void TestZTsqlite::findTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");

    QTest::newRow("as written") << "t" << true;
    QTest::newRow("other letter case") << "T" << true;
    QTest::newRow("missing") << "u" << false;
    QTest::newRow("quote in the name") << "t' OR '1'='1" << false;
}

void TestZTsqlite::findTable()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);

    auto db = openDb();
    QVERIFY(db);
    bool found = !exists;
    QVERIFY2(db->findTable(name, found), qPrintable(db->lastError()));
    QCOMPARE(found, exists);

    db->close();
    QVERIFY(!db->findTable(name, found));
    QVERIFY(!found);
    QVERIFY(!db->lastError().isEmpty());
}

void TestZTsqlite::lockedWriteWaitsForTheOtherConnection()
{
    auto first = openDb();
    QVERIFY(first);
    QVERIFY(first->exec(QStringLiteral("BEGIN IMMEDIATE")));
    QVERIFY(first->exec(QStringLiteral("INSERT INTO t VALUES ('first', 10)")));

    QSemaphore started;
    bool secondWritten = false;
    QString secondError;
    std::thread writer([&] {
        ZTsqlite second(dbPath());
        if (!second.open(false))
            return;
        started.release();
        secondWritten = second.exec(QStringLiteral("INSERT INTO t VALUES ('second', 20)"));
        secondError = second.lastError();
    });
    started.acquire();
    QThread::msleep(300);
    QVERIFY(first->exec(QStringLiteral("COMMIT")));
    writer.join();

    QVERIFY2(secondWritten, qPrintable(secondError));
    QCOMPARE(SqliteCli::query(dbPath(), QStringLiteral("SELECT a FROM t WHERE b >= 10 ORDER BY b")),
             (QStringList { QStringLiteral("first"), QStringLiteral("second") }));
}

void TestZTsqlite::lockedWriteFailsLoudlyAfterTheTimeout()
{
    auto first = openDb();
    QVERIFY(first);
    QVERIFY(first->exec(QStringLiteral("BEGIN IMMEDIATE")));

    ZTsqlite second(dbPath());
    QVERIFY(second.open(false));
    second.setBusyTimeout(50);
    QVERIFY(!second.exec(QStringLiteral("INSERT INTO t VALUES ('second', 20)")));
    QVERIFY2(second.lastError().contains(QLatin1String("locked")), qPrintable(second.lastError()));
    QVERIFY(first->exec(QStringLiteral("ROLLBACK")));
}

void TestZTsqlite::storedTextRoundTrip_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("entry with colons") << "server:user:pa:ss";
    QTest::newRow("one character") << "x";
    QTest::newRow("non-ascii") << QStringLiteral("s\u00e9rveur:\u00fcser:\u5bc6\u7801");
    QTest::newRow("long") << QString(5000, QLatin1Char('a'));
}

void TestZTsqlite::storedTextRoundTrip()
{
    QFETCH(QString, text);

    const QString encoded = encodeStoredText(text);
    QVERIFY(!encoded.isEmpty());
    if (text.size() > 3)
        QVERIFY(!encoded.contains(text));
    QCOMPARE(decodeStoredText(encoded), text);
    QCOMPARE(decodeStoredText(encodeStoredText(text)), text);
    QVERIFY(encodeStoredText(QString()).isEmpty());
    QVERIFY(decodeStoredText(QString()).isEmpty());
}

// Texts encoded by other writers of the same format (zlib stream in Base64, one
// leading character) still read; these were made with Python's zlib.
void TestZTsqlite::storedTextReadsFilesOfEarlierWriters_data()
{
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<QString>("text");

    QTest::newRow("colons in the password")
            << "eJwLLC4pTanUS61IzC3ISdXLL0q3SszJTE61Kki0Ki62Ks8vSgEA9AsNdA=="
            << "study.example.org:alice:pa:ss:word";
    QTest::newRow("utf-8") << "eJyLKk4tKkstskrKT7IqOLykuLj88LaiFABsMgoc"
                           << QStringLiteral("server:bob:p\u00e4ssw\u00f6rd");
}

void TestZTsqlite::storedTextReadsFilesOfEarlierWriters()
{
    QFETCH(QString, encoded);
    QFETCH(QString, text);
    QCOMPARE(decodeStoredText(encoded), text);
}

void TestZTsqlite::damagedStoredTextDecodesToNothing_data()
{
    QTest::addColumn<QString>("encoded");

    const QString good = QStringLiteral("eJwLLC4pTanUS61IzC3ISdXLL0q3SszJTE61Kki0Ki62Ks8vSgEA9AsNdA==");
    QString flipped = good;
    flipped[20] = flipped[20] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    QTest::newRow("one character changed") << flipped;
    QTest::newRow("cut short") << good.left(good.size() / 2);
    QTest::newRow("checksum cut off") << QString::fromLatin1(QByteArray::fromBase64(good.toLatin1()).chopped(4).toBase64());
    QTest::newRow("not base64 of compressed data") << "hello world";
    QTest::newRow("plain text with colons") << "server:user:password";
    // A stream that decompresses but is no UTF-8 text.
    QTest::newRow("not utf-8") << QString::fromLatin1(qCompress(QByteArray("A\xff\xfe:u:p")).mid(4).toBase64());
}

void TestZTsqlite::damagedStoredTextDecodesToNothing()
{
    QFETCH(QString, encoded);
    QCOMPARE(decodeStoredText(encoded), QString());
}

QTEST_GUILESS_MAIN(TestZTsqlite)
#include "tst_ztsqlite.moc"
