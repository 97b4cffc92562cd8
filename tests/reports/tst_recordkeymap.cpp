// The record key map and the image log: key-info lines, main items, visit dates
// from the date plate and the other plates, arrivals merged from the image log.
#include "../model/modelbuilder.h"
#include "model/visitmap.h"
#include "reports/imagelogmap.h"
#include "reports/recordkeymap.h"

#include <QtTest>

namespace {

// pid|vst|plt|sta|lvl|ras|fmt|arr|ar1|arn|pgs|snd|vdt|crt|mdf
QByteArray keyLine(int subject, int visit, int plate, int status, const QString &image = QString(),
                   const QString &format = QString(), const QString &visitDate = QString())
{
    const QStringList fields {QString::number(subject), QString::number(visit), QString::number(plate),
                              QString::number(status), "1", image, format, "", "", "", "0", "", visitDate, "", ""};
    return fields.join('|').toUtf8();
}

} // namespace

class tst_RecordKeyMap : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void lineShapes_data();
    void lineShapes();
    void mapWithoutStudyReadsNothing();
    void mainItemIsTheLastBelowFour_data();
    void mainItemIsTheLastBelowFour();
    void visitDates_data();
    void visitDates();
    void removeAndClear();
    void imageFormat();
    void imageLogLines();
    void mergeGivesArrivalsPagesAndSenders();

private:
    std::unique_ptr<Study> study;
};

// Plate 2 carries the visit date of visits 1 and 2 (format yyyy/mm/dd); plate 3
// has a visit-date field of its own in dd/mm/yyyy.
void tst_RecordKeyMap::init()
{
    study = std::make_unique<Study>();
    study->readVisitMap("1|B|Baseline|2|VISDT|0|0|2|3|||2,3|0\n2|S|Week 1|2|VISDT|7|3|2|3|||2,3|0\n");
    Field *date = ModelBuilder::style(study.get(), "Date", 3);
    const struct
    {
        int plate;
        const char *format;
    } plates[] = {{2, "yyyy/mm/dd"}, {3, "dd/mm/yyyy"}};
    for (const auto &spec : plates) {
        Module *module = ModelBuilder::module(study.get(), QStringLiteral("M%1").arg(spec.plate));
        Field *field = ModelBuilder::moduleField(module, date, "VISDT");
        field->setFormat(QString::fromLatin1(spec.format));
        field->setUse(1);
        auto *plate = new Plate(study.get());
        plate->setNumber(spec.plate);
        ModelBuilder::place(plate, module, 8);
    }
}

void tst_RecordKeyMap::lineShapes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("read");
    QTest::newRow("13 separators") << QByteArray("1|1|2|") + QByteArray(10, '|') << false;
    QTest::newRow("15 separators") << QByteArray("1|1|2|") + QByteArray(12, '|') << false;
    QTest::newRow("14 separators, all empty") << QByteArray(14, '|') << true;
    QTest::newRow("blanks around") << "   1|1|2|" + QByteArray(11, '|') + "   " << true;
}

void tst_RecordKeyMap::lineShapes()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, read);
    RecordKeyMap map;
    map.setStudy(study.get());
    map.read(line + "\r\n");
    if (!read) {
        QVERIFY(!map.find(1, 1, 2) && !map.find(0, 0, 0));
        return;
    }
    const RecordEntry *entry = map.find(1, 1, 2) ? map.find(1, 1, 2) : map.find(0, 0, 0);
    QVERIFY(entry);
    QCOMPARE(entry->items.size(), 1);
    QVERIFY(entry->primaryImage());
}

void tst_RecordKeyMap::mapWithoutStudyReadsNothing()
{
    RecordKeyMap map;
    map.read(keyLine(1001, 1, 2, 1));
    QVERIFY(!map.find(1001, 1, 2));
    map.setStudy(study.get());
    map.read(keyLine(1001, 1, 2, 1));
    QVERIFY(map.find(1001, 1, 2));
}

