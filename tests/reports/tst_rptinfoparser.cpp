#include "../model/modelbuilder.h"
#include "net/db.h"
#include "permissionfixture.h"
#include "reports/reportinfolist.h"
#include "reports/rptinfoparser.h"

#include <QtTest>

namespace {

QString entryLine(const QString &name, const QMap<int, QString> &fields)
{
    QStringList parts(33);
    parts[0] = name;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        parts[it.key()] = it.value();
    return parts.join('|');
}

} // namespace

// The user "alice" with the role "Monitor" on plates 1 to 5 of study 12, whose plate 3
// uses the module "AE"; the module "CM" is defined but on no plate.
class tst_RptInfoParser : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tasksOpenToTheUser_data();
    void tasksOpenToTheUser();
    void viewsOpenToTheUser_data();
    void viewsOpenToTheUser();
    void nothingHappensBeforeThePermissionsAreKnown();
    void studyGone();
    void namesAreCaseSensitive();

private:
    void makeAdmin(const QString &kind);
    QByteArray tasksText() const;
    QByteArray viewsText() const;

    DB *db = nullptr;
    Study *study = nullptr;
    quint32 usedModule = 0;
    quint32 unusedModule = 0;
};

void tst_RptInfoParser::init()
{
    db = new DB("alice");
    study = new Study(db);
    study->setStudy(12, "Twelve");
    auto *permissions = new EdcUserPerm(study, "alice");
    addPermissionGroups(permissions, {{"Monitor", "*", "*", "*", "1-5"}});
    study->setPermissions(permissions);
    Module *ae = ModelBuilder::module(study, "AE");
    Module *cm = ModelBuilder::module(study, "CM");
    auto *plate = new Plate(study);
    plate->setNumber(3);
    ModelBuilder::place(plate, ae, 10);
    usedModule = ae->getID();
    unusedModule = cm->getID();
}

void tst_RptInfoParser::cleanup()
{
    delete study;
    delete db;
}

void tst_RptInfoParser::makeAdmin(const QString &kind)
{
    if (kind == "system")
        db->setSysAdmin(true);
    else if (kind == "this study")
        db->setStudyAdmins("10-12");
    else if (kind == "another study")
        db->setStudyAdmins("13");
}

QByteArray tst_RptInfoParser::tasksText() const
{
    const QStringList lines{
        "# task list",
        entryLine("owner", {{6, "bob,alice"}}),
        entryLine("ownerRole", {{5, "Monitor"}}),
        entryLine("user", {{4, " alice "}}),
        entryLine("userRole", {{3, "DataEntry,Monitor"}}),
        entryLine("everyone", {{6, "ALL"}}),
        entryLine("others", {{6, "Alice"}, {5, "monitor"}, {8, "alice"}}),
        entryLine("nobody", {}),
        entryLine("owner", {}), // a second definition of a name is dropped
    };
    return lines.join('\n').toUtf8();
}

void tst_RptInfoParser::tasksOpenToTheUser_data()
{
    QTest::addColumn<QString>("admin");
    QTest::addColumn<QStringList>("kept");
    const QStringList all{"everyone", "nobody", "others", "owner", "ownerRole", "user", "userRole"};
    const QStringList open{"everyone", "owner", "ownerRole", "user", "userRole"};
    QTest::newRow("user") << "" << open;
    QTest::newRow("system administrator") << "system" << all;
    QTest::newRow("administrator of this study") << "this study" << all;
    QTest::newRow("administrator of another study") << "another study" << open;
}

void tst_RptInfoParser::tasksOpenToTheUser()
{
    QFETCH(QString, admin);
    QFETCH(QStringList, kept);
    makeAdmin(admin);
    RptInfoParser parser(study);
    QCOMPARE(parser.reports()->study(), study);
    parser.filterTasks(tasksText());
    QVERIFY(parser.areTasksFiltered());
    QVERIFY(!parser.areViewsFiltered());
    for (const QString &name : {"everyone", "nobody", "others", "owner", "ownerRole", "user", "userRole"})
        QVERIFY2(parser.hasTask(name) == kept.contains(name), qPrintable(name));
}

