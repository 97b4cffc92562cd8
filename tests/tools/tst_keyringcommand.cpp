// ZTkeyring run as a process, as its users run it: passwords through a pipe and
// through a pseudo-terminal (hidden input), every result line and exit code, and
// the store it writes read back by the store class.
#include "net/ztkeyring.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

// A pseudo-terminal whose slave side becomes a child's controlling terminal.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0)
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
    }
    bool isOpen() const { return master >= 0 && slave >= 0; }

    void attach(QProcess &process) const
    {
        const int childSide = slave;
        const int parentSide = master;
        process.setChildProcessModifier([childSide, parentSide] {
            ::close(parentSide);
            setsid();
            ioctl(childSide, TIOCSCTTY, 0);
            dup2(childSide, STDIN_FILENO);
            dup2(childSide, STDOUT_FILENO);
            dup2(childSide, STDERR_FILENO);
        });
    }

    bool echoes() const
    {
        struct termios settings;
        return tcgetattr(slave, &settings) == 0 && (settings.c_lflag & ECHO);
    }

    void type(const QByteArray &text) const { QVERIFY(::write(master, text.constData(), size_t(text.size())) == text.size()); }

    // Everything the child wrote so far.
    QByteArray drain()
    {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(master, buffer, sizeof buffer)) > 0)
            seen.append(buffer, int(got));
        return seen;
    }

    bool waitFor(const QByteArray &text)
    {
        return QTest::qWaitFor([this, &text] { return drain().contains(text); }, 30000);
    }

    QByteArray seen;

private:
    int master = -1;
    int slave = -1;
};

} // namespace

class tst_KeyringCommand : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void commandLineRefusals_data();
    void commandLineRefusals();
    void usageOnRequest();
    void addReplaceRemoveThroughAPipe();
    void passwordAnswers_data();
    void passwordAnswers();
    void wholeLineIsRead();
    void damagedStoreIsReported();
    void storeOthersCanReadIsRefused();
    void hiddenInputOnATerminal();
    void interruptRestoresTheTerminal_data();
    void interruptRestoresTheTerminal();

private:
    Run run(const QStringList &arguments, const QByteArray &input = {});
    QString storePath() const;
    QString savedPassword(const QString &server, const QString &user);
    QProcessEnvironment environment() const;

    std::unique_ptr<QTemporaryDir> home;
};

void tst_KeyringCommand::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
}

QProcessEnvironment tst_KeyringCommand::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home->path());
    env.insert("XDG_CONFIG_HOME", home->filePath(".config"));
    return env;
}

Run tst_KeyringCommand::run(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(ZT_KEYRING_BIN), arguments);
    Run result;
    if (!process.waitForStarted())
        return result;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        return result;
    result.exitCode = process.exitCode();
    result.status = process.exitStatus();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QString tst_KeyringCommand::storePath() const
{
    return home->filePath(".config/ZTkeyring_db/ZTkeyring.db");
}

QString tst_KeyringCommand::savedPassword(const QString &server, const QString &user)
{
    ZTkeyring store(true, QFileInfo(storePath()).absolutePath());
    QString password;
    if (!store.open() || !store.find(server, user, password))
        return QStringLiteral("<none>");
    return password;
}

void tst_KeyringCommand::commandLineRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("no arguments") << QStringList{} << QByteArray("\nUsage: ZTkeyring -add|replace|remove");
    QTest::newRow("three arguments") << QStringList{"-add", "a:b", "c"} << QByteArray("\nUsage: ZTkeyring");
    QTest::newRow("unknown option") << QStringList{"-ADD", "host:user"} << QByteArray("Error: invalid option '-ADD'.\n");
    QTest::newRow("no colon") << QStringList{"-add", "hostuser"}
                              << QByteArray("Error: server_name and user_name are required.\n");
    QTest::newRow("no server") << QStringList{"-remove", ":user"}
                               << QByteArray("Error: server_name and user_name are required.\n");
    QTest::newRow("no user") << QStringList{"-remove", "host:8443:"}
                             << QByteArray("Error: server_name and user_name are required.\n");
}

