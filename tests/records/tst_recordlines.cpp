#include "../model/modelbuilder.h"
#include "base/processstate.h"
#include "records/lost_record.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"
#include "records/statuslisttexts.h"

#include <QtTest>

// Line forms of data records, queries, reasons and missed records, read and
// written back as the server and the "putrecord" body carry them.
class TestRecordLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dataLineValues_data();
    void dataLineValues();
    void dataLineRoundTrip_data();
    void dataLineRoundTrip();
    void queryLineRoundTrip_data();
    void queryLineRoundTrip();
    void queryLineDetails();
    void reasonLineStatus();
    void missedLineRoundTrip();
    void freeTextNeverForgesALine_data();
    void freeTextNeverForgesALine();
    void lineBreaksAreEscaped();
    void linesWithoutFieldAreNotWritten_data();
    void linesWithoutFieldAreNotWritten();
    void recordStampsForSave();
    void localStampFieldsForSave();
    void noteStampsForSave();
    void workingCopyComparison();
    void statusPredicates();
    void labels();
    void codeLists();
};

void TestRecordLines::dataLineValues_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("extra");

    QTest::newRow("twelve values closed by |")
        << "1|2|0001/0000001|7|20|3|1001|a|b|0|24/01/15 10:00:00|24/01/16 11:00:00|" << 12 << "24/01/16 11:00:00"
        << "";
    QTest::newRow("same line without the final | loses the last value")
        << "1|2|0001/0000001|7|20|3|1001|a|b|0|24/01/15 10:00:00|24/01/16 11:00:00" << 11 << "24/01/15 10:00:00"
        << "";
    QTest::newRow("line opening with | has no values") << "|1|2|3|" << 0 << "" << "";
    QTest::newRow("|| gives an empty value") << "1||3|" << 3 << "3" << "";
    QTest::newRow("short line: eighth value is extra text") << "0|0|a|b|c|d|e|note|" << 7 << "e" << "note";
    QTest::newRow("eight values, second not 0, all stay") << "0|1|a|b|c|d|e|note|" << 8 << "note" << "";
}

void TestRecordLines::dataLineValues()
{
    QFETCH(QString, line);
    QFETCH(int, count);
    QFETCH(QString, last);
    QFETCH(QString, extra);

    Record record(line);
    QCOMPARE(record.fieldCount(), count);
    QCOMPARE(record.lastField(), last);
    QCOMPARE(record.extraText(), extra);
    QVERIFY(!record.isNew && !record.inTaskSet && !record.searchMatch && !record.countBuilt);
}

void TestRecordLines::dataLineRoundTrip_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("final record") << "1|2|0001/0000001|7|20|3|1001|12|abc||0|24/01/15 10:00:00|24/01/16 11:00:00|";
    QTest::newRow("empty data values") << "2|1|0000/0000000|7|20|3|1001||||||";
    QTest::newRow("unicode text") << "1|1|0002/0000009|7|21|1|5|Größe – 1,5 cm|0|*|*|";
}

void TestRecordLines::dataLineRoundTrip()
{
    QFETCH(QString, line);
    Record record(line);
    QString error;
    QCOMPARE(record.toLine(&error) + QLatin1Char('|'), line);
    QVERIFY(error.isEmpty());
    QCOMPARE(record.toLine() + QLatin1Char('|'), line);
}

void TestRecordLines::queryLineRoundTrip_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("new query")
        << "1|1|0000/0000000|7|20|3|1001|5|12|240115|2|jdoe 24/01/15 10:00:00 checked|Weight|123|3|0|Value "
           "high?|note|24/01/15 09:00:00|24/01/15 10:00:00||1";
    QTest::newRow("internal pending delete with empty texts")
        << "7|2|0000/0000000|7|20|3|281474976710655|12|0|0|||||21|2||||||2";
}

