#include "reports/imagetaskaccess.h"
#include "reports/taskentry.h"
#include "reports/viewentry.h"

#include <QTextStream>
#include <QtTest>

namespace {

QString numberedParts(int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QStringLiteral("p%1").arg(i);
    return parts.join('|');
}

// A line whose fields are empty but for the ones given.
QString line(const QMap<int, QString> &fields, int count)
{
    QStringList parts(count);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        parts[it.key()] = it.value();
    return parts.join('|');
}

} // namespace

class tst_TaskViewEntries : public QObject
{
    Q_OBJECT
private slots:
    void taskLines();
    void viewLines_data();
    void viewLines();
    void readingKeepsTheFirstDefinition();
    void moduleNumbers();
    void accessTests_data();
    void accessTests();
    void taskRangesAndLevel();
    void viewWrittenBackReadsTheSame_data();
    void viewWrittenBackReadsTheSame();
    void viewTaskCodes_data();
    void viewTaskCodes();
    void querySelections_data();
    void querySelections();
    void plateSectionAndModule();
};

void tst_TaskViewEntries::taskLines()
{
    const TaskEntry long40 = parseTaskEntry(numberedParts(40));
    QCOMPARE(long40.fields.size(), 33);
    QCOMPARE(long40.fields[32], QStringLiteral("p32|p33|p34|p35|p36|p37|p38|p39"));

    const TaskEntry short3 = parseTaskEntry("a|b|c");
    QCOMPARE(short3.fields.size(), 33);
    QCOMPARE(short3.fields.mid(0, 3), QStringList({"a", "b", "c"}));
    QVERIFY(short3.fields[32].isEmpty());

    const TaskEntry criteria = parseTaskEntry("t|title|ZT_CRITERIA=pids 1-9");
    QCOMPARE(criteria.criteria, QStringLiteral("ZT_CRITERIA=pids 1-9"));
    QCOMPARE(criteria.fields[1], QStringLiteral("title"));

    const TaskEntry opening = parseTaskEntry("ZT_CRITERIA=x|y");
    QVERIFY(opening.criteria.isEmpty());
    QCOMPARE(opening.fields[0], QStringLiteral("ZT_CRITERIA=x"));
}

void tst_TaskViewEntries::viewLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<int>("extraNumber");
    QTest::addColumn<QString>("lastField");

    QTest::newRow("criteria, then ZT_MQC") << "v|t|3|ZT_CRITERIA=pids 1ZT_MQC=3" << "ZT_CRITERIA=pids 1" << 3 << "";
    QTest::newRow("ZT_MQC before the criteria") << "v|t|3|ZT_MQC=ZT_CRITERIA=pids 1" << "" << 0 << "";
    QTest::newRow("no items") << "v|t|3" << "" << 1 << "";
    QTest::newRow("surplus parts") << "v" + QString("|x").repeated(30) << "" << 1 << "x|x|x";
}

void tst_TaskViewEntries::viewLines()
{
    QFETCH(QString, line);
    QFETCH(QString, criteria);
    QFETCH(int, extraNumber);
    QFETCH(QString, lastField);

    const ViewEntry entry = parseViewEntry(line);
    QCOMPARE(entry.fields.size(), 29);
    QCOMPARE(entry.criteria, criteria);
    QCOMPARE(entry.extraNumber, extraNumber);
    QCOMPARE(entry.fields[28], lastField);
}

void tst_TaskViewEntries::readingKeepsTheFirstDefinition()
{
    QByteArray text = "# comment\n\n   \n|no name\n  T1|first  \nT1|second\nT2|other\n";
    TaskEntryHash tasks;
    tasks.insert("old", new TaskEntry(emptyTaskEntry()));
    QTextStream stream(text);
    readTaskEntries(&tasks, stream);
    QCOMPARE(tasks.size(), 2);
    QCOMPARE(tasks.value("T1")->fields[1], QStringLiteral("first"));
    QVERIFY(!tasks.contains("old"));
    QVERIFY(removeTaskEntry(&tasks, "T2"));
    QVERIFY(!removeTaskEntry(&tasks, "T2"));
    clearTaskEntryHash(&tasks);

    ViewEntryHash views;
    QTextStream viewStream(QByteArray("V|a\nV|b\n"));
    readViewEntries(&views, viewStream);
    QCOMPARE(views.size(), 1);
    QCOMPARE(views.value("V")->fields[1], QStringLiteral("a"));
    clearViewEntryHash(&views);
}

void tst_TaskViewEntries::moduleNumbers()
{
    QVERIFY(viewEntryIsModule(parseViewEntry("v|t|M12")));
    QCOMPARE(viewEntryModuleNumber(parseViewEntry("v|t|M12")), 12);
    QVERIFY(!viewEntryIsModule(parseViewEntry("v|t|X7")));
    QCOMPARE(viewEntryModuleNumber(parseViewEntry("v|t|X7")), 7);
    QCOMPARE(viewEntryModuleNumber(parseViewEntry("v|t|505")), 5);
}

