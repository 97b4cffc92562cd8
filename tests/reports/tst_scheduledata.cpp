// The subject schedule: reply lines into rows, cell values for display and for
// decisions, category names, and the schedule workbook read back by openpyxl;
// end to end, the demo study's schedule from the local study server.
#include "demosubjects.h"
#include "model/qcproblemmap.h"
#include "model/study.h"
#include "net/db.h"
#include "net/dbevent.h"
#include "openpyxlreader.h"
#include "records/dbconn.h"
#include "reports/scheduledata.h"
#include "studyserverfixture.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTextStream>
#include "testlocale.h"

#include <QtTest>

namespace {

void parse(ScheduleData &data, const QByteArray &reply)
{
    QTextStream stream(reply);
    data.parseReply(stream);
}

// The six hexadecimal digits of a cell's fill, or "none".
QString fillOf(const QJsonObject &cell)
{
    const QJsonObject fill = cell.value("fill").toObject();
    return fill.value("type").isNull() ? QStringLiteral("none") : fill.value("color").toString().right(6);
}

// A console driver's session that also reads the schedule reply, as the export engine does.
class ScheduleSession : public DBconn
{
public:
    ScheduleData schedule;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == DBEvent::EventType) {
            auto *reply = static_cast<DBEvent *>(e);
            if (reply->kind == QLatin1String("nimbrel/scheduleinfo")) {
                QByteArray body = qUncompress(reply->body());
                QTextStream stream(&body);
                schedule.parseReply(stream);
                emit RequestProcessed(reply->status);
                return true;
            }
        }
        return DBconn::event(e);
    }
};

} // namespace

class tst_ScheduleData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { applyTestLocale(); }
    void linesGoToTheirLists();
    void displayAndStoredValues_data();
    void displayAndStoredValues();
    void missingPlateConditions_data();
    void missingPlateConditions();
    void categoryNames();
    void secondReplyReplacesTheFirst();
    void workbookSheetsAndLinks();
    void workbookBandsAndColours();
    void workbookCellKinds();
    void styleSpecification();
    void demoStudySchedule();
};

void tst_ScheduleData::linesGoToTheirLists()
{
    ScheduleData data;
    QVERIFY(!data.hasData());
    parse(data, "S|1001\nV|1001|1|Baseline\nU|1001|3|X|3,4\nQ|1001|1|2|Missing\nC|1001|1|Cycle\n"
                "CV|1001|1|2|Week 2\nFQ|1001|1|2|7|1\nQQ|1001|1|2|7|0\n  X|ignored\nS1001|no bar\n");
    QCOMPARE(data.subjectRows.size(), 1);
    QCOMPARE(data.visitRows.size(), 1);
    QCOMPARE(data.unexpectedRows.size(), 1);
    QCOMPARE(data.missingRows.size(), 1);
    QCOMPARE(data.cycleRows.size(), 1);
    QCOMPARE(data.cycleVisitRows.size(), 1);
    QCOMPARE(data.correctionQueries.size(), 1);
    QCOMPARE(data.clarificationQueries.size(), 1);
    QVERIFY(data.hasData());
    const ScheduleCycleVisitRow *cycleVisit = data.cycleVisitRows.first();
    QCOMPARE(cycleVisit->subject(), qint64(1001));
    QCOMPARE(cycleVisit->value(2, true).toInt(), 2);
    QCOMPARE(cycleVisit->value(3, true).toString(), QStringLiteral("Week 2"));
    QCOMPARE(data.subjectTitles.size(), 16);
    QCOMPARE(data.cycleVisitTitles.size(), 18);
    QCOMPARE(data.queryTitles.size(), 16);
    parse(data, "");
    QVERIFY(!data.hasData());
}

