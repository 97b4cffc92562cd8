// The export option language as a table of command lines and their outcomes: the result
// code, the message, and what the run takes from the words.
#include "export/exportcommandline.h"
#include "export/exportinfo.h"
#include "testlocale.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QTemporaryDir *folder()
{
    static QTemporaryDir dir;
    return &dir;
}

// Words with "DIR" standing for a writable folder of the test.
QStringList words(const QString &line)
{
    QStringList out{QStringLiteral("ZTextract")};
    for (QString word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        word.replace(QLatin1Char('_'), QLatin1Char(' '));
        word.replace(QLatin1String("DIR"), folder()->path());
        out << word;
    }
    return out;
}

} // namespace

class tst_ExportCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void outcomes_data();
    void outcomes();
    void valuesTakenFromTheWords();
    void loginFromTheEnvironmentOrTheStore();
    void usageText();
};

void tst_ExportCommandLine::initTestCase()
{
    applyTestLocale();
}

void tst_ExportCommandLine::outcomes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");

    const QString login = QStringLiteral("-S h -U u -C p ");
    QTest::newRow("nothing but the program") << "" << 1 << "'-Pnum', '-Mnum', '-Mname' or '-View' is required.";
    QTest::newRow("unknown word first") << "-foo 12" << 1 << "invalid value for option '-foo'.";
    QTest::newRow("unknown word after the study") << "12 -foo" << 1 << "invalid option '-foo'.";
    QTest::newRow("study number too large") << login + "-Pnum 1 - 1000" << 1 << "invalid study# '1000'.";
    QTest::newRow("no study number") << login + "-Pnum 1 -" << 1 << "study# is required.";
    QTest::newRow("plain plate export") << login + "-Pnum 1 - 254" << 0 << "";
    QTest::newRow("field list with a bar") << login + "-Fnum 1|2 -Pnum 1 - 254" << 1 << "invalid value for option -Fnum.";
    QTest::newRow("missed code with a bar") << login + "-L a|b -Pnum 1 - 254" << 1 << "invalid value for option -L.";
    QTest::newRow("headers without -h") << login + "-H a,b -Pnum 1 - 254" << 1 << "option '-H' requires '-h'.";
    QTest::newRow("headers with a bar") << login + "-h -H a|b -Pnum 1 - 254" << 1 << "invalid value for option -H.";
    QTest::newRow("descriptions without -h") << login + "-D -Pnum 1 - 254" << 1 << "option '-D requires '-h'.";
    QTest::newRow("numbers and names") << login + "-Fnum 1 -Fname A -Pnum 1 - 254" << 1
                                       << "conflict option '-Fnum' and '-Fname'.";
    QTest::newRow("names and aliases") << login + "-Falias a -Fname A -Pnum 1 - 254" << 1
                                       << "conflict option '-Fname' and '-Falias'.";
    QTest::newRow("modules and plates") << login + "-Mnum 1 -Pnum 2 - 254" << 1 << "conflict option '-Mnum' and '-Pnum'.";
    QTest::newRow("plates and views") << login + "-Pnum 2 -View v - 254" << 1 << "conflict option '-Pnum' and '-View'.";
    QTest::newRow("site and subject") << login + "-site 1 -subject 2 -Pnum 1 - 254" << 1
                                      << "conflict option '-site' and '-subject'.";
    QTest::newRow("all three keys") << login + "-site 1 -subject 2 -alias a -Pnum 1 - 254" << 1
                                    << "conflict option '-site', '-subject', '-alias'.";
    QTest::newRow("site all is not given") << login + "-site all -subject 1001 -Pnum 1 - 254" << 0 << "";
    QTest::newRow("calendar and julian") << login + "-c -j -Pnum 1 - 254" << 1 << "conflict option '-c' and '-j'.";
    QTest::newRow("no output") << login + "-Pnum 1 254" << 1 << "option '-O' or '-o' is required.";
    QTest::newRow("file and listing") << login + "-o DIR/out -listplates 1-5 254" << 1 << "conflict option '-o' and '-'.";
    QTest::newRow("listing alone") << login + "-listplates 1-5 254" << 0 << "";
    QTest::newRow("listing without a plate list") << login + "-listmodules" << 1 << "study# is required.";
    QTest::newRow("fields without a listing") << login + "-listfields -Pnum 1 - 254" << 1
                                              << "option '-listfields' requires option '-listmodules' or '-listplates'.";
    QTest::newRow("folder named -") << login + "-O - -Pnum 1 254" << 1 << "invalid output folder '-'.";
    QTest::newRow("folder and standard output") << login + "-O DIR - -Pnum 1 254" << 1 << "conflict options '-O' and '-'.";
    QTest::newRow("folder and file") << login + "-O DIR -o DIR/x -Pnum 1 254" << 1 << "conflict options '-O' and '-o'.";
    QTest::newRow("folder that is not one") << login + "-O /nonexistent/folder -Pnum 1 254" << 1
                                            << "Invalid directory specified.";
    QTest::newRow("workbook into a folder") << login + "-x -O DIR -Pnum 1 254" << 0 << "";
    QTest::newRow("workbook to standard output") << login + "-x -Pnum 1 - 254" << 1 << "option '-o' is required.";
    QTest::newRow("schedule into a folder") << login + "-schedule -O DIR 254" << 1 << "option '-o' is required.";
    QTest::newRow("output file in no folder") << login + "-Pnum 1 -o /nonexistent/folder/out 254" << 2
                                              << "No permission on specified file.";
    QTest::newRow("status without a value") << login + "-Pnum 1 - 254 -status" << 1 << "invalid value for option -status.";
    QTest::newRow("status word in capitals") << login + "-status Final -Pnum 1 - 254" << 1
                                             << "invalid value for option -status.";
    QTest::newRow("create date too short") << login + "-create 24/1/1 -Pnum 1 - 254" << 1
                                           << "invalid value for option -create.";
    QTest::newRow("expression without a value") << login + "-Pnum 1 - 254 -expr" << 1 << "invalid value for option -expr.";
    QTest::newRow("sheet naming") << login + "-sheet page -Pnum 1 - 254" << 1 << "invalid value for option '-sheet'.";
    QTest::newRow("output and log alike") << login + "-Pnum 1 -o DIR/same -e DIR/same 254" << 1
                                          << "-o name and -e name are identical.";
    QTest::newRow("site range rejected") << login + "-site 1,x -Pnum 1 - 254" << 2 << "Invalid -site specified.";
    QTest::newRow("schedule site 21460") << login + "-schedule -site 21460 -o DIR/s 254" << 0 << "";
    QTest::newRow("schedule site 21461") << login + "-schedule -site 21461 -o DIR/s 254" << 1 << "invalid site specified";
    QTest::newRow("schedule site -1") << login + "-schedule -site -1 -o DIR/s 254" << 1 << "invalid site specified";
    QTest::newRow("schedule subject negative") << login + "-schedule -subject -5 -o DIR/s 254" << 1
                                               << "invalid subject specified";
    QTest::newRow("history without subject") << login + "-history -o DIR/h 254" << 1 << "no subject specified";
    QTest::newRow("history visit range") << login + "-history -subject 1001 -visit 1-3 -o DIR/h 254" << 1
                                         << "invalid visit specified";
    QTest::newRow("history plate") << login + "-history -subject 1001 -plate 2 -o DIR/h 254" << 0 << "";
    QTest::newRow("user without server") << "-U u -C p -Pnum 1 - 254" << 1 << "server and user name are required.";
}

