// The export settings: the option values' parsers with their messages, the record
// predicates, and the column lists of -Fname, -Falias, -Fnum, joins and -H.
#include "export/exportinfo.h"
#include "model/study.h"
#include "movableclock.h"
#include "testlocale.h"

#include <QtTest>

namespace {

// A compact picture of one column record for the tables below.
QString describe(const ColumnSpec &c)
{
    QStringList parts;
    if (c.group >= 0)
        parts << QStringLiteral("group%1").arg(c.group);
    if (!c.literal.isEmpty())
        parts << QStringLiteral("literal=") + c.literal;
    if (!c.deferred.isEmpty())
        parts << QStringLiteral("deferred=") + c.deferred;
    if (c.fieldIndex >= 0)
        parts << QStringLiteral("field%1").arg(c.fieldIndex + 1);
    if (!c.text.isEmpty())
        parts << QStringLiteral("text=") + c.text;
    if (c.variable)
        parts << QStringLiteral("var=") + c.variableName;
    if (!c.propertyField.isEmpty())
        parts << QStringLiteral("of=") + c.propertyField;
    if (c.byName)
        parts << QStringLiteral("byName");
    if (c.dateCalendar)
        parts << QStringLiteral("c");
    if (c.dateJulian)
        parts << QStringLiteral("j");
    if (c.dateAsStored)
        parts << QStringLiteral("o");
    if (c.decodeSubLabel)
        parts << QStringLiteral("D");
    else if (c.decode)
        parts << QStringLiteral("d");
    if (c.subStart >= 0)
        parts << QStringLiteral("sub%1.%2").arg(c.subStart).arg(c.subLength);
    if (c.pieceIndex >= 0)
        parts << QStringLiteral("piece%1/%2%3").arg(c.pieceIndex).arg(c.pieceWidth).arg(c.piecesByWords ? "w" : "c");
    if (c.width != 15)
        parts << QStringLiteral("w%1").arg(c.width);
    if (c.plate >= 0)
        parts << QStringLiteral("p%1").arg(c.plate);
    return parts.join(QLatin1Char(' '));
}

QStringList describeAll(const ExportInfo &info)
{
    QStringList out;
    for (const auto &c : info.columnItems)
        out << describe(*c);
    for (const auto &[group, list] : info.columnGroups) {
        for (const auto &c : list)
            out << QStringLiteral("[%1] ").arg(group) + describe(*c);
    }
    return out;
}

} // namespace

class tst_ExportInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void freshSettingsPassEverything();
    void rangeParsers_data();
    void rangeParsers();
    void statusWords_data();
    void statusWords();
    void dateFilters_data();
    void dateFilters();
    void rejectedSubjectOrSiteStaysClosed();
    void patterns_data();
    void patterns();
    void headerNames();
    void columnLists_data();
    void columnLists();
    void columnConflicts();
    void joins_data();
    void joins();
    void deferredFieldNumbers_data();
    void deferredFieldNumbers();
    void studyAliasesOfUserProperties();
};

void tst_ExportInfo::initTestCase()
{
    applyTestLocale();
}

void tst_ExportInfo::freshSettingsPassEverything()
{
    ExportInfo info;
    QVERIFY(info.acceptsSubject(1001) && info.acceptsSiteOf(1001) && info.acceptsVisit(0) && info.acceptsPlate(511));
    QVERIFY(info.acceptsStatus(0) && info.acceptsLevel(7));
    QVERIFY(info.acceptsCreated(QString()) && info.acceptsModified(QStringLiteral("x")) && info.acceptsResolved(QString()));
    QVERIFY(info.matchesPattern(QStringLiteral("d|1|2")));
    QVERIFY(!info.acceptsVisit(-1));
}