void tst_RecordKeyMap::mainItemIsTheLastBelowFour_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("main");
    QTest::newRow("2 then 7") << 2 << 7 << 0;
    QTest::newRow("7 then 2") << 7 << 2 << 1;
    QTest::newRow("1 then 3") << 1 << 3 << 1;
    QTest::newRow("negative counts") << -1 << 8 << 0;
}

void tst_RecordKeyMap::mainItemIsTheLastBelowFour()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, main);
    RecordKeyMap map;
    map.setStudy(study.get());
    map.read(keyLine(1001, 1, 2, first, "A") + "\n" + keyLine(1001, 1, 2, second, "B"));
    const RecordEntry *entry = map.find(1001, 1, 2);
    QCOMPARE(entry->items.size(), 2);
    QCOMPARE(entry->items.at(0).imageId, QStringLiteral("A"));
    QCOMPARE(entry->mainItem, main);
}

void tst_RecordKeyMap::visitDates_data()
{
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QString>("date");
    QTest::newRow("date plate only") << QByteArrayList{keyLine(1, 1, 2, 1, {}, {}, "2026/03/09")} << "2026-03-09";
    QTest::newRow("date plate read last wins")
            << QByteArrayList{keyLine(1, 1, 3, 1, {}, {}, "20/04/2026"), keyLine(1, 1, 2, 2, {}, {}, "2026/03/09")}
            << "2026-03-09";
    QTest::newRow("date plate read first wins")
            << QByteArrayList{keyLine(1, 1, 2, 3, {}, {}, "2026/03/09"), keyLine(1, 1, 3, 1, {}, {}, "20/04/2026")}
            << "2026-03-09";
    QTest::newRow("first date of the date plate stays")
            << QByteArrayList{keyLine(1, 1, 2, 1, {}, {}, "2026/03/09"), keyLine(1, 1, 2, 1, {}, {}, "2026/05/01")}
            << "2026-03-09";
    QTest::newRow("latest of other plates")
            << QByteArrayList{keyLine(1, 1, 3, 1, {}, {}, "20/04/2026"), keyLine(1, 1, 3, 1, {}, {}, "02/01/2026")}
            << "2026-04-20";
    QTest::newRow("value not in the plate's format") << QByteArrayList{keyLine(1, 1, 2, 1, {}, {}, "09.03.2026")} << "";
    QTest::newRow("status 0 sets nothing") << QByteArrayList{keyLine(1, 1, 2, 0, {}, {}, "2026/03/09")} << "";
    QTest::newRow("status 4 sets nothing") << QByteArrayList{keyLine(1, 1, 2, 4, {}, {}, "2026/03/09")} << "";
    QTest::newRow("visit not in the visit map") << QByteArrayList{keyLine(1, 9, 2, 1, {}, {}, "2026/03/09")} << "";
}

void tst_RecordKeyMap::visitDates()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(QString, date);
    RecordKeyMap map;
    map.setStudy(study.get());
    map.read(lines.join('\n'));
    const int visit = lines.first().split('|').at(1).toInt();
    QCOMPARE(map.visitDateText(1, visit), date);
    QCOMPARE(map.visitDay(1, visit) > 0, !date.isEmpty());
    if (!date.isEmpty())
        QCOMPARE(map.visitDay(1, visit), QDate::fromString(date, Qt::ISODate).toJulianDay());
    QCOMPARE(map.visitDateText(2, visit), QString());
}

void tst_RecordKeyMap::removeAndClear()
{
    RecordKeyMap map;
    map.setStudy(study.get());
    map.read(keyLine(1, 1, 2, 1, "X", {}, "2026/03/09") + "\n" + keyLine(1, 1, 3, 1));
    map.remove(1, 1, 2);
    QVERIFY(!map.find(1, 1, 2));
    QVERIFY(map.find(1, 1, 3));
    map.read(keyLine(1, 1, 2, 1, "Y"));
    QCOMPARE(map.find(1, 1, 2)->items.size(), 1);
    map.clear();
    QVERIFY(!map.find(1, 1, 3));
    QCOMPARE(map.visitDateText(1, 1), QString());
    QCOMPARE(map.study(), study.get());
}

