// Report-info texts read into the catalogue and written back: line kinds, groups,
// options, HTML help, the task and view listing blocks and their groups, the
// permission and task filters, and the display order.
#include "model/study.h"
#include "permissionfixture.h"
#include "records/edcuserperm.h"
#include "reports/reportinfoformat.h"
#include "reports/reportinfolist.h"
#include "reports/rptinfoparser.h"

#include <QTextStream>
#include <QtTest>

namespace {

// The study's user gets one role with these report lists.
EdcUserPerm *grantReports(Study &study, const QStringList &reports, const QStringList &studyReports)
{
    auto *permissions = new EdcUserPerm(&study, QStringLiteral("tester"));
    study.setPermissions(permissions);
    addPermissionGroups(permissions, {{"Monitor", "*", "*", "*", "*"}});
    if (permissions->roles.isEmpty())
        return nullptr;
    permissions->roles.first()->reports = reports;
    permissions->roles.first()->studyReports = studyReports;
    return permissions;
}

void parse(ReportInfoList &list, const QByteArray &text, bool study = false)
{
    QTextStream stream(text);
    list.parse(stream, study);
}

QStringList namesInOrder(const ReportInfoList &list, bool study = false)
{
    QStringList names;
    for (const ReportInfo *entry : list.reportsInOrder(study))
        names.append(entry->name);
    return names;
}

// A system text the way the server serves it: an ordinary group, the built-in
// listings with their references, and the task summary.
const QByteArray systemText =
        ".BEGINGROUP Data Reports\r\n"
        ".TITLE Data reports\r\n"
        "Reports over the study's data.\r\n"
        ".BEGIN ZT_Status\r\n"
        ".TITLE Record status\r\n"
        ".CMD cmd=getreport&name=status&fmt=html\r\n"
        ".CSS $(CDN_URL)/css/report.css\r\n"
        ".JS $(cdn_url)/js/report.js\r\n"
        ".OPTION   -site   <#>   ...Use the specified site\r\n"
        ".OPTION -site <#> ...Use the specified site\r\n"
        "First line.\n"
        "\r\n"
        "Third line.\r\n"
        ".END ZT_Status\r\n"
        ".ENDGROUP\r\n"
        ".BEGINGROUP Tabular Listing\r\n"
        ".BEGIN ZT_PlateListing\r\n"
        ".TITLE Plate listing\r\n"
        ".CMD cmd=getreport&list=plate\r\n"
        ".JS /js/list.js\r\n"
        ".CSS /css/list.css\r\n"
        ".END ZT_PlateListing\r\n"
        ".ENDGROUP Tabular Listing\r\n"
        ".BEGINGROUP Task Listing\r\n"
        ".BEGIN ZT_TaskSummary\r\n"
        ".TITLE Tasks\r\n"
        ".CMD cmd=getreport&task=summary\r\n"
        ".JS /js/task.js\r\n"
        ".CSS /css/task.css\r\n"
        ".END ZT_TaskSummary\r\n"
        ".ENDGROUP Task Listing\r\n";

} // namespace

class tst_ReportInfoList : public QObject
{
    Q_OBJECT
private slots:
    void lineKinds_data();
    void lineKinds();
    void readsBlocksGroupsOptionsAndHelp();
    void structuralEdgeCases();
    void htmlRouting();
    void groupKindsByExactText();
    void taskAndViewBlocks();
    void fillingListingGroups_data();
    void fillingListingGroups();
    void filledTextReadsBack();
    void instructionsCannotForgeDirectives();
    void permissionsFilterReports();
    void listingsNeedTheirBuiltInBlock();
    void addAndRemoveListings();
    void displayOrder();
    void optionPairsAndCommandNames();
};

