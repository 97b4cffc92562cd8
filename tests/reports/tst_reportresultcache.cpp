// Recent report results within a byte budget, most recently used first.
#include "reports/reportresultcache.h"

#include <QtTest>

class tst_ReportResultCache : public QObject
{
    Q_OBJECT
private slots:
    void eviction_data();
    void eviction();
    void takeMovesToTheFront();
    void sameKeyReplaces();
    void oversizedResultRaisesTheBudget();
};

void tst_ReportResultCache::eviction_data()
{
    QTest::addColumn<QList<int>>("sizes"); // stored in order as keys A, B, C, ...
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("used");
    QTest::newRow("second pushes out the first") << QList<int>{60, 50} << QStringList{"B"} << 50;
    QTest::newRow("fits exactly") << QList<int>{60, 40} << QStringList{"B", "A"} << 100;
    QTest::newRow("empty result counts nothing") << QList<int>{100, 0} << QStringList{"B", "A"} << 100;
    QTest::newRow("oldest two go") << QList<int>{30, 30, 30, 90} << QStringList{"D"} << 90;
}

void tst_ReportResultCache::eviction()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QStringList, keys);
    QFETCH(int, used);
    ReportResultCache cache(100);
    for (int i = 0; i < sizes.size(); ++i)
        QVERIFY(cache.insert(QString(QChar('A' + i)), QByteArray(sizes.at(i), 'x'), "head", "foot"));
    QCOMPARE(cache.keys(), keys);
    QCOMPARE(cache.used(), used);
}

void tst_ReportResultCache::takeMovesToTheFront()
{
    ReportResultCache cache(100);
    cache.insert("A", QByteArray(30, 'a'), "Start: 1", "End: 2");
    cache.insert("B", QByteArray(30, 'b'), {}, {});
    const ReportResultCache::Entry *a = cache.take("A");
    QVERIFY(a);
    QCOMPARE(a->header, QStringLiteral("Start: 1"));
    QCOMPARE(a->footer, QStringLiteral("End: 2"));
    cache.insert("C", QByteArray(50, 'c'), {}, {});
    QCOMPARE(cache.keys(), (QStringList{"C", "A"}));
    QVERIFY(!cache.take("never"));
    QCOMPARE(cache.keys(), (QStringList{"C", "A"}));
}

void tst_ReportResultCache::sameKeyReplaces()
{
    ReportResultCache cache(100);
    cache.insert("A", QByteArray(40, 'a'), {}, {});
    cache.insert("B", QByteArray(40, 'b'), {}, {});
    cache.insert("A", QByteArray(50, 'n'), {}, {});
    QCOMPARE(cache.keys(), (QStringList{"A", "B"}));
    QCOMPARE(cache.used(), 90);
    QCOMPARE(cache.take("A")->content, QByteArray(50, 'n'));
}

void tst_ReportResultCache::oversizedResultRaisesTheBudget()
{
    ReportResultCache cache(100);
    cache.insert("A", QByteArray(10, 'a'), {}, {});
    cache.insert("big", QByteArray(150, 'b'), {}, {});
    QCOMPARE(cache.keys(), QStringList{"big"});
    QCOMPARE(cache.budget(), 150);
    QCOMPARE(cache.used(), 150);
    cache.insert("C", QByteArray(100, 'c'), {}, {});
    QCOMPARE(cache.keys(), QStringList{"C"});
    cache.clear();
    QCOMPARE(cache.used(), 0);
    QVERIFY(cache.keys().isEmpty());
}

QTEST_GUILESS_MAIN(tst_ReportResultCache)
#include "tst_reportresultcache.moc"
