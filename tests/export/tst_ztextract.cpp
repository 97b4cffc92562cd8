// ZTextract runs against the local study server's demo study, as the console tool and the
// list export dialog run it: every output form compared with the expected files kept in
// tests/data/export (text, CSV, workbooks read back by openpyxl, ODM documents as XML and
// JSON), the outcomes of wrong words and refused work, the plates a user's permissions
// cover, and output files that a failed run leaves as they were.
//
// ZT_UPDATE_EXPECTED=1 writes the expected files anew instead of comparing.
#include "demosubjects.h"
#include "export/exportengine.h"
#include "export/ztextract.h"
#include "net/db.h"
#include "studyserverfixture.h"
#include "testdata.h"
#include "testlocale.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using ReplyMaker = std::function<ScriptedReply()>;
Q_DECLARE_METATYPE(ReplyMaker)

namespace {

const char ExporterPassword[] = "Export-9x-ZT";
const char EntryPassword[] = "Entry-3k-ZT";

struct Outcome
{
    int result = -1;
    QString error;
    QByteArray output; // standard output
    bool errorLogOpen = false;
};

// The values of every sheet of a workbook, read by openpyxl: {"sheets": [{"title", "rows"}]}.
QJsonObject workbookValues(const QString &path, QString *error)
{
    QProcess python;
    const QString script = QStringLiteral(R"(
import datetime, json, sys, warnings
warnings.simplefilter("ignore")
import openpyxl
book = openpyxl.load_workbook(sys.argv[1])
def value(v):
    if isinstance(v, datetime.datetime):
        return v.isoformat()
    return v
sheets = []
for sheet in book.worksheets:
    rows = [[value(v) for v in row] for row in sheet.iter_rows(values_only=True)]
    sheets.append({"title": sheet.title, "rows": rows})
print(json.dumps({"sheets": sheets}, ensure_ascii=False))
)");
    const QString interpreter = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                      : QStringLiteral("python3");
    python.start(interpreter, {QStringLiteral("-c"), script, path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// An ODM document without the values that change from run to run.
QByteArray normalizedOdm(QByteArray xml)
{
    QString text = QString::fromUtf8(xml);
    text.replace(QRegularExpression(QStringLiteral("FileOID=\"[^\"]*\"")), QStringLiteral("FileOID=\"*\""));
    text.replace(QRegularExpression(QStringLiteral("CreationDateTime=\"[^\"]*\"")),
                 QStringLiteral("CreationDateTime=\"*\""));
    return text.toUtf8();
}

// A workbook's values as text: a "# title" line per sheet, then one JSON array per row, so
// that texts ("007") and numbers (7) differ at a glance.
QByteArray workbookText(const QJsonObject &book)
{
    QByteArray text;
    for (const QJsonValue &sheet : book.value(QStringLiteral("sheets")).toArray()) {
        text += "# " + sheet.toObject().value(QStringLiteral("title")).toString().toUtf8() + '\n';
        for (const QJsonValue &row : sheet.toObject().value(QStringLiteral("rows")).toArray())
            text += QJsonDocument(row.toArray()).toJson(QJsonDocument::Compact) + '\n';
    }
    return text;
}

// Records of a large Vital Signs plate with texts of two-, three- and four-byte characters,
// as the server sends them; each is exported as its text between "d|" and the last "|".
QByteArray largePlateReply(int records)
{
    QByteArray body;
    for (int i = 0; i < records; ++i) {
        const QByteArray n = QByteArray::number(i);
        body += "d|1|1|0000/0000000|254|2|1|" + QByteArray::number(1001) + "|2026/03/09|09:30|72.5|175|128|82|68|"
                "Note " + n + " caf\xc3\xa9 \xe2\x82\xac" + n + " \xf0\x9d\x84\x9e|1|26/03/09 09:40:00|26/03/09 09:40:00|\n";
    }
    return body;
}

QByteArray exportedRows(const QByteArray &reply)
{
    QByteArray rows;
    for (const QByteArray &line : reply.split('\n')) {
        if (line.startsWith("d|"))
            rows += line.mid(2, line.size() - 3) + '\n';
    }
    return rows;
}

bool updating()
{
    return qEnvironmentVariableIntValue("ZT_UPDATE_EXPECTED") == 1;
}

} // namespace

class tst_ZTextract : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void outputForms_data();
    void outputForms();
    void odmOfASiteHoldsItsSubjects();
    void outcomes_data();
    void outcomes();
    void loginFromTheEnvironment();
    void permissionsCoverEveryPlate();
    void failedRunLeavesTheOldFile_data();
    void failedRunLeavesTheOldFile();
    void appendKeepsTheOldContent();
    void errorLogGoesWhenEmpty();
    void folderOutputStaysInTheFolder();
    void scheduleWorkbook();
    void sharedValueFailureKeepsTheErrorLog();
    void largePlateArrivesWhole();
    void brokenPlateReplyLeavesTheOldFile_data();
    void brokenPlateReplyLeavesTheOldFile();

private:
    Outcome run(const QString &line, const QString &user = QString());
    QString dir() const { return m_out.path(); }
    QString expand(QString text) const { return text.replace(QLatin1String("DIR"), dir()); }
    void compareWithExpected(const QString &name, const QByteArray &actual);

    StudyServerFixture m_server{StudyServerFixture::StatefulWithRecords};
    QTemporaryDir m_out;
};

void tst_ZTextract::initTestCase()
{
    applyTestLocale();
    m_server.addUser(QStringLiteral("exporter"), QLatin1String(ExporterPassword));
    m_server.addUser(QStringLiteral("entry"), QLatin1String(EntryPassword));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    DB::setDefaultCaFilePath(m_server.caPath());
    QVERIFY(m_out.isValid());
}

// One run of the driver with the login words of the user (the fixture's own by default)
// in front of the line; DIR stands for the test's output folder.
Outcome tst_ZTextract::run(const QString &line, const QString &user)
{
    QString password = m_server.password();
    QString name = m_server.userName();
    if (user == QLatin1String("exporter") || user == QLatin1String("entry")) {
        name = user;
        password = QLatin1String(user == QLatin1String("exporter") ? ExporterPassword : EntryPassword);
    }
    QStringList words{QStringLiteral("ZTextract"), QStringLiteral("-S"), m_server.host(), QStringLiteral("-U"), name,
                      QStringLiteral("-C"), password};
    words += QProcess::splitCommand(expand(line));
    QBuffer standardOutput;
    standardOutput.open(QIODevice::WriteOnly);
    Outcome outcome;
    {
        ZTextract driver;
        driver.setEnvironment([](const char *) { return QString(); });
        driver.setStandardOutput(&standardOutput);
        outcome.result = driver.run(words);
        outcome.error = driver.errorString();
        outcome.errorLogOpen = driver.errorLogFile() != nullptr;
    }
    outcome.output = standardOutput.data();
    return outcome;
}

void tst_ZTextract::compareWithExpected(const QString &name, const QByteArray &actual)
{
    const QString path = TestData::path(QStringLiteral("export/") + name);
    if (updating()) {
        QVERIFY(TestData::writeFile(path, actual));
        return;
    }
    const QByteArray expected = TestData::readFile(path);
    QVERIFY2(!expected.isEmpty(), qPrintable(path));
    if (actual != expected) {
        const QList<QByteArray> a = actual.split('\n');
        const QList<QByteArray> e = expected.split('\n');
        for (int i = 0; i < qMax(a.size(), e.size()); ++i)
            QCOMPARE(QString::fromUtf8(a.value(i)), QString::fromUtf8(e.value(i)));
    }
}

void tst_ZTextract::outputForms_data()
{
    // The expected files hold the records of the study's first subjects: the run selects them.
    const auto first = [](const char *line) {
        return QStringLiteral("-subject ") + DemoSubjects::firstRange() + QLatin1Char(' ') + QLatin1String(line);
    };
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("output"); // empty: standard output
    QTest::addColumn<QString>("kind");   // text, xlsx, odm, json
    QTest::addColumn<QString>("expected");

    QTest::newRow("plate listing with fields") << "-listplates all -listfields 254" << "" << "text" << "listplates.txt";
    QTest::newRow("module listing") << "-listmodules 1-6 254" << "" << "text" << "listmodules.txt";
    QTest::newRow("plate as text with header") << first("-Pnum 2 -h - 254") << "" << "text" << "plate2.txt";
    QTest::newRow("plate decoded, calendar dates, trailing bar")
        << first("-Pnum 1 -h -d -c -p -o DIR/plate1.dat 254") << "plate1.dat" << "text" << "plate1-decoded.txt";
    QTest::newRow("plate with julian day numbers and chosen fields")
        << first("-Pnum 1 -h -j -Fnum 7,8,10 - 254") << "" << "text" << "plate1-julian.txt";
    QTest::newRow("queries as CSV") << "-Pnum query -h -z -o DIR/queries.csv 254" << "queries.csv" << "text"
                                    << "queries.csv";
    QTest::newRow("reasons, missed pages and new pages")
        << first("-Pnum reason,missed,new -h - 254") << "" << "text" << "metadata.txt";
    QTest::newRow("module AE") << first("-Mname AE -h - 254") << "" << "text" << "module-ae.txt";
    QTest::newRow("metadata variables") << "-Pnum 3 -h -Fname PID,ZTSITE_ID,ZTVISIT_LABEL,ZTIMAGE_SENDER,ZTIMAGE_FORMAT - 254"
                                        << "" << "text" << "plate3-variables.txt";
    QTest::newRow("every plate and the metadata in one workbook")
        << first("-Pnum all -h -x -o DIR/all.xlsx 254") << "all.xlsx" << "xlsx" << "all-plates.txt";
    QTest::newRow("subject history workbook") << "-history -subject 1003 -o DIR/history.xlsx 254" << "history.xlsx"
                                              << "xlsx" << "history-1003.txt";
    QTest::newRow("ODM document") << first("-odm -odmdesc Demo -o DIR/odm.xml 254") << "odm.xml" << "odm"
                                  << "odm.xml";
    QTest::newRow("ODM of site 2's first subjects as JSON") << "-odm -subject 2001-2099 -userfield -o DIR/odm.json 254" << "odm.json" << "json"
                                           << "odm-site2.json";
}

void tst_ZTextract::outputForms()
{
    QFETCH(QString, line);
    QFETCH(QString, output);
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    const Outcome outcome = run(line);
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.result, 0);
    const QString path = output.isEmpty() ? QString() : QDir(dir()).filePath(output);
    QByteArray actual = path.isEmpty() ? outcome.output : TestData::readFile(path);
    if (kind == QLatin1String("xlsx")) {
        QString error;
        QJsonObject book = workbookValues(path, &error);
        QVERIFY2(!book.isEmpty(), qPrintable(error));
        // The table of contents names the server, the user and the time of the run.
        QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
        QJsonObject first = sheets.at(0).toObject();
        if (first.value(QStringLiteral("title")).toString() == QLatin1String("Table of Contents")) {
            QJsonArray rows = first.value(QStringLiteral("rows")).toArray();
            QString stamp = rows.at(0).toArray().at(0).toString();
            QVERIFY2(stamp.contains(QStringLiteral("Exported by: tester")), qPrintable(stamp));
            rows[0] = QJsonArray{QStringLiteral("(run)")};
            first[QStringLiteral("rows")] = rows;
            sheets[0] = first;
            book[QStringLiteral("sheets")] = sheets;
        }
        actual = workbookText(book);
    } else if (kind == QLatin1String("odm")) {
        QXmlStreamReader xml(actual);
        QString version;
        int subjects = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("ODM"))
                version = xml.attributes().value(QLatin1String("ODMVersion")).toString();
            else if (xml.name() == QLatin1String("SubjectData"))
                ++subjects;
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(version, QStringLiteral("1.3.2"));
        QVERIFY(subjects >= 10);
        actual = normalizedOdm(actual);
    } else if (kind == QLatin1String("json")) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(actual, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QCOMPARE(document.object().value(QStringLiteral("odmVersion")).toString(), QStringLiteral("1.3.2"));
    }
    compareWithExpected(expected, actual);
}

