// The subject history workbook: its sheets by kind, the columns a mask hides, the titles of
// the query and reason sheets, and old and new values that are numbers only when they read
// back as the same text.
#include "audit/auditdata.h"
#include "openpyxlreader.h"
#include "testlocale.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

const char Trail[] = "N|20260320|100000|entry|1003|0|1|0|0|1|2|0|||||8|Enrollment date||||\n"
                     "C|20260321|090000|entry|1003|0|1|0|0|1|2|0|||007|7|12|Weight||||\n"
                     "N|20260322|080000|monitor|1003|0|1|1|0|2|1|0|30|1||72.5|12|Weight||||\n"
                     "N|20260323|070000|entry|1003|0|1|-1|9|1|1|0|TYPO|Typing error||x|12|Weight||||\n";

QJsonArray rowsOf(const QJsonObject &book, int sheet)
{
    return book.value("sheets").toArray().at(sheet).toObject().value("cells").toArray();
}

} // namespace

class tst_AuditData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { applyTestLocale(); }
    void sheets_data();
    void sheets();
    void valuesStayText();
};

void tst_AuditData::sheets_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("history only") << 0 << QStringList{"All History"};
    QTest::newRow("every kind") << 7 << QStringList{"All History", "Data", "Queries", "Reasons"};
    QTest::newRow("queries") << 2 << QStringList{"All History", "Queries"};
}

void tst_AuditData::sheets()
{
    QFETCH(int, mask);
    QFETCH(QStringList, titles);
    AuditData data;
    QByteArray text(Trail);
    QTextStream stream(&text);
    data.readAudit(stream, false);
    QTemporaryDir folder;
    const QString path = folder.filePath("history.xlsx");
    QCOMPARE(data.saveAsExcel(path, mask, 0, QString(), false), QString());
    QString error;
    const QJsonObject book = OpenpyxlReader::read(path, &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    QStringList read;
    for (const QJsonValue &sheet : book.value("sheets").toArray())
        read << sheet.toObject().value("title").toString();
    QCOMPARE(read, titles);
    if (mask & 2) {
        const int queries = int(titles.indexOf("Queries"));
        QCOMPARE(OpenpyxlReader::cell(book, queries, 0, 13).value("v").toString(), QStringLiteral("Query Usage"));
        QCOMPARE(OpenpyxlReader::cell(book, queries, 0, 14).value("v").toString(), QStringLiteral("Query Category"));
    }
    // Every column hidden: sheets without columns.
    const QString hidden = folder.filePath("hidden.xlsx");
    QCOMPARE(data.saveAsExcel(hidden, mask, 0x1FFFF, QString(), false), QString());
    const QJsonObject empty = OpenpyxlReader::read(hidden, &error);
    QVERIFY(rowsOf(empty, 0).isEmpty() || OpenpyxlReader::cell(empty, 0, 0, 0).value("v").isNull());
}

void tst_AuditData::valuesStayText()
{
    AuditData data;
    QByteArray text(Trail);
    QTextStream stream(&text);
    data.readAudit(stream, false);
    QTemporaryDir folder;
    const QString path = folder.filePath("values.xlsx");
    QCOMPARE(data.saveAsExcel(path, 0, 0, QString(), false), QString());
    QString error;
    const QJsonObject book = OpenpyxlReader::read(path, &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    // Row 2 (the change): old value "007" stays text, new value 7 is a number.
    QCOMPARE(OpenpyxlReader::cell(book, 0, 2, 9).value("t").toString(), QStringLiteral("s"));
    QCOMPARE(OpenpyxlReader::cell(book, 0, 2, 9).value("v").toString(), QStringLiteral("007"));
    QCOMPARE(OpenpyxlReader::cell(book, 0, 2, 10).value("t").toString(), QStringLiteral("n"));
    QCOMPARE(OpenpyxlReader::cell(book, 0, 2, 10).value("v").toDouble(), 7.0);
    // 72.5 is not a whole number: text.
    QCOMPARE(OpenpyxlReader::cell(book, 0, 3, 10).value("t").toString(), QStringLiteral("s"));
    // The subject is a number without aliases.
    QCOMPARE(OpenpyxlReader::cell(book, 0, 1, 3).value("t").toString(), QStringLiteral("n"));
    // A reason line's code and text show in columns 14 and 13 of its data line.
    QCOMPARE(OpenpyxlReader::cell(book, 0, 1, 0).value("v").toString(), QStringLiteral("2026-03-20 10:00:00"));
    QCOMPARE(OpenpyxlReader::cell(book, 0, 0, 13).value("v").toString(), QStringLiteral("Query Usage/Reason Text"));
}

QTEST_GUILESS_MAIN(tst_AuditData)
#include "tst_auditdata.moc"