void tst_ReportInfoList::lineKinds_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("argument");
    QTest::newRow("group with blanks") << ".BEGINGROUP   Task    Listing " << int(ReportInfoLine::GroupStart)
                                       << "Task Listing";
    QTest::newRow("group end with text") << ".ENDGROUP anything" << int(ReportInfoLine::GroupEnd) << "";
    QTest::newRow("block alone") << ".BEGIN" << int(ReportInfoLine::BlockStart) << "";
    QTest::newRow("block name blanks") << ".BEGIN  My   Report" << int(ReportInfoLine::BlockStart) << "My Report";
    QTest::newRow("end") << ".ENDX" << int(ReportInfoLine::BlockEnd) << "";
    QTest::newRow("title glued") << ".TITLEword" << int(ReportInfoLine::Title) << "word";
    QTest::newRow("title after blank is text") << " .TITLE x" << int(ReportInfoLine::Text) << " .TITLE x";
    QTest::newRow("command keeps inner blanks") << ".CMD  cmd=run&x=a  b " << int(ReportInfoLine::Command)
                                                << "cmd=run&x=a  b";
    QTest::newRow("style sheet placeholder") << ".CSS $(CDN_URL)/a.css" << int(ReportInfoLine::StyleSheet)
                                             << "https://cdn.example/a.css";
    QTest::newRow("placeholder in other case stays") << ".JS $(Cdn_Url)/a.js" << int(ReportInfoLine::Script)
                                                     << "$(Cdn_Url)/a.js";
    QTest::newRow("placeholder only in references") << ".TITLE $(CDN_URL)" << int(ReportInfoLine::Title)
                                                    << "$(CDN_URL)";
    QTest::newRow("option simplified") << ".OPTION  -a   <x>  ...Why" << int(ReportInfoLine::Option) << "-a <x> ...Why";
    QTest::newRow("html any case") << "<HTML lang=en>" << int(ReportInfoLine::HtmlStart) << "<HTML lang=en>";
    QTest::newRow("lower-case keyword is text") << ".begin x" << int(ReportInfoLine::Text) << ".begin x";
}

void tst_ReportInfoList::lineKinds()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(QString, argument);
    const ReportInfoLine parsed = ReportInfoLine::classify(line, "https://cdn.example");
    QCOMPARE(int(parsed.kind), kind);
    QCOMPARE(parsed.argument, argument);
}

void tst_ReportInfoList::readsBlocksGroupsOptionsAndHelp()
{
    ReportInfoList::setDefaultContentServer("https://cdn.example");
    ReportInfoList list;
    ReportInfoList::setDefaultContentServer(QString());
    parse(list, systemText);
    const ReportInfo *status = list.report("ZT_Status");
    QVERIFY(status);
    QCOMPARE(status->title, QStringLiteral("Record status"));
    QCOMPARE(status->command, QStringLiteral("cmd=getreport&name=status&fmt=html"));
    QCOMPARE(status->styleSheet, QStringLiteral("https://cdn.example/css/report.css"));
    QCOMPARE(status->script, QStringLiteral("$(cdn_url)/js/report.js"));
    QCOMPARE(status->options, (QStringList{"-site <#> ...Use the specified site", "-site <#> ...Use the specified site"}));
    QCOMPARE(status->description, QStringLiteral("First line.\n\nThird line."));
    QVERIFY(!status->isGroup);
    const ReportInfo *heading = list.report("Data Reports");
    QVERIFY(heading && heading->isGroup);
    QCOMPARE(heading->title, QStringLiteral("Data reports"));
    QCOMPARE(heading->description, QStringLiteral("Reports over the study's data."));
    QCOMPARE(list.groups(false).first()->members, QStringList{"ZT_Status"});
}

void tst_ReportInfoList::structuralEdgeCases()
{
    ReportInfoList list;
    // A block without ".END" keeps its report current past the group end.
    parse(list, ".BEGINGROUP G\n.BEGIN r1\n.TITLE one\n.ENDGROUP\n.TITLE still one\n.OPTION -x ...y\n.BEGIN r2\n.END\n");
    QCOMPARE(list.report("r1")->title, QStringLiteral("still one"));
    QCOMPARE(list.report("r1")->options.size(), 1);

    // A report outside any group lands in the default group; a later title line
    // retitles its heading at the next group end only.
    ReportInfoList other;
    parse(other, ".BEGIN alone\n.END\n.TITLE Misc\n");
    const QString defaultName = ReportInfoList::defaultGroupName(false);
    QCOMPARE(other.groups(false).first()->name, defaultName);
    QCOMPARE(other.report(defaultName)->title, QString());
    ReportInfoList ended;
    parse(ended, ".BEGIN alone\n.END\n.TITLE Misc\n.ENDGROUP\n");
    QCOMPARE(ended.report(defaultName)->title, QStringLiteral("Misc"));

    // Reading a name again updates its entry.
    parse(list, ".BEGIN r1\n.TITLE again\n.OPTION -z ...w\n.END\n");
    QCOMPARE(list.report("r1")->title, QStringLiteral("again"));
    QCOMPARE(list.report("r1")->options.size(), 2);
}

