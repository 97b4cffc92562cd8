// The study's report-list entries: reading, their report items and who may use or own them.
#include "fields/reportlists.h"

#include <QTextStream>
#include <QtTest>

class TestReportLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { clearReportLists(table); }
    void reading();
    void items();
    void access_data();
    void access();

private:
    ReportListTable table;
};

void TestReportLists::reading()
{
    QByteArray text = "# report lists\n"
                      "\n"
                      "|no name|r|\n"
                      "Weekly|Weekly reports|Monitor|||||\n"
                      "  Weekly|second of the name|||||||\n"
                      "Short|Only a description\n"
                      "Full|All|*||dm||ann 26/01/01|bob 26/02/01|1 status -a|2 queries\n";
    QTextStream stream(&text);
    readReportLists(table, stream);
    QCOMPARE(table.keys(), (QStringList{"Full", "Short", "Weekly"}));
    QCOMPARE(table.value("Weekly")->value(1), QStringLiteral("Weekly reports"));
    const ReportListEntry &shortEntry = *table.value("Short");
    QCOMPARE(shortEntry.size(), 9);
    QCOMPARE(reportItemCount(shortEntry), 1);
    QString type, name, options;
    reportItem(shortEntry, 0, type, name, options);
    QVERIFY(type.isEmpty() && name.isEmpty() && options.isEmpty());
    QCOMPARE(reportItemCount(*table.value("Full")), 2);
}

void TestReportLists::items()
{
    ReportListEntry entry = {"L", "d", "", "", "", "", "", "", "1  two three four"};
    QString type, name, options;
    reportItem(entry, 0, type, name, options);
    QCOMPARE(type, QStringLiteral("1"));
    QCOMPARE(name, QString());
    QCOMPARE(options, QStringLiteral("two three four"));
    setReportItemCount(entry, 3);
    QCOMPARE(reportItemCount(entry), 3);
    setReportItem(entry, 2, QStringLiteral("7"), QStringLiteral("audit"), QStringLiteral("-x y"));
    reportItem(entry, 2, type, name, options);
    QCOMPARE(entry.at(10), QStringLiteral("7 audit -x y"));
    setReportItem(entry, 1, QStringLiteral("7"), QString(), QStringLiteral("-x"));
    QCOMPARE(entry.at(9), QString());
    setReportItem(entry, 5, QStringLiteral("7"), QStringLiteral("x"), QString());
    QCOMPARE(entry.size(), 11);
    setReportItemCount(entry, 0);
    QCOMPARE(entry.size(), 11);
    setReportItemCount(entry, 1);
    QCOMPARE(entry.size(), 9);
}

void TestReportLists::access_data()
{
    QTest::addColumn<QString>("userRoles");
    QTest::addColumn<QString>("userLogins");
    QTest::addColumn<QString>("ownerRoles");
    QTest::addColumn<QString>("ownerLogins");
    QTest::addColumn<bool>("user");
    QTest::addColumn<bool>("owner");

    QTest::newRow("named login") << "" << "ann, bob" << "" << "bob" << true << false;
    QTest::newRow("role") << "Monitor" << "" << "Manager" << "" << true << false;
    QTest::newRow("everyone by star") << "*" << "" << "" << "" << true << false;
    QTest::newRow("all in any case, blanks around") << "" << "" << " all " << "" << false << true;
    QTest::newRow("logins compare exactly") << "" << "Ann" << "" << "" << false << false;
}

void TestReportLists::access()
{
    QFETCH(QString, userRoles);
    QFETCH(QString, userLogins);
    QFETCH(QString, ownerRoles);
    QFETCH(QString, ownerLogins);
    QFETCH(bool, user);
    QFETCH(bool, owner);

    const ReportListEntry entry = {"L", "d", userRoles, userLogins, ownerRoles, ownerLogins, "", "", ""};
    const QStringList roles = {QStringLiteral("Monitor")};
    QCOMPARE(isReportListUser(entry, QStringLiteral("ann"), roles), user);
    QCOMPARE(isReportListOwner(entry, QStringLiteral("ann"), roles), owner);
}

QTEST_GUILESS_MAIN(TestReportLists)
#include "tst_reportlists.moc"