void tst_ScheduleData::displayAndStoredValues_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("display");
    QTest::addColumn<QVariant>("stored");
    const QVariant empty;
    QTest::newRow("subject only: no plate") << QByteArray("S|1001") << 6 << empty << empty;
    QTest::newRow("subject only: counts 0") << QByteArray("S|1001") << 1 << QVariant(0) << QVariant(0);
    QTest::newRow("pending entry shows its days")
            << QByteArray("S|1001|0|0|Screening|pending|12|1") << 5 << QVariant(12) << QVariant(12);
    QTest::newRow("real entry date hides its days")
            << QByteArray("S|1001|0|0|Screening|2026/03/02|12|1") << 5 << empty << QVariant(12);
    QTest::newRow("entry state code text") << QByteArray("S|1001|0|0|Screening|overdue") << 4
                                           << QVariant("No Entry Date, Visit Is Overdue") << QVariant("overdue");
    QTest::newRow("next date done") << QByteArray("S|1|0||||||||||||done") << 13
                                    << QVariant("No Next Visit, or Early Terminated") << QVariant("done");
    QTest::newRow("next days without next visit") << QByteArray("S|1|0||||||||||||x|4|2") << 14 << empty << QVariant(4);
    QTest::newRow("final visit: off schedule") << QByteArray("V|1|1|B|B|final|a|b|3|4|2") << 8 << QVariant(4)
                                               << QVariant(4);
    QTest::newRow("final visit: overdue hidden") << QByteArray("V|1|1|B|B|final|a|b|3|4|2") << 7 << empty
                                                 << QVariant(3);
    QTest::newRow("open visit: overdue shown") << QByteArray("V|1|1|B|B||a|b|3|4|0") << 7 << QVariant(3) << QVariant(3);
    QTest::newRow("open visit: off schedule hidden") << QByteArray("V|1|1|B|B||a|b|3|4|0") << 8 << empty << QVariant(4);
    QTest::newRow("open visit: no plate") << QByteArray("V|1|1|B|B||a|b|3|4|0") << 9 << empty << empty;
    QTest::newRow("cycle visit overdue text") << QByteArray("CV|1|1|2|W|S|N|*|||3|7|5|6") << 6
                                              << QVariant("Visit Not Received And Overdue") << QVariant("*");
    QTest::newRow("cycle visit overdue days") << QByteArray("CV|1|1|2|W|S|N|*|||3|7|5|6") << 11 << QVariant(5)
                                              << QVariant(5);
    QTest::newRow("cycle visit off schedule hidden") << QByteArray("CV|1|1|2|W|S|N|*|||3|7|5|6") << 12 << empty
                                                     << empty;
    QTest::newRow("cycle visit due") << QByteArray("CV|1|1|2|W|S|N|D|||3|7|5|6") << 9 << QVariant(3) << QVariant(3);
    QTest::newRow("cycle visit allowance") << QByteArray("CV|1|1|2|W|S|N|D|||3|7|5|6") << 10 << QVariant(7)
                                           << QVariant(7);
    QTest::newRow("cycle visit done: days") << QByteArray("CV|1|1|2|W|S|N|D|||3|7|5|6") << 12 << QVariant(6)
                                            << QVariant(6);
    QTest::newRow("unknown status code") << QByteArray("CV|1|1|2|W|S|N|Q") << 6 << QVariant("Q") << QVariant("Q");
    QTest::newRow("short query: unknown status") << QByteArray("FQ|1|2|3|4") << 4 << QVariant("Unknown") << QVariant(8);
    QTest::newRow("query field shown from 1") << QByteArray("FQ|1|2|3|0|1") << 3 << QVariant(1) << QVariant(0);
    QTest::newRow("query pending delete") << QByteArray("FQ|1|2|3|0|7|30|1|2") << 4 << QVariant("Pending delete")
                                          << QVariant(7);
    QTest::newRow("query type") << QByteArray("FQ|1|2|3|0|7|30|2|2") << 6 << QVariant("Correction") << QVariant(2);
    QTest::newRow("query use") << QByteArray("FQ|1|2|3|0|7|30|2|2") << 7 << QVariant("Internal") << QVariant(2);
    QTest::newRow("query type out of table") << QByteArray("FQ|1|2|3|0|7|30|9|2") << 6 << QVariant(9) << QVariant(9);
    QTest::newRow("query category stays a code") << QByteArray("FQ|1|2|3|0|7|30|2|2") << 5 << QVariant(30)
                                                 << QVariant(30);
    QTest::newRow("bad number reads 0") << QByteArray("V|1|x1|B") << 1 << QVariant(0) << QVariant(0);
    QTest::newRow("column out of range") << QByteArray("U|1|2|U|3") << 7 << empty << empty;
}