void tst_TaskViewEntries::accessTests_data()
{
    QTest::addColumn<int>("loginField");
    QTest::addColumn<int>("roleField");
    QTest::addColumn<QString>("logins");
    QTest::addColumn<QString>("roles");
    QTest::addColumn<bool>("admitsBob");

    // The owner fields of tasks (6, 5), their user fields (4, 3) and those of views (8, 7).
    for (const auto &[loginField, roleField] : {std::pair{6, 5}, std::pair{4, 3}, std::pair{8, 7}}) {
        const QString where = QStringLiteral(" (fields %1, %2)").arg(loginField).arg(roleField);
        QTest::newRow(qPrintable("login among empty parts" + where)) << loginField << roleField << ",, bob ,"
                                                                    << "" << true;
        QTest::newRow(qPrintable("login in other case" + where)) << loginField << roleField << "Bob" << "" << false;
        QTest::newRow(qPrintable("all between blanks" + where)) << loginField << roleField << " all " << "" << true;
        QTest::newRow(qPrintable("star role" + where)) << loginField << roleField << "" << "*" << true;
        QTest::newRow(qPrintable("ALL role" + where)) << loginField << roleField << "" << "aLl" << true;
        QTest::newRow(qPrintable("one of two roles" + where)) << loginField << roleField << "carol"
                                                             << "Monitor, DataEntry" << true;
        QTest::newRow(qPrintable("role in other case" + where)) << loginField << roleField << "" << "dataentry"
                                                               << false;
        QTest::newRow(qPrintable("both empty" + where)) << loginField << roleField << "" << "" << false;
        QTest::newRow(qPrintable("blank part" + where)) << loginField << roleField << " , " << " " << false;
    }
}

void tst_TaskViewEntries::accessTests()
{
    QFETCH(int, loginField);
    QFETCH(int, roleField);
    QFETCH(QString, logins);
    QFETCH(QString, roles);
    QFETCH(bool, admitsBob);

    const QStringList bobsRoles{"DataEntry"};
    const QString text = line({{0, "name"}, {loginField, logins}, {roleField, roles}}, 33);
    bool admitted = false;
    if (loginField == 6)
        admitted = taskEntryMatchesUser(parseTaskEntry(text).fields, "bob", bobsRoles);
    else if (loginField == 4)
        admitted = taskEntryListsUser(parseTaskEntry(text).fields, "bob", bobsRoles);
    else
        admitted = viewEntryMatchesUser(parseViewEntry(text), "bob", bobsRoles);
    QCOMPARE(admitted, admitsBob);
    // A user without a name is not admitted by blank parts either.
    if (!admitsBob && loginField == 8)
        QVERIFY(!viewEntryMatchesUser(parseViewEntry(text), QString(), {}));
}

void tst_TaskViewEntries::taskRangesAndLevel()
{
    TaskEntry entry = emptyTaskEntry();
    entry.fields[20] = "26/01/01-26/02/01=ann,bob";
    entry.fields[21] = "26/03/01-";
    entry.fields[24] = "=carol";
    QCOMPARE(taskCreationRange(entry), QStringLiteral("26/01/01-26/02/01"));
    QCOMPARE(taskCreators(entry), QStringLiteral("ann,bob"));
    QCOMPARE(taskModificationRange(entry), QStringLiteral("26/03/01-"));
    QCOMPARE(taskModifiers(entry), QString());
    QCOMPARE(taskResolutionRange(entry), QString());
    QCOMPARE(taskResolvers(entry), QStringLiteral("carol"));
    setTaskModification(entry, "26/04/01-", "dave");
    QCOMPARE(entry.fields[21], QStringLiteral("26/04/01-=dave"));
    setTaskResolution(entry, "26/05/01-", "");
    QCOMPARE(entry.fields[24], QStringLiteral("26/05/01-"));
    setTaskCreation(entry, "", "");
    QCOMPARE(entry.fields[20], QString());

    for (const auto &[field, level] : {std::pair{"7", 7}, {"0", 1}, {"8", 1}, {"x", 1}, {"3", 3}}) {
        entry.fields[10] = field;
        QCOMPARE(taskLevel(entry), level);
    }
}