void tst_ReportInfoList::htmlRouting()
{
    ReportInfoList list;
    parse(list, ".BEGIN r\n<html><b>one line</b></html>\nnext\n.TITLE t\n</HTML>\nplain\n.END\n");
    const ReportInfo *r = list.report("r");
    // The start line is not searched for its end: the next text line still goes to the help.
    QCOMPARE(r->html, QStringLiteral("<html><b>one line</b></html>\nnext\n</HTML>"));
    QCOMPARE(r->title, QStringLiteral("t"));
    QCOMPARE(r->description, QStringLiteral("plain"));
    // Nothing of the help is run or changed: it is kept as text.
    ReportInfoList scripts;
    parse(scripts, ".BEGIN s\n<html><script>alert(1)</script>\n</html>\n.END\n");
    QCOMPARE(scripts.report("s")->html, QStringLiteral("<html><script>alert(1)</script>\n</html>"));
}

void tst_ReportInfoList::groupKindsByExactText()
{
    // Rejected outside the listing groups only when not permitted: without a study, everything is.
    ReportInfoList list;
    parse(list, ".BEGINGROUP  Task   Listing\n.BEGIN ZT_TaskSummary\n.END\n.BEGIN mytask\n.END\n.ENDGROUP\n"
                ".BEGINGROUP task listing\n.BEGIN other\n.END\n.ENDGROUP\n");
    QCOMPARE(list.groups(false).at(0)->name, QStringLiteral("Task Listing"));
    QCOMPARE(list.groups(false).at(0)->members, (QStringList{"ZT_TaskSummary", "mytask"}));
    QCOMPARE(list.groups(false).at(1)->name, QStringLiteral("task listing"));
    QCOMPARE(list.groups(false).at(1)->members, QStringList{"other"});
}

void tst_ReportInfoList::taskAndViewBlocks()
{
    TaskEntry task = parseTaskEntry("weekly|Weekly review|Check the sites.\\nThen close.");
    QCOMPARE(writeTaskListingBlock(task, "/js/t.js", "/css/t.css"),
             QStringLiteral(".BEGIN weekly\r\n.TITLE Weekly review\r\n.CMD cmd=getreport&task=weekly\r\n"
                            ".JS /js/t.js\r\n.CSS /css/t.css\r\n"
                            ".OPTION -site <#>      ...Use the specified site\r\n"
                            ".OPTION -start <#>     ...Get rows starting from index\r\n"
                            ".OPTION -limit <#>     ...Limit the number of rows (default all rows)\r\n"
                            "Check the sites.\nThen close.\r\n.END weekly\r\n"));
    ViewEntry view = parseViewEntry("mine|My view|12");
    const QString block = writeTabularListingBlock(view, "/js/v.js", "/css/v.css");
    QVERIFY(block.contains(".CMD cmd=getreport&list=mine\r\n"));
    QVERIFY(block.contains("(default all rows)\r\n\r\n.END mine\r\n"));
}

void tst_ReportInfoList::fillingListingGroups_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<bool>("filled");
    QTest::newRow("complete group") << systemText << true;
    QTest::newRow("script without style sheet")
            << QByteArray(".BEGINGROUP Task Listing\r\n.BEGIN ZT_TaskSummary\r\n.JS /js/t.js\r\n.END\r\n"
                          ".ENDGROUP Task Listing\r\n")
            << false;
    QTest::newRow("end before start") << QByteArray(".ENDGROUP Task Listing\r\n.BEGINGROUP Task Listing\r\n"
                                                    ".JS a\r\n.CSS b\r\n")
                                      << false;
    QTest::newRow("no group") << QByteArray(".BEGIN x\r\n.JS a\r\n.CSS b\r\n.END\r\n") << false;
    QTest::newRow("empty buffer") << QByteArray() << false;
}

