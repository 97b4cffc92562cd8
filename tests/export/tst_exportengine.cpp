// The export engine with its job list against the local study server's demo study: which
// records each selection option lets through, what reaches a workbook as number or text,
// which rows a user's permissions cover, and outputs that a failed run leaves untouched.
#include "demostudy.h"
#include "demosubjects.h"
#include "enginesession.h"
#include "export/exportengine.h"
#include "export/exportrecord.h"
#include "export/expinfoext.h"
#include "export/expinfolist.h"
#include "export/replylines.h"
#include "model/study.h"
#include "movableclock.h"
#include "openpyxlreader.h"
#include "studyserverfixture.h"
#include "testdata.h"
#include "testlocale.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Configure = std::function<bool(ExportInfo &)>;

// One export run of the job list and the engine, text into a string.
struct Export
{
    ExportInfo settings;
    ExportEngine engine;
    ExpInfoList list;
    QString text;
    QTextStream stream{&text};
    bool ok = false;
    QString error;

    Export(Study *study, EngineSession *session, const QString &plates, const Configure &configure)
    {
        settings.setStudy(study);
        engine.setStudy(study);
        session->attach(&engine);
        list.setStudy(study);
        list.setEngine(&engine);
        list.setSettings(&settings);
        list.setStream(&stream);
        if (!configure(settings)) {
            error = settings.errorText;
            return;
        }
        ok = list.selectPlates(plates) && list.buildJobs();
        if (ok) {
            engine.requestKeyInfo(list.needsVisitDates(), list.needsImageData(), list.needsArrivalTimes());
            ok = list.run();
        }
        stream.flush();
        error = engine.errorString();
    }

    QStringList rows() const
    {
        QStringList lines = text.split(QLatin1Char('\n'));
        lines.removeAll(QString());
        return lines;
    }
};

} // namespace

class tst_ExportEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void selectionOptions_data();
    void selectionOptions();
    void expressionErrorsNamePlate();
    void missedRecordsCarryTheCode();
    void textStaysTextInWorkbooks();
    void rowsOnlyOfPermittedKeys();
    void failedRunLeavesOldFilesUntouched();
    void fileNamesStayInTheFolder_data();
    void fileNamesStayInTheFolder();
    void replyLinesInflatePieceByPiece();
    void replyLinesAcrossPieces_data();
    void replyLinesAcrossPieces();
    void replyLinesCutShort();

private:
    StudyServerFixture m_server{StudyServerFixture::StatefulWithRecords};
    std::unique_ptr<Study> m_study;
    std::unique_ptr<EngineSession> m_session;
};

void tst_ExportEngine::initTestCase()
{
    applyTestLocale();
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    QString error;
    m_study = DemoStudy::load(QStringLiteral("tester"), &error);
    QVERIFY2(m_study, qPrintable(error));
    m_session = std::make_unique<EngineSession>(m_server, m_server.userName(), m_server.password());
    QVERIFY(m_session->isValid());
}

