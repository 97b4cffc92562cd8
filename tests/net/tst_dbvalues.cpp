#include "base/datehelpers.h"
#include "movableclock.h"
#include "net/db.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// What DB keeps from the login reply, its server-clock arithmetic and the
// certificate question, without a server.
class tst_DBValues : public QObject
{
    Q_OBJECT
private slots:
    void serverClock_data();
    void serverClock();
    void serverDateAndTime();
    void utcOffsetText_data();
    void utcOffsetText();
    void passwordRules();
    void studyAdminsNeedLogin();
    void decodeCertificateText_data();
    void decodeCertificateText();
    void certificateQuestionEscapesFields();
};

static QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

void tst_DBValues::serverClock_data()
{
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("serverTime");

    const QDateTime local = at("2024/03/05 12:00:00");
    QTest::newRow("same clock") << local << "2024/03/05 12:00:00" << true << 0 << "UTC+00:00"
                                << "2024-03-05T12:00:00";
    QTest::newRow("local clock in 2007") << at("2007/12/31 23:00:00") << "2024/03/05 12:00:00"
                                         << false << 0 << "UTC+00:00" << "2024-03-05T12:00:00";
    QTest::newRow("server 48h59m behind") << local << "2024/03/03 11:01:00" << true << 176340
                                          << "UTC-49:00" << "2024-03-03T11:01:00";
    QTest::newRow("server 49h behind") << local << "2024/03/03 11:00:00" << false << 176400
                                       << "UTC-49:00" << "2024-03-03T11:00:00";
    QTest::newRow("server 48h59m ahead") << local << "2024/03/07 12:59:00" << true << -176340
                                         << "UTC+49:00" << "2024-03-07T12:59:00";
    QTest::newRow("server 49h ahead") << local << "2024/03/07 13:00:00" << false << -176400
                                      << "UTC+49:00" << "2024-03-07T13:00:00";
    QTest::newRow("zone rounds down below 15 minutes")
            << local << "2024/03/05 06:46:00" << true << 18840 << "UTC-05:00" << "2024-03-05T06:46:00";
    QTest::newRow("zone rounds up from 15 minutes")
            << local << "2024/03/05 06:45:00" << true << 18900 << "UTC-05:30" << "2024-03-05T06:45:00";
    QTest::newRow("not a time") << local << "yesterday" << true << 0 << "UTC+00:00" << "";
}

void tst_DBValues::serverClock()
{
    QFETCH(QDateTime, local);
    QFETCH(QString, server);
    const MovableClock clock(local);
    DB db;
    db.setServerTime(server);
    QTEST(db.isServerClockValid(), "valid");
    QTEST(db.getServerTimeOffset(), "offset");
    QTEST(db.getServerTimeZone(), "zone");
    QCOMPARE(db.getLocalTimeZone(), QStringLiteral("UTC+00:00"));
    QTEST(db.getServerTime(), "serverTime");
}

void tst_DBValues::serverDateAndTime()
{
    const MovableClock clock(at("2024/03/05 00:30:15"));
    DB db;
    db.setServerTime(QStringLiteral("2024/03/04 23:00:15"));
    QCOMPARE(db.serverDate(QStringLiteral("YYYY/mm/DD")), QStringLiteral("2024/03/04"));
    QCOMPARE(db.serverDate(QStringLiteral("DD MMM YYYY")), QStringLiteral("04 Mar 2024"));
    QCOMPARE(db.serverTimeText(QStringLiteral("HH:MM:SS")), QStringLiteral("23:00:15"));
}

void tst_DBValues::utcOffsetText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("text");
    QTest::newRow("five and a half east") << 19800 << false << "UTC+05:30";
    QTest::newRow("five west") << 18000 << true << "UTC-05:00";
    QTest::newRow("none") << 0 << false << "UTC+00:00";
    QTest::newRow("negative seconds use their size") << -3600 << true << "UTC-01:00";
}