void tst_ReportInfoList::fillingListingGroups()
{
    QFETCH(QByteArray, buffer);
    QFETCH(bool, filled);
    TaskEntryHash tasks;
    for (const char *line : {"beta|B", "Alpha|A", "gamma|G"}) {
        auto *entry = new TaskEntry(parseTaskEntry(QString::fromLatin1(line)));
        tasks.insert(entry->fields.first(), entry);
    }
    QByteArray text = buffer;
    fillTaskListingGroup(tasks, text);
    QCOMPARE(text != buffer, filled);
    if (filled) {
        const qsizetype alpha = text.indexOf(".BEGIN Alpha");
        const qsizetype beta = text.indexOf(".BEGIN beta");
        const qsizetype gamma = text.indexOf(".BEGIN gamma");
        QVERIFY(text.indexOf(".BEGIN ZT_TaskSummary") < alpha && alpha < beta && beta < gamma);
        QVERIFY(gamma < text.indexOf(".ENDGROUP Task Listing"));
        QVERIFY(text.contains(".BEGIN beta\r\n.TITLE B\r\n.CMD cmd=getreport&task=beta\r\n.JS /js/task.js\r\n"
                              ".CSS /css/task.css\r\n"));
    }
    QByteArray unchanged = buffer;
    fillTaskListingGroup(TaskEntryHash(), unchanged);
    QCOMPARE(unchanged, buffer);
    qDeleteAll(tasks);
}

void tst_ReportInfoList::filledTextReadsBack()
{
    ViewEntryHash views;
    views.insert("mine", new ViewEntry(parseViewEntry("mine|My view|12")));
    TaskEntryHash tasks;
    tasks.insert("weekly", new TaskEntry(parseTaskEntry("weekly|Weekly review|Check.\\nClose.")));
    QByteArray text = systemText;
    fillTabularListingGroup(views, text);
    fillTaskListingGroup(tasks, text);

    ReportInfoList list;
    parse(list, text);
    const ReportInfo *task = list.report("weekly");
    QVERIFY(task);
    QCOMPARE(task->title, QStringLiteral("Weekly review"));
    QCOMPARE(task->command, QStringLiteral("cmd=getreport&task=weekly"));
    QCOMPARE(task->script, QStringLiteral("/js/task.js"));
    QCOMPARE(task->description, QStringLiteral("Check.\nClose."));
    QCOMPARE(task->optionPairs().size(), 3);
    QCOMPARE(list.report("mine")->styleSheet, QStringLiteral("/css/list.css"));
    QCOMPARE(namesInOrder(list), (QStringList{"Data Reports", "ZT_Status", "Tabular Listing", "ZT_PlateListing",
                                              "mine", "Task Listing", "ZT_TaskSummary", "weekly"}));
    qDeleteAll(views);
    qDeleteAll(tasks);
}

// A task's instructions and name come from the study's task list: they may not
// add directives to the catalogue or parameters to the command.
void tst_ReportInfoList::instructionsCannotForgeDirectives()
{
    TaskEntryHash tasks;
    tasks.insert("t&name=other", new TaskEntry(parseTaskEntry(
                                         "t&name=other|Title|Read this\\n.CMD cmd=deletestudy\\n<html><b>x</b>")));
    QByteArray text = systemText;
    fillTaskListingGroup(tasks, text);
    ReportInfoList list;
    parse(list, text);
    const ReportInfo *task = list.report("t&name=other");
    QVERIFY(task);
    QCOMPARE(task->command, QStringLiteral("cmd=getreport&task=t%26name%3Dother"));
    QCOMPARE(cmdReportName(task->command), QStringLiteral("t%26name%3Dother"));
    QCOMPARE(task->description, QStringLiteral("Read this\n .CMD cmd=deletestudy\n <html><b>x</b>"));
    QVERIFY(task->html.isEmpty());
    qDeleteAll(tasks);
}

void tst_ReportInfoList::permissionsFilterReports()
{
    Study study;
    EdcUserPerm *permissions = grantReports(study, {"*"}, {});
    QVERIFY(permissions);
    ReportInfoList list;
    list.setStudy(&study);
    parse(list, ".BEGINGROUP G\n.BEGIN sys1\n.CMD cmd=getreport&name=s1\n.END\n.ENDGROUP\n", false);
    parse(list, ".BEGINGROUP H\n.BEGIN study1\n.END\n.ENDGROUP\n", true);
    QVERIFY(list.report("sys1"));
    QVERIFY(!list.report("study1"));
    // The command's report name is recorded as another name of the catalogue's.
    QCOMPARE(permissions->productReportCommands.value("s1"), QStringLiteral("sys1"));
}