void tst_ExportEngine::selectionOptions_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("rows");

    // Without a status filter the secondary records (2003 at visit 10) are exported too.
    const QStringList everyone = {"1001|1", "1001|10", "1003|1", "1003|10", "1004|1", "1005|1",
                                  "2001|1", "2003|1", "2003|10", "2004|10", "3001|1"};
    QTest::newRow("no filter") << "" << "" << everyone;
    QTest::newRow("-status final") << "-status" << "final" << QStringList{"1001|1", "1003|1", "1005|1", "2003|1", "3001|1"};
    QTest::newRow("-status missed") << "-status" << "missed" << QStringList{"1004|1", "2001|1", "2004|10"};
    QTest::newRow("-status secondary") << "-status" << "secondary" << QStringList{"2003|10"};
    QTest::newRow("-level 2") << "-level" << "2" << QStringList{"1003|1"};
    QTest::newRow("-visit 10-12") << "-visit" << "10-12" << QStringList{"1001|10", "1003|10", "2003|10", "2004|10"};
    QTest::newRow("-site 2") << "-site" << "2" << QStringList{"2001|1", "2003|1", "2003|10", "2004|10"};
    QTest::newRow("-subject") << "-subject" << "1001-1003,3001" << QStringList{"1001|1", "1001|10", "1003|1", "1003|10", "3001|1"};
    QTest::newRow("-create March") << "-create" << "26/03/01-26/03/31"
                                   << QStringList{"1001|1", "1001|10", "1003|1", "1004|1"};
    QTest::newRow("-modify from April on") << "-modify" << "26/04/01~today"
                                           << QStringList{"1003|10", "1005|1", "2001|1", "2003|1", "2003|10", "2004|10"};
    QTest::newRow("-expr weight below 70") << "-expr" << "$(WEIGHT) < 70" << QStringList{"2003|1", "2003|10"};
    QTest::newRow("-expr empty and missed never compare") << "-expr" << "$(WEIGHT) >= 0 && $(PULSE) > 0"
                                                          << QStringList{"1001|1", "1003|1", "1003|10", "2003|1", "2003|10", "3001|1"};
    QTest::newRow("-expr by date") << "-expr" << "$(VISDT) >= julian(\"2026/04/01\")"
                                   << QStringList{"1003|10", "1005|1", "2003|1", "2003|10"};
    QTest::newRow("-ALL") << "-ALL" << "2:$(WEIGHT) >= 80 | 1:$(SEX) == 1" << QStringList{"1003|1", "1003|10"};
    QTest::newRow("-ANY") << "-ANY" << "2:$(WEIGHT) >= 80 | 1:$(SEX) == 1"
                          << QStringList{"1003|1", "1003|10", "2004|10", "3001|1"};
    QTest::newRow("-ALL matching nobody") << "-ALL" << "2:$(WEIGHT) > 500" << QStringList{};
    QTest::newRow("-pattern") << "-pattern" << "*PULSE NOT*" << QStringList{"1001|10"};
}

void tst_ExportEngine::selectionOptions()
{
    QFETCH(QString, option);
    QFETCH(QString, value);
    QFETCH(QStringList, rows);
    MovableClock clock(QDateTime(QDate(2026, 5, 31), QTime(12, 0)));
    Export run(m_study.get(), m_session.get(), QStringLiteral("2"), [&](ExportInfo &s) {
        // The rows compared are those of the study's first subjects; each option narrows them.
        bool ok = s.setFieldNumbers(QStringLiteral("7,6"), -1) && s.setSubjectRange(DemoSubjects::firstRange());
        if (option == QLatin1String("-status"))
            ok = s.setStatusRange(value);
        else if (option == QLatin1String("-level"))
            ok = s.setLevelRange(value);
        else if (option == QLatin1String("-visit"))
            ok = s.setVisitRange(value);
        else if (option == QLatin1String("-site"))
            ok = s.setSiteRange(value);
        else if (option == QLatin1String("-subject"))
            ok = s.setSubjectRange(value);
        else if (option == QLatin1String("-create"))
            ok = s.setCreateRange(value);
        else if (option == QLatin1String("-modify"))
            ok = s.setModifyRange(value);
        else if (option == QLatin1String("-expr"))
            s.setExpression(value);
        else if (option == QLatin1String("-ALL") || option == QLatin1String("-ANY"))
            s.setCriteria(value, option == QLatin1String("-ANY"));
        else if (option == QLatin1String("-pattern"))
            s.setPattern(value, false);
        return ok;
    });
    QVERIFY2(run.ok, qPrintable(run.error));
    QCOMPARE(run.rows(), rows);
}

void tst_ExportEngine::expressionErrorsNamePlate()
{
    Export run(m_study.get(), m_session.get(), QStringLiteral("2"), [](ExportInfo &s) {
        s.setExpression(QStringLiteral("$(AGE) > 18"));
        return true;
    });
    QVERIFY(!run.ok);
    QCOMPARE(run.error, QStringLiteral("Expression: field '$(AGE)' not found in plate 2"));
}