// A site's ODM document holds every subject of the site and no other; its first subjects
// read as when they are chosen by number.
void tst_ZTextract::odmOfASiteHoldsItsSubjects()
{
    const auto clinicalData = [this](const QString &line) {
        const Outcome outcome = run(line);
        if (outcome.result != 0)
            qWarning("%s", qPrintable(outcome.error));
        const QByteArray text = TestData::readFile(QDir(dir()).filePath(QStringLiteral("site.json")));
        return QJsonDocument::fromJson(text).object().value(QStringLiteral("clinicalData")).toArray();
    };
    const QJsonArray bySite = clinicalData(QStringLiteral("-odm -site 2 -userfield -o DIR/site.json 254"));
    const QJsonArray byNumber = clinicalData(QStringLiteral("-odm -subject 2001-2099 -userfield -o DIR/site.json 254"));
    QJsonArray firstOfSite;
    QStringList keys;
    for (const QJsonValue &subject : bySite) {
        const QString key = subject.toObject().value(QStringLiteral("subjectKey")).toString();
        keys << key;
        QVERIFY2(key.toULongLong() >= 2001 && key.toULongLong() <= 2999, qPrintable(key));
        if (DemoSubjects::isFirst(key.toULongLong()))
            firstOfSite.append(subject);
    }
    QVERIFY(keys.contains(QStringLiteral("2101")) && keys.contains(QStringLiteral("2200")));
    QCOMPARE(firstOfSite.size(), 4);
    QCOMPARE(firstOfSite, byNumber);
}