void tst_TaskViewEntries::viewWrittenBackReadsTheSame_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "v|Title|12" << "v|Title|12" + QString("|").repeated(26);
    QTest::newRow("criteria and number")
            << "v|t|3|ZT_CRITERIA=ALL|3||||7|2|5ZT_MQC=3"
            << "v|t|3" + QString("|").repeated(26) + "ZT_CRITERIA=ALL|3||||7|2|5ZT_MQC=3";
    QTest::newRow("number 1 is not written") << "v|t|3ZT_MQC=1" << "v|t|3" + QString("|").repeated(26);
    QTest::newRow("bars kept in the last field") << "v" + QString("|x").repeated(30)
                                                 << "v" + QString("|x").repeated(30);
}

void tst_TaskViewEntries::viewWrittenBackReadsTheSame()
{
    QFETCH(QString, line);
    QFETCH(QString, written);
    const ViewEntry entry = parseViewEntry(line);
    QCOMPARE(serializeViewEntry(entry), written);
    const ViewEntry again = parseViewEntry(written);
    QCOMPARE(again.fields, entry.fields);
    QCOMPARE(again.criteria, entry.criteria);
    QCOMPARE(again.extraNumber, entry.extraNumber);
}

void tst_TaskViewEntries::viewTaskCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("editChecks");
    QTest::newRow("0") << "0" << false << 1 << 0 << false;
    QTest::newRow("empty") << "" << false << 1 << 0 << false;
    QTest::newRow("250") << "250" << true << 2 << 0 << false;
    QTest::newRow("731") << "731" << true << 7 << 3 << true;
    QTest::newRow("99") << "99" << true << 1 << 0 << false;
    QTest::newRow("100") << "100" << true << 1 << 0 << false;
    QTest::newRow("841") << "841" << true << 1 << 4 << true;
}

void tst_TaskViewEntries::viewTaskCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, opens);
    QFETCH(int, level);
    QFETCH(int, mode);
    QFETCH(bool, editChecks);
    ViewEntry entry = emptyViewEntry();
    entry.fields[12] = code;
    QCOMPARE(viewEntryOpensTask(entry), opens);
    QCOMPARE(viewEntryTaskLevel(entry), level);
    QCOMPARE(viewEntryTaskMode(entry), mode);
    QCOMPARE(viewEntryRunsEditChecks(entry), editChecks);
}

void tst_TaskViewEntries::querySelections_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("categories");
    QTest::addColumn<QString>("statuses");
    QTest::newRow("categories 1 to 6") << "1008" << "" << "" << "1,2,3,4,5,6" << "";
    QTest::newRow("all nine categories") << "8176" << "" << "" << "" << "";
    QTest::newRow("explicit list") << "24:4,5" << "" << "2" << "4,5" << "";
    QTest::newRow("external clarifications") << "5" << "1" << "1" << "" << "";
    QTest::newRow("both uses") << "3" << "" << "" << "" << "";
    QTest::newRow("statuses") << QString::number(8192 + 32768 + 524288) << "" << "" << "" << "1,6,0";
    QTest::newRow("all seven statuses") << QString::number(8192 * 127) << "" << "" << "" << "";
    QTest::newRow("not a mask") << "open: 3 " << "" << "" << "3" << "";
    QTest::newRow("empty") << "" << "" << "" << "" << "";
}

void tst_TaskViewEntries::querySelections()
{
    QFETCH(QString, field);
    QFETCH(QString, use);
    QFETCH(QString, type);
    QFETCH(QString, categories);
    QFETCH(QString, statuses);
    ViewEntry entry = emptyViewEntry();
    entry.fields[14] = field;
    QCOMPARE(viewEntryUse(entry), use);
    QCOMPARE(viewEntryType(entry), type);
    QCOMPARE(viewEntryCategories(entry), categories);
    QCOMPARE(viewEntryStatuses(entry), statuses);
}

void tst_TaskViewEntries::plateSectionAndModule()
{
    ViewEntry entry = emptyViewEntry();
    entry.fields[22] = "1-5,7M12";
    QCOMPARE(viewEntrySectionBeforeM(entry), QStringLiteral("1-5,7"));
    QCOMPARE(viewEntryNumberAfterM(entry), 12);
    setViewEntrySectionBeforeM(entry, "9");
    QCOMPARE(entry.fields[22], QStringLiteral("9M12"));
    setViewEntryNumberAfterM(entry, 3);
    QCOMPARE(entry.fields[22], QStringLiteral("9M3"));
    entry.fields[22] = "2,4";
    QCOMPARE(viewEntrySectionBeforeM(entry), QStringLiteral("2,4"));
    QCOMPARE(viewEntryNumberAfterM(entry), 0);
    setViewEntrySectionBeforeM(entry, "6");
    QCOMPARE(entry.fields[22], QStringLiteral("6M"));
    setViewEntryModule(entry, 42);
    QVERIFY(viewEntryIsModule(entry));
    QCOMPARE(viewEntryModuleNumber(entry), 42);
}

QTEST_GUILESS_MAIN(tst_TaskViewEntries)
#include "tst_taskviewentries.moc"