void tst_ExportEngine::missedRecordsCarryTheCode()
{
    Export run(m_study.get(), m_session.get(), QStringLiteral("2"), [](ExportInfo &s) {
        s.missedCode = QStringLiteral("MISS");
        return s.setSubjectRange(QStringLiteral("1004")) && s.setStatusRange(QStringLiteral("missed"));
    });
    QVERIFY2(run.ok, qPrintable(run.error));
    QCOMPARE(run.rows(), QStringList{"0|1|0000/0000000|254|2|1|1004|MISS|MISS|MISS|MISS|MISS|MISS|MISS|MISS|0|"
                                     "26/03/30 16:00:00|26/03/30 16:00:00"});
}

void tst_ExportEngine::textStaysTextInWorkbooks()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("vitals.xlsx"));
    ExportInfo settings;
    ExportEngine engine;
    ExpInfoList list;
    settings.setStudy(m_study.get());
    settings.xlsxOutput = true;
    settings.headerRecord = true;
    QVERIFY(settings.setStatusRange(QStringLiteral("all")));
    QVERIFY(settings.setSubjectRange(QStringLiteral("2003")));
    engine.setStudy(m_study.get());
    m_session->attach(&engine);
    list.setStudy(m_study.get());
    list.setEngine(&engine);
    list.setSettings(&settings);
    list.setOutputFile(path);
    QVERIFY(list.selectPlates(QStringLiteral("2")) && list.buildJobs());
    QVERIFY2(list.run(), qPrintable(engine.errorString()));
    QString error;
    const QJsonObject book = OpenpyxlReader::read(path, &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    QCOMPARE(sheets.size(), 2);
    QCOMPARE(sheets.at(0).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Table of Contents"));
    QCOMPARE(sheets.at(1).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("2 Vital Signs"));
    auto cell = [&](int row, int column) { return OpenpyxlReader::cell(book, 1, row, column); };
    // Header, then 2003 at visit 1 and at visit 10.
    QCOMPARE(cell(0, 14).value(QStringLiteral("v")).toString(), QStringLiteral("COMMENT"));
    const QJsonObject comment007 = cell(1, 14);
    QCOMPARE(comment007.value(QStringLiteral("t")).toString(), QStringLiteral("s"));
    QCOMPARE(comment007.value(QStringLiteral("v")).toString(), QStringLiteral("007"));
    const QJsonObject comment1e5 = cell(2, 14);
    QCOMPARE(comment1e5.value(QStringLiteral("t")).toString(), QStringLiteral("s"));
    QCOMPARE(comment1e5.value(QStringLiteral("v")).toString(), QStringLiteral("1e5"));
    const QJsonObject time = cell(1, 8);
    QCOMPARE(time.value(QStringLiteral("t")).toString(), QStringLiteral("s"));
    QCOMPARE(time.value(QStringLiteral("v")).toString(), QStringLiteral("13:15"));
    const QJsonObject weight = cell(1, 9);
    QCOMPARE(weight.value(QStringLiteral("t")).toString(), QStringLiteral("n"));
    QCOMPARE(weight.value(QStringLiteral("v")).toDouble(), 61.0);
    QCOMPARE(weight.value(QStringLiteral("fmt")).toString(), QStringLiteral("0.0"));
    const QJsonObject visitDate = cell(1, 7);
    QCOMPARE(visitDate.value(QStringLiteral("t")).toString(), QStringLiteral("d"));
    QVERIFY(visitDate.value(QStringLiteral("v")).toString().startsWith(QLatin1String("2026-04-13")));
    // The table of contents links to the sheet.
    const QJsonObject links = sheets.at(0).toObject().value(QStringLiteral("links")).toObject();
    QVERIFY(links.value(QStringLiteral("A3")).toString().contains(QLatin1String("2 Vital Signs")));
}

// Replies a server should never send: the engine itself writes no row of keys the user's
// permissions do not cover, whatever the reply holds.
void tst_ExportEngine::rowsOnlyOfPermittedKeys()
{
    QString error;
    std::unique_ptr<Study> entry = DemoStudy::load(QStringLiteral("entry"), &error);
    QVERIFY2(entry, qPrintable(error));
    ExportInfo settings;
    settings.setStudy(entry.get());
    ExportEngine engine;
    engine.setStudy(entry.get());
    QString text;
    QTextStream stream(&text);
    engine.setOutputStream(&stream);
    ExpInfoExt job;
    job.copySettings(&settings);
    job.plateNumber = 511;
    QVERIFY(engine.preparePlateJob(&job));
    QVERIFY(engine.resolvePlateColumns());
    const QByteArray queries =
        "1|1|0000/0000000|254|2|1|1001|7|1||||Weight|72.5|30|1|at site 1||26/03/10 11:00:00|26/03/10 11:00:00||1\n"
        "1|1|0000/0000000|254|2|1|3001|7|3||||Weight|70|30|1|at the test site||26/03/10 11:00:00|26/03/10 11:00:00||1\n"
        "1|1|0000/0000000|254|7|1|1001|7|1||||X|1|30|1|on a plate not covered||26/03/10 11:00:00|26/03/10 11:00:00||1\n"
        "1|1|0000/0000000|254|2|1|1001|12|1||||Comment|x|30|1|on the masked comment||26/03/10 11:00:00|26/03/10 11:00:00||1\n";
    ReplyLines lines(queries, false);
    engine.writeQueryRows(lines);
    QCOMPARE(engine.rowCount(), 1);
    QVERIFY(text.contains(QLatin1String("at site 1")));
}

void tst_ExportEngine::failedRunLeavesOldFilesUntouched()
{
    QTemporaryDir folder;
    const QString old = folder.filePath(QStringLiteral("Vital Signs.dat"));
    QVERIFY(TestData::writeFile(old, "the old content\n"));
    const QString oldBook = folder.filePath(QStringLiteral("Enrollment.xlsx"));
    QVERIFY(TestData::writeFile(oldBook, "not really a workbook"));
    for (bool workbook : {false, true}) {
        ExportInfo settings;
        ExportEngine engine;
        ExpInfoList list;
        settings.setStudy(m_study.get());
        settings.xlsxOutput = workbook;
        // A server that stops answering in the middle of the run.
        m_server.scriptOnce(QStringLiteral("exportplate"), ScriptedReply::error(500, "disk full"));
        engine.setStudy(m_study.get());
        m_session->attach(&engine);
        list.setStudy(m_study.get());
        list.setEngine(&engine);
        list.setSettings(&settings);
        list.setOutputDir(folder.path());
        QVERIFY(list.selectPlates(workbook ? QStringLiteral("1") : QStringLiteral("2")) && list.buildJobs());
        QVERIFY(!list.run());
        QCOMPARE(engine.errorString(), QStringLiteral("disk full"));
    }
    QCOMPARE(TestData::readFile(old), QByteArray("the old content\n"));
    QCOMPARE(TestData::readFile(oldBook), QByteArray("not really a workbook"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void tst_ExportEngine::fileNamesStayInTheFolder_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("stem");
    QTest::newRow("slashes and stars") << "A/B*C" << "A B C";
    QTest::newRow("parent folder") << "../../etc/passwd" << ".. .. etc passwd";
    QTest::newRow("backslash and line break") << "a\\b\nc" << "a b c";
    QTest::newRow("dots only") << ".." << "..";
}

void tst_ExportEngine::fileNamesStayInTheFolder()
{
    QFETCH(QString, label);
    QFETCH(QString, stem);
    QCOMPARE(ExpInfoList::cleanFileName(label), stem);
    QTemporaryDir folder;
    ExpInfoList list;
    list.setOutputDir(folder.path());
    ExpInfoExt job;
    job.fileStem = ExpInfoList::cleanFileName(label);
    ExportInfo settings;
    list.setSettings(&settings);
    QVERIFY(list.openJobFile(&job));
    list.closeJobFile(true);
    const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 1);
    QVERIFY(QFileInfo(folder.filePath(files.first())).absolutePath() == QDir(folder.path()).absolutePath());
}

void tst_ExportEngine::replyLinesInflatePieceByPiece()
{
    QByteArray body;
    for (int i = 0; i < 200000; ++i)
        body += "d|1|1|0000/0000000|254|2|1|" + QByteArray::number(i) + "|2026/03/09|09:30|72.5|\r\n";
    ReplyLines lines(qCompress(body), true);
    QString line;
    int count = 0;
    QString last;
    while (lines.next(&line)) {
        ++count;
        last = line;
    }
    QCOMPARE(count, 200000);
    QVERIFY(!lines.failed());
    QCOMPARE(last, QStringLiteral("d|1|1|0000/0000000|254|2|1|199999|2026/03/09|09:30|72.5|"));
    ReplyLines broken(qCompress(body).left(5000), true);
    while (broken.next(&line)) {
    }
    QVERIFY(broken.failed());
}

namespace {

// The lines of a body fed to ReplyLines in the given pieces (cut at the given offsets).
QStringList linesOfPieces(const QByteArray &body, bool compressed, const QList<qsizetype> &cuts, bool *failed)
{
    ReplyLines lines(compressed);
    QStringList read;
    QString line;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        lines.append(body.mid(from, cut - from));
        from = cut;
        while (lines.next(&line))
            read << line;
    }
    lines.append(body.mid(from));
    lines.finish();
    while (lines.next(&line))
        read << line;
    *failed = lines.failed();
    return read;
}

const QByteArray multiByteLines = "d|1|caf\xc3\xa9|\r\nd|2|\xe2\x82\xac 5|\nd|3|\xf0\x9d\x84\x9e clef|\nlast without end";

} // namespace

// Every place a body can be cut into two pieces (inside a line, between CR and LF, inside
// a two-, three- or four-byte character), and one byte a piece: the lines come out whole.
void tst_ExportEngine::replyLinesAcrossPieces_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("compressed");
    QTest::newRow("plain") << multiByteLines << false;
    QTest::newRow("compressed") << qCompress(multiByteLines) << true;
}