void TestRecordLines::queryLineRoundTrip()
{
    QFETCH(QString, line);
    QC_record query(line);
    QString error;
    QCOMPARE(query.toRecordLine(nullptr, 7, -1, &error), line);
    QVERIFY(error.isEmpty());
}

void TestRecordLines::queryLineDetails()
{
    QC_record query(QStringLiteral("1|1|0000/0000000|7|20|3|1001|5|12"));
    QCOMPARE(query.field, 7);
    QCOMPARE(query.usage, 0);
    QCOMPARE(query.site, 12u);

    // The site argument wins when it is 0 or more; the keys come from the record.
    Record record(QStringLiteral("1|1|0000/0000000|7|30|4|2002|x|0|a|b|"));
    const QStringList written = query.toRecordLine(&record, 7, 0).split(QLatin1Char('|'));
    QCOMPARE(written.size(), 22);
    QCOMPARE(written.at(7), QStringLiteral("5"));
    QCOMPARE(written.at(8), QStringLiteral("0"));
    QCOMPARE(written.mid(4, 3), (QStringList{"30", "4", "2002"}));
    QCOMPARE(query.toRecordLine(nullptr, 7, -1).split(QLatin1Char('|')).at(8), QStringLiteral("12"));

    QC_record longer(QStringLiteral("1|1|0000/0000000|7|20|3|1001|5|12|0|0||||3|0||||||1|extra|more"));
    QCOMPARE(longer.usage, 1);
    QCOMPARE(longer.toRecordLine(nullptr, 7, -1).count(QLatin1Char('|')), 21);
}

void TestRecordLines::reasonLineStatus()
{
    const QString line = QStringLiteral("7|1|0000/0000000|7|20|3|1001|5|R1|typo|24/01/15 10:00:00|*");
    RSN_record reason(line);
    QCOMPARE(reason.status, 4u);
    QCOMPARE(reason.field, 7);
    QCOMPARE(reason.statusLabel(), QStringLiteral("Pending delete"));
    QCOMPARE(reason.toRecordLine(nullptr, 7), line);

    RSN_record fresh(9);
    QCOMPARE(fresh.status, 3u);
    QCOMPARE(fresh.normalizedStatus(), 3u);
    fresh.status = 6;
    QCOMPARE(fresh.normalizedStatus(), 3u);
    QCOMPARE(fresh.statusLabel(), QStringLiteral("Pending"));
}

void TestRecordLines::missedLineRoundTrip()
{
    // The body carries a missed entry as "d|", the line and an extra "|".
    const QString line = QStringLiteral("0|1|0000/0000000|7|20|3|1001|6|moved abroad|24/01/15 10:00:00|*|");
    Record record(line);
    QCOMPARE(record.fieldCount(), 11);
    QVERIFY(record.isMissed());
    auto *entry = new LOST_record(line);
    record.setLostRecord(entry);
    QCOMPARE(entry->reasonCode, 6u);
    QCOMPARE(entry->toRecordLine(&record, 7) + QLatin1Char('|'), line);
    QCOMPARE(entry->reasonText(), QStringLiteral("Missed: Subject lost to follow-up"));
    QCOMPARE(entry->detailText(), QStringLiteral("Detail: moved abroad"));

    entry->reasonCode = 7;
    QCOMPARE(entry->reasonText(), QStringLiteral("Missed: Subject deceased"));
    entry->reasonCode = 11;
    QCOMPARE(entry->reasonText(), QStringLiteral("Missed: code 11"));
    entry->reasonCode = 0;
    QCOMPARE(entry->reasonText(), QStringLiteral("Missed: code 0"));
    entry->detail.clear();
    QCOMPARE(entry->detailText(), QStringLiteral("Detail: (none)"));

    QString error;
    QVERIFY(entry->toRecordLine(nullptr, 7, &error).isEmpty());
    QVERIFY(!error.isEmpty());

    // A deleted entry: the page no longer counts as missed.
    entry->status = 7;
    QVERIFY(!record.isMissed(false));
    QVERIFY(record.isMissed(true));
}

