#include "programcommands.h"
#include "receivedrequest.h"
#include "studystore.h"

#include <QtTest>

// The edit-check commands of the local study server: the study's checks as a
// token stream, compiling them, and programs answered from the server's own
// table (a name outside it is refused, and arguments are only ever data).
class TestProgramCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void runProgram_data();
    void runProgram();
    void editChecksAreTokenised();
    void brokenSourceIsAnError();
    void demoStudyChecksRead();

private:
    ScriptedReply send(const QString &command, const QList<QPair<QString, QString>> &parameters);
    void putStudy(const QMap<QString, QByteArray> &files);

    std::unique_ptr<StudyStore> m_store;
    QByteArray m_token;
};

void TestProgramCommands::init()
{
    m_store = std::make_unique<StudyStore>();
    QVERIFY(m_store->open(QStringLiteral(":memory:")));
    StudyStore::User user;
    user.name = QStringLiteral("dm");
    QVERIFY(m_store->addUser(user, QStringLiteral("pw-not-used")));
    putStudy({{QStringLiteral("checks.ec"), "edit E() { ztmessage(\"hi\"); }\n"}});
    m_token = m_store->createSession(QStringLiteral("dm"));
    QVERIFY(m_store->setSessionStudy(m_token, 7));
}

void TestProgramCommands::putStudy(const QMap<QString, QByteArray> &files)
{
    StudyStore::Study study;
    study.number = 7;
    study.name = QStringLiteral("Seven");
    QVERIFY(m_store->putStudy(study, files));
}

ScriptedReply TestProgramCommands::send(const QString &command, const QList<QPair<QString, QString>> &parameters)
{
    ReceivedRequest request;
    request.method = "GET";
    request.command = command;
    request.parameters = parameters;
    CommandContext context{request, *m_store, m_token, m_store->session(m_token)};
    return ProgramCommands().run(command, context);
}

void TestProgramCommands::runProgram_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("param");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("echo") << "echo" << "a b" << 200 << QByteArray("a b");
    QTest::newRow("shell text stays data") << "echo" << "$(touch /tmp/x); `id`" << 200
                                           << QByteArray("$(touch /tmp/x); `id`");
    QTest::newRow("word count") << "wordcount" << " one  two three " << 200 << QByteArray("3");
    QTest::newRow("program outside the table") << "sh" << "-c id" << 404 << QByteArray();
    QTest::newRow("path as a program name") << "/bin/echo" << "x" << 404 << QByteArray();
}

void TestProgramCommands::runProgram()
{
    QFETCH(QString, name);
    QFETCH(QString, param);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    const ScriptedReply reply = send(QStringLiteral("run"), {{QStringLiteral("type"), QStringLiteral("ec")},
                                                             {QStringLiteral("name"), name},
                                                             {QStringLiteral("param"), param}});
    QCOMPARE(reply.status, status);
    if (status == 200) {
        QCOMPARE(reply.contentType, QByteArray("nimbrel/runeditcheck"));
        QCOMPARE(reply.body, body);
    }
}

void TestProgramCommands::editChecksAreTokenised()
{
    const ScriptedReply reply = send(QStringLiteral("editchecks"), {});
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, QByteArray("nimbrel/editchecks"));
    QVERIFY(reply.body.startsWith("$token=2"));
    QVERIFY(reply.body.contains("checks.ec"));
    QCOMPARE(send(QStringLiteral("run"), {{QStringLiteral("type"), QStringLiteral("eccompile")}}).status, 200);
}

void TestProgramCommands::brokenSourceIsAnError()
{
    putStudy({{QStringLiteral("checks.ec"), "edit E() { ztmessage(\"open string); }\n"}});
    QVERIFY(send(QStringLiteral("editchecks"), {}).status >= 400);
    QCOMPARE(send(QStringLiteral("run"), {{QStringLiteral("type"), QStringLiteral("eccompile")}}).status, 422);
}

// The demo study's shared checks must always reach clients as a token stream.
void TestProgramCommands::demoStudyChecksRead()
{
    QFile file(QStringLiteral(ZT_DEMO_STUDY_DIR "/ecsrc/batchchecks.ec"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    putStudy({{QStringLiteral("batchchecks.ec"), file.readAll()}});
    const ScriptedReply reply = send(QStringLiteral("editchecks"), {});
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.body.contains("SeriousFollowUp"));
}

QTEST_MAIN(TestProgramCommands)
#include "tst_programcommands.moc"
