#include "base/subjectaliastable.h"

#include <QtTest>

class TestSubjectAliasTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aliasValidity_data();
    void aliasValidity();
    void subjectIds();
    void addRefusesDuplicates();
    void growsAndStaysSorted();
    void lookups();
    void detachAndRemove();
    void replace();
    void replaceWithAnAliasOfAnotherSubjectKeepsTheOld();
    void nullTable();
};

void TestSubjectAliasTable::aliasValidity_data()
{
    QTest::addColumn<QByteArray>("alias");
    QTest::addColumn<int>("valid");

    const QByteArray twoByte("\xC3\xA9");
    QTest::newRow("plain") << QByteArray("SUBJ-001") << 1;
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("30 two-byte characters") << twoByte.repeated(30) << 1;
    QTest::newRow("31 two-byte characters") << twoByte.repeated(31) << 0;
    QTest::newRow("leading hyphen") << QByteArray("-A1") << 0;
    QTest::newRow("leading underscore") << QByteArray("_A1") << 0;
    QTest::newRow("leading full stop") << QByteArray(".A1") << 0;
    QTest::newRow("hyphen, underscore, stop later") << QByteArray("A-1_2.3(4)") << 1;
    QTest::newRow("space") << QByteArray("A 1") << 0;
    QTest::newRow("tab") << QByteArray("A\t1") << 0;
    QTest::newRow("vertical bar") << QByteArray("A|1") << 0;
    QTest::newRow("comma") << QByteArray("A,1") << 0;
    QTest::newRow("slash") << QByteArray("A/1") << 0;
    QTest::newRow("backslash") << QByteArray("A\\1") << 0;
    QTest::newRow("grave accent") << QByteArray("A`1") << 0;
    QTest::newRow("vertical tab passes") << QByteArray("A\v1") << 1;
    QTest::newRow("non-ASCII first byte") << QByteArray("\xC3\xA9t\xC3\xA9") << 1;
}

void TestSubjectAliasTable::aliasValidity()
{
    QFETCH(QByteArray, alias);
    QFETCH(int, valid);
    QCOMPARE(isValidAliasText(alias.constData()), valid);
}

void TestSubjectAliasTable::subjectIds()
{
    QCOMPARE(isValidSubjectId(0), 0);
    QCOMPARE(isValidSubjectId(1), 1);
    QCOMPARE(isValidSubjectId(Q_UINT64_C(281474976710655)), 1);
    QCOMPARE(isValidSubjectId(Q_UINT64_C(281474976710656)), 0);
}

void TestSubjectAliasTable::addRefusesDuplicates()
{
    SubjectAliasTablePtr table(subjectAliasTableNew());
    QCOMPARE(subjectAliasTableAdd(table.get(), 7, "A7"), 1);
    QCOMPARE(subjectAliasTableAdd(table.get(), 7, "B7"), 0);
    QCOMPARE(subjectAliasTableAdd(table.get(), 8, "A7"), 0);
    QCOMPARE(subjectAliasTableAdd(table.get(), 0, "Z"), 0);
    QCOMPARE(table->count, 1);
    QCOMPARE(subjectAliasTableAliasOf(table.get(), 7), QByteArray("A7"));
    QCOMPARE(subjectAliasTableIdOf(table.get(), "A7"), quint64(7));
}

void TestSubjectAliasTable::growsAndStaysSorted()
{
    SubjectAliasTablePtr table(subjectAliasTableNew());
    QCOMPARE(table->capacity, 128);
    // Ids descending and aliases in a different order, so both indexes insert in the middle.
    for (int i = 0; i < 129; ++i) {
        const quint64 id = quint64(1000 - i);
        const QByteArray alias = "S" + QByteArray::number((i * 37) % 129);
        QCOMPARE(subjectAliasTableAdd(table.get(), id, alias.constData()), 1);
    }
    QCOMPARE(table->count, 129);
    QCOMPARE(table->capacity, 256);
    QCOMPARE(table->byId.size(), 256);
    for (int i = 1; i < table->count; ++i) {
        QVERIFY(table->byId.at(i - 1)->id < table->byId.at(i)->id);
        QVERIFY(table->byAlias.at(i - 1)->alias < table->byAlias.at(i)->alias);
    }
    QVERIFY(!table->byId.at(129));
    QVERIFY(!table->byAlias.at(255));
    for (int i = 0; i < 129; ++i) {
        const QByteArray alias = "S" + QByteArray::number((i * 37) % 129);
        QCOMPARE(subjectAliasTableIdOf(table.get(), alias.constData()), quint64(1000 - i));
    }
    subjectAliasTableClear(table.get());
    QCOMPARE(table->count, 0);
    QCOMPARE(table->capacity, 256);
}

