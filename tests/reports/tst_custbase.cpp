// Custom listings: the definition text, column titles and types, rows found
// and added by the join, cell texts and status codes, and the sort.
#include "../model/modelbuilder.h"
#include "records/fielddata.h"
#include "records/pltfieldmap.h"
#include "records/qc_record.h"
#include "records/rsn_record.h"
#include "reports/custbase.h"

#include "testlocale.h"

#include <QtTest>

namespace {

ListingRow *listingRow(const QString &line, int columns)
{
    auto *row = new ListingRow;
    readListingRow(row, line);
    while (row->values.size() < columns)
        row->values.append(QString());
    return row;
}

QC_record *query(int status)
{
    auto *q = new QC_record(7);
    q->status = uint(status);
    return q;
}

} // namespace

class tst_CustBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { applyTestLocale(); }
    void init();
    void definitions_data();
    void definitions();
    void joinWordAndKeyColumns();
    void dataPlatesLeavePlatelessProperties();
    void titlesNamesAndTypes();
    void rowsCreatedByTheJoin();
    void subjectJoinRecordsPlates();
    void keysAndDisplayPositions();
    void cellStatusCodes_data();
    void cellStatusCodes();
    void dateCells();
    void sortByOneColumn_data();
    void sortByOneColumn();
    void sortByTwoColumns();
    void resetKeepsTheError();

private:
    void addRows(const QStringList &lines);

    std::unique_ptr<Study> study;
    std::unique_ptr<PltFieldMap> map;
    std::unique_ptr<CustBase> listing;
};

// Plates 5 and 7 carry VISIT (position 5), PID (6), AGE (7), VISDT (8, yy/mm/dd, required).
void tst_CustBase::init()
{
    study = std::make_unique<Study>();
    Field *number = ModelBuilder::style(study.get(), "Number", Field::Number);
    Field *date = ModelBuilder::style(study.get(), "Date", Field::Date);
    for (int plateNumber : {5, 7}) {
        Module *module = ModelBuilder::module(study.get(), QStringLiteral("M%1").arg(plateNumber));
        ModelBuilder::moduleField(module, number, "VISIT");
        ModelBuilder::moduleField(module, number, "PID");
        Field *age = ModelBuilder::moduleField(module, number, "AGE");
        age->setDescription("Age in years");
        age->setLegal("0-120");
        Field *visitDate = ModelBuilder::moduleField(module, date, "VISDT");
        visitDate->setFormat("yy/mm/dd");
        visitDate->setRequired(2);
        auto *plate = new Plate(study.get());
        plate->setNumber(plateNumber);
        ModelBuilder::place(plate, module, 6);
    }
    map = std::make_unique<PltFieldMap>(study.get());
    listing = std::make_unique<CustBase>();
    listing->study = study.get();
    listing->plateColumnMap = map.get();
}

void tst_CustBase::addRows(const QStringList &lines)
{
    for (const QString &line : lines) {
        listing->rows.append(listingRow(line, listing->columnCount()));
        listing->displayOrder.append(int(listing->rows.size()) - 1);
    }
}

void tst_CustBase::definitions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("specs");
    QTest::newRow("field and property") << "joinPIDANY1=5:7,7:ZTVISIT_DATE" << "" << QStringList{"", "ZTVISIT_DATE"};
    QTest::newRow("field property") << "joinALL=5:8.ZTVAR_DESC" << "" << QStringList{"7.ZTVAR_DESC"};
    QTest::newRow("property of field 1") << "joinALL=5:1.ZTVAR_DESC" << "Invalid spec 5:1.ZTVAR_DESC." << QStringList{};
    QTest::newRow("field beyond the plate") << "joinANY=5:40" << "" << QStringList{""};
    QTest::newRow("property of a field beyond the plate") << "joinANY=5:40.ZTVAR_DESC" << "Invalid field 40"
                                                           << QStringList{};
    QTest::newRow("no columns") << "joinANY=" << "" << QStringList{};
    QTest::newRow("plate not in the study") << "joinANY=9:1" << "Invalid plate 9" << QStringList{};
    QTest::newRow("unknown property") << "joinANY=5:ZTNOPE" << "Invalid property ZTNOPE" << QStringList{};
    QTest::newRow("unknown field property") << "joinANY=5:8.ZTVAR_NOPE" << "Invalid property 7.ZTVAR_NOPE"
                                            << QStringList{};
    QTest::newRow("site property without plate") << "joinANY=0:ZTSITE_NAME" << "" << QStringList{"ZTSITE_NAME"};
}

