#include "records/custrecord.h"
#include "records/fieldqclist.h"
#include "records/modulerecord.h"
#include "records/qc_record.h"
#include "records/qcrecmap.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QtTest>

namespace {

QC_record *query(int field, int category, uint status = 1, int usage = 1)
{
    auto *q = new QC_record(field);
    q->setCategory(category);
    q->status = status;
    q->usage = usage;
    return q;
}

RSN_record *reason(int field, uint status = 3)
{
    auto *r = new RSN_record(field);
    r->status = status;
    return r;
}

} // namespace

// The rules for a record's queries and reasons: one per field and category,
// the working copy's stand in for the record's own, the usage filters, and
// adoption after saving. Module records and listing rows sit beside them.
class TestQcRecMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneQueryPerFieldAndCategory();
    void deletedQueriesFirst();
    void linkedMapStandsIn();
    void usageFilters();
    void outstandingCategories();
    void reasonsPerField();
    void adoption();
    void moduleRecord();
    void listingRows_data();
    void listingRows();
};

void TestQcRecMap::oneQueryPerFieldAndCategory()
{
    Record record(QStringLiteral("1|1|0000/0000000|7|20|3|1001|a|b|0|*|*|"));
    QC_record *first = query(7, 1);
    record.addQuery(first);
    record.addQuery(first);
    QCOMPARE(record.queries.queriesOfField(7, true).size(), 1);
    QC_record *second = query(7, 1, 2);
    record.addQuery(second);
    QCOMPARE(record.queries.queriesOfField(7, true), QList<QC_record *>{second});
    record.addQuery(query(7, 3));
    QCOMPARE(record.queries.categoriesOfField(7), (QList<int>{1, 3}));
    record.removeQuery(7, 1);
    QCOMPARE(record.queries.categoriesOfField(7), QList<int>{3});
    record.addQuery(nullptr);
    QCOMPARE(record.queryOfField(8), nullptr);
}

void TestQcRecMap::deletedQueriesFirst()
{
    QcRecMap map;
    QC_record *a = map.addQuery(query(7, 1));
    QC_record *b = map.addQuery(query(7, 2));
    QC_record *c = map.addQuery(query(7, 3, 7));
    QC_record *d = map.addQuery(query(7, 4, 7));
    QCOMPARE(map.fieldList(7, false)->queries(true), (QList<QC_record *>{d, c, a, b}));
    QCOMPARE(map.queriesOfField(7, false), (QList<QC_record *>{a, b}));
    map.fieldList(7, false)->deleteAll();
    QVERIFY(map.fieldList(7, false));
    QCOMPARE(map.queriesOfField(7, true).size(), 0);
}

void TestQcRecMap::linkedMapStandsIn()
{
    Record record(QStringLiteral("1|1|0000/0000000|7|20|3|1001|a|b|0|*|*|"));
    record.addQuery(query(7, 1));
    QC_record *ownOther = query(7, 2);
    record.addQuery(ownOther);
    QC_record *ownThird = query(7, 3);
    record.addQuery(ownThird);
    {
        Record copy(record.toLine() + QLatin1Char('|'));
        record.setWorkingCopy(&copy);
        QC_record *edited = query(7, 1, 0);
        copy.addQuery(edited);
        copy.addQuery(query(7, 3, 7));
        QCOMPARE(record.queries.queriesOfField(7, false), (QList<QC_record *>{edited, ownOther}));
        QCOMPARE(record.firstQuery(7), edited);
        QCOMPARE(record.queryOfField(7)->category(), 1);
        QCOMPARE(record.queries.allQueries(false), (QList<QC_record *>{edited, ownOther}));
        QCOMPARE(record.queries.allQueries(true).size(), 3);
    }
    QCOMPARE(record.queries.queriesOfField(7, false).size(), 3);
}

void TestQcRecMap::usageFilters()
{
    Record record(QStringLiteral("1|1|0000/0000000|7|20|3|1001|a|b|0|*|*|"));
    record.queries.setUsageFilter(false, false);
    record.addQuery(query(7, 1, 0, 2));
    QCOMPARE(record.queries.countVisibleQueries(false), 0);
    QCOMPARE(record.countPendingQueries(7), 0);

    Record copy(record.toLine() + QLatin1Char('|'));
    record.setWorkingCopy(&copy);
    QCOMPARE(copy.queries.showInternal(), false);
    copy.addQuery(query(7, 2, 0, 2));
    // The copy's internal query is counted by the usage filter since the
    // record lacks it, but not by the strict one.
    QCOMPARE(record.queries.countVisibleQueries(false), 1);
    QCOMPARE(record.countPendingQueries(7), 0);
    record.queries.setUsageFilter(false, true);
    QCOMPARE(record.countPendingQueries(7), 2);
    record.addQuery(query(7, 2, 0, 1));
    record.queries.setUsageFilter(false, false);
    QCOMPARE(record.countPendingQueries(7), 1);
}

