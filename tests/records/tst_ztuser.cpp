// The user record read from the server's "|"-separated user line.
#include "records/ztuser.h"

#include <QtTest>

class tst_ZTuser : public QObject
{
    Q_OBJECT

private slots:
    void fieldCounts();
    void fullLine();
    void numbersThatAreNoNumbers();
};

namespace {

QStringList line(int count)
{
    QStringList fields{"ann", "4", "Ann Lee", "Clinic", "1 Main St", "Town", "ST", "12345", "Land", "555-1",
                       "555-2", "ann@example.org", "3", "1", "1", "1,5", "2031/01/01", "2", "1"};
    return fields.mid(0, count);
}

} // namespace

void tst_ZTuser::fieldCounts()
{
    ZTuser user;
    QVERIFY(!user.parse({}));
    QCOMPARE(user.userName(), QStringLiteral("unknown"));
    QVERIFY(user.parse(line(15)));
    QCOMPARE(user.userName(), QStringLiteral("ann"));
    QVERIFY(user.fullName().isEmpty());
    QCOMPARE(user.receipt(), 2u);
    QVERIFY(user.parse(line(16)));
    QCOMPARE(user.fullName(), QStringLiteral("Ann Lee"));
    QVERIFY(user.passwordExpiry().isEmpty());
    QCOMPARE(user.tfa(), 0u);
    QVERIFY(!user.ssoOnly());
    QVERIFY(user.parse(line(17)));
    QCOMPARE(user.passwordExpiry(), QStringLiteral("2031/01/01"));
    QCOMPARE(user.tfa(), 0u);
    QVERIFY(user.parse({"", "x"}));
    QCOMPARE(user.userName(), QStringLiteral("ann")); // an empty name keeps the one known
    QVERIFY(user.fullName().isEmpty());                 // everything else is back to its default
}

void tst_ZTuser::fullLine()
{
    const ZTuser user(line(19));
    QCOMPARE(user.status(), 4u);
    QCOMPARE(user.affiliation(), QStringLiteral("Clinic"));
    QCOMPARE(user.streetAddress(), QStringLiteral("1 Main St"));
    QCOMPARE(user.city(), QStringLiteral("Town"));
    QCOMPARE(user.state(), QStringLiteral("ST"));
    QCOMPARE(user.postalCode(), QStringLiteral("12345"));
    QCOMPARE(user.country(), QStringLiteral("Land"));
    QCOMPARE(user.phone(), QStringLiteral("555-1"));
    QCOMPARE(user.fax(), QStringLiteral("555-2"));
    QCOMPARE(user.email(), QStringLiteral("ann@example.org"));
    QCOMPARE(user.language(), 3u);
    QCOMPARE(user.receipt(), 1u);
    QVERIFY(user.routerPermissions());
    QCOMPARE(user.adminStudies(), QStringLiteral("1,5"));
    QCOMPARE(user.tfa(), 2u);
    QVERIFY(user.ssoOnly());
}

void tst_ZTuser::numbersThatAreNoNumbers()
{
    QStringList fields = line(19);
    fields[1] = "x";
    fields[14] = "yes";
    fields[17] = "-1";
    const ZTuser user(fields);
    QCOMPARE(user.status(), 0u);
    QVERIFY(!user.routerPermissions());
    QCOMPARE(user.tfa(), 0u);
}

QTEST_GUILESS_MAIN(tst_ZTuser)
#include "tst_ztuser.moc"