void tst_ReportInfoList::listingsNeedTheirBuiltInBlock()
{
    Study study;
    QVERIFY(grantReports(study, {"ZT_Status"}, {}));
    RptInfoParser parser(&study);
    ReportInfoList list;
    list.setStudy(&study);
    list.setTaskParser(&parser);
    // Without the task summary or a built-in listing, known tasks and views stay out.
    parse(list, ".BEGINGROUP Tabular Listing\n.BEGIN mine\n.END\n.BEGIN ZT_PlateListing\n.END\n.ENDGROUP\n"
                ".BEGINGROUP Task Listing\n.BEGIN ZT_TaskSummary\n.END\n.BEGIN weekly\n.END\n.ENDGROUP\n");
    QVERIFY(!list.report("mine"));
    QVERIFY(!list.report("ZT_PlateListing"));
    QVERIFY(!list.report("ZT_TaskSummary"));
    QVERIFY(!list.report("weekly"));
}

void tst_ReportInfoList::addAndRemoveListings()
{
    ReportInfoList list;
    QVERIFY(!list.addTaskListing("weekly", "Weekly", "Check."));
    parse(list, systemText);
    QVERIFY(list.addTaskListing("weekly", "Weekly", "Check."));
    const ReportInfo *task = list.report("weekly");
    QCOMPARE(task->command, QStringLiteral("cmd=getreport&task=weekly"));
    QCOMPARE(task->script, QStringLiteral("/js/task.js"));
    QCOMPARE(task->options.size(), 3);
    QVERIFY(list.addTabularListing("mine", "Mine"));
    QCOMPARE(list.report("mine")->styleSheet, QStringLiteral("/css/list.css"));
    QVERIFY(list.addTaskListing("weekly", "Weekly again", QString()));
    QCOMPARE(list.report("weekly")->title, QStringLiteral("Weekly again"));
    QCOMPARE(list.groups(false).at(2)->members.count("weekly"), 1);

    QVERIFY(list.removeTaskListing("weekly"));
    QVERIFY(!list.report("weekly"));
    QVERIFY(list.removeTaskListing("never added"));
    QVERIFY(list.removeTabularListing("mine"));
    ReportInfoList empty;
    QVERIFY(!empty.removeTabularListing("mine"));
}

void tst_ReportInfoList::displayOrder()
{
    ReportInfoList list;
    list.ensureReport("loose", false);
    parse(list, ".BEGINGROUP Empty\n.ENDGROUP\n.BEGINGROUP G\n.BEGIN a\n.END\n.ENDGROUP\n");
    list.ensureReport("a", false);
    const QString defaultName = ReportInfoList::defaultGroupName(false);
    QCOMPARE(namesInOrder(list), (QStringList{"G", "a", defaultName, "loose"}));

    ReportInfoList onlyDefault;
    onlyDefault.ensureReport("loose", true);
    QCOMPARE(namesInOrder(onlyDefault, true), QStringList{"loose"});
    QVERIFY(namesInOrder(onlyDefault, false).isEmpty());
}

void tst_ReportInfoList::optionPairsAndCommandNames()
{
    ReportInfo info("r", false, false);
    info.options = {"-site <#>      ...Use the specified site", "-x", "   ...nothing", "--long value here ...Why",
                    "noDash"};
    QCOMPARE(info.optionPairs(),
             (QList<QPair<QString, QString>>{{"site", "<#>"}, {"x", ""}, {"-long", "value here"}, {"noDash", ""}}));

    QCOMPARE(cmdReportName("cmd=getreport&task=weekly&site=3"), QStringLiteral("weekly"));
    QCOMPARE(cmdReportName("cmd=getreport&list=a&name= b &x"), QStringLiteral("b"));
    QCOMPARE(cmdReportName("cmd=getreport&fmt=html"), QString());
}

QTEST_GUILESS_MAIN(tst_ReportInfoList)
#include "tst_reportinfolist.moc"
