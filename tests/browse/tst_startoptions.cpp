// The command line of ZTbrowse and the login a "NewWindow" start reads.
#include "shell/startoptions.h"

#include <QBuffer>
#include <QtTest>

class TestStartOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arguments_data();
    void arguments();
    void notices_data();
    void notices();
    void newWindowLogin_data();
    void newWindowLogin();
};

void TestStartOptions::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<bool>("web");
    QTest::addColumn<bool>("roam");
    QTest::addColumn<bool>("debug");

    QTest::newRow("no argument") << QStringList {} << "ZTbrowse" << QStringList {} << false << false << false;
    QTest::newRow("start mode is not kept")
            << QStringList { "-style", "fusion", "-start=AutoLogout", "-roam" } << "AutoLogout"
            << QStringList { "-style", "fusion", "-roam" } << false << true << false;
    QTest::newRow("empty start mode") << QStringList { "-start=" } << "" << QStringList {} << false << false << false;
    QTest::newRow("a further = stays in the mode")
            << QStringList { "-start=AutoLogout=1" } << "AutoLogout=1" << QStringList {} << false << false << false;
    QTest::newRow("the later start mode wins")
            << QStringList { "-start=ClosedByEC", "-start=NewWindow" } << "NewWindow" << QStringList {} << false
            << false << false;
    QTest::newRow("switches are prefixes")
            << QStringList { "-webx", "-debugging", "-roamer" } << "ZTbrowse"
            << QStringList { "-webx", "-debugging", "-roamer" } << true << true << true;
    QTest::newRow("other arguments keep their order")
            << QStringList { "b", "-web", "a" } << "ZTbrowse" << QStringList { "b", "-web", "a" } << true << false
            << false;
}

void TestStartOptions::arguments()
{
    QFETCH(QStringList, arguments);
    const StartOptions options = StartOptions::parse(arguments);
    QTEST(options.startMode, "mode");
    QTEST(options.keptArguments, "kept");
    QTEST(options.web, "web");
    QTEST(options.roam, "roam");
    QTEST(options.debug, "debug");
}

void TestStartOptions::notices_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("wrap");

    QTest::newRow("idle logout") << "AutoLogout" << true << "ZTbrowse - Auto Logout" << "Due to inactivity" << true;
    QTest::newRow("closed by an edit check") << "ClosedByEC" << true << "ZTbrowse - Logout"
                                             << "The connection has been closed by edit check." << true;
    QTest::newRow("wrong passwords") << "LogoutByEC" << true << "ZTbrowse - Logout"
                                     << "The connection has been closed due to too many" << true;
    QTest::newRow("lost connection") << "NoConnection" << true << "ZTbrowse - Network Error"
                                     << "ZTbrowse encountered a communication problem" << false;
    QTest::newRow("modes match exactly") << "autologout" << false << "" << "" << true;
    QTest::newRow("new window shows nothing") << "NewWindow" << false << "" << "" << true;
    QTest::newRow("no mode") << "ZTbrowse" << false << "" << "" << true;
}

void TestStartOptions::notices()
{
    QFETCH(QString, mode);
    QFETCH(QString, start);
    StartOptions options;
    options.startMode = mode;
    QString title;
    QString question;
    bool wrap = true;
    QTEST(options.notice(title, question, wrap), "shown");
    QTEST(title, "title");
    QCOMPARE(question.left(start.size()), start);
    QTEST(wrap, "wrap");
}

void TestStartOptions::newWindowLogin_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");

    QTest::newRow("plain") << QByteArray("amy|secret\n") << "amy" << "secret";
    QTest::newRow("spaces are part of the password")
            << QByteArray("amy| pass  word \n") << "amy" << " pass  word ";
    QTest::newRow("non-Latin-1 text in UTF-8")
            << QString::fromUtf8("Żaneta|пароль€\n").toUtf8() << QString::fromUtf8("Żaneta")
            << QString::fromUtf8("пароль€");
    QTest::newRow("a bar inside the password") << QByteArray("amy|a|b\n") << "amy" << "a|b";
    QTest::newRow("Windows line end") << QByteArray("amy|secret\r\n") << "amy" << "secret";
    QTest::newRow("no bar: nothing") << QByteArray("amy secret\n") << "" << "";
    QTest::newRow("nothing to read") << QByteArray() << "" << "";
}

void TestStartOptions::newWindowLogin()
{
    QFETCH(QByteArray, input);
    QBuffer buffer(&input);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const NewWindowLogin login = NewWindowLogin::read(&buffer);
    QTEST(login.userName, "user");
    QTEST(login.password, "password");
}

QTEST_GUILESS_MAIN(TestStartOptions)
#include "tst_startoptions.moc"
