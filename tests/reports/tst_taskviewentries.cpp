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

QTEST_GUILESS_MAIN(tst_TaskViewEntries)
#include "tst_taskviewentries.moc"
