#include "net/passworddigest.h"

#include <QtTest>

// The digest kept of a login password, so that older servers' signatures can
// be confirmed without keeping the password.
class TestPasswordDigest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matches_data();
    void matches();
    void saltedAndClearable();
};

void TestPasswordDigest::matches_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("match");

    QTest::newRow("same") << "s3cret!" << "s3cret!" << true;
    QTest::newRow("case differs") << "s3cret!" << "S3cret!" << false;
    QTest::newRow("typed with a blank") << "s3cret!" << "s3cret! " << false;
    QTest::newRow("prefix") << "s3cret!" << "s3cret" << false;
    QTest::newRow("non-ASCII") << QString::fromUtf8("pässwörd") << QString::fromUtf8("pässwörd") << true;
    QTest::newRow("empty typed") << "x" << "" << false;
}

void TestPasswordDigest::matches()
{
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(bool, match);
    QCOMPARE(PasswordDigest::of(password).matches(typed), match);
}

void TestPasswordDigest::saltedAndClearable()
{
    PasswordDigest none;
    QVERIFY(none.isEmpty());
    QVERIFY(!none.matches(QString()));

    PasswordDigest digest = PasswordDigest::of(QStringLiteral("abc"));
    QVERIFY(!digest.isEmpty());
    QVERIFY(digest.matches(QStringLiteral("abc")));
    digest.clear();
    QVERIFY(digest.isEmpty());
    QVERIFY(!digest.matches(QStringLiteral("abc")));
}

QTEST_GUILESS_MAIN(TestPasswordDigest)
#include "tst_passworddigest.moc"