void tst_ExportEngine::replyLinesAcrossPieces()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, compressed);
    const QStringList expected{QStringLiteral("d|1|caf\u00e9|"), QStringLiteral("d|2|\u20ac 5|"),
                               QStringLiteral("d|3|\U0001D11E clef|"), QStringLiteral("last without end")};
    bool failed = true;
    QCOMPARE(linesOfPieces(body, compressed, {}, &failed), expected);
    QVERIFY(!failed);
    QList<qsizetype> everyByte;
    for (qsizetype cut = 1; cut < body.size(); ++cut) {
        QCOMPARE(linesOfPieces(body, compressed, {cut}, &failed), expected);
        QVERIFY2(!failed, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        everyByte << cut;
    }
    QCOMPARE(linesOfPieces(body, compressed, everyByte, &failed), expected);
    QVERIFY(!failed);
}

// A compressed body that stops anywhere before its end mark is broken, fed whole or in
// pieces; an empty body is no lines, not a broken one.
void tst_ExportEngine::replyLinesCutShort()
{
    QByteArray plain;
    for (int i = 0; i < 2000; ++i)
        plain += "d|1|1|0000/0000000|254|2|1|" + QByteArray::number(i) + "|\xc3\xa9|\n";
    const QByteArray body = qCompress(plain);
    for (qsizetype length = 1; length < body.size(); length += 97) {
        bool failed = false;
        const QStringList read = linesOfPieces(body.left(length), true, {length / 2}, &failed);
        QVERIFY2(failed, qPrintable(QStringLiteral("cut at %1").arg(length)));
        // What came before the cut stays as it was: no line is made up or garbled.
        for (int i = 0; i < read.size() - 1; ++i)
            QCOMPARE(read.at(i), QStringLiteral("d|1|1|0000/0000000|254|2|1|%1|\u00e9|").arg(i));
        ReplyLines whole(body.left(length), true);
        QString line;
        while (whole.next(&line)) {
        }
        QVERIFY(whole.failed());
    }
    for (const QByteArray &empty : {QByteArray(), qCompress(QByteArray())}) {
        bool failed = true;
        QCOMPARE(linesOfPieces(empty, true, {}, &failed), QStringList());
        QVERIFY(!failed);
    }
}

QTEST_GUILESS_MAIN(tst_ExportEngine)
#include "tst_exportengine.moc"