void tst_ZTextract::outcomes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");

    QTest::newRow("plate above the pseudo plates") << "-Pnum 600 - 254" << "" << 1
                                                   << "invalid value for option '-Pnum'.";
    QTest::newRow("module list that does not read") << "-Mnum x - 254" << "" << 1 << "invalid value for option '-Mnum'.";
    QTest::newRow("both joins") << "-Mname AE -joinALL 1[PID] -joinANY 2[PID] - 254" << "" << 1 << "conflict join option.";
    QTest::newRow("join with field numbers") << "-Mname AE -joinALL 1[PID] -Fnum 7 - 254" << "" << 1 << "conflict join option.";
    QTest::newRow("unknown subject alias") << "-alias nobody -Pnum 2 - 254" << "" << 2
                                           << "subject alias 'nobody' not exist";
    QTest::newRow("user without the export tool") << "-Pnum 2 - 254" << "entry" << 2
                                                  << "No permission to run this program.";
    QTest::newRow("unclosed expression") << "-Pnum 2 -expr \"$(\" - 254" << "" << 2 << "syntax error";
    QTest::newRow("plate of no study") << "-Pnum 7 - 254" << "" << 2 << "No plates to export";
    QTest::newRow("error log that cannot be written") << "-e /nonexistent/folder/err.log -Pnum 2 - 254" << "" << 2
                                                       << "unable to write to file '/nonexistent/folder/err.log'.";
    QTest::newRow("listing of a bad plate list") << "-listplates 1-x 254" << "" << 2
                                                 << "Option '-listplates': invalid plate list.";
    QTest::newRow("study the server does not have") << "-Pnum 2 - 253" << "" << 2 << "";
}