void TestQcRecMap::outstandingCategories()
{
    Record record(QStringLiteral("1|1|0000/0000000|7|20|3|1001|a|b|0|*|*|"));
    record.addQuery(query(7, 1, 2));
    record.addQuery(query(7, 22, 1));
    record.addQuery(query(7, 23, 6));
    record.addQuery(query(8, 3, 4));
    QCOMPARE(record.countOutstandingQueries(7, false), 1);
    QCOMPARE(record.countOutstandingQueries(7, true), 3);
    QCOMPARE(record.countResolvedQueries(8), 1);
    QCOMPARE(record.countOpenQueries(), 1);
    QList<QC_record *> all;
    QCOMPARE(record.collectQueries(all), 4);
}

void TestQcRecMap::reasonsPerField()
{
    Record record(QStringLiteral("1|1|0000/0000000|7|20|3|1001|a|b|0|*|*|"));
    RSN_record *first = reason(7);
    record.addReason(first);
    record.addReason(first);
    QCOMPARE(record.reasons.size(), 1);
    RSN_record *second = reason(7, 1);
    record.addReason(second);
    QCOMPARE(record.reasons, QList<RSN_record *>{second});
    QCOMPARE(record.findReason(7, true), second);
    RSN_record probe(7);
    QVERIFY(record.removeReasonLike(&probe));
    QVERIFY(!record.removeReasonLike(&probe));
    QVERIFY(record.reasons.isEmpty());
}

void TestQcRecMap::adoption()
{
    Record saved(QStringLiteral("1|1|0000/0000000|7|20|3|1001|a|b|0|*|*|"));
    saved.isNew = true;
    QC_record *kept = query(7, 1);
    kept->changed = true;
    saved.addQuery(kept);
    saved.addReason(reason(8, 4));

    Record edited(saved.toLine() + QLatin1Char('|'));
    QC_record *newer = query(7, 2);
    edited.addQuery(query(7, 1, 0));
    edited.addQuery(newer);
    edited.addQuery(query(7, 3, 7));
    RSN_record *moved = reason(9);
    edited.addReason(reason(8, 1));
    edited.addReason(moved);

    saved.adoptQueriesAndReasons(&edited);
    QVERIFY(!saved.isNew);
    QVERIFY(!kept->changed);
    QCOMPARE(saved.queries.queriesOfField(7, true), (QList<QC_record *>{kept, newer}));
    QCOMPARE(saved.reasons, QList<RSN_record *>{moved});
    QCOMPARE(edited.queries.allQueries(true).size(), 0);
    QVERIFY(edited.reasons.isEmpty());
    saved.adoptQueriesAndReasons(nullptr);
}

void TestQcRecMap::moduleRecord()
{
    ModuleRecord row(3);
    QCOMPARE(row.valueCount(), 15);
    QCOMPARE(row.sourcePosition(6), 6);
    QCOMPARE(row.sourcePosition(7), -1);
    QCOMPARE(row.sourcePosition(9), -1);
    QCOMPARE(row.sourcePosition(99), -1);
    row.setSourcePosition(10, 12);
    row.setValue(8, QStringLiteral("4"));
    QCOMPARE(row.intValue8(), 4);
    QC_record other(30);
    QVERIFY(!row.addQueryIfOwnField(&other));
    QCOMPARE(row.queries.countVisibleQueries(true), 0);
    QVERIFY(row.addReasonIfOwnField(reason(12)));
    RSN_record *replacement = reason(12, 2);
    QVERIFY(row.addReasonIfOwnField(replacement));
    QCOMPARE(row.reasonAt(10), replacement);
    QCOMPARE(row.reasonAt(7), nullptr);

    row.setValue(2, QStringLiteral("0001/0000001"));
    row.addImage(QStringLiteral("0000/0000002"), QStringLiteral("x"));
    row.addImage(QStringLiteral("0002/000002"), QStringLiteral("x"));
    row.addImage(QStringLiteral("0002/0000002"), QStringLiteral("page 2"));
    row.addImage(QStringLiteral("0002/0000002"), QStringLiteral("again"));
    QCOMPARE(row.imageIds(), QList<QString>{QStringLiteral("0002/0000002")});
    QCOMPARE(row.imageTexts(), QList<QString>{QStringLiteral("page 2")});
    QCOMPARE(row.imageCount(), 2);
    row.values.last() = QStringLiteral("m");
    QCOMPARE(row.lastField(), QStringLiteral("m"));
    QCOMPARE(row.toLine().count(QLatin1Char('|')), 14);
}

void TestQcRecMap::listingRows_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<quint64>("subject");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("six sections without closing |") << "1001|3|20|0|0|0" << quint64(1001) << QStringList();
    QTest::newRow("values closed by |") << "1001|3|20|0|0|0|a||c|" << quint64(1001) << QStringList{"a", "", "c"};
    QTest::newRow("bad subject") << "x|3|20|0|0|0|a|" << quint64(0) << QStringList{"a"};
}

void TestQcRecMap::listingRows()
{
    QFETCH(QString, line);
    QFETCH(quint64, subject);
    QFETCH(QStringList, values);
    CustRecord row(line);
    QCOMPARE(row.subjectId, subject);
    QCOMPARE(row.values, values);
    QCOMPARE(row.valueFlags.size(), values.size());
    QCOMPARE(row.rowKind, 0);
}

QTEST_GUILESS_MAIN(TestQcRecMap)
#include "tst_qcrecmap.moc"
