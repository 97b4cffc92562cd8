#include "base/datetexttojulian.h"
#include "movableclock.h"
#include "testlocale.h"
#include "workbook/datevalue.h"
#include "workbook/sharedstringtable.h"
#include "workbook/xlsxsheet.h"
#include "workbook/xlsxstream.h"
#include "workbook/xlsxtext.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <zlib.h>

namespace {

// The content of a part's file: raw deflate data.
QByteArray inflatedFile(const QByteArray &path)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return "(unreadable)";
    const QByteArray data = file.readAll();
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return "(no inflater)";
    QByteArray out;
    char buffer[65536];
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, int(sizeof buffer - z.avail_out));
    }
    inflateEnd(&z);
    return result == Z_STREAM_END && z.avail_in == 0 ? out : QByteArray("(broken stream)");
}

} // namespace

class TestXlsxValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { applyTestLocale(); }
    void isNumber_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("number");
        for (const char *yes : {"12", "-3.5", "+7", ".5", "", "-", "."})
            QTest::newRow(yes) << QByteArray(yes) << true;
        for (const char *no : {"1.2.3", "1-2", "1e5", "12a", " 1"})
            QTest::newRow(no) << QByteArray(no) << false;
    }

    void isNumber()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, number);
        QCOMPARE(IsNumber(text), number);
    }

    void dates_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("imputation");
        QTest::addColumn<QByteArray>("serial"); // empty: not a valid date
        QTest::newRow("serial origin") << QByteArray("1899/12/30") << QByteArray("YYYY/MM/DD") << 0 << QByteArray("0");
        QTest::newRow("1 March 1900") << QByteArray("01/MAR/1900") << QByteArray("DD/MMM/YYYY") << 0 << QByteArray("61");
        QTest::newRow("month name in any case") << QByteArray("15/jan/2020") << QByteArray("DD/MMM/YYYY") << 0 << QByteArray("43845");
        QTest::newRow("date and time") << QByteArray("2020/01/15 12:30") << QByteArray("YYYY/MM/DD hh:mm") << 0 << QByteArray("43845.520833");
        QTest::newRow("midnight") << QByteArray("2020/01/15 00:00") << QByteArray("YYYY/MM/DD hh:mm") << 0 << QByteArray("43845");
        QTest::newRow("one second") << QByteArray("2020/01/15 00:00:01") << QByteArray("YYYY/MM/DD hh:mm:ss") << 0 << QByteArray("43845.0000115741");
        QTest::newRow("short minutes") << QByteArray("2020/01/15 12:3") << QByteArray("YYYY/MM/DD hh:mm") << 0 << QByteArray("43845.502083");
        QTest::newRow("24 hours") << QByteArray("2020/01/15 24:00") << QByteArray("YYYY/MM/DD hh:mm") << 0 << QByteArray();
        QTest::newRow("fields differ") << QByteArray("2020/01/15 12:30") << QByteArray("YYYY/MM/DD hh:mm:ss") << 0 << QByteArray();
        QTest::newRow("odd time format") << QByteArray("2020/01/15 12:30:1") << QByteArray("YYYY/MM/DD hh:mm:s") << 0 << QByteArray();
        QTest::newRow("empty") << QByteArray("") << QByteArray("YYYY/MM/DD") << 0 << QByteArray();
        QTest::newRow("29 February 2019") << QByteArray("2019/02/29") << QByteArray("YYYY/MM/DD") << 0 << QByteArray();
        QTest::newRow("29 February 2020") << QByteArray("2020/02/29") << QByteArray("YYYY/MM/DD") << 0 << QByteArray("43890");
        QTest::newRow("two-digit year") << QByteArray("15/01/39") << QByteArray("DD/MM/YY") << 0 << QByteArray("50785");
        QTest::newRow("missing day, mid-month") << QByteArray("00/01/2020") << QByteArray("dd/MM/YYYY") << 2 << QByteArray("43845");
        QTest::newRow("missing day, no imputation") << QByteArray("00/01/2020") << QByteArray("dd/MM/YYYY") << 0 << QByteArray();
        QTest::newRow("missing month and day") << QByteArray("00/00/2020") << QByteArray("dd/mm/YYYY") << 3 << QByteArray("44196");
        QTest::newRow("before the origin") << QByteArray("1899/12/29") << QByteArray("YYYY/MM/DD") << 0 << QByteArray();
    }

    void dates()
    {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, format);
        QFETCH(int, imputation);
        QFETCH(QByteArray, serial);
        const DateValue date(value, format, 0, imputation);
        QCOMPARE(date.IsValid(), !serial.isEmpty());
        if (!serial.isEmpty())
            QCOMPARE(date.SerialText(), serial);
    }

    void julianDays()
    {
        QCOMPARE(dateTextToJulian("1899/12/30", "YYYY/MM/DD", 0, 0), 2415018);
        QCOMPARE(dateTextToJulian("1900/01/01", "YYYY/MM/DD", 0, 0), 2415020);
        QCOMPARE(dateTextToJulian("1900/03/01", "YYYY/MM/DD", 0, 0), 2415079);
        QCOMPARE(dateTextToJulian("2020/13/01", "YYYY/MM/DD", 0, 0), -1);
        QCOMPARE(dateTextToJulian("39/01/01", "YY/MM/DD", 1950, 0), dateTextToJulian("2039/01/01", "YYYY/MM/DD", 0, 0));
        const MovableClock clock(QDateTime(QDate(2020, 1, 15), QTime(12, 0)));
        QCOMPARE(dateTextToJulian("today", "YYYY/MM/DD", 0, 0), 2415018 + 43845);
    }

    void textFunctions()
    {
        QCOMPARE(SplitAt("12:", ':'), (QList<QByteArray>{"12", ""}));
        QCOMPARE(SplitAt("", ':'), (QList<QByteArray>{""}));
        QVERIFY(!IsPositiveWhole("0"));
        QVERIFY(IsPositiveWhole("007"));
        QVERIFY(IsWholeNumber("0"));
        QVERIFY(IsWholeNumber(""));
        QVERIFY(!IsWholeNumber("12a"));
        QByteArray slashes = "dd/mm/yyyy";
        EscapeSlashes(slashes);
        QCOMPARE(slashes, QByteArray("dd\\/mm\\/yyyy"));
        QCOMPARE(TrimSpaces("  a b  "), QByteArray("a b"));
        QCOMPARE(EscapeCellText("a<b"), QByteArray("a&lt;b"));
        QCOMPARE(EscapeCellText("a&lt;b"), QByteArray("a&amp;lt;b"));
        QCOMPARE(EscapeCellText("a\x01" "b"), QByteArray("a_x0001_b"));
        QCOMPARE(EscapeCellText("_x00e9_"), QByteArray("_x005F_x00e9_"));
        QCOMPARE(EscapeCellText("snake_case_x"), QByteArray("snake_case_x"));
    }

    void escapedText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("escaped");
        QTest::newRow("plain") << QByteArray("plain text") << QByteArray("plain text");
        QTest::newRow("markup") << QByteArray("a<b>&\"c\"'d'") << QByteArray("a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;");
        QTest::newRow("entity stays literal") << QByteArray("a&lt;b") << QByteArray("a&amp;lt;b");
        QTest::newRow("control character") << QByteArray("a\x01" "b") << QByteArray("a_x0001_b");
        QTest::newRow("tab and line ends kept") << QByteArray("a\tb\nc\rd") << QByteArray("a\tb\nc\rd");
        QTest::newRow("literal escape") << QByteArray("_x00e9_") << QByteArray("_x005F_x00e9_");
        QTest::newRow("underscores") << QByteArray("snake_case_x") << QByteArray("snake_case_x");
        QTest::newRow("U+FFFE") << QByteArray("a\xEF\xBF\xBE" "b") << QByteArray("a_xFFFE_b");
        QTest::newRow("U+FFFF at the end") << QByteArray("a\xEF\xBF\xBF") << QByteArray("a_xFFFF_");
        QTest::newRow("other EF sequence") << QByteArray("\xEF\xBC\x81") << QByteArray("\xEF\xBC\x81");
        QTest::newRow("cut EF sequence") << QByteArray("a\xEF\xBF") << QByteArray("a\xEF\xBF");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }

    // The escaping of a shared string as a whole and as the part's stream writes it; the
    // part's file holds its deflate data, with CRC and size for the package.
    void escapedText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, escaped);
        QCOMPARE(EscapeCellText(text), escaped);
        QTemporaryDir folder;
        const QByteArray path = QFile::encodeName(folder.filePath("part.xml"));
        XlsxStream stream(path);
        QVERIFY(stream.open(false));
        stream.write("<t>");
        stream.writeEscaped(text.constData(), text.size());
        stream.write("</t>");
        stream.close();
        const QByteArray expected = "<t>" + escaped + "</t>";
        QCOMPARE(inflatedFile(path), expected);
        QCOMPARE(stream.size(), quint64(expected.size()));
        QCOMPARE(stream.crc(), quint32(crc32(0, reinterpret_cast<const Bytef *>(expected.constData()), uInt(expected.size()))));
    }

    // A part of many pieces, suspended and reopened between them, inflates to what was written.
    void streamOfManyPieces()
    {
        QTemporaryDir folder;
        const QByteArray path = QFile::encodeName(folder.filePath("part.xml"));
        XlsxStream stream(path);
        QVERIFY(stream.open(false));
        QByteArray expected;
        for (int i = 0; i < 200000; ++i) {
            const QByteArray line = "<row r=\"" + QByteArray::number(i) + "\"/>\n";
            stream.write(line);
            expected += line;
            if (i % 50000 == 0) {
                stream.suspend();
                QVERIFY(stream.open(true));
            }
        }
        const QByteArray big(700000, 'x'); // longer than a piece in one write
        stream.write(big);
        expected += big;
        stream.close();
        QCOMPARE(stream.size(), quint64(expected.size()));
        QCOMPARE(inflatedFile(path), expected);
        QCOMPARE(stream.crc(), quint32(crc32(0, reinterpret_cast<const Bytef *>(expected.constData()), uInt(expected.size()))));
    }

    void realToShortestText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("zero") << 0.0 << QByteArray("0");
        QTest::newRow("negative zero") << -0.0 << QByteArray("0");
        QTest::newRow("whole") << 100000.0 << QByteArray("100000");
        QTest::newRow("largest exact whole") << 9007199254740991.0 << QByteArray("9007199254740991");
        QTest::newRow("beyond exact wholes") << 1e20 << QByteArray("1e+20");
        QTest::newRow("tenth") << 0.1 << QByteArray("0.1");
        QTest::newRow("third") << 1.0 / 3 << QByteArray("0.3333333333333333");
        QTest::newRow("small") << 0.00001 << QByteArray("1e-05");
        QTest::newRow("negative decimal") << -72.55 << QByteArray("-72.55");
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QByteArray();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray();
    }

    void realToShortestText()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        char out[32];
        const int size = RealToShortestText(value, out);
        QCOMPARE(QByteArray(out, size), text);
        if (size)
            QCOMPARE(QByteArray(out, size).toDouble(), value);
    }

    void sharedStringsOfLongTexts()
    {
        SharedStringTable table;
        bool isNew = false;
        // A text of more than a sixteenth of the ring is a new entry each time it comes.
        const QByteArray huge(int(SharedStringTable::RingSize / 16) + 1, 'h');
        QCOMPARE(table.indexOf(huge, &isNew), 0u);
        QCOMPARE(table.indexOf(huge, &isNew), 1u);
        QVERIFY(isNew);
        // Texts in use stay found while the ring is filled many times over.
        const QByteArray kept(30000, 'k');
        QCOMPARE(table.indexOf(kept, &isNew), 2u);
        quint32 expected = 3;
        for (int i = 0; i < 4000; ++i) {
            QCOMPARE(table.indexOf(QByteArray::number(i) + QByteArray(30000, 'u'), &isNew), expected++);
            QVERIFY(isNew);
            QCOMPARE(table.indexOf(kept, &isNew), 2u);
            QVERIFY(!isNew);
        }
    }

    void leftUtf16Units_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("units");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("short text") << QByteArray("abc") << 5 << QByteArray("abc");
        QTest::newRow("ASCII") << QByteArray("abcdef") << 4 << QByteArray("abcd");
        QTest::newRow("three-byte character kept whole") << QByteArray("ab\xE6\x97\xA5" "cd") << 3
                                                          << QByteArray("ab\xE6\x97\xA5");
        QTest::newRow("pair does not fit") << QByteArray("ab\xF0\x9F\x98\x80") << 3 << QByteArray("ab");
        QTest::newRow("pair fits") << QByteArray("ab\xF0\x9F\x98\x80" "c") << 4 << QByteArray("ab\xF0\x9F\x98\x80");
    }

    void leftUtf16Units()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, units);
        QFETCH(QByteArray, head);
        QCOMPARE(LeftUtf16Units(text, units), head);
    }

    void sharedStrings()
    {
        SharedStringTable table;
        bool isNew = false;
        QCOMPARE(table.indexOf("a<b", &isNew), 0u);
        QVERIFY(isNew);
        QCOMPARE(table.indexOf("a&lt;b", &isNew), 1u);
        QCOMPARE(table.indexOf("", &isNew), 2u);
        QCOMPARE(table.indexOf("a<b", &isNew), 0u);
        QVERIFY(!isNew);
        QCOMPARE(table.indexOf("", &isNew), 2u);
        QVERIFY(!isNew);
        // Far more distinct texts than the cache holds: the ones in use keep their entry,
        // a text gone for long gets a new one, and indices follow first use without gaps.
        const quint32 unique = SharedStringTable::Sets * SharedStringTable::Ways * 4;
        quint32 expected = 3;
        QHash<QByteArray, quint32> sites;
        for (quint32 i = 0; i < unique; ++i) {
            QCOMPARE(table.indexOf("unique " + QByteArray::number(i), &isNew), expected++);
            if (i % 16 == 0) {
                QCOMPARE(table.indexOf("a<b", &isNew), 0u);
                const QByteArray site = QByteArray("Site ") + char('A' + i % 5);
                const quint32 index = table.indexOf(site, &isNew);
                if (!sites.contains(site)) {
                    QVERIFY(isNew);
                    QCOMPARE(index, expected++);
                    sites.insert(site, index);
                }
                QCOMPARE(index, sites.value(site));
            }
        }
        QCOMPARE(table.indexOf("a&lt;b", &isNew), expected);
        QVERIFY(isNew);
        QCOMPARE(table.size(), expected + 1);
    }

    void columnLetters()
    {
        QCOMPARE(ColumnLetters(1), QByteArray("A"));
        QCOMPARE(ColumnLetters(26), QByteArray("Z"));
        QCOMPARE(ColumnLetters(27), QByteArray("AA"));
        QCOMPARE(ColumnLetters(52), QByteArray("AZ"));
        QCOMPARE(ColumnLetters(53), QByteArray("BA"));
        QCOMPARE(ColumnLetters(702), QByteArray("ZZ"));
        QCOMPARE(ColumnLetters(703), QByteArray("AAA"));
    }
};

QTEST_GUILESS_MAIN(TestXlsxValues)
#include "tst_xlsxvalues.moc"