void tst_ScheduleData::displayAndStoredValues()
{
    QFETCH(QByteArray, line);
    QFETCH(int, column);
    QFETCH(QVariant, display);
    QFETCH(QVariant, stored);
    ScheduleData data;
    parse(data, line);
    QVariant shown;
    QVariant kept;
    const auto cell = [&](const auto &rows) {
        QCOMPARE(rows.size(), 1);
        shown = rows.first()->value(column, true);
        kept = rows.first()->value(column, false);
    };
    if (line.startsWith("S|"))
        cell(data.subjectRows);
    else if (line.startsWith("V|"))
        cell(data.visitRows);
    else if (line.startsWith("U|"))
        cell(data.unexpectedRows);
    else if (line.startsWith("CV|"))
        cell(data.cycleVisitRows);
    else
        cell(data.correctionQueries);
    QCOMPARE(shown.isNull(), display.isNull());
    QCOMPARE(kept.isNull(), stored.isNull());
    if (!display.isNull())
        QCOMPARE(shown.toString(), display.toString());
    if (!stored.isNull())
        QCOMPARE(kept.toString(), stored.toString());
}

void tst_ScheduleData::missingPlateConditions_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("conditions");
    QTest::newRow("first and last") << QByteArray("Q|1|1|2|Missing|A||B") << "ZTcterm_map: A; ZTcplate_map: B";
    QTest::newRow("last only") << QByteArray("Q|1|1|2|Missing|||B") << "ZTcplate_map: B";
    QTest::newRow("all three") << QByteArray("Q|1|1|2|Missing|A|V|B")
                               << "ZTcterm_map: A; ZTcvisit_map: V; ZTcplate_map: B";
    QTest::newRow("none") << QByteArray("Q|1|1|2|Missing") << "";
}

void tst_ScheduleData::missingPlateConditions()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, conditions);
    ScheduleData data;
    parse(data, line);
    QCOMPARE(data.missingRows.first()->value(6, true).toString(), conditions);
    QCOMPARE(data.missingRows.first()->value(3, true).toInt(), 2);
    QCOMPARE(data.missingRows.first()->value(5, true).toString(), QStringLiteral("Missing"));
}

void tst_ScheduleData::categoryNames()
{
    ScheduleData data;
    QCOMPARE(data.categoryLabel(30), QStringLiteral("30"));
    Study study;
    data.setStudy(&study);
    QCOMPARE(data.categoryLabel(1), study.qcProblemMap()->getLabel(1));
    QCOMPARE(data.categoryLabel(77), QStringLiteral("Query Category Code 77"));
}

void tst_ScheduleData::secondReplyReplacesTheFirst()
{
    ScheduleData data;
    parse(data, "S|1\nS|2\nV|1|1\n");
    parse(data, "S|3\n");
    QCOMPARE(data.subjectRows.size(), 1);
    QCOMPARE(data.subjectRows.first()->subject(), qint64(3));
    QVERIFY(data.visitRows.isEmpty());
}