void tst_CustBase::definitions()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QStringList, specs);
    const bool parsed = listing->parseSpec(text);
    QCOMPARE(parsed, error.isEmpty());
    QCOMPARE(listing->errorText, error);
    if (parsed)
        QCOMPARE(listing->specs, specs);

    CustBase unready;
    QVERIFY(!unready.parseSpec(text));
    QCOMPARE(unready.errorText, QStringLiteral("Study or plates not initialized."));
}

void tst_CustBase::joinWordAndKeyColumns()
{
    QVERIFY(listing->parseSpec("joinPIDANY1=5:7,7:ZTVISIT_DATE,5:6,0:ZTSITE_ID"));
    QVERIFY(listing->joinPid && listing->joinPidAny && !listing->joinAny);
    QCOMPARE(listing->plates, (QList<int>{5, 7, 5, 0}));
    QVERIFY(listing->fields.at(0));
    QCOMPARE(listing->fields.at(0)->number, 6);
    QCOMPARE(listing->subjectColumn, QStringLiteral("0"));
    QVERIFY(!listing->subjectMissing);
    QCOMPARE(listing->visitColumn, QStringLiteral("2"));
    QCOMPARE(listing->siteColumn, QStringLiteral("3"));
    QVERIFY(listing->plateMissing);
    QCOMPARE(listing->subjectIdColumn(), 0);

    for (const auto &[word, any, pid, pidAny] : {std::tuple{"joinALL", false, false, false},
                                                 std::tuple{"joinANY1", true, false, false},
                                                 std::tuple{"joinPIDALL", false, true, false}}) {
        listing->reset();
        QVERIFY(listing->parseSpec(QString::fromLatin1(word) + "="));
        QCOMPARE(listing->joinAny, any);
        QCOMPARE(listing->joinPid, pid);
        QCOMPARE(listing->joinPidAny, pidAny);
    }
}

void tst_CustBase::dataPlatesLeavePlatelessProperties()
{
    QVERIFY(listing->parseSpec("joinANY=0:ZTSITE_NAME,5:ZTSITE_NAME,7:ZTVISIT_DATE,5:ZTSUBJECT_ID"));
    QCOMPARE(listing->dataPlates(), QList<int>{7});
    CustBase both;
    both.study = study.get();
    both.plateColumnMap = map.get();
    QVERIFY(both.parseSpec("joinANY=7:7,5:ZTVISIT_DATE,7:8"));
    QCOMPARE(both.dataPlates(), (QList<int>{7, 5}));
    QCOMPARE(both.sortedPlates(), (QList<int>{5, 7}));
}

void tst_CustBase::titlesNamesAndTypes()
{
    QVERIFY(listing->parseSpec("joinANY1=5:8,5:8.ZTVAR_DESC,0:ZTSITE_NAME,7:9,5:40"));
    QCOMPARE(listing->columnTitle(0), QStringLiteral("5:Age in years"));
    QVERIFY(listing->columnTitle(1).startsWith("5:AGE."));
    QCOMPARE(listing->columnTitle(2), study->getPropTagDescription("ZTSITE_NAME"));
    QCOMPARE(listing->columnName(0, false, true), QStringLiteral("5:8:AGE"));
    QCOMPARE(listing->columnName(1, true, false), QStringLiteral("5:AGE.ZTVAR_DESC"));
    QCOMPARE(listing->columnName(2, false, false), QStringLiteral("ZTSITE_NAME"));
    QCOMPARE(listing->columnName(9, false, false), QString());
    QCOMPARE(listing->columnType(0, false), int(FieldData::NumberType));
    QCOMPARE(listing->columnType(1, false), int(FieldData::StringType));
    QCOMPARE(listing->columnType(3, false), int(FieldData::DateType));
    QCOMPARE(listing->columnType(4, false), int(FieldData::StringType)); // no field there
    QCOMPARE(listing->columnDateFormat(3), QStringLiteral("yy/mm/dd"));
    QVERIFY(!listing->columnField(1, false));
    QVERIFY(listing->columnField(1, true));
    listing->julianDates = true;
    QCOMPARE(listing->columnType(3, false), int(FieldData::NumberType));
    QCOMPARE(listing->columnDateFormat(3), QString());

    CustBase wide;
    wide.study = study.get();
    wide.plateColumnMap = map.get();
    wide.fourDigitYears = true;
    QVERIFY(wide.parseSpec("joinANY=5:9"));
    QCOMPARE(wide.dateFormats, QStringList{"yyyy/mm/dd"});
}