void tst_ZTextract::outcomes()
{
    QFETCH(QString, line);
    QFETCH(QString, user);
    QFETCH(int, result);
    QFETCH(QString, message);
    const Outcome outcome = run(line, user);
    QCOMPARE(outcome.result, result);
    if (!message.isEmpty())
        QVERIFY2(outcome.error.contains(message), qPrintable(outcome.error));
    else
        QVERIFY(!outcome.error.isEmpty());
}

// The password comes from the environment when no login option is given.
void tst_ZTextract::loginFromTheEnvironment()
{
    QMap<QString, QString> environment{{QStringLiteral("ZTSERVER"), m_server.host()},
                                       {QStringLiteral("ZTUSER"), m_server.userName()},
                                       {QStringLiteral("ZTPASSWD"), m_server.password()}};
    QBuffer standardOutput;
    standardOutput.open(QIODevice::WriteOnly);
    ZTextract driver;
    driver.setEnvironment([&environment](const char *name) { return environment.value(QLatin1String(name)); });
    driver.setStandardOutput(&standardOutput);
    QCOMPARE(driver.run({QStringLiteral("ZTextract"), QStringLiteral("-listplates"), QStringLiteral("2"),
                         QStringLiteral("254")}),
             0);
    QCOMPARE(standardOutput.data(), QByteArray("002 \n"));
}