void tst_ExportCommandLine::outcomes()
{
    QFETCH(QString, line);
    QFETCH(int, result);
    QFETCH(QString, message);
    ExportCommandLine commandLine;
    commandLine.setEnvironment([](const char *) { return QString(); });
    ExportInfo settings;
    QCOMPARE(commandLine.read(words(line), false, settings), result);
    QCOMPARE(commandLine.errorString(), message);
}

void tst_ExportCommandLine::valuesTakenFromTheWords()
{
    ExportCommandLine commandLine;
    ExportInfo settings;
    QCOMPARE(commandLine.read(words(QStringLiteral("-S h -U u -C p -Fnum 1-3 -Fnum 7 -Pnum 1 -L Miss_ing -h "
                                                   "-H A_B -toc Contents -sheet label -x -o DIR/book -X 254")),
                              false, settings),
             0);
    const ExportCommandLine::Values &v = commandLine.values();
    QCOMPARE(v.fieldNumbers, QStringLiteral("1-3,7"));
    QCOMPARE(settings.missedCode, QStringLiteral("Miss ing"));
    QCOMPARE(settings.headerNames, (QStringList{"A", "B"}));
    QCOMPARE(v.tocTitle, QStringLiteral("Contents"));
    QCOMPARE(v.sheetNaming, QStringLiteral("label"));
    QCOMPARE(v.outputFile, QDir(folder()->path()).absoluteFilePath(QStringLiteral("book.xlsx")));
    QVERIFY(v.excludeTest && settings.xlsxOutput && settings.headerRecord);
    QCOMPARE(v.study, 254);

    // An option takes the next word as its value, whatever it looks like.
    ExportCommandLine second;
    ExportInfo more;
    QCOMPARE(second.read(words(QStringLiteral("-S h -U u -C p -Pnum 2 -o -h 254")), false, more), 0);
    QCOMPARE(second.values().outputFile, QStringLiteral("-h"));
    QVERIFY(!more.headerRecord);

    ExportCommandLine odm;
    ExportInfo odmSettings;
    QCOMPARE(odm.read(words(QStringLiteral("-S h -U u -C p -odm -o DIR/doc.JSON 254")), false, odmSettings), 0);
    QVERIFY(!odm.values().xml);
    QCOMPARE(odm.read(words(QStringLiteral("-S h -U u -C p -odm -o DIR/doc.xml 254")), false, odmSettings), 0);
    QVERIFY(odm.values().xml);
}

