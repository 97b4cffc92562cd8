// The login values of console programs: options, environment and saved passwords.
#include "net/consolelogin.h"
#include "net/ztkeyring.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_ConsoleLogin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void resolve_data();
    void resolve();
    void wipeArgument();

private:
    QTemporaryDir keyringFolder;
};

void tst_ConsoleLogin::initTestCase()
{
    QVERIFY(keyringFolder.isValid());
    ZTkeyring store(false, keyringFolder.path());
    QVERIFY(store.open());
    QVERIFY(store.setEntry("study.example.org:8443", "alice", "saved:pw", false));
    QVERIFY(store.setEntry("localhost", "bob", "local-pw", false));
}

void tst_ConsoleLogin::resolve_data()
{
    QTest::addColumn<QStringList>("options");     // server, user, password; null: option not given
    QTest::addColumn<QStringList>("environment"); // ZTSERVER, ZTUSER, ZTPASSWD
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("login");
    QTest::addColumn<QString>("error");

    const QStringList none {QString(), QString(), QString()};
    QTest::newRow("options complete") << QStringList{"s", "u", "p"} << QStringList{"e", "f", "g"}
                                      << int(ConsoleLogin::Complete) << QStringList{"s", "u", "p"} << "";
    QTest::newRow("environment complete") << none << QStringList{"e", "f", "g"} << int(ConsoleLogin::Complete)
                                          << QStringList{"e", "f", "g"} << "";
    QTest::newRow("options win, environment unread")
            << QStringList{QString(), QString(), "p"} << QStringList{"e", "f", "g"}
            << int(ConsoleLogin::NoServerOrUser) << QStringList{"", "", "p"} << "server and user name are required.";
    QTest::newRow("saved password of a server with a port")
            << QStringList{"study.example.org:8443", "alice", QString()} << QStringList{"", "", ""}
            << int(ConsoleLogin::Complete) << QStringList{"study.example.org:8443", "alice", "saved:pw"} << "";
    QTest::newRow("no server in the environment means localhost")
            << none << QStringList{"", "bob", ""} << int(ConsoleLogin::Complete)
            << QStringList{"localhost", "bob", "local-pw"} << "";
    QTest::newRow("no user in the environment") << none << QStringList{"e", "", "g"}
                                                << int(ConsoleLogin::NoUserInEnvironment) << QStringList{"e", "", "g"}
                                                << "unable to read username from environment.";
    QTest::newRow("nothing saved") << QStringList{"other", "carol", QString()} << QStringList{"", "", ""}
                                   << int(ConsoleLogin::NoSavedPassword) << QStringList{"other", "carol", ""}
                                   << "unable to read user authentication.";
}

void tst_ConsoleLogin::resolve()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, environment);
    QFETCH(int, result);
    QFETCH(QStringList, login);
    QFETCH(QString, error);
    const char *names[] = {"ZTSERVER", "ZTUSER", "ZTPASSWD"};
    for (int i = 0; i < 3; ++i)
        qputenv(names[i], environment.at(i).toUtf8());
    ConsoleLogin values;
    values.server = options.at(0);
    values.user = options.at(1);
    values.password = options.at(2);
    const bool given = !options.at(0).isNull() || !options.at(1).isNull() || !options.at(2).isNull();
    QCOMPARE(int(values.resolve(given, keyringFolder.path())), result);
    QCOMPARE((QStringList{values.server, values.user, values.password}), login);
    QCOMPARE(values.errorString(), error);
}

void tst_ConsoleLogin::wipeArgument()
{
    char argument[] = "Secret-pw";
    ConsoleLogin::wipeArgument(argument);
    QCOMPARE(QByteArray(argument), QByteArray("xxxxxxxxx"));
    ConsoleLogin::wipeArgument(nullptr);
}

QTEST_GUILESS_MAIN(tst_ConsoleLogin)
#include "tst_consolelogin.moc"