void tst_ExportInfo::rangeParsers_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("inside");
    QTest::addColumn<int>("outside");

    QTest::newRow("visits") << "visit" << "1-3,10~12" << true << "" << 11 << 4;
    QTest::newRow("visits reversed") << "visit" << "5-3" << false << "Invalid -visit specified." << -1 << -1;
    QTest::newRow("plates") << "plate" << "1, 5" << true << "" << 5 << 2;
    QTest::newRow("plates with a letter") << "plate" << "1,a" << false << "Invalid -plate specified." << -1 << -1;
    QTest::newRow("levels") << "level" << "2-7" << true << "" << 2 << 1;
    QTest::newRow("levels beyond 32 bits") << "level" << "4294967296" << false << "Invalid -level specified." << -1 << -1;
    QTest::newRow("sites") << "site" << "1,2" << true << "" << -1 << -1;
    QTest::newRow("subjects") << "subject" << "1001-1005" << true << "" << 1003 << 1006;
    QTest::newRow("subjects trailing comma") << "subject" << "1001," << false << "Invalid -subject specified." << -1 << -1;
    QTest::newRow("empty value changes nothing") << "visit" << "" << true << "" << 999 << -1;
}

void tst_ExportInfo::rangeParsers()
{
    QFETCH(QString, option);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    QFETCH(int, inside);
    QFETCH(int, outside);
    ExportInfo info;
    bool ok = false;
    std::function<bool(qint64)> predicate;
    if (option == QLatin1String("visit")) {
        ok = info.setVisitRange(value);
        predicate = [&](qint64 v) { return info.acceptsVisit(v); };
        QCOMPARE(info.visitText, value);
    } else if (option == QLatin1String("plate")) {
        ok = info.setPlateRange(value);
        predicate = [&](qint64 v) { return info.acceptsPlate(v); };
        QCOMPARE(info.plateText, value);
    } else if (option == QLatin1String("level")) {
        ok = info.setLevelRange(value);
        predicate = [&](qint64 v) { return info.acceptsLevel(v); };
    } else if (option == QLatin1String("site")) {
        ok = info.setSiteRange(value);
    } else {
        ok = info.setSubjectRange(value);
        predicate = [&](qint64 v) { return info.acceptsSubject(v); };
    }
    QCOMPARE(ok, accepted);
    QCOMPARE(info.errorText, message);
    if (predicate && inside >= 0)
        QVERIFY(predicate(inside));
    if (predicate && outside >= 0)
        QVERIFY(!predicate(outside));
}

void tst_ExportInfo::statusWords_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("statuses");
    QTest::addColumn<bool>("wordsUsed");

    QTest::newRow("primary") << "primary" << true << "1,2,3" << true;
    QTest::newRow("all") << "all" << true << "0,1,2,3,4,5,6" << false;
    QTest::newRow("missed and secondary") << "missed,secondary" << true << "0,4,5,6" << true;
    QTest::newRow("CLEAN is secondary 4") << "CLEAN" << true << "4" << true;
    QTest::newRow("words are case-sensitive") << "Final" << false << "" << false;
    QTest::newRow("numbers") << "1,3" << true << "1,3" << false;
}

void tst_ExportInfo::statusWords()
{
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(QString, statuses);
    QFETCH(bool, wordsUsed);
    ExportInfo info;
    QCOMPARE(info.setStatusRange(value), accepted);
    if (!accepted) {
        QCOMPARE(info.errorText, QStringLiteral("Invalid -status specified."));
        return;
    }
    QStringList in;
    for (int s = 0; s <= 8; ++s) {
        if (info.acceptsStatus(s))
            in << QString::number(s);
    }
    QCOMPARE(in.join(QLatin1Char(',')), statuses);
    QCOMPARE(info.statusWordsUsed, wordsUsed);
}