void tst_CustBase::rowsCreatedByTheJoin()
{
    QVERIFY(listing->parseSpec("joinALL=5:8,7:8"));
    QCOMPARE(listing->sortedPlates(), (QList<int>{5, 7}));
    QVERIFY(listing->findOrAddRow(1001, 1, 5));
    QVERIFY(!listing->findOrAddRow(1002, 1, 7));
    QCOMPARE(listing->rows.size(), 1);
    QCOMPARE(listing->rows.first()->values.size(), 2);
    QCOMPARE(listing->displayOrder, QList<int>{0});

    listing->joinAny = true;
    ListingRow *before = listing->findOrAddRow(1000, 1, 7);
    QVERIFY(before);
    QCOMPARE(listing->rows.first(), before);
    // Rows stay in key order; the display order still points at the same rows.
    QCOMPARE(listing->rowAt(0)->subjectId, qint64(1001));
    QCOMPARE(listing->rowAt(1)->subjectId, qint64(1000));
    QCOMPARE(listing->findOrAddRow(1001, 1, 7), listing->rows.at(1));
}

void tst_CustBase::subjectJoinRecordsPlates()
{
    QVERIFY(listing->parseSpec("joinPIDANY=5:8"));
    addRows({"1001|1|5|0|0|0|a", "1001|2|5|0|0|0|b", "1002|1|5|0|0|0|c"});
    ListingRow *row = listing->findOrAddRow(1001, 2, 9);
    QCOMPARE(row, listing->rows.at(1));
    QCOMPARE(listing->rows.at(0)->plates, QList<int>{9});
    QCOMPARE(listing->rows.at(1)->plates, QList<int>{9});
    QVERIFY(listing->rows.at(2)->plates.isEmpty());
}

void tst_CustBase::keysAndDisplayPositions()
{
    QVERIFY(ListingRow::searchKey(42, 3) < ListingRow::searchKey(42, 10));
    QVERIFY(ListingRow::searchKey(9, 99) < ListingRow::searchKey(42, 1));
    QVERIFY(listing->parseSpec("joinANY=5:8"));
    addRows({"42|3|5|0|1|2|x", "42|10|5|0|0|0|y", "43|1|5|0|0|0|z"});
    listing->displayOrder = {2, 0};
    QCOMPARE(listing->viewIndexOf(42, 3, 5, 1, 2), 1);
    QCOMPARE(listing->viewIndexOf(43, 1, 5, 0, 0), 0);
    QCOMPARE(listing->viewIndexOf(42, 10, 5, 0, 0), -1); // a row without a display position
    QCOMPARE(listing->viewIndexOf(42, 3, 5, 0, 0), -1);
    QCOMPARE(listing->viewIndexOfRow(listing->rows.at(0)), 1);
    QCOMPARE(listing->viewIndexOfRow(nullptr), -1);
    QVERIFY(!listing->rowAt(2));
    QVERIFY(!listing->rowAt(-1));
}

void tst_CustBase::cellStatusCodes_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("queries");
    QTest::addColumn<int>("reason"); // -1: none
    QTest::addColumn<int>("status");
    QTest::newRow("resolved and pending query") << "30" << QList<int>{4, 0} << -1 << 2;
    QTest::newRow("outstanding query") << "30" << QList<int>{3, 6} << -1 << 4;
    QTest::newRow("resolved query") << "30" << QList<int>{5} << -1 << 5;
    QTest::newRow("rejected reason") << "30" << QList<int>{} << 2 << 4;
    QTest::newRow("approved reason") << "30" << QList<int>{} << 1 << 5;
    QTest::newRow("legal value") << "30" << QList<int>{} << -1 << 0;
    QTest::newRow("illegal value") << "130" << QList<int>{} << -1 << 3;
    QTest::newRow("blank, not required") << "" << QList<int>{} << -1 << 0;
}

void tst_CustBase::cellStatusCodes()
{
    QFETCH(QString, value);
    QFETCH(QList<int>, queries);
    QFETCH(int, reason);
    QFETCH(int, status);
    QVERIFY(listing->parseSpec("joinANY=5:8,7:8,5:ZTVISIT_DATE"));
    addRows({"1001|1|5|0|0|0|" + value + "|" + value});
    ListingRow *row = listing->rows.first();
    for (int q : queries)
        row->addQuery(0, query(q));
    if (reason >= 0) {
        auto *r = new RSN_record(8);
        r->status = uint(reason);
        row->setReason(0, r);
    }
    QCOMPARE(listing->cellStatus(0, 0), status);
    // The same value on a column of another plate, and a property column, are normal.
    QCOMPARE(listing->cellStatus(0, 1), 0);
    QCOMPARE(listing->cellStatus(0, 2), 0);
    QCOMPARE(listing->cellStatus(1, 0), 0);
}