void TestRecordLines::freeTextNeverForgesALine_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fieldName");
    QTest::newRow("query detail") << "query detail" << "Query Detail";
    QTest::newRow("query note") << "query note" << "Query Note";
    QTest::newRow("query reply") << "query reply" << "Query Reply Text";
    QTest::newRow("query field value") << "query value" << "Query Field Value";
    QTest::newRow("reason text") << "reason text" << "Reason Text";
    QTest::newRow("reason code") << "reason code" << "Reason Code";
    QTest::newRow("missed detail") << "missed detail" << "Missed Record Detail";
    QTest::newRow("data value") << "data value" << "position 8";
}

void TestRecordLines::freeTextNeverForgesALine()
{
    QFETCH(QString, kind);
    QFETCH(QString, fieldName);
    const QString forged = QStringLiteral("fine|7|0000/0000000");
    Record record(QStringLiteral("1|1|0000/0000000|7|20|3|1001|a|b|0|*|*|"));
    QString error;
    QString line;
    if (kind.startsWith(QLatin1String("query"))) {
        QC_record query(9);
        if (kind == QLatin1String("query detail"))
            query.detail = forged;
        else if (kind == QLatin1String("query note"))
            query.note = forged;
        else if (kind == QLatin1String("query reply"))
            query.setReply(forged, QStringLiteral("jdoe 24/01/15 10:00:00"));
        else
            query.setFieldValue(forged);
        line = query.toRecordLine(&record, 7, -1, &error);
    } else if (kind.startsWith(QLatin1String("reason"))) {
        RSN_record reason(9);
        (kind == QLatin1String("reason text") ? reason.text : reason.code) = forged;
        line = reason.toRecordLine(&record, 7, &error);
    } else if (kind == QLatin1String("missed detail")) {
        LOST_record entry;
        entry.detail = forged;
        line = entry.toRecordLine(&record, 7, &error);
    } else {
        record.setField(8, forged);
        line = record.toLine(&error);
    }
    QVERIFY(line.isEmpty());
    QVERIFY2(error.contains(fieldName), qPrintable(error));
    QVERIFY(error.contains(QLatin1String("\"|\"")));
}

void TestRecordLines::lineBreaksAreEscaped()
{
    QC_record query(9);
    query.detail = QStringLiteral("first\r\nsecond\nthird\rfourth");
    query.setFieldValue(QStringLiteral("a\nb"));
    QCOMPARE(query.fieldValue, QStringLiteral("a\\nb"));
    const QStringList parts = query.toRecordLine(nullptr, 7, -1).split(QLatin1Char('|'));
    QCOMPARE(parts.size(), 22);
    QCOMPARE(parts.at(16), QStringLiteral("first\\nsecond\\nthird\\nfourth"));
    QCOMPARE(parts.at(13), QStringLiteral("a\\nb"));

    Record record(QStringLiteral("1|1|0000/0000000|7|20|3|1001|x|0|*|*|"));
    record.setField(7, QStringLiteral("two\nlines"));
    QCOMPARE(record.toLine(nullptr), QStringLiteral("1|1|0000/0000000|7|20|3|1001|two\\nlines|0|*|*"));

    RSN_record reason(9);
    reason.text = QStringLiteral("x\ny");
    QVERIFY(reason.toRecordLine(nullptr, 7).contains(QLatin1String("x\\ny")));
    LOST_record entry;
    entry.detail = QStringLiteral("x\ny");
    QVERIFY(entry.toRecordLine(&record, 7).contains(QLatin1String("x\\ny")));
}

void TestRecordLines::linesWithoutFieldAreNotWritten_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("line ends before the field") << "1|1|0000/0000000";
    QTest::newRow("field not a number") << "1|1|0000/0000000|7|20|3|1001|x";
    QTest::newRow("field negative") << "1|1|0000/0000000|7|20|3|1001|-1";
    QTest::newRow("field beyond any record") << "1|1|0000/0000000|7|20|3|1001|4294967294";
}