void tst_ExportInfo::dateFilters_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<bool>("passes");

    QTest::newRow("from a day to today, first day") << "24/01/01~today" << true << "24/01/01 00:00:01" << true;
    QTest::newRow("from a day to today, today") << "24/01/01~today" << true << "24/06/15 23:59:59" << true;
    QTest::newRow("from a day to today, tomorrow") << "24/01/01~today" << true << "24/06/16 00:00:00" << false;
    QTest::newRow("before the first day") << "24/01/01~today" << true << "23/12/31 23:59:59" << false;
    QTest::newRow("TODAY in capitals") << "TODAY" << true << "24/06/15 08:00:00" << true;
    QTest::newRow("single days and blanks") << "24/02/01, 24/02/03" << true << "24/02/03 10:00:00" << true;
    QTest::newRow("a day between") << "24/02/01, 24/02/03" << true << "24/02/02 10:00:00" << false;
    QTest::newRow("short date") << "24/1/1" << false << "" << false;
    QTest::newRow("end before start") << "24/02/01-24/01/01" << false << "" << false;
    QTest::newRow("no such day") << "23/02/29" << false << "" << false;
    QTest::newRow("unreadable stamp fails") << "24/01/01~today" << true << "garbage" << false;
    QTest::newRow("empty stamp fails") << "24/01/01~today" << true << "" << false;
}

void tst_ExportInfo::dateFilters()
{
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(QString, stamp);
    QFETCH(bool, passes);
    MovableClock clock(QDateTime(QDate(2024, 6, 15), QTime(12, 0)));
    for (int kind = 0; kind < 3; ++kind) {
        ExportInfo info;
        const bool ok = kind == 0 ? info.setCreateRange(value) : kind == 1 ? info.setModifyRange(value)
                                                                           : info.setResolveRange(value);
        QCOMPARE(ok, accepted);
        if (!accepted) {
            const char *names[] = {"create", "modify", "resolve"};
            QCOMPARE(info.errorText, QStringLiteral("Invalid -%1 specified.").arg(names[kind]));
            continue;
        }
        const bool result = kind == 0 ? info.acceptsCreated(stamp) : kind == 1 ? info.acceptsModified(stamp)
                                                                               : info.acceptsResolved(stamp);
        QCOMPARE(result, passes);
    }
}

void tst_ExportInfo::rejectedSubjectOrSiteStaysClosed()
{
    ExportInfo info;
    QVERIFY(info.setSiteRange(QStringLiteral("1-5")));
    QVERIFY(!info.setSiteRange(QStringLiteral("x")));
    QVERIFY(!info.allSites);
    QVERIFY(!info.acceptsSiteOf(1001)); // no study to place the subject
    QVERIFY(!info.setSubjectRange(QStringLiteral("-1")));
    QVERIFY(!info.allSubjects);
}

void tst_ExportInfo::patterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("matches");
    QTest::newRow("stars around, insensitive") << "*abc*" << false << "d|1|xABCx" << true;
    QTest::newRow("sensitive") << "abc" << true << "d|1|xABCx" << false;
    QTest::newRow("only stars: no pattern") << "**" << true << "anything" << true;
    QTest::newRow("inner star is a character") << "a*b" << false << "a*b" << true;
    QTest::newRow("inner star does not match others") << "a*b" << false << "axb" << false;
}

void tst_ExportInfo::patterns()
{
    QFETCH(QString, pattern);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, line);
    QFETCH(bool, matches);
    ExportInfo info;
    info.setPattern(pattern, caseSensitive);
    QCOMPARE(info.matchesPattern(line), matches);
}

void tst_ExportInfo::headerNames()
{
    ExportInfo info;
    QVERIFY(!info.setHeaders(QStringLiteral(" , ,")));
    QCOMPARE(info.errorText, QStringLiteral("Invalid headers specified."));
    QVERIFY(info.setHeaders(QStringLiteral("A B,  C")));
    QCOMPARE(info.headerNames, (QStringList{"A", "B", "C"}));
    ExportInfo two;
    two.setHeaders(QStringLiteral("first,second"));
    QCOMPARE(two.nextHeaderName(), QStringLiteral("first"));
    QCOMPARE(two.nextHeaderName(), QStringLiteral("second"));
    QCOMPARE(two.nextHeaderName(), QString());
    QCOMPARE(two.headerIndex, 2);
}