void tst_KeyringCommand::commandLineRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);
    const Run result = run(arguments, "secret\nsecret\n");
    QCOMPARE(result.exitCode, 36);
    QVERIFY2(result.err.startsWith(err), result.err.constData());
    QVERIFY(result.out.isEmpty());
    QVERIFY(!QFile::exists(storePath()));
}

void tst_KeyringCommand::usageOnRequest()
{
    const Run result = run({"-u", "anything"});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("\nUsage: ZTkeyring -add|replace|remove server_name:user_name\n\nArguments:\n"
                                    "  -add     Add password record for server_name and user_name\n"
                                    "  -replace Replace password record for server_name and user_name\n"
                                    "  -remove  Remove password record for server_name and user_name\n\n"));
}

void tst_KeyringCommand::addReplaceRemoveThroughAPipe()
{
    Run result = run({"-add", "study.example.org:8443:bob"}, "first:pass\nfirst:pass\n");
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("Enter password: \nConfirm password: \nstudy.example.org:8443:bob added\n"));
    QVERIFY(result.err.isEmpty());
    QCOMPARE(savedPassword("study.example.org:8443", "bob"), QStringLiteral("first:pass"));
    QCOMPARE(QFile::permissions(storePath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    result = run({"-add", "study.example.org:8443:bob"}, "other\nother\n");
    QCOMPARE(result.exitCode, 35);
    QCOMPARE(result.err, QByteArray("study.example.org:8443:bob already exists\n"));
    QCOMPARE(savedPassword("study.example.org:8443", "bob"), QStringLiteral("first:pass"));

    result = run({"-replace", "study.example.org:8443:bob"}, "second\nsecond\n");
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.endsWith("study.example.org:8443:bob replaced\n"));
    QCOMPARE(savedPassword("study.example.org:8443", "bob"), QStringLiteral("second"));

    result = run({"-replace", "study.example.org:carol"}, "x\nx\n");
    QCOMPARE(result.exitCode, 35);
    QCOMPARE(result.err, QByteArray("study.example.org:carol no match\n"));

    result = run({"-remove", "study.example.org:8443:bob"});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("study.example.org:8443:bob removed\n"));
    QCOMPARE(savedPassword("study.example.org:8443", "bob"), QStringLiteral("<none>"));

    result = run({"-remove", "study.example.org:8443:bob"});
    QCOMPARE(result.exitCode, 35);
    QCOMPARE(result.err, QByteArray("study.example.org:8443:bob no match\n"));
}

void tst_KeyringCommand::passwordAnswers_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("saved");
    QTest::newRow("nothing typed") << QByteArray("\n") << 36
                                   << QByteArray("Enter password: \nNo password entered: no changes made.\n") << "<none>";
    QTest::newRow("end of input") << QByteArray() << 36
                                  << QByteArray("Enter password: \nNo password entered: no changes made.\n") << "<none>";
    QTest::newRow("blanks only") << QByteArray("   \n   \n") << 36
                                 << QByteArray("Enter password: \nNo password entered: no changes made.\n") << "<none>";
    QTest::newRow("mismatch")
            << QByteArray("one\ntwo\n") << 36
            << QByteArray("Enter password: \nConfirm password: \nPassword mismatch - no changes made.\n") << "<none>";
    QTest::newRow("confirmation missing")
            << QByteArray("one\n") << 36
            << QByteArray("Enter password: \nConfirm password: \nPassword mismatch - no changes made.\n") << "<none>";
    QTest::newRow("blanks around, CR LF") << QByteArray("  p\xc3\xa4ss  \r\np\xc3\xa4ss\r\n") << 0
                                          << QByteArray("Enter password: \nConfirm password: \nhost:bob added\n")
                                          << QStringLiteral("p\u00e4ss");
}

void tst_KeyringCommand::passwordAnswers()
{
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, saved);
    const Run result = run({"-add", "host:bob"}, input);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, out);
    QCOMPARE(savedPassword("host", "bob"), saved);
}