void TestRecordLines::linesWithoutFieldAreNotWritten()
{
    // A line naming no field is read, but never sent back with an invented one.
    QFETCH(QString, line);
    QString error;
    QVERIFY(QC_record(line).toRecordLine(nullptr, 7, -1, &error).isEmpty());
    QCOMPARE(error, QStringLiteral("The query names no field."));
    QVERIFY(RSN_record(line).toRecordLine(nullptr, 7, &error).isEmpty());
    QCOMPARE(error, QStringLiteral("The reason names no field."));

    // Numbers the line carries unsigned read back the same after one round.
    QC_record negative(QStringLiteral("1|-1|0000/0000000|7|20|3|1001|5"));
    QC_record again(negative.toRecordLine(nullptr, 7, -1));
    QCOMPARE(again.toRecordLine(nullptr, 7, -1), negative.toRecordLine(nullptr, 7, -1));
}

void TestRecordLines::recordStampsForSave()
{
    setCurrentLanguage(QStringLiteral("default"));
    const QString stored = QStringLiteral("1|1|0000/0000000|7|20|3|1001|a|b|0|24/01/15 10:00:00|24/01/16 11:00:00|");
    Record sent(stored);
    Record server(stored);
    sent.markStampsForSave(&server, nullptr);
    QCOMPARE(sent.penultimateField(), QStringLiteral("24/01/15 10:00:00"));
    QCOMPARE(sent.lastField(), QStringLiteral("24/01/16 11:00:00"));

    sent.setField(sent.fieldCount() - 1, QString());
    sent.markStampsForSave(&server, nullptr);
    QCOMPARE(sent.lastField(), QStringLiteral("*"));
    QCOMPARE(sent.penultimateField(), QStringLiteral("24/01/15 10:00:00"));

    Record fresh(stored);
    fresh.markStampsForSave(nullptr, nullptr);
    QCOMPARE(fresh.toLine() + QLatin1Char('|'), QStringLiteral("1|1|0000/0000000|7|20|3|1001|a|b|0|*|*|"));

    Record one(QStringLiteral("3|"));
    one.markStampsForSave(nullptr, nullptr);
    QCOMPARE(one.toLine(), QStringLiteral("3"));
    QCOMPARE(one.penultimateField(), QString());
    QCOMPARE(one.lastField(), QStringLiteral("3"));
}