void tst_ExportInfo::columnLists_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("message");

    QTest::newRow("names separated by blanks and commas") << "-Fname" << "AGE SEX, WEIGHT"
        << QStringList{"text=AGE byName", "text=SEX byName", "text=WEIGHT byName"} << "";
    QTest::newRow("aliases") << "-Falias" << "age,sex" << QStringList{"text=age", "text=sex"} << "";
    QTest::newRow("number range with blanks") << "-Fnum" << "1 - 3"
        << QStringList{"field1", "field2", "field3"} << "";
    QTest::newRow("numbers and ranges") << "-Fnum" << "7,2~3" << QStringList{"field7", "field2", "field3"} << "";
    QTest::newRow("range below 1") << "-Fnum" << "0-3" << QStringList{} << "Option -Fnum out of range.";
    QTest::newRow("range above 999") << "-Fnum" << "998-1000" << QStringList{} << "Option -Fnum out of range.";
    QTest::newRow("single number is checked later") << "-Fnum" << "1500" << QStringList{"field1500"} << "";
    QTest::newRow("number list item that is no number") << "-Fnum" << "AGE" << QStringList{}
        << "Invalid -Fnum specified: AGE";
    QTest::newRow("concatenation with a quoted comma") << "-Fname" << "'a,b'+AGE"
        << QStringList{"group0 literal=a,b byName", "[0] literal=a,b byName", "[0] text=AGE byName"} << "";
    QTest::newRow("lone plus") << "-Fname" << "AGE+" << QStringList{}
        << "Invalid concatenate spec 'AGE+'";
    QTest::newRow("empty literal") << "-Fname" << "''" << QStringList{"literal=_ZT_EMPTY_ byName"} << "";
    QTest::newRow("doubled quote") << "-Fname" << "'it''s'" << QStringList{"literal=it's byName"} << "";
    QTest::newRow("unterminated literal") << "-Fname" << "'abc" << QStringList{} << "Invalid -Fname specified: 'abc";
    QTest::newRow("quote inside a name") << "-Falias" << "ab'c" << QStringList{} << "Invalid -Falias specified: ab'c";
    QTest::newRow("date modifiers") << "-Fname" << "VISDT:c,VISDT:j,VISDT:o"
        << QStringList{"text=VISDT byName c", "text=VISDT byName j", "text=VISDT byName o"} << "";
    QTest::newRow("decode modifiers") << "-Fnum" << "9:d,9:D" << QStringList{"field9 d", "field9 D"} << "";
    QTest::newRow("unknown modifier") << "-Fname" << "AGE:q" << QStringList{} << "Invalid -Fname specified: AGE:q";
    QTest::newRow("empty modifier") << "-Fname" << "AGE:" << QStringList{} << "Invalid -Fname specified: AGE:";
    QTest::newRow("number before the modifier") << "-Fnum" << "x:d" << QStringList{} << "Invalid -Fnum specified: x";
    QTest::newRow("substring") << "-Fname" << "NOTE:x3.5" << QStringList{"text=NOTE byName sub2.5"} << "";
    QTest::newRow("substring from 0") << "-Fname" << "NOTE:x0.5" << QStringList{}
        << "Invalid -Fname specified: NOTE:x0.5";
    QTest::newRow("pieces by words") << "-Fname" << "NOTE:3x20w"
        << QStringList{"text=NOTE byName piece0/20w", "text=NOTE byName piece1/20w", "text=NOTE byName piece2/20w"}
        << "";
    QTest::newRow("pieces by characters") << "-Fnum" << "12:2x10c"
        << QStringList{"field12 piece0/10c", "field12 piece1/10c"} << "";
    QTest::newRow("julian site date loses its suffix") << "-Fname" << "ZTSITE_BEGINDATE:j"
        << QStringList{"text=ZTSITE_BEGINDATE var=ZTSITE_BEGINDATE j w25"} << "";
    QTest::newRow("site name keeps its suffix") << "-Fname" << "ZTSITE_NAME:j"
        << QStringList{"text=ZTSITE_NAME:j var=ZTSITE_NAME:j j w25"} << "";
    QTest::newRow("variable widths") << "-Falias" << "ZTSTUDY_NUMBER,ZTSUBJECT_ALIAS,ZTIMAGE_SENDER,ZTVISIT_DUE"
        << QStringList{"text=ZTSTUDY_NUMBER var=ZTSTUDY_NUMBER w20", "text=ZTSUBJECT_ALIAS var=ZTSUBJECT_ALIAS w30",
                       "text=ZTIMAGE_SENDER var=ZTIMAGE_SENDER w40", "text=ZTVISIT_DUE var=ZTVISIT_DUE"} << "";
    QTest::newRow("arrival widths differ by list") << "-Fnum" << "ZTIMAGE_ARRIVAL"
        << QStringList{"text=ZTIMAGE_ARRIVAL var=ZTIMAGE_ARRIVAL w30"} << "";
    QTest::newRow("unknown study variable is a name") << "-Fname" << "ZTSTUDY_COLOUR"
        << QStringList{"text=ZTSTUDY_COLOUR byName"} << "";
    QTest::newRow("unknown study variable in numbers") << "-Fnum" << "ZTSTUDY_COLOUR" << QStringList{}
        << "Invalid -Fnum specified: ZTSTUDY_COLOUR";
    QTest::newRow("field property") << "-Fname" << "AGE.ZTVAR_DESC"
        << QStringList{"text=AGE.ZTVAR_DESC var=ZTVAR_DESC of=AGE w40"} << "";
    QTest::newRow("module property of a numbered field") << "-Fnum" << "3.ZTMODULE_NAME"
        << QStringList{"text=3.ZTMODULE_NAME var=ZTMODULE_NAME of=3 w25"} << "";
    QTest::newRow("property with a tail") << "-Fname" << "AGE.ZTVAR_DESC.x" << QStringList{}
        << "Invalid -Fname specified: ZTVAR_DESC.x";
    QTest::newRow("bare ZTVAR name is a field name") << "-Fname" << "ZTVAR_DESC"
        << QStringList{"text=ZTVAR_DESC byName"} << "";
}