// The data manager of site 1 may export plates 1 to 3 only: no sheet of another plate, and no
// row of another site's subjects or of another plate, on any sheet, pseudo plates included.
void tst_ZTextract::permissionsCoverEveryPlate()
{
    const Outcome outcome = run(QStringLiteral("-Pnum all -h -x -o DIR/mine.xlsx 254"), QStringLiteral("exporter"));
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.result, 0);
    QString error;
    const QJsonObject book = workbookValues(QDir(dir()).filePath(QStringLiteral("mine.xlsx")), &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    QStringList titles;
    int rows = 0;
    for (const QJsonValue &sheetValue : book.value(QStringLiteral("sheets")).toArray()) {
        const QJsonObject sheet = sheetValue.toObject();
        const QString title = sheet.value(QStringLiteral("title")).toString();
        titles << title;
        const QJsonArray sheetRows = sheet.value(QStringLiteral("rows")).toArray();
        if (sheetRows.isEmpty() || title == QLatin1String("Table of Contents"))
            continue;
        const QJsonArray header = sheetRows.at(0).toArray();
        int subjectColumn = -1;
        int plateColumn = -1;
        for (int c = 0; c < header.size(); ++c) {
            const QString name = header.at(c).toString().toUpper();
            if (name == QLatin1String("PID") || name == QLatin1String("ZTPID") || name.startsWith(QLatin1String("ZTPID")))
                subjectColumn = c;
            if (name.startsWith(QLatin1String("ZTPLATE")) || name == QLatin1String("PLATE"))
                plateColumn = c;
        }
        QVERIFY2(subjectColumn >= 0, qPrintable(title + QLatin1String(": ") + QJsonDocument(header).toJson()));
        for (int r = 1; r < sheetRows.size(); ++r) {
            const QJsonArray row = sheetRows.at(r).toArray();
            const qint64 subject = row.at(subjectColumn).toVariant().toLongLong();
            QVERIFY2(subject >= 1001 && subject <= 1999, qPrintable(title + QLatin1String(": ") + QString::number(subject)));
            if (plateColumn >= 0) {
                const int plate = row.at(plateColumn).toVariant().toInt();
                QVERIFY2(plate >= 1 && plate <= 3, qPrintable(title + QLatin1String(": plate ") + QString::number(plate)));
            }
            ++rows;
        }
    }
    QVERIFY(rows > 5);
    for (const QString &title : titles) {
        QVERIFY2(!title.startsWith(QLatin1String("4 ")) && !title.startsWith(QLatin1String("5 "))
                     && !title.startsWith(QLatin1String("6 ")),
                 qPrintable(title));
    }
    QVERIFY(titles.contains(QStringLiteral("1 Enrollment")));
    QVERIFY(titles.contains(QStringLiteral("Metadata - Queries")));
}

void tst_ZTextract::failedRunLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    QTest::newRow("text") << "keep.txt" << "-Pnum 2 -expr \"$(\" -o DIR/keep.txt 254";
    QTest::newRow("appended text") << "keep-append.txt" << "-a -Pnum 2 -expr \"$(\" -o DIR/keep-append.txt 254";
    QTest::newRow("workbook") << "keep.xlsx" << "-x -Pnum 2 -expr \"$(\" -o DIR/keep.xlsx 254";
    QTest::newRow("ODM document of a study the server lacks") << "keep.xml" << "-odm -o DIR/keep.xml 253";
    QTest::newRow("history of a subject alias nobody has") << "keep-history.xlsx"
                                                           << "-history -alias nobody -o DIR/keep-history.xlsx 254";
}