void TestSubjectAliasTable::lookups()
{
    SubjectAliasTablePtr table(subjectAliasTableNew());
    subjectAliasTableAdd(table.get(), 5, "\xC3\xA9" "5");
    subjectAliasTableAdd(table.get(), 6, "Z6");
    QCOMPARE(subjectAliasTableIdOf(table.get(), ""), quint64(0));
    QCOMPARE(subjectAliasTableIdOf(table.get(), nullptr), quint64(0));
    QCOMPARE(subjectAliasTableAliasOf(table.get(), 42), QByteArray(""));
    QCOMPARE(subjectAliasTableDisplayText(table.get(), 42), QByteArray("42"));
    QCOMPARE(subjectAliasTableDisplayText(table.get(), 6), QByteArray("Z6"));
    // Bytes compare unsigned: the accented alias sorts after the ASCII one.
    QCOMPARE(table->byAlias.at(1)->id, quint64(5));
}

void TestSubjectAliasTable::detachAndRemove()
{
    SubjectAliasTablePtr table(subjectAliasTableNew());
    subjectAliasTableAdd(table.get(), 1, "A");
    subjectAliasTableAdd(table.get(), 2, "B");
    subjectAliasTableAdd(table.get(), 3, "C");

    std::unique_ptr<SubjectAliasEntry> entry = subjectAliasTableDetach(table.get(), 2);
    QVERIFY(entry);
    QCOMPARE(entry->alias, QByteArray("B"));
    QCOMPARE(table->count, 2);
    QCOMPARE(subjectAliasTableIdOf(table.get(), "B"), quint64(0));
    QVERIFY(!table->byId.at(2));
    QVERIFY(!subjectAliasTableDetach(table.get(), 2));

    QCOMPARE(subjectAliasTableRemove(table.get(), 1), 1);
    QCOMPARE(subjectAliasTableRemove(table.get(), 1), 0);
    QCOMPARE(subjectAliasTableAliasOf(table.get(), 3), QByteArray("C"));
}

void TestSubjectAliasTable::replace()
{
    SubjectAliasTablePtr table(subjectAliasTableNew());
    subjectAliasTableAdd(table.get(), 1, "A");
    QCOMPARE(subjectAliasTableReplace(table.get(), 1, "B"), 1);
    QCOMPARE(subjectAliasTableAliasOf(table.get(), 1), QByteArray("B"));
    QCOMPARE(subjectAliasTableIdOf(table.get(), "A"), quint64(0));
    QCOMPARE(subjectAliasTableReplace(table.get(), 1, "B"), 1);
    QCOMPARE(subjectAliasTableReplace(table.get(), 1, "bad alias"), 0);
    QCOMPARE(subjectAliasTableAliasOf(table.get(), 1), QByteArray("B"));
    QCOMPARE(subjectAliasTableReplace(table.get(), 99, "C"), 0);
    QCOMPARE(table->count, 1);
}

void TestSubjectAliasTable::replaceWithAnAliasOfAnotherSubjectKeepsTheOld()
{
    SubjectAliasTablePtr table(subjectAliasTableNew());
    subjectAliasTableAdd(table.get(), 1, "A");
    subjectAliasTableAdd(table.get(), 2, "B");
    QCOMPARE(subjectAliasTableReplace(table.get(), 1, "B"), 0);
    QCOMPARE(subjectAliasTableAliasOf(table.get(), 1), QByteArray("A"));
    QCOMPARE(subjectAliasTableAliasOf(table.get(), 2), QByteArray("B"));
    QCOMPARE(table->count, 2);
}

void TestSubjectAliasTable::nullTable()
{
    QCOMPARE(subjectAliasTableAdd(nullptr, 1, "A"), 0);
    QCOMPARE(subjectAliasTableAliasOf(nullptr, 1), QByteArray(""));
    QCOMPARE(subjectAliasTableIdOf(nullptr, "A"), quint64(0));
    QCOMPARE(subjectAliasTableReplace(nullptr, 1, "A"), 0);
    QCOMPARE(subjectAliasTableRemove(nullptr, 1), 0);
    subjectAliasTableFree(nullptr);
}

QTEST_APPLESS_MAIN(TestSubjectAliasTable)
#include "tst_subjectaliastable.moc"
