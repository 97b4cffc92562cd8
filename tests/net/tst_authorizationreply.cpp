// Reading the reply of "authorize" and what it stores in the session.
#include "base/processstate.h"
#include "net/authorizationreply.h"
#include "net/db.h"

#include <QtTest>

class tst_AuthorizationReply : public QObject
{
    Q_OBJECT

private slots:
    void outcome_data();
    void outcome();
    void valuesAndTheirForms();
    void userNameOnlyFromSingleSignOn();
    void statusStopsReadingWhereItStands();
    void sessionValuesAndRights();
    void sameMajorMinor_data();
    void sameMajorMinor();
};

void tst_AuthorizationReply::outcome_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("expired");
    QTest::newRow("accepted") << QByteArray("AuthStatus:1\nPassExpiry:30\n") << int(AuthorizationReply::Accepted) << false;
    QTest::newRow("status with blanks") << QByteArray("AuthStatus: 1 \r\nPassExpiry: 5\r\n")
                                        << int(AuthorizationReply::Accepted) << false;
    QTest::newRow("code wanted") << QByteArray("AuthStatus:2\n") << int(AuthorizationReply::CodeWanted) << true;
    QTest::newRow("wrong code") << QByteArray("AuthStatus:3\n") << int(AuthorizationReply::WrongCode) << true;
    QTest::newRow("other status") << QByteArray("AuthStatus:4\nPassExpiry:30\n") << int(AuthorizationReply::Refused) << true;
    QTest::newRow("status not a number") << QByteArray("PassExpiry:30\nAuthStatus:one\n")
                                         << int(AuthorizationReply::Refused) << false;
    QTest::newRow("no status at all") << QByteArray("PassExpiry:30\n") << int(AuthorizationReply::Refused) << false;
    QTest::newRow("expiry missing") << QByteArray("AuthStatus:1\n") << int(AuthorizationReply::Accepted) << true;
    QTest::newRow("expiry zero") << QByteArray("AuthStatus:1\nPassExpiry:0\n") << int(AuthorizationReply::Accepted) << true;
    QTest::newRow("expiry not a number") << QByteArray("AuthStatus:1\nPassExpiry:soon\n")
                                         << int(AuthorizationReply::Accepted) << true;
}

void tst_AuthorizationReply::outcome()
{
    QFETCH(QByteArray, body);
    QFETCH(int, outcome);
    QFETCH(bool, expired);
    AuthorizationReply reply;
    reply.read(body, false);
    QCOMPARE(int(reply.outcome), outcome);
    QCOMPARE(reply.passwordExpired, expired);
}

void tst_AuthorizationReply::valuesAndTheirForms()
{
    AuthorizationReply reply;
    reply.read("AuthStatus:1\nisRouterUser:True\nIsSysAdmin:true\nStudyAdmins:  1,  5~9 \n"
               "earlyAccess:True\nisVersionStrict:TRUE\nminVersionSupported: 509 \n"
               "UserEmail:  a@b.example \nUserFullName: Ann  Lee \ncdnUrl: https://cdn \nMaxMediaSize:  1048576\n"
               "isMultiTenant:true\nisTFASupported:true\nisSmsSupported:false\nServerVersion: 5.11.0 \n"
               "LastLoginTime:  2024/01/02   10:11:12\nUnknownKey:value\n",
               false);
    QCOMPARE(reply.outcome, AuthorizationReply::Accepted);
    QVERIFY(!reply.routerUser); // exactly "true" only
    QVERIFY(reply.sysAdmin);
    QCOMPARE(reply.studyAdmins, QStringLiteral("1, 5~9"));
    QCOMPARE(reply.earlyAccess, QStringLiteral("True"));
    QCOMPARE(reply.minVersionSupported, QStringLiteral("509"));
    QCOMPARE(reply.userEmail, QStringLiteral("a@b.example"));
    QCOMPARE(reply.userFullName, QStringLiteral("Ann  Lee"));
    QCOMPARE(reply.contentUrl, QStringLiteral("https://cdn"));
    QCOMPARE(reply.maxMediaSize, QStringLiteral("1048576"));
    QVERIFY(reply.multiTenant && reply.twoFactorSupported && !reply.smsSupported);
    QVERIFY(reply.hasServerVersion);
    QCOMPARE(reply.serverVersion, QStringLiteral("5.11.0"));
    QCOMPARE(reply.lastLoginTime, QStringLiteral("2024/01/02 10:11:12"));

    DB session;
    reply.applySession(&session);
    QVERIFY(session.isEarlyAccess()); // any case counts for this key
    QVERIFY(session.isVersionStrict());
    QCOMPARE(session.getMinVersionSupported(), 509);
    QCOMPARE(session.getMaxMediaSize(), 1048576);
}