void tst_ScheduleData::workbookSheetsAndLinks()
{
    QTemporaryDir folder;
    ScheduleData data;
    parse(data, "S|5\nV|5|1|B\nQ|5|1|2|M\nFQ|5|1|2|3|1\n");
    const QString path = folder.filePath("all.xlsx");
    QString error;
    QCOMPARE(data.writeWorkbook(error, path, QString(), "2026-05-01 10:00:00", 0xFF, false, QString(), false),
             QString());
    QVERIFY(error.isEmpty());
    const QJsonObject book = OpenpyxlReader::read(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJsonArray sheets = book.value("sheets").toArray();
    QStringList titles;
    for (const QJsonValue &sheet : sheets)
        titles.append(sheet.toObject().value("title").toString());
    QCOMPARE(titles, (QStringList{"Summary", "Subject Schedule", "Visit Schedule Info", "Missing and Overdue",
                                  "Unexpected Visits and Plates", "Cycles", "Cycle Visits", "Correction Queries",
                                  "Clarification Queries"}));
    const auto summary = [&](int row, int column) { return OpenpyxlReader::cell(book, 0, row, column); };
    QCOMPARE(summary(0, 0).value("v").toString(), QStringLiteral("Schedule and Query Report for All Subjects"));
    QCOMPARE(summary(2, 1).value("v").toString(), QStringLiteral("2026-05-01 10:00:00"));
    QCOMPARE(summary(6, 1).value("v").toString(), QStringLiteral("# of Entries"));
    QCOMPARE(summary(7, 0).value("v").toString(), QStringLiteral("Subject Schedule"));
    QCOMPARE(summary(7, 1).value("v").toInt(), 1);
    QCOMPARE(summary(14, 0).value("v").toString(), QStringLiteral("Clarification Queries"));
    QCOMPARE(summary(14, 1).value("v").toInt(), 0);
    const QJsonObject first = sheets.at(0).toObject();
    QCOMPARE(first.value("links").toObject().value("A8").toString(), QStringLiteral("'Subject Schedule'!A1"));
    QCOMPARE(first.value("links").toObject().value("A15").toString(), QStringLiteral("'Clarification Queries'!A1"));
    QCOMPARE(first.value("merges").toArray().at(0).toString(), QStringLiteral("A1:B1"));
    QCOMPARE(first.value("freeze").toString(), QStringLiteral("A2"));
    QVERIFY(!first.value("protected").toBool());
    // An empty list gives its title row only.
    QCOMPARE(sheets.at(5).toObject().value("rows").toArray().size(), 1);
    QCOMPARE(sheets.at(1).toObject().value("widths").toObject().value("D").toDouble(), 40.0);

    const QString some = folder.filePath("some.xlsx");
    QVERIFY(data.writeWorkbook(error, some, "Site 1", {}, 4 | 8, false, {}, false).isEmpty());
    const QJsonObject other = OpenpyxlReader::read(some, &error);
    QCOMPARE(OpenpyxlReader::cell(other, 0, 0, 0).value("v").toString(),
             QStringLiteral("Schedule and Query Report for Site 1"));
    QCOMPARE(OpenpyxlReader::cell(other, 0, 7, 0).value("v").toString(), QStringLiteral("Missing and Overdue"));
    QCOMPARE(OpenpyxlReader::cell(other, 0, 8, 0).value("v").toString(), QStringLiteral("Unexpected Visits and Plates"));
    QCOMPARE(other.value("sheets").toArray().size(), 3);
}

void tst_ScheduleData::workbookBandsAndColours()
{
    QTemporaryDir folder;
    ScheduleData data;
    parse(data, "FQ|5|1|2|3|1\nFQ|5|1|2|3|7\nFQ|7|1|2|3|0\nFQ|9|1|2|3|1\nFQ|9|1|2|3|3\n"
                "QQ|5|1|2|3|1\nQQ|6|1|2|3|1\n"
                "V|5|1|B|B|missed\nV|6|1|B|B|final\nV|6|2|W|S||||2\n"
                "S|1|0|0|S|2026/01/01|0|1|||||||done|0|0\nS|2|2|0|S|2026/01/01|0|1|||||||done|0|0\n"
                "S|3|0|0|S|2026/01/01|0|1|||||||2026/05/01|0|2\nS|4|0|0|S|pending|3|1\n");
    const QString path = folder.filePath("bands.xlsx");
    QString error;
    const quint32 flags = 64 | 128 | 0x40000 | 2 | 0x2000 | 1;
    QVERIFY(data.writeWorkbook(error, path, {}, {}, flags, true, {}, false).isEmpty());
    const QJsonObject book = OpenpyxlReader::read(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto fill = [&](int sheet, int row, int column) { return fillOf(OpenpyxlReader::cell(book, sheet, row, column)); };
    // Sheets: 0 summary, 1 subjects, 2 visits, 3 corrections, 4 clarifications.
    // Corrections are banded (subjects 5, 5, 7, 9, 9: unshaded, unshaded, shaded, unshaded, unshaded).
    QCOMPARE((QStringList{fill(3, 1, 1), fill(3, 2, 1), fill(3, 3, 1), fill(3, 4, 1), fill(3, 5, 1)}),
             (QStringList{"none", "none", "F2F2F2", "none", "none"}));
    // Query subject cells: outstanding, pending delete, pending, outstanding, resolved.
    QCOMPARE((QStringList{fill(3, 1, 0), fill(3, 2, 0), fill(3, 3, 0), fill(3, 4, 0), fill(3, 5, 0)}),
             (QStringList{"CCEBFF", "D7F4D7", "FFDAB3", "CCEBFF", "D7F4D7"}));
    // Clarifications are not banded.
    QCOMPARE(fill(4, 2, 1), QStringLiteral("none"));
    // A missed visit on a shaded row: the subject cell plain, the others shaded.
    QCOMPARE(fill(2, 1, 0), QStringLiteral("none"));
    QCOMPARE(fill(2, 2, 0), QStringLiteral("D7F4D7"));
    QCOMPARE(fill(2, 2, 1), QStringLiteral("F2F2F2"));
    QCOMPARE(fill(2, 3, 0), QStringLiteral("FF9999")); // open visit, 2 days overdue
    // Subjects: done without queries, done with queries, a next date, overdue entry.
    QCOMPARE((QStringList{fill(1, 1, 0), fill(1, 2, 0), fill(1, 3, 0), fill(1, 4, 0)}),
             (QStringList{"D7F4D7", "CCEBFF", "FFDAB3", "FF9999"}));
    // Title groups of the subject sheet.
    QCOMPARE(fill(1, 0, 1), QStringLiteral("687FA4"));
    QCOMPARE(fill(1, 0, 2), QStringLiteral("3374DB"));
    QCOMPARE(fill(1, 0, 7), QStringLiteral("687FA4"));
    QCOMPARE(fill(1, 0, 11), QStringLiteral("3374DB"));
}

void tst_ScheduleData::workbookCellKinds()
{
    QTemporaryDir folder;
    Study study;
    study.setUseSubjectAlias(false);
    ScheduleData data;
    data.setStudy(&study);
    parse(data, "U|1|1|X|3,4\nU|1|2|X|3\nU|1|3|X|\n"
                "S|1|0|0|12 Weeks\nS|2|0|0|12\n"
                "FQ|1|1|2|3|1|77|1|1|Weight|5 mg\nFQ|1|1|2|3|1|1|1|1|Weight|5.5\n");
    const QString path = folder.filePath("kinds.xlsx");
    QString error;
    QVERIFY(data.writeWorkbook(error, path, {}, {}, 1 | 4 | 64, false, {}, true).isEmpty());
    const QJsonObject book = OpenpyxlReader::read(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto cell = [&](int sheet, int row, int column) { return OpenpyxlReader::cell(book, sheet, row, column); };
    // Sheets: 0 summary, 1 subjects, 2 unexpected, 3 corrections.
    QCOMPARE(cell(2, 1, 3).value("t").toString(), QStringLiteral("s"));
    QCOMPARE(cell(2, 2, 3).value("t").toString(), QStringLiteral("n"));
    QCOMPARE(cell(2, 3, 3).value("t").toString(), QStringLiteral("s"));
    QCOMPARE(cell(1, 1, 3).value("v").toString(), QStringLiteral("12 Weeks"));
    QCOMPARE(cell(1, 2, 3).value("t").toString(), QStringLiteral("n"));
    QCOMPARE(cell(1, 2, 3).value("fmt").toString(), QStringLiteral("0"));
    QCOMPARE(cell(3, 1, 9).value("v").toString(), QStringLiteral("5 mg"));
    QCOMPARE(cell(3, 2, 9).value("t").toString(), QStringLiteral("n"));
    QCOMPARE(cell(3, 1, 5).value("v").toString(), QStringLiteral("Query Category Code 77"));
    QCOMPARE(cell(3, 2, 5).value("v").toString(), study.qcProblemMap()->getLabel(1));
    QCOMPARE(cell(3, 1, 3).value("v").toInt(), 4); // field index shown from 1
    // With aliases asked for, the subject is written as the study shows it.
    QCOMPARE(cell(2, 1, 0).value("t").toString(), QStringLiteral("s"));
    QCOMPARE(cell(2, 1, 0).value("v").toString(), QStringLiteral("1"));
}

void tst_ScheduleData::styleSpecification()
{
    QTemporaryDir folder;
    ScheduleData data;
    parse(data, "S|1\n");
    QString error;
    const QString spec = ScheduleData::defaultStyleSpec().replace("FF9999", "123456");
    QVERIFY(data.writeWorkbook(error, folder.filePath("a.xlsx"), {}, {}, 1, false, spec, false).isEmpty());
    QCOMPARE(ScheduleData::currentStyleSpec(), spec);
    // A faulty specification is refused, writes nothing and is not kept.
    const QString message = data.writeWorkbook(error, folder.filePath("b.xlsx"), {}, {}, 1, false, "style a {", false);
    QVERIFY(!message.isEmpty());
    QCOMPARE(error, message);
    QVERIFY(!QFile::exists(folder.filePath("b.xlsx")));
    QCOMPARE(ScheduleData::currentStyleSpec(), spec);
    // A later call without a specification uses the one given before.
    QVERIFY(data.writeWorkbook(error, folder.filePath("c.xlsx"), {}, {}, 1, false, {}, false).isEmpty());
    QVERIFY(data.writeWorkbook(error, folder.filePath("d.xlsx"), {}, {}, 1, false,
                               ScheduleData::defaultStyleSpec(), false).isEmpty());
    // A path the writer cannot use is reported.
    QVERIFY(!data.writeWorkbook(error, "/nonexistent/folder/e.xlsx", {}, {}, 1, false, {}, false).isEmpty());
}

void tst_ScheduleData::demoStudySchedule()
{
    StudyServerFixture server(StudyServerFixture::Stateful);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    DB::setDefaultCaFilePath(server.caPath());
    ScheduleSession session;
    QVERIFY2(session.login(server.host(), server.userName(), server.password(), "ZTtest"),
             qPrintable(session.errorString()));
    QVERIFY2(session.setStudy(254), qPrintable(session.errorString()));
    session.schedule.setStudy(session.study());
    session.getDB()->getStudySchedule(&session, false);
    QVERIFY2(session.waitForReply(), qPrintable(session.errorString()));

    const ScheduleData &schedule = session.schedule;
    // The rows compared are those of the study's first subjects; the generated ones follow them.
    QStringList subjects;
    QList<const ScheduleSubjectRow *> firstRows;
    for (const ScheduleSubjectRow *row : schedule.subjectRows) {
        if (!DemoSubjects::isFirst(row->subject()))
            continue;
        subjects.append(QString::number(row->subject()));
        firstRows.append(row);
    }
    QCOMPARE(subjects, (QStringList{"1001", "1002", "2001", "2002"}));
    // 1001: screened 2026/03/02, baseline and week 10 received, one outstanding query.
    const ScheduleSubjectRow *first = schedule.subjectRows.first();
    QCOMPARE(first, firstRows.first());
    QCOMPARE(first->value(4, true).toString(), QStringLiteral("2026/03/02"));
    QCOMPARE(first->value(1, true).toInt(), 2);
    // 2002 ended with its termination visit.
    QCOMPARE(firstRows.last()->value(13, true).toString(), QStringLiteral("No Next Visit, or Early Terminated"));
    bool missedBaseline = false;
    for (const ScheduleVisitRow *row : schedule.visitRows)
        missedBaseline = missedBaseline || (row->subject() == 2001 && row->text(4) == QLatin1String("missed"));
    QVERIFY(missedBaseline);
    QCOMPARE(schedule.correctionQueries.size() + schedule.clarificationQueries.size(), 2);
    for (const ScheduleMissingRow *row : schedule.missingRows)
        QVERIFY(!row->visitName.isEmpty());

    QTemporaryDir folder;
    const QString path = folder.filePath("schedule.xlsx");
    QString error;
    QVERIFY(session.schedule.writeWorkbook(error, path, {}, "2026-05-01 10:00:00", 0xFF | 0xFF000, true, {}, false)
                    .isEmpty());
    const QJsonObject book = OpenpyxlReader::read(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto cell = [&](int sheet, int row, int column) { return OpenpyxlReader::cell(book, sheet, row, column); };
    QCOMPARE(cell(0, 3, 1).value("v").toString(), QStringLiteral("Demo Study"));
    QCOMPARE(cell(0, 4, 1).value("v").toString(), server.userName());
    QCOMPARE(cell(0, 7, 1).value("v").toInt(), int(schedule.subjectRows.size()));
    QCOMPARE(cell(1, 1, 0).value("v").toInt(), 1001);
    QCOMPARE(cell(1, 1, 4).value("v").toString(), QStringLiteral("2026/03/02"));
    QCOMPARE(book.value("sheets").toArray().at(2).toObject().value("rows").toArray().size(),
             int(schedule.visitRows.size()) + 1);
}

QTEST_GUILESS_MAIN(tst_ScheduleData)
#include "tst_scheduledata.moc"