void tst_ExportCommandLine::loginFromTheEnvironmentOrTheStore()
{
    QMap<QString, QString> environment{{"ZTSERVER", ""}, {"ZTPASSWD", "secret"}, {"ZTUSER", ""}};
    auto readEnvironment = [&environment](const char *name) { return environment.value(QLatin1String(name)); };
    ExportCommandLine missingUser;
    missingUser.setEnvironment(readEnvironment);
    ExportInfo settings;
    QCOMPARE(missingUser.read(words(QStringLiteral("-Pnum 1 - 254")), false, settings), 2);
    QCOMPARE(missingUser.errorString(), QStringLiteral("unable to read username from environment."));

    environment[QStringLiteral("ZTUSER")] = QStringLiteral("tester");
    ExportCommandLine fromEnvironment;
    fromEnvironment.setEnvironment(readEnvironment);
    QCOMPARE(fromEnvironment.read(words(QStringLiteral("-Pnum 1 - 254")), false, settings), 0);
    QCOMPARE(fromEnvironment.values().server, QStringLiteral("localhost"));
    QCOMPARE(fromEnvironment.values().user, QStringLiteral("tester"));
    QCOMPARE(fromEnvironment.values().password, QStringLiteral("secret"));

    ExportCommandLine fromStore;
    fromStore.setPasswordLookup([](const QString &server, const QString &user, QString *password, QString *error) {
        if (server == QLatin1String("h") && user == QLatin1String("u")) {
            *password = QStringLiteral("saved");
            return true;
        }
        *error = QStringLiteral("No password saved for this server and user.");
        return false;
    });
    QCOMPARE(fromStore.read(words(QStringLiteral("-S h -U u -Pnum 1 - 254")), false, settings), 0);
    QCOMPARE(fromStore.values().password, QStringLiteral("saved"));
    QCOMPARE(fromStore.read(words(QStringLiteral("-S h -U v -Pnum 1 - 254")), false, settings), 2);
    QCOMPARE(fromStore.errorString(), QStringLiteral("No password saved for this server and user."));

    // A borrowed session needs no login.
    ExportCommandLine borrowed;
    QCOMPARE(borrowed.read(words(QStringLiteral("-Pnum 1 -O DIR 254")), true, settings), 0);
}

void tst_ExportCommandLine::usageText()
{
    const QString usage = ExportCommandLine::usage();
    QVERIFY(usage.startsWith(QLatin1String("\nUsage: ZTextract [-S server] [-U username] [-C passwd] [-listfields]\n")));
    QVERIFY(usage.endsWith(QLatin1String("                {-O outdir|-o outfile|-} [-e errlog] {study#}\n")));
    QCOMPARE(usage.count(QLatin1Char('\n')), 31);
    const QString help = ExportCommandLine::argumentsHelp();
    QVERIFY(help.startsWith(QLatin1String(" Arguments:\n  -S           Quorvane server name\n")));
    QVERIFY(help.contains(QLatin1String("\n  -listmodules list all module names for the range of plates\n")));
    QVERIFY(help.contains(QLatin1String("\n               omit option -site, -subject, -alias to exclude clinical data\n")));
    QVERIFY(help.contains(QLatin1String("  -toc         name of the first Excel sheet (default: Table of Contents)\n")));
    QVERIFY(help.endsWith(QLatin1String("  study#       study number\n\n")));
    // Every option but -patient and -debug is listed.
    for (const char *option : {"-usealias", "-no-proxy", "-joinANY", "-Pattern", "-e "}) {
        if (qstrcmp(option, "-no-proxy") == 0)
            QVERIFY(!help.contains(QLatin1String(option)));
        else
            QVERIFY2(help.contains(QLatin1String(option)) || usage.contains(QLatin1String(option)), option);
    }
}

QTEST_GUILESS_MAIN(tst_ExportCommandLine)
#include "tst_exportcommandline.moc"