void tst_ZTextract::failedRunLeavesTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(QString, line);
    QTemporaryDir folder(dir() + QStringLiteral("/old-XXXXXX"));
    const QString path = folder.filePath(name);
    QVERIFY(TestData::writeFile(path, "old content\n"));
    const Outcome outcome = run(QString(line).replace(QLatin1String("DIR"), folder.path()));
    QCOMPARE(outcome.result, 2);
    QCOMPARE(TestData::readFile(path), QByteArray("old content\n"));
    // Nothing of the failed run stays beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void tst_ZTextract::appendKeepsTheOldContent()
{
    const QString path = QDir(dir()).filePath(QStringLiteral("append.txt"));
    QVERIFY(TestData::writeFile(path, "old content\n"));
    QCOMPARE(run(QStringLiteral("-a -Pnum 2 -o DIR/append.txt 254")).result, 0);
    const QByteArray text = TestData::readFile(path);
    QVERIFY(text.startsWith("old content\n1|1|0000/0000000|254|2|1|1001|"));
    QCOMPARE(run(QStringLiteral("-w -Pnum 2 -o DIR/append.txt 254")).result, 0);
    QVERIFY(TestData::readFile(path).startsWith("1|1|0000/0000000|254|2|1|1001|"));
}

void tst_ZTextract::errorLogGoesWhenEmpty()
{
    const QString log = QDir(dir()).filePath(QStringLiteral("err.log"));
    const Outcome outcome = run(QStringLiteral("-e DIR/err.log -Pnum 2 -o DIR/logged.txt 254"));
    QCOMPARE(outcome.result, 0);
    QVERIFY(!outcome.errorLogOpen);
    QVERIFY(!QFileInfo::exists(log));
    QVERIFY(QFileInfo::exists(QDir(dir()).filePath(QStringLiteral("logged.txt"))));
}

// One file per table, named after plate labels cleaned to file names, all in the folder.
void tst_ZTextract::folderOutputStaysInTheFolder()
{
    QTemporaryDir folder(dir() + QStringLiteral("/tables-XXXXXX"));
    const Outcome outcome = run(QStringLiteral("-Pnum all -h -O %1 254").arg(folder.path()));
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.result, 0);
    QStringList files;
    QDirIterator it(dir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.startsWith(folder.path() + QLatin1Char('/')))
            files << file.mid(folder.path().size() + 1);
    }
    files.sort();
    const QStringList expected{QStringLiteral("Adverse Event Follow-up.dat"), QStringLiteral("Adverse Events (paper).dat"),
                               QStringLiteral("Enrollment.dat"),         QStringLiteral("Missed.dat"),
                               QStringLiteral("New Record Queue.dat"),         QStringLiteral("Queries.dat"),
                               QStringLiteral("Reasons.dat"),            QStringLiteral("Study Termination.dat"),
                               QStringLiteral("Vital Signs (paper).dat"), QStringLiteral("Vital Signs.dat")};
    QCOMPARE(files, expected);
}

