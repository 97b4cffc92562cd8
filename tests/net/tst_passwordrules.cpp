// The server's password rules and the check of a new password.
#include "net/passwordrules.h"

#include <QtTest>

class tst_PasswordRules : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void rulesText();
    void shortTextKeepsDefaults();
};

void tst_PasswordRules::check_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    const QString defaults;
    const QString all = QStringLiteral("10,7,60,4,3,15,ops,1");
    QTest::newRow("eight lower-case letters") << defaults << "abcdefgh" << false << "Must contain number and letter\n";
    QTest::newRow("eight digits") << defaults << "12345678" << false << "Must contain number and letter\n";
    QTest::newRow("seven letters and a digit") << defaults << "abcdefg1" << true << "";
    QTest::newRow("too short") << defaults << "abc1" << false << "Must contain at least 8 characters\n";
    QTest::newRow("blank") << all << "Abc def1!xx" << false << "Invalid characters (space, & or = not allowed)";
    QTest::newRow("ampersand") << defaults << "abc&1" << false << "Invalid characters (space, & or = not allowed)";
    QTest::newRow("equals") << defaults << "abcdefg=1" << false << "Invalid characters (space, & or = not allowed)";
    QTest::newRow("tab") << defaults << "abcdefg\t1" << false << "Invalid character (only ASCII is allowed)";
    QTest::newRow("accented letter") << defaults << QString::fromUtf8("abcdéfg1") << false
                                     << "Invalid character (only ASCII is allowed)";
    QTest::newRow("every rule broken, in order") << all << "abc" << false
                                                 << "Must contain number and letter\nMust contain lower case and upper case letter\n"
                                                    "Must contain a special character Eg.(!@#$)\nMust contain at least 10 characters\n";
    QTest::newRow("underscore is no special character") << all << "Abcdefgh_1" << false
                                                        << "Must contain a special character Eg.(!@#$)\n";
    QTest::newRow("all rules met") << all << "Abcdefgh!1" << true << "";
    QTest::newRow("length counts the trimmed text") << defaults << "abcdefg1   " << false
                                                    << "Invalid characters (space, & or = not allowed)";
}

void tst_PasswordRules::check()
{
    QFETCH(QString, rules);
    QFETCH(QString, password);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    PasswordRules passwordRules(rules);
    QString said = QStringLiteral("left over");
    QCOMPARE(passwordRules.check(password, said), ok);
    QCOMPARE(said, message);
}

void tst_PasswordRules::rulesText()
{
    const PasswordRules rules(QStringLiteral("10,7,60,4,3,15,ops,1"));
    QCOMPARE(rules.pwdLen, 10u);
    QVERIFY(rules.charDigit && rules.upperLower && rules.special);
    QCOMPARE(rules.expiryDays, 60u);
    QCOMPARE(rules.restrictOld, 4u);
    QCOMPARE(rules.loginAttempts, 3u);
    QCOMPARE(rules.lockoutTime, 15u);
    QCOMPARE(rules.notifyEmail, QStringLiteral("ops"));
    QVERIFY(rules.pwdReset);
    const PasswordRules noReset(QStringLiteral("8,2,90,3,5,5,a b"));
    QVERIFY(!noReset.charDigit && noReset.upperLower && !noReset.special);
    QVERIFY(!noReset.pwdReset);
    const PasswordRules notNumbers(QStringLiteral("x,1,90,3,5,5,,0"));
    QCOMPARE(notNumbers.pwdLen, 0u);
}

void tst_PasswordRules::shortTextKeepsDefaults()
{
    const PasswordRules rules(QStringLiteral("10,7"));
    QCOMPARE(rules.pwdLen, 8u);
    QVERIFY(rules.charDigit);
    QVERIFY(!rules.upperLower && !rules.special && !rules.pwdReset);
    QCOMPARE(rules.expiryDays, 90u);
    QCOMPARE(rules.loginAttempts, 5u);
}

QTEST_GUILESS_MAIN(tst_PasswordRules)
#include "tst_passwordrules.moc"