void tst_AuthorizationReply::userNameOnlyFromSingleSignOn()
{
    const QByteArray body = "AuthStatus:1\nUserName: carol \n";
    AuthorizationReply password;
    password.read(body, false);
    QVERIFY(password.userName.isEmpty());
    AuthorizationReply sso;
    sso.read(body, true);
    QCOMPARE(sso.userName, QStringLiteral("carol"));

    DB session;
    session.setUserName(QStringLiteral("typed"));
    password.applySession(&session);
    QCOMPARE(session.getUserName(), QStringLiteral("typed"));
    QVERIFY(!session.isSsoSignedIn());
    sso.applySession(&session);
    QCOMPARE(session.getUserName(), QStringLiteral("carol"));
    QVERIFY(session.isSsoSignedIn());
}

void tst_AuthorizationReply::statusStopsReadingWhereItStands()
{
    AuthorizationReply reply;
    reply.read("IsSysAdmin:true\nAuthStatus:2\nServerVersion:9.9\nisRouterUser:true\n", false);
    QCOMPARE(reply.outcome, AuthorizationReply::CodeWanted);
    QVERIFY(reply.sysAdmin);
    QVERIFY(!reply.hasServerVersion);
    QVERIFY(!reply.routerUser);
}

void tst_AuthorizationReply::sessionValuesAndRights()
{
    setServerVersion(QString());
    AuthorizationReply reply;
    reply.read("AuthStatus:1\nPassExpiry:10\nServerVersion:5.9.1\nisRouterUser:true\nIsSysAdmin:false\n"
               "StudyAdmins:3~4\nisMultiTenant:true\nPasswordRules:10,7,60,4,3,15,ops,1\n"
               "Time:2030/01/02 03:04:05\n",
               false);
    DB session;
    reply.applySession(&session);
    QCOMPARE(session.getServerVersion(), QStringLiteral("5.9.1"));
    QCOMPARE(serverVersion(), QStringLiteral("5.9.1"));
    QCOMPARE(session.getPasswordRules(), QStringLiteral("10,7,60,4,3,15,ops,1"));
    QCOMPARE(session.getPasswordRuleValue(), 3);
    QVERIFY(!localUtcOffsetText().isEmpty());
    QVERIFY(!session.isStudyAdmin(3, false)); // rights wait for the admission checks
    reply.applyRights(&session, false);
    QVERIFY(session.isStudyAdmin(3, false));
    QVERIFY(session.isStudyAdmin(4, false));
    QVERIFY(!session.isStudyAdmin(5, false));
    QVERIFY(!session.isMultiTenant());
    reply.applyRights(&session, true);
    QVERIFY(session.isMultiTenant());
}

void tst_AuthorizationReply::sameMajorMinor_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("same");
    QTest::newRow("same release") << "5.11.2" << true;
    QTest::newRow("other patch") << "5.11.0" << true;
    QTest::newRow("other minor") << "5.10.2" << false;
    QTest::newRow("other major") << "6.11.2" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_AuthorizationReply::sameMajorMinor()
{
    QFETCH(QString, server);
    QFETCH(bool, same);
    QCOMPARE(AuthorizationReply::sameMajorMinor(QStringLiteral("5.11.2"), server), same);
}

QTEST_GUILESS_MAIN(tst_AuthorizationReply)
#include "tst_authorizationreply.moc"