void tst_CustBase::dateCells()
{
    QVERIFY(listing->parseSpec("joinANY=5:9,5:7"));
    addRows({"1001|1|5|0|0|0|26/03/02|1001", "1002|1|5|0|0|0|26/13/02|1002"});
    QCOMPARE(listing->cellText(0, 0), QStringLiteral("26/03/02"));
    listing->fourDigitYears = true;
    QCOMPARE(listing->cellText(0, 0), QStringLiteral("2026/03/02"));
    QCOMPARE(listing->cellText(1, 0), QStringLiteral("*"));
    listing->fourDigitYears = false;
    listing->julianDates = true;
    QCOMPARE(listing->cellText(0, 0), QString::number(QDate(2026, 3, 2).toJulianDay() - 1));
    QCOMPARE(listing->cellText(1, 0), QStringLiteral("-1"));
    // Shown by a view: ISO dates, and subjects as the study shows them.
    QObject view;
    listing->view = &view;
    QCOMPARE(listing->cellText(0, 0), QStringLiteral("2026-03-02"));
    QCOMPARE(listing->cellText(1, 0), QStringLiteral("26/13/02"));
    QCOMPARE(listing->cellText(0, 1), study->subjectAlias(1001));
    QVERIFY(listing->cellMissingLabel(0, 0).isEmpty());
}

void tst_CustBase::sortByOneColumn_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("numbers after texts") << QStringList{"10", "9", "abc", ""} << 1 << false
                                         << QStringList{"", "abc", "9", "10"};
    QTest::newRow("text is case-sensitive") << QStringList{"a", "B", "c", "A"} << 0 << false
                                            << QStringList{"A", "B", "a", "c"};
    QTest::newRow("subject ids descending") << QStringList{"7", "x", "1000000000000", "42"} << 3 << true
                                            << QStringList{"1000000000000", "42", "7", "x"};
    QTest::newRow("decimal points in any locale") << QStringList{"10", "5.5", "9", "-0.25"} << 1 << false
                                                  << QStringList{"-0.25", "5.5", "9", "10"};
    QTest::newRow("many equal keys") << QStringList{"2", "1", "2", "1", "2", "1", "2"} << 1 << false
                                     << QStringList{"1", "1", "1", "2", "2", "2", "2"};
}

void tst_CustBase::sortByOneColumn()
{
    QFETCH(QStringList, cells);
    QFETCH(int, kind);
    QFETCH(bool, descending);
    QFETCH(QStringList, sorted);
    QVERIFY(listing->parseSpec("joinANY=0:ZTSITE_NAME"));
    for (int i = 0; i < cells.size(); ++i)
        addRows({QStringLiteral("%1|1|5|0|0|0|%2").arg(1000 + i).arg(cells.at(i))});
    listing->sortKind1 = kind;
    listing->descending = descending;
    const ListingRow *first = listing->rows.first();
    listing->sortRows(0, 0, int(cells.size()) - 1);
    QStringList result;
    for (int p = 0; p < cells.size(); ++p)
        result.append(listing->cellText(p, 0));
    QCOMPARE(result, sorted);
    // Rows never move: only the display order changes, and a row is found again.
    QCOMPARE(listing->rows.first(), first);
    QCOMPARE(listing->rowAt(listing->viewIndexOfRow(first)), first);
}

void tst_CustBase::sortByTwoColumns()
{
    QVERIFY(listing->parseSpec("joinANY=0:ZTSITE_NAME,0:ZTSITE_ID"));
    addRows({"1|1|5|0|0|0|b|2", "2|1|5|0|0|0|a|9", "3|1|5|0|0|0|b|1", "4|1|5|0|0|0|a|3", "5|1|5|0|0|0|b|1"});
    listing->sortKind1 = 0;
    listing->sortKind2 = 1;
    listing->sortRows2(0, 1, 0, 4);
    QStringList result;
    for (int p = 0; p < 5; ++p)
        result.append(listing->cellText(p, 0) + listing->cellText(p, 1));
    QCOMPARE(result, (QStringList{"a3", "a9", "b1", "b1", "b2"}));

    // Prepared keys travel with their rows.
    listing->sortKind1 = 2;
    listing->sortKeys1 = {"e", "d", "c", "b", "a"};
    listing->sortRows(0, 0, 4);
    QCOMPARE(listing->sortKeys1, (QStringList{"a", "b", "c", "d", "e"}));
}

void tst_CustBase::resetKeepsTheError()
{
    QVERIFY(!listing->parseSpec("joinANY=9:1"));
    listing->decodeCodes = true;
    listing->reset();
    QCOMPARE(listing->errorText, QStringLiteral("Invalid plate 9"));
    QVERIFY(listing->specs.isEmpty() && listing->rows.isEmpty() && !listing->decodeCodes);
    QVERIFY(listing->useAliases && listing->platePrefix && listing->joinAny);
}

QTEST_GUILESS_MAIN(tst_CustBase)
#include "tst_custbase.moc"