void tst_ExportInfo::columnLists()
{
    QFETCH(QString, option);
    QFETCH(QString, spec);
    QFETCH(QStringList, records);
    QFETCH(QString, message);
    ExportInfo info;
    bool ok = false;
    if (option == QLatin1String("-Fnum"))
        ok = info.setFieldNumbers(spec, -1);
    else
        ok = info.setFieldNames(spec, option == QLatin1String("-Falias"), -1);
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(info.errorText, message);
    QCOMPARE(describeAll(info), records);
    QVERIFY(!info.allFields);
}

void tst_ExportInfo::columnConflicts()
{
    ExportInfo names;
    QVERIFY(names.setFieldNames(QStringLiteral("AGE"), false, -1));
    QVERIFY(!names.setFieldNumbers(QStringLiteral("1"), -1));
    QCOMPARE(names.errorText, QStringLiteral("Conflict option -Fnum and -Fname."));
    QVERIFY(!names.setFieldNames(QStringLiteral("age"), true, -1));
    QCOMPARE(names.errorText, QStringLiteral("Conflict option -Falias and -Fname/-Fnum."));
    ExportInfo numbers;
    QVERIFY(numbers.setFieldNumbers(QStringLiteral("1"), -1));
    QVERIFY(!numbers.setFieldNames(QStringLiteral("AGE"), false, -1));
    QCOMPARE(numbers.errorText, QStringLiteral("Conflict option -Fname and -Falias/-Fnum."));
}