QByteArray tst_RptInfoParser::viewsText() const
{
    const QString used = "M" + QString::number(usedModule);
    const QString unused = "M" + QString::number(unusedModule);
    const QStringList lines{
        entryLine("plate", {{2, "3"}, {8, "alice"}}),
        entryLine("platePermitted", {{2, "5"}, {7, "Monitor"}}),
        entryLine("plateNotPermitted", {{2, "7"}, {8, "*"}}),
        entryLine("queries", {{2, "511"}, {7, "ALL"}}),
        entryLine("reasonsClosed", {{2, "510"}}),
        entryLine("pseudoPlate", {{2, "998"}, {8, "alice"}}),
        entryLine("module", {{2, used}, {7, "Monitor"}}),
        entryLine("moduleClosed", {{2, used}, {7, "monitor"}}),
        entryLine("moduleUnused", {{2, unused}, {8, "*"}}),
        entryLine("ownerFields", {{2, "3"}, {6, "alice"}}),
        entryLine("userFieldsOnly", {{2, "3"}, {4, "alice"}, {3, "Monitor"}}),
    };
    return lines.join('\n').toUtf8();
}

void tst_RptInfoParser::viewsOpenToTheUser_data()
{
    QTest::addColumn<QString>("admin");
    QTest::addColumn<QStringList>("kept");
    const QStringList open{"plate", "platePermitted", "queries", "pseudoPlate", "module", "ownerFields"};
    QTest::newRow("user") << "" << open;
    QTest::newRow("system administrator")
        << "system" << open + QStringList{"reasonsClosed", "moduleClosed", "userFieldsOnly"};
    QTest::newRow("administrator of this study")
        << "this study" << open + QStringList{"reasonsClosed", "moduleClosed", "userFieldsOnly"};
}

void tst_RptInfoParser::viewsOpenToTheUser()
{
    QFETCH(QString, admin);
    QFETCH(QStringList, kept);
    makeAdmin(admin);
    RptInfoParser parser(study);
    parser.filterViews(viewsText());
    QVERIFY(parser.areViewsFiltered());
    for (const QString &name : {"plate", "platePermitted", "plateNotPermitted", "queries", "reasonsClosed",
                                "pseudoPlate", "module", "moduleClosed", "moduleUnused", "ownerFields",
                                "userFieldsOnly"})
        QVERIFY2(parser.hasView(name) == kept.contains(name), qPrintable(name));
}

void tst_RptInfoParser::nothingHappensBeforeThePermissionsAreKnown()
{
    study->setPermissions(nullptr);
    db->setSysAdmin(true);
    RptInfoParser parser(study);
    parser.filterTasks(tasksText());
    parser.filterViews(viewsText());
    QVERIFY(parser.areTasksFiltered());
    QVERIFY(parser.areViewsFiltered());
    QVERIFY(!parser.hasTask("everyone"));
    QVERIFY(!parser.hasView("plate"));
}

void tst_RptInfoParser::studyGone()
{
    RptInfoParser parser(study);
    parser.filterTasks(tasksText());
    QVERIFY(parser.hasTask("everyone"));
    delete study;
    study = nullptr;
    QCOMPARE(parser.reports()->study(), nullptr);
    parser.filterTasks("late|x||||||ALL\n");
    QVERIFY(!parser.hasTask("late"));
    QVERIFY(parser.hasTask("everyone"));
}

void tst_RptInfoParser::namesAreCaseSensitive()
{
    RptInfoParser parser(study);
    parser.filterTasks(tasksText());
    QVERIFY(parser.hasTask("everyone"));
    QVERIFY(!parser.hasTask("Everyone"));
}

QTEST_GUILESS_MAIN(tst_RptInfoParser)
#include "tst_rptinfoparser.moc"
