#include "base/characterclasses.h"

#include <QtTest>

#include <map>

class TestCharacterClasses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableRowsPerClass();
    void lookups_data();
    void lookups();
    void utf8Length_data();
    void utf8Length();
    void truncate_data();
    void truncate();
    void substring_data();
    void substring();
    void decode_data();
    void decode();
    void decodeStopsAtTheGivenSize();
};

void TestCharacterClasses::tableRowsPerClass()
{
    const CharacterClassRow *table = characterClassTable();
    QCOMPARE(characterClassTableSize(), 10456);
    QCOMPARE(table[0].codePoint, 0x0009u);
    QCOMPARE(table[characterClassTableSize() - 1].codePoint, 0x1F773u);

    std::map<quint32, int> rows;
    for (int i = 0; i < characterClassTableSize(); ++i) {
        if (i > 0)
            QVERIFY2(table[i - 1].codePoint < table[i].codePoint, "table must ascend for binary search");
        ++rows[table[i].characterClass];
    }
    QCOMPARE(rows[1], 1467);
    QCOMPARE(rows[2], 1759);
    QCOMPARE(rows[3], 598);
    QCOMPARE(rows[4], 24);
    QCOMPARE(rows[5], 1100);
    QCOMPARE(rows[6], 5508);
}

void TestCharacterClasses::lookups_data()
{
    QTest::addColumn<qint32>("codePoint");
    QTest::addColumn<int>("characterClass");
    QTest::addColumn<qint32>("lower");

    QTest::newRow("A") << 0x41 << 1 << 0x61;
    QTest::newRow("a stays") << 0x61 << 2 << 0x61;
    QTest::newRow("upsilon with hook has no partner") << 0x3D2 << 1 << 0x3D2;
    QTest::newRow("roman numeral one is a number") << 0x2160 << 5 << 0x2160;
    QTest::newRow("feminine ordinal was a small letter") << 0xAA << 2 << 0xAA;
    QTest::newRow("masculine ordinal was a small letter") << 0xBA << 2 << 0xBA;
    QTest::newRow("section sign was a symbol") << 0xA7 << 6 << 0xA7;
    QTest::newRow("pilcrow was a symbol") << 0xB6 << 6 << 0xB6;
    QTest::newRow("Cherokee was no upper-case letter") << 0x13A0 << 0 << 0x13A0;
    QTest::newRow("Georgian lower letters had no class") << 0x10D0 << 0 << 0x10D0;
    QTest::newRow("Georgian capital") << 0x10A0 << 1 << 0x2D00;
    QTest::newRow("no-break space") << 0xA0 << 4 << 0xA0;
    QTest::newRow("vertical tab") << 0x0B << 0 << 0x0B;
    QTest::newRow("next line") << 0x85 << 0 << 0x85;
    QTest::newRow("Mongolian vowel separator") << 0x180E << 4 << 0x180E;
    QTest::newRow("CJK ideograph") << 0x4E00 << 0 << 0x4E00;
    QTest::newRow("comma") << 0x2C << 3 << 0x2C;
    QTest::newRow("dollar") << 0x24 << 6 << 0x24;
    QTest::newRow("negative byte value") << qint32(static_cast<signed char>(0xC3)) << 0 << qint32(static_cast<signed char>(0xC3));
}

void TestCharacterClasses::lookups()
{
    QFETCH(qint32, codePoint);
    QFETCH(int, characterClass);
    QFETCH(qint32, lower);

    QCOMPARE(int(characterClassOf(codePoint)), characterClass);
    QCOMPARE(isLetterOrNumber(codePoint), characterClass == 1 || characterClass == 2 || characterClass == 5);
    QCOMPARE(isPunctuationOrSymbol(codePoint), characterClass == 3 || characterClass == 6);
    QCOMPARE(isWhiteSpaceChar(codePoint), characterClass == 4);
    QCOMPARE(toLowerChar(codePoint), lower);
}

void TestCharacterClasses::utf8Length_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("length");
    QTest::newRow("e acute and a") << QByteArray("\xC3\xA9" "a") << 2;
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("four-byte character") << QByteArray("\xF0\x9F\x98\x80!") << 2;
}

void TestCharacterClasses::utf8Length()
{
    QFETCH(QByteArray, text);
    QFETCH(int, length);
    QCOMPARE(::utf8Length(text.constData()), length);
}

void TestCharacterClasses::truncate_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("keeps a whole character") << QByteArray("\xC3\xA9" "a") << 1 << QByteArray("\xC3\xA9");
    QTest::newRow("limit zero") << QByteArray("\xC3\xA9" "a") << 0 << QByteArray();
    QTest::newRow("negative limit") << QByteArray("abc") << -3 << QByteArray();
    QTest::newRow("short text unchanged") << QByteArray("ab") << 5 << QByteArray("ab");
}

void TestCharacterClasses::truncate()
{
    QFETCH(QByteArray, text);
    QFETCH(int, limit);
    QFETCH(QByteArray, result);
    QByteArray buffer = text;
    truncateUtf8(buffer.data(), limit);
    QCOMPARE(QByteArray(buffer.constData()), result);
}

void TestCharacterClasses::substring_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("middle") << QByteArray("abcdef") << 2 << 3 << QByteArray("cde");
    QTest::newRow("start at the end") << QByteArray("abcdef") << 6 << 3 << QByteArray("");
    QTest::newRow("negative start") << QByteArray("abcdef") << -1 << 2 << QByteArray("ab");
    QTest::newRow("zero length") << QByteArray("abcdef") << 1 << 0 << QByteArray("");
    QTest::newRow("past the end") << QByteArray("abcdef") << 4 << 10 << QByteArray("ef");
    QTest::newRow("whole characters") << QByteArray("x\xC3\xA9y") << 1 << 1 << QByteArray("\xC3\xA9");
}

void TestCharacterClasses::substring()
{
    QFETCH(QByteArray, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QByteArray, result);
    QCOMPARE(utf8Substring(text.constData(), start, length), result);
}

void TestCharacterClasses::decode_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<quint32>>("codePoints");
    QTest::newRow("e acute and a") << QByteArray("\xC3\xA9" "a") << QList<quint32>{0xE9, 0x61, 0};
    QTest::newRow("broken at once") << QByteArray("\xC3" "A") << QList<quint32>{0, 0, 0};
    QTest::newRow("cut at the end") << QByteArray("a\xE2\x82") << QList<quint32>{0x61, 0, 0};
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << QList<quint32>{0x1F600, 0};
    QTest::newRow("stray continuation has no element") << QByteArray("a\x80" "b") << QList<quint32>{0x61, 0x62, 0};
    QTest::newRow("impossible lead byte") << QByteArray("\xFF" "b") << QList<quint32>{0xFFFD, 0x62, 0};
}

void TestCharacterClasses::decode()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<quint32>, codePoints);
    const std::vector<quint32> decoded = decodeUtf8(text.constData());
    QCOMPARE(QList<quint32>(decoded.begin(), decoded.end()), codePoints);
}

void TestCharacterClasses::decodeStopsAtTheGivenSize()
{
    // The lead byte's partner lies beyond the given size and must not be read.
    const char bytes[] = {'a', '\xC3', '\xA9', 'b'};
    const std::vector<quint32> decoded = decodeUtf8(bytes, 2);
    QCOMPARE(QList<quint32>(decoded.begin(), decoded.end()), (QList<quint32>{0x61, 0, 0}));
    QCOMPARE(decodeUtf8(nullptr).size(), size_t(1));
}

QTEST_APPLESS_MAIN(TestCharacterClasses)
#include "tst_characterclasses.moc"