// The whole line counts: a 64-character password is saved whole, a longer one
// is refused by the store rather than cut to a prefix.
void tst_KeyringCommand::wholeLineIsRead()
{
    const QByteArray longest(64, 'p');
    Run result = run({"-add", "host:bob"}, longest + '\n' + longest + '\n');
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(savedPassword("host", "bob"), QString::fromLatin1(longest));

    const QByteArray tooLong = QByteArray(63, 'q') + "rest";
    result = run({"-add", "host:carol"}, tooLong + '\n' + tooLong + '\n');
    QCOMPARE(result.exitCode, 35);
    QCOMPARE(result.err, QByteArray("Error: password is too long, maximum length is 64.\n"));
    QCOMPARE(savedPassword("host", "carol"), QStringLiteral("<none>"));

    const QByteArray huge(200000, 'h');
    result = run({"-add", "host:dave"}, huge + '\n' + huge + '\n');
    QCOMPARE(result.exitCode, 35);
    QCOMPARE(savedPassword("host", "dave"), QStringLiteral("<none>"));
}

void tst_KeyringCommand::damagedStoreIsReported()
{
    QVERIFY(QDir().mkpath(QFileInfo(storePath()).absolutePath()));
    QFile store(storePath());
    QVERIFY(store.open(QIODevice::WriteOnly));
    store.write(QByteArray(4096, '\x5a'));
    store.close();
    QVERIFY(store.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    const Run result = run({"-add", "host:bob"}, "pw\npw\n");
    QCOMPARE(result.exitCode, 35);
    QCOMPARE(result.err, QByteArray("Error: the authentication file was corrupt.\n"));
}

void tst_KeyringCommand::storeOthersCanReadIsRefused()
{
    QCOMPARE(run({"-add", "host:bob"}, "pw\npw\n").exitCode, 0);
    QVERIFY(QFile::setPermissions(storePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    const Run result = run({"-remove", "host:bob"});
    QCOMPARE(result.exitCode, 35);
    QVERIFY2(result.err.startsWith("Error: the authentication file '"), result.err.constData());
    QVERIFY2(result.err.contains("open to other users"), result.err.constData());
    QVERIFY(QFile::setPermissions(storePath(), QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(savedPassword("host", "bob"), QStringLiteral("pw"));
}

void tst_KeyringCommand::hiddenInputOnATerminal()
{
    PseudoTerminal terminal;
    QVERIFY(terminal.isOpen());
    QVERIFY(terminal.echoes());
    QProcess process;
    process.setProcessEnvironment(environment());
    terminal.attach(process);
    process.start(QStringLiteral(ZT_KEYRING_BIN), {"-add", "127.0.0.1:40123:demo"});
    QVERIFY(process.waitForStarted());

    const QByteArray secret = "Typed secret: " + QByteArray(80, 'x').left(40);
    QVERIFY(terminal.waitFor("Enter password: "));
    QVERIFY(QTest::qWaitFor([&terminal] { return !terminal.echoes(); }, 30000));
    terminal.type(secret + '\n');
    QVERIFY(terminal.waitFor("Confirm password: "));
    QVERIFY(QTest::qWaitFor([&terminal] { return !terminal.echoes(); }, 30000));
    terminal.type(secret + '\n');
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(terminal.waitFor("127.0.0.1:40123:demo added"));
    QVERIFY2(!terminal.drain().contains("Typed secret"), terminal.seen.constData());
    QVERIFY(terminal.echoes());
    QCOMPARE(savedPassword("127.0.0.1:40123", "demo"), QString::fromLatin1(secret));
}

void tst_KeyringCommand::interruptRestoresTheTerminal_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::newRow("Ctrl-C") << QByteArray("\x03");
    QTest::newRow("Ctrl-\\") << QByteArray("\x1c");
}

void tst_KeyringCommand::interruptRestoresTheTerminal()
{
    QFETCH(QByteArray, keys);
    PseudoTerminal terminal;
    QVERIFY(terminal.isOpen());
    QProcess process;
    process.setProcessEnvironment(environment());
    terminal.attach(process);
    process.start(QStringLiteral(ZT_KEYRING_BIN), {"-add", "host:bob"});
    QVERIFY(process.waitForStarted());
    QVERIFY(terminal.waitFor("Enter password: "));
    QVERIFY(QTest::qWaitFor([&terminal] { return !terminal.echoes(); }, 30000));
    terminal.type("half typed" + keys);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QVERIFY(terminal.echoes());
    QVERIFY(!QFile::exists(storePath()));
}

QTEST_GUILESS_MAIN(tst_KeyringCommand)
#include "tst_keyringcommand.moc"