// The schedule depends on the day it is made: only its sheets and subjects are compared.
void tst_ZTextract::scheduleWorkbook()
{
    const Outcome outcome = run(QStringLiteral("-schedule -site 1 -internal -o DIR/schedule.xlsx 254"));
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.result, 0);
    QString error;
    const QJsonObject book = workbookValues(QDir(dir()).filePath(QStringLiteral("schedule.xlsx")), &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    QVERIFY(sheets.size() >= 3);
    QCOMPARE(sheets.at(0).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Summary"));
    const QByteArray all = QJsonDocument(book).toJson();
    QVERIFY(all.contains("Site 1"));
    QVERIFY(all.contains("1003"));
    QVERIFY(!all.contains("2003"));
}

// A failure of the shared values ends the run before its finish: the -e log is still open
// for the console tool's last message, and stays with it when the driver goes.
void tst_ZTextract::sharedValueFailureKeepsTheErrorLog()
{
    const QString log = QDir(dir()).filePath(QStringLiteral("kept.log"));
    {
        ZTextract driver;
        driver.setEnvironment([](const char *) { return QString(); });
        const QStringList words = QStringList{QStringLiteral("ZTextract"), QStringLiteral("-S"), m_server.host(),
                                              QStringLiteral("-U"), m_server.userName(), QStringLiteral("-C"),
                                              m_server.password(), QStringLiteral("-e"), log,
                                              QStringLiteral("-alias"), QStringLiteral("nobody"),
                                              QStringLiteral("-Pnum"), QStringLiteral("2"), QStringLiteral("-"),
                                              QStringLiteral("254")};
        QCOMPARE(driver.run(words), 2);
        FILE *open = driver.errorLogFile();
        QVERIFY(open);
        std::fputs("Error: subject alias 'nobody' not exist\n", open);
    }
    QCOMPARE(TestData::readFile(log), QByteArray("Error: subject alias 'nobody' not exist\n"));
    // A run that fails at its finish has closed its log: an empty one is gone.
    QCOMPARE(run(QStringLiteral("-e DIR/gone.log -Pnum 7 - 254")).result, 2);
    QVERIFY(!QFileInfo::exists(QDir(dir()).filePath(QStringLiteral("gone.log"))));
}

// A plate far larger than one piece of the reply: every row arrives once, whole and in
// order, though lines and characters are split between the pieces the rows arrive in.
void tst_ZTextract::largePlateArrivesWhole()
{
    const QByteArray reply = largePlateReply(60000);
    m_server.script(QStringLiteral("exportplate"), ScriptedReply::nimbrel("exportplate", reply));
    const Outcome outcome = run(QStringLiteral("-Pnum 2 -o DIR/large.txt 254"));
    m_server.server()->clearScripts();
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.result, 0);
    const QList<QByteArray> written = TestData::readFile(QDir(dir()).filePath(QStringLiteral("large.txt"))).split('\n');
    const QList<QByteArray> expected = exportedRows(reply).split('\n');
    QCOMPARE(written.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(written.at(i), expected.at(i));
}

// A plate reply that breaks off (the connection lost mid-row or before any byte, a
// server error, a body cut short that the server claims complete) fails the run, text or
// workbook, and the old output file stays as it was with nothing beside it.
void tst_ZTextract::brokenPlateReplyLeavesTheOldFile_data()
{
    QTest::addColumn<ReplyMaker>("scripted");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("error");

    const QByteArray reply = largePlateReply(60000);
    const ReplyMaker cutMidRow = [reply] { return ScriptedReply::nimbrel("exportplate", reply).cutAfter(150001); };
    const ReplyMaker dropped = [] { return ScriptedReply::dropped(); };
    const ReplyMaker failed = [] { return ScriptedReply::error(500, "Study database locked"); };
    const ReplyMaker brokenBody = [reply] {
        ScriptedReply cut = ScriptedReply::nimbrel("exportplate", qCompress(reply).left(150001));
        cut.rawBody = true;
        return cut;
    };
    for (const QString &form : {QStringLiteral("txt"), QStringLiteral("xlsx")}) {
        const QByteArray name = form.toLatin1();
        QTest::newRow(("connection lost mid-row, " + name).constData()) << cutMidRow << form << "Connection closed";
        QTest::newRow(("connection dropped, " + name).constData()) << dropped << form << "Connection closed";
        QTest::newRow(("server error, " + name).constData()) << failed << form << "Study database locked";
        QTest::newRow(("body cut short, " + name).constData()) << brokenBody << form << "The records of plate 2 arrived incomplete.";
    }
}

void tst_ZTextract::brokenPlateReplyLeavesTheOldFile()
{
    QFETCH(ReplyMaker, scripted);
    QFETCH(QString, form);
    QFETCH(QString, error);
    QTemporaryDir folder(dir() + QStringLiteral("/broken-XXXXXX"));
    const QString name = QStringLiteral("keep.") + form;
    const QString path = folder.filePath(name);
    QVERIFY(TestData::writeFile(path, "old content\n"));
    m_server.script(QStringLiteral("exportplate"), scripted());
    const Outcome outcome = run(QStringLiteral("%1 -Pnum 2 -o %2 254")
                                        .arg(form == QLatin1String("xlsx") ? QStringLiteral("-x") : QString(), path));
    m_server.server()->clearScripts();
    QCOMPARE(outcome.result, 2);
    QVERIFY2(outcome.error.contains(error), qPrintable(outcome.error));
    QCOMPARE(TestData::readFile(path), QByteArray("old content\n"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

QTEST_GUILESS_MAIN(tst_ZTextract)
#include "tst_ztextract.moc"