void tst_RecordKeyMap::imageFormat()
{
    RecordKeyMap map;
    map.setStudy(study.get());
    map.read(keyLine(1, 1, 2, 1, "2611/0001001", "tif") + "\n" + keyLine(1, 1, 2, 1, "2611/0001001", "pdf") + "\n"
             + keyLine(1, 1, 2, 5, "2611/0001002", "jpg"));
    QCOMPARE(map.imageFormat(1, 1, 2, "2611/0001001"), QStringLiteral("tif"));
    QCOMPARE(map.imageFormat(1, 1, 2, "2611/0001002"), QStringLiteral("jpg"));
    QCOMPARE(map.imageFormat(1, 1, 2, "2611/000100"), QString());
    QCOMPARE(map.imageFormat(1, 1, 3, "2611/0001001"), QString());
}

void tst_RecordKeyMap::imageLogLines()
{
    ImageLogMap log;
    log.read("2611/0001|3|Mon Mar 9 09:30:00 2026|fax 555\n"
             "2611/0001|9|Tue Mar 10 09:30:00 2026|later\n"
             "2611/0002|1|Mar 9 2026|\n"
             "2611/0003|2|not a date|scanner\n"
             "too|few|bars\n");
    QCOMPARE(log.size(), 3);
    const ImageLogEntry *first = log.find("2611/0001");
    QCOMPARE(first->pages, 3);
    QCOMPARE(first->sender, QStringLiteral("fax 555"));
    QCOMPARE(first->arrivalDateTime(), QStringLiteral("2026/03/09 09:30:00"));
    QCOMPARE(first->arrivalDate(), QStringLiteral("2026/03/09"));
    QCOMPARE(first->arrivalDay(), QDate(2026, 3, 9).toJulianDay());
    QCOMPARE(log.find("2611/0002")->sender, QString());
    QCOMPARE(log.find("2611/0003")->arrivalDay(), qint64(-1));
    QCOMPARE(log.find("2611/0003")->arrivalDateTime(), QString());
    QVERIFY(!log.find("too"));
}

void tst_RecordKeyMap::mergeGivesArrivalsPagesAndSenders()
{
    RecordKeyMap map;
    map.setStudy(study.get());
    map.read(keyLine(1, 1, 2, 1, "2611/0002123") + "\n" + keyLine(1, 1, 2, 1, "2611/0001456") + "\n"
             + keyLine(1, 1, 2, 1, "2611/0003789") + "\n" + keyLine(1, 1, 3, 1, "none"));
    ImageLogMap log;
    log.read("2611/0001|3|Mon Mar 9 09:30:00 2026|fax 555\n"
             "2611/0002|1|Tue Mar 10 11:00:00 2026|fax 556\n"
             "2611/0003|2|not a date|scanner\n");
    map.mergeImageLog(log);
    const RecordEntry *entry = map.find(1, 1, 2);
    QCOMPARE(entry->arrivals, (QStringList{"2026/03/09 09:30:00", "2026/03/10 11:00:00"}));
    QCOMPARE(map.firstArrival(1, 1, 2), QStringLiteral("2026/03/09 09:30:00"));
    QCOMPARE(map.lastArrival(1, 1, 2), QStringLiteral("2026/03/10 11:00:00"));
    QCOMPARE(entry->items.at(0).arrival, QStringLiteral("2026/03/10 11:00:00"));
    // An arrival that does not read leaves the item's arrival but still gives pages and sender.
    QCOMPARE(entry->items.at(2).arrival, QString());
    QCOMPARE(entry->items.at(2).pages, 2);
    QCOMPARE(entry->items.at(2).sender, QStringLiteral("scanner"));
    QCOMPARE(map.firstArrival(1, 1, 3), QString());
    QCOMPARE(map.lastArrival(9, 9, 9), QString());

    // Merging again repeats the arrivals; first and last stay.
    map.mergeImageLog(log);
    QCOMPARE(map.find(1, 1, 2)->arrivals.size(), 4);
    QCOMPARE(map.firstArrival(1, 1, 2), QStringLiteral("2026/03/09 09:30:00"));
}

QTEST_GUILESS_MAIN(tst_RecordKeyMap)
#include "tst_recordkeymap.moc"