void tst_DBValues::utcOffsetText()
{
    QFETCH(int, seconds);
    QFETCH(bool, negative);
    QTEST(::utcOffsetText(seconds, negative), "text");
}

void tst_DBValues::passwordRules()
{
    DB db;
    QCOMPARE(db.getPasswordRuleValue(), 3);
    db.setPasswordRules(QStringLiteral("8,7,1,2,12,0,Use a symbol"));
    QCOMPARE(db.getPasswordRuleValue(), 12);
    QCOMPARE(db.getPasswordRuleText(), QStringLiteral("Use a symbol"));
    db.setPasswordRules(QStringLiteral("8,7,1"));
    QCOMPARE(db.getPasswordRuleValue(), 0);
    QCOMPARE(db.getPasswordRuleText(), QString());
    QCOMPARE(db.getPasswordRules(), QStringLiteral("8,7,1"));
}

void tst_DBValues::studyAdminsNeedLogin()
{
    DB db;
    db.setStudyAdmins(QStringLiteral("*"));
    db.setSysAdmin(true);
    db.setConnected(true);
    QVERIFY(db.isStudyAdmin(12, true));
    QVERIFY(db.isSysAdmin(true));
    db.setConnected(false);
    QVERIFY(!db.isStudyAdmin(12, true));
    QVERIFY(db.isStudyAdmin(12, false));
    QVERIFY(!db.isSysAdmin(true));
    db.setStudyAdmins(QStringLiteral("3-5"));
    QVERIFY(db.isStudyAdmin(4, false));
    QVERIFY(!db.isStudyAdmin(12, false));
}

void tst_DBValues::decodeCertificateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("plain") << "Acme Inc" << "Acme Inc";
    QTest::newRow("two byte escapes") << "\\x00\\x41" << "A";
    QTest::newRow("16-bit escape") << "\\U00E9" << QString(QChar(0xe9));
    QTest::newRow("lower-case hex") << "\\x00\\x6a\\U00e9" << QString("j") + QChar(0xe9);
    QTest::newRow("bad digit counts as 0") << "\\x0g\\x41" << "A";
}

void tst_DBValues::decodeCertificateText()
{
    QFETCH(QString, text);
    QTEST(DB::decodeCertificateText(text), "decoded");
}

void tst_DBValues::certificateQuestionEscapesFields()
{
    QTemporaryDir dir;
    QProcess openssl;
    openssl.setWorkingDirectory(dir.path());
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-keyout", "k.pem",
                   "-out", "c.pem", "-subj", "/O=<b>Evil<\\/b> & Co/CN=<script>x<\\/script>"});
    QVERIFY(openssl.waitForFinished(60000));
    QCOMPARE(openssl.exitCode(), 0);
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(dir.filePath("c.pem"));
    QCOMPARE(certificates.size(), 1);

    DB db;
    db.connect(nullptr, QStringLiteral("<i>host</i>"));
    const QString question = db.certificateQuestion(
            {QSslError(QSslError::SelfSignedCertificate, certificates.first())});
    QVERIFY(!question.contains("<b>Evil"));
    QVERIFY(!question.contains("<script>"));
    QVERIFY(!question.contains("<i>host"));
    QVERIFY2(question.contains("&lt;b&gt;Evil&lt;/b&gt; &amp; Co"), qPrintable(question));
    QVERIFY(question.contains("&lt;script&gt;x&lt;/script&gt;"));
    QVERIFY(question.contains("Could not confirm the identity of the host '&lt;i&gt;host&lt;/i&gt;'"));
    QVERIFY(question.endsWith("<br>Continue connecting to this server?"));
    QCOMPARE(db.getCertificateErrors().size(), 1);
}

int main(int argc, char **argv)
{
    // The zone texts are checked against a known local zone.
    qputenv("TZ", "UTC");
    QCoreApplication app(argc, argv);
    tst_DBValues test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dbvalues.moc"