void TestRecordLines::localStampFieldsForSave()
{
    // A plate with local creation, modification and language fields at record
    // positions 7, 8 and 9.
    Study study;
    auto *plate = new Plate(&study);
    plate->setNumber(20);
    Field *text = ModelBuilder::style(&study, QStringLiteral("Text"), Field::String);
    Module *module = ModelBuilder::module(&study, QStringLiteral("Stamps"));
    const int uses[] = {Field::LocalCreationTimestampUse, Field::LocalModificationTimestampUse, Field::LanguageUse};
    for (int use : uses) {
        Field *field = ModelBuilder::moduleField(module, text, QStringLiteral("F%1").arg(use));
        field->setUse(uint(use));
    }
    ModelBuilder::place(plate, module, 3);
    setCurrentLanguage(QStringLiteral("Deutsch"));
    setLocalUtcOffsetText(QStringLiteral("UTC+01:00"));

    const QString stored = QStringLiteral("1|1|0000/0000000|7|20|3|1001|c|m|l|0|24/01/15 10:00:00|24/01/16 11:00:00|");
    Record fresh(stored);
    fresh.markStampsForSave(nullptr, plate);
    QCOMPARE(fresh.penultimateField(), QStringLiteral("*"));
    QCOMPARE(fresh.lastField(), QStringLiteral("*"));
    static const QRegularExpression localStamp(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC\\+01:00$"));
    QVERIFY2(localStamp.match(fresh.field(7)).hasMatch(), qPrintable(fresh.field(7)));
    QVERIFY(localStamp.match(fresh.field(8)).hasMatch());
    QCOMPARE(fresh.field(9), QStringLiteral("Deutsch"));

    Record resaved(stored);
    Record server(stored);
    resaved.markStampsForSave(&server, plate);
    QCOMPARE(resaved.field(7), QStringLiteral("c"));
    QVERIFY(localStamp.match(resaved.field(8)).hasMatch());
    QCOMPARE(resaved.field(9), QStringLiteral("l"));
    QCOMPARE(resaved.penultimateField(), QStringLiteral("24/01/15 10:00:00"));

    // Other statuses get no local stamps.
    Record deleted(QStringLiteral("7|1|0000/0000000|7|20|3|1001|c|m|l|0|*|*|"));
    deleted.markStampsForSave(nullptr, plate);
    QCOMPARE(deleted.field(7), QStringLiteral("c"));
    setCurrentLanguage(QStringLiteral("default"));
    setLocalUtcOffsetText(QString());
}

void TestRecordLines::noteStampsForSave()
{
    QC_record stored(QStringLiteral("1|1|0000/0000000|7|20|3|1001|5|0|0|0|jdoe 24/01/15 10:00:00 checked|||3|0|"
                                    "q|n|24/01/15 09:00:00|24/01/15 10:00:00||1"));
    QC_record same(stored.toRecordLine(nullptr, 7, -1));
    same.markStampsForSave(&stored);
    QCOMPARE(same.created, stored.created);
    QCOMPARE(same.modified, stored.modified);
    QCOMPARE(same.reply, stored.reply);
    QCOMPARE(same.resolved, QString());

    QC_record answered(stored.toRecordLine(nullptr, 7, -1));
    answered.setReply(QStringLiteral("value confirmed"), QStringLiteral("ann 24/02/01 08:00:00"));
    answered.resolved = QStringLiteral("24/02/01 08:00:00");
    answered.markStampsForSave(&stored);
    QCOMPARE(answered.reply, QStringLiteral("* value confirmed"));
    QCOMPARE(answered.resolved, QStringLiteral("*"));

    QC_record fresh(7);
    fresh.markStampsForSave(nullptr);
    QCOMPARE(fresh.created, QStringLiteral("*"));
    QCOMPARE(fresh.modified, QStringLiteral("*"));
    QCOMPARE(fresh.resolved, QString());

    LOST_record entry;
    entry.created = QStringLiteral("24/01/15 10:00:00");
    LOST_record storedEntry;
    storedEntry.created = entry.created;
    entry.markStampsForSave(&storedEntry);
    QCOMPARE(entry.created, storedEntry.created);
    QCOMPARE(entry.modified, QStringLiteral("*"));

    QCOMPARE(stored.replyText(true), QStringLiteral("checked"));
    QCOMPARE(stored.replyAuthor(), QStringLiteral("jdoe 24/01/15 10:00:00"));
    // Cuts never split a character written as a surrogate pair.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QC_record cut(7);
    cut.setFieldValue(QString(149, QLatin1Char('a')) + emoji);
    QCOMPARE(cut.fieldValue, QString(149, QLatin1Char('a')));
    cut.setReply(QString(497, QLatin1Char('b')) + emoji + emoji, QString());
    QCOMPARE(cut.reply, QString(497, QLatin1Char('b')) + emoji);
    cut.setFieldValue(QString(200, QLatin1Char('c')));
    QCOMPARE(cut.fieldValue.size(), 150);
    cut.setFieldValue(QString(200, QLatin1Char('\n')));
    QCOMPARE(cut.fieldValue.size(), 300);

    QC_record shortReply(7);
    shortReply.reply = QStringLiteral("jdoe  24/01/15");
    QCOMPARE(shortReply.replyText(true), QString());
    QCOMPARE(shortReply.replyAuthor(), QStringLiteral("jdoe 24/01/15"));
}

void TestRecordLines::workingCopyComparison()
{
    const QString line = QStringLiteral("1|1|0000/0000000|7|20|3|1001|a|b|0|24/01/15 10:00:00|24/01/16 11:00:00|");
    Record original(line);
    QVERIFY(original.differsFromWorkingCopy());
    {
        Record copy(line);
        original.setWorkingCopy(&copy);
        copy.setField(copy.fieldCount() - 1, QStringLiteral("*"));
        QVERIFY(!original.differsFromWorkingCopy());
        QCOMPARE(copy.lastField(), QStringLiteral("24/01/16 11:00:00"));
        QVERIFY(!original.dataDiffersFromWorkingCopy());
        copy.setField(8, QStringLiteral("changed"));
        QVERIFY(original.differsFromWorkingCopy());
        QVERIFY(original.dataDiffersFromWorkingCopy());
    }
    QCOMPARE(original.workingCopy(), nullptr);
    QVERIFY(original.differsFromWorkingCopy());
}

void TestRecordLines::statusPredicates()
{
    Record pending(QStringLiteral("3|1|0000/0000000|7|20|3|1001|a|0|*|*|"));
    QVERIFY(pending.isPending());
    pending.isNew = true;
    QVERIFY(!pending.isPending());
    QVERIFY(pending.isBelowStatus4());

    Record empty;
    QCOMPARE(empty.penultimateField(), QString());
    QCOMPARE(empty.lastField(), QString());
    QVERIFY(!Record::isMissed(&empty, false));
    QCOMPARE(empty.validationLevel(), 0);

    Record images(QStringLiteral("1|1|0001/0000001|7|20|3|1001|a|0|*|*|"));
    images.imageIdSet().insert(QStringLiteral("0000/0000002"), new Record);
    images.imageIdSet().insert(QStringLiteral("0002/0000002"), new Record);
    QCOMPARE(images.imageCount(), 2);
}

void TestRecordLines::labels()
{
    QC_record query(7);
    const QList<QPair<uint, QString>> statuses = {
        {0, "Pending"}, {1, "New"}, {6, "New, in report and sent"}, {7, "Pending delete"},
        {8, "Unknown"}, {9, ""},    {10, "Unknown"}};
    for (const auto &[code, text] : statuses) {
        query.status = code;
        QCOMPARE(query.statusLabel(), text);
    }
    query.status = 2;
    QCOMPARE(query.outstandingLabel(), QStringLiteral("Outstanding"));
    query.refax = 3;
    query.usage = 3;
    QCOMPARE(query.refaxLabel(), QString());
    QCOMPARE(query.usageLabel(), QString());
    query.refax = 4;
    query.usage = 4;
    QCOMPARE(query.refaxLabel(), QStringLiteral("None"));
    QCOMPARE(query.usageLabel(), QStringLiteral("None"));
    query.setCategory(22);
    QCOMPARE(query.categoryIndex(), 8);
    query.setCategory(30);
    QCOMPARE(query.categoryIndex(), 0);
}

void TestRecordLines::codeLists()
{
    QCOMPARE(formatQueryStatusList(QStringLiteral("1 , 9,3")),
             QStringLiteral("new, not in report(1), resolved NA(3)"));
    QCOMPARE(formatRecordStatusList(QStringLiteral("0,7")), QStringLiteral("lost(0), deleted(7)"));
    QCOMPARE(formatReasonStatusList(QStringLiteral("1,7")), QStringLiteral("approved(1), deleted(7)"));
    QCOMPARE(formatRefaxList(QStringLiteral("1,2")), QStringLiteral("clarification(1),correction(2)"));
    QCOMPARE(formatUsageList(QStringLiteral("2")), QStringLiteral("internal(2)"));
}

QTEST_GUILESS_MAIN(TestRecordLines)
#include "tst_recordlines.moc"