void tst_ExportInfo::joins_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QList<int>>("plates");

    QTest::newRow("numbers on two plates") << "1[1-2]|2[3,7]" << ""
        << QStringList{"field1 p1", "field2 p1", "field3 p2", "field7 p2"} << QList<int>{1, 2};
    QTest::newRow("names on two plates") << "4[AETERM] | 6[AETERM,AESEV]" << ""
        << QStringList{"text=AETERM byName p4", "text=AETERM byName p6", "text=AESEV byName p6"} << QList<int>{4, 6};
    QTest::newRow("one part") << "1[1-5]" << "Invalid join specified." << QStringList{} << QList<int>{1};
    QTest::newRow("no brackets") << "1 1-5|2[3]" << "Invalid join specified." << QStringList{} << QList<int>{};
    QTest::newRow("plate not a number") << "x[1]|2[3]" << "Invalid join specified." << QStringList{} << QList<int>{};
    QTest::newRow("empty field list") << "1[ ]|2[3]" << "Invalid join specified." << QStringList{} << QList<int>{};
    QTest::newRow("same plate twice") << "1[1]|1[2]" << "two or more plates are required for join option."
        << QStringList{"field1 p1", "field2 p1"} << QList<int>{1};
    QTest::newRow("numbers then names") << "1[1]|2[AGE]" << "Join can only use module field numbers or names."
        << QStringList{"field1 p1"} << QList<int>{1, 2};
    QTest::newRow("name starting oddly") << "1[_AGE]|2[SEX]" << "Invalid field name in join option."
        << QStringList{} << QList<int>{1, 2};
    QTest::newRow("quoted then numbers") << "1['x',2]|2[3]" << ""
        << QStringList{"literal=x p1", "field2 p1", "field3 p2"} << QList<int>{1, 2};
}

void tst_ExportInfo::joins()
{
    QFETCH(QString, spec);
    QFETCH(QString, message);
    QFETCH(QStringList, records);
    QFETCH(QList<int>, plates);
    ExportInfo info;
    QCOMPARE(info.setJoin(spec, true), message.isEmpty());
    QCOMPARE(info.errorText, message);
    QCOMPARE(describeAll(info), records);
    QCOMPARE(info.joinPlates, plates);
    QVERIFY(info.joinMode && info.joinKind);
    if (message.isEmpty()) {
        // The join's plates decide, whatever -plate says.
        info.setPlateRange(QStringLiteral("99"));
        QVERIFY(info.acceptsPlate(plates.first()));
        QVERIFY(!info.acceptsPlate(99));
    }
}

void tst_ExportInfo::deferredFieldNumbers_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("records");

    QTest::newRow("NF") << "NF" << true << QStringList{"field20"};
    QTest::newRow("1-NF") << "1-3,NF" << true << QStringList{"field1", "field2", "field3", "field20"};
    QTest::newRow("NF-2~NF") << "NF-2~NF" << true << QStringList{"field18", "field19", "field20"};
    QTest::newRow("NF-20") << "NF-20" << false << QStringList{};
    QTest::newRow("NF5") << "NF5" << false << QStringList{};
    QTest::newRow("NF- at the end") << "1,NF-" << false << QStringList{};
    QTest::newRow("NF inside a literal") << "'NF'+NF" << true
        << QStringList{"group0 literal=NF", "[0] literal=NF", "[0] field20"};
}

void tst_ExportInfo::deferredFieldNumbers()
{
    QFETCH(QString, spec);
    QFETCH(bool, accepted);
    QFETCH(QStringList, records);
    ExportInfo info;
    QVERIFY(info.setFieldNumbers(spec, -1));
    QCOMPARE(describeAll(info), QStringList{QStringLiteral("deferred=") + spec});
    QCOMPARE(info.expandNF(20), accepted);
    if (!accepted)
        QCOMPARE(info.errorText, QStringLiteral("Invalid value for option '-Fnum'"));
    QCOMPARE(describeAll(info), records);
    QVERIFY(info.expandNF(20)); // nothing left to expand
}

void tst_ExportInfo::studyAliasesOfUserProperties()
{
    Study study;
    study.addTagAlias(QStringLiteral("ZTVAR_USER1"), QStringLiteral("DOSE"));
    ExportInfo info;
    info.setStudy(&study);
    QVERIFY(info.setFieldNames(QStringLiteral("AGE.DOSE"), false, -1));
    QCOMPARE(describeAll(info), QStringList{"text=AGE.DOSE var=ZTVAR_USER1 of=AGE w25"});
}

QTEST_GUILESS_MAIN(tst_ExportInfo)
#include "tst_exportinfo.moc"
