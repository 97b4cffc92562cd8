// Who may write what in the demo study: every role of its access file against every
// command that changes the study's data or takes a lock or number, with the status and
// reason of each refusal, and a refused save leaving the stored record as it was.
#include "studyserverfixture.h"
#include "studysessionclient.h"

#include <QtTest>

namespace {

enum class Operation {
    CreateAtSite1,
    ModifyAtSite1,
    CreateAtLevel3,
    CreateAtSite2,
    CreateAtSite3,
    LockRecordAtSite1,
    LockSubjectAtSite2,
    UnlockRecordAtSite1,
    TakeSequence,
};

// Subjects 1001, 2001 and 3001 belong to sites 1, 2 and 3 of the demo study's sites file;
// the records created here are not among the demo study's own.
struct Target
{
    quint64 subject;
    int visit;
    int plate;
    int level;
};

Target targetOf(Operation operation)
{
    switch (operation) {
    case Operation::CreateAtSite1:
        return {1001, 2, 2, 1};
    case Operation::CreateAtLevel3:
        return {1001, 1, 3, 3};
    case Operation::CreateAtSite2:
    case Operation::LockSubjectAtSite2:
        return {2001, 2, 2, 1};
    case Operation::CreateAtSite3:
        return {3001, 1, 2, 1};
    default:
        return {1001, 1, 2, 1};
    }
}

QByteArray keys(const Target &target)
{
    return "&id=" + QByteArray::number(target.subject) + "&visit=" + QByteArray::number(target.visit)
        + "&plate=" + QByteArray::number(target.plate);
}

QByteArray dataLine(const Target &target, const QByteArray &value)
{
    return "d|1|" + QByteArray::number(target.level) + "|0000/0000000|254|" + QByteArray::number(target.plate) + '|'
        + QByteArray::number(target.visit) + '|' + QByteArray::number(target.subject) + '|' + value
        + "|Note|*|*|\n";
}

bool savesRecord(Operation operation)
{
    return operation <= Operation::CreateAtSite3;
}

bool locks(Operation operation)
{
    return operation == Operation::LockRecordAtSite1 || operation == Operation::LockSubjectAtSite2;
}

const QString coordinator = QStringLiteral("tester"); // the fixture's own user

} // namespace

Q_DECLARE_METATYPE(Operation)

class tst_WriteAccess : public QObject
{
    Q_OBJECT

private slots:
    void rolesAgainstWritingCommands_data();
    void rolesAgainstWritingCommands();
};

void tst_WriteAccess::rolesAgainstWritingCommands_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");

    const QList<QPair<const char *, Operation>> operations = {
        {"create at site 1", Operation::CreateAtSite1},
        {"modify at site 1", Operation::ModifyAtSite1},
        {"create at level 3", Operation::CreateAtLevel3},
        {"create at site 2", Operation::CreateAtSite2},
        {"create at site 3", Operation::CreateAtSite3},
        {"lock record at site 1", Operation::LockRecordAtSite1},
        {"lock subject at site 2", Operation::LockSubjectAtSite2},
        {"unlock record at site 1", Operation::UnlockRecordAtSite1},
        {"take sequence number", Operation::TakeSequence},
    };
    // One expected outcome per operation, in the order above.
    using Outcome = QPair<int, QByteArray>;
    const Outcome ok{200, {}};
    const QList<QPair<QString, QList<Outcome>>> roles = {
        {coordinator, {ok, ok, ok, ok, ok, ok, ok, ok, ok}},
        {QStringLiteral("entry"), // data entry at sites 1 and 2, levels 1 and 2
         {ok, ok, {403, "No permission to create record [1001,1,3]."}, ok,
          {403, "No permission on key [3001,1,2]."}, ok, ok, ok, ok}},
        {QStringLiteral("monitor"), // site 1, queries only
         {{403, "No permission to create record [1001,2,2]."}, {403, "No permission to modify record [1001,1,2]."},
          {403, "No permission to create record [1001,1,3]."}, {403, "No permission on key [2001,2,2]."},
          {403, "No permission on key [3001,1,2]."}, ok, {403, "No permission on subject 2001."}, ok, ok}},
        {QStringLiteral("reader"), // read-only reviewer
         {{403, "No permission to create record [1001,2,2]."}, {403, "No permission to modify record [1001,1,2]."},
          {403, "No permission to create record [1001,1,3]."}, {403, "No permission to create record [2001,2,2]."},
          {403, "No permission to create record [3001,1,2]."}, {403, "view only permission"},
          {403, "view only permission"}, ok, {403, "view only permission"}}},
        {QStringLiteral("outsider"), // named without a role: the study is never selected
         QList<Outcome>(operations.size(), Outcome{409, "No study selected"})},
    };
    for (const auto &role : roles) {
        for (qsizetype i = 0; i < operations.size(); ++i) {
            QTest::addRow("%s: %s", qPrintable(role.first), operations[i].first)
                << role.first << operations[i].second << role.second[i].first << role.second[i].second;
        }
    }
}

void tst_WriteAccess::rolesAgainstWritingCommands()
{
    QFETCH(QString, user);
    QFETCH(Operation, operation);
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    const QString password = QStringLiteral("Pw-%1-7q").arg(user);
    StudyServerFixture fixture(StudyServerFixture::Stateful);
    if (user != coordinator)
        fixture.addUser(user, password);
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));

    // The coordinator saves the record that "modify" changes.
    StudySessionClient owner(fixture);
    QVERIFY(owner.logIn(coordinator, fixture.password()));
    QCOMPARE(owner.get("/ZAzid?cmd=setstudy&study=254").status, 200);
    const Target stored = targetOf(Operation::ModifyAtSite1);
    const QByteArray storedLine = dataLine(stored, "72.5");
    QCOMPARE(owner.post("/ZAzid?cmd=putrecord" + keys(stored), storedLine).status, 200);
    const QByteArray storedRecord = owner.get("/ZAzid?cmd=getrecord" + keys(stored)).body;

    StudySessionClient client(fixture);
    QVERIFY(client.logIn(user, user == coordinator ? fixture.password() : password));
    QCOMPARE(client.get("/ZAzid?cmd=setstudy&study=254").status, 200);
    const Target target = targetOf(operation);
    const QByteArray path = keys(target);
    RawHttpsClient::Response response;
    if (savesRecord(operation)) {
        response = client.post("/ZAzid?cmd=putrecord" + path, dataLine(target, "80.5"));
    } else if (operation == Operation::LockSubjectAtSite2) {
        response = client.get("/ZAzid?cmd=lock&id=" + QByteArray::number(target.subject));
    } else if (operation == Operation::TakeSequence) {
        response = client.get("/ZAzid?cmd=sequence");
    } else {
        response = client.get((locks(operation) ? "/ZAzid?cmd=lock" : "/ZAzid?cmd=unlock") + path);
    }
    QCOMPARE(response.status, status);
    if (status != 200) {
        QCOMPARE(response.reason, reason);
        QVERIFY(response.header("Content-Type").isEmpty());
    }

    // A refused save stores nothing; a refused lock holds nothing.
    if (savesRecord(operation)) {
        const RawHttpsClient::Response record = owner.get("/ZAzid?cmd=getrecord" + path);
        if (status == 200)
            QVERIFY(record.body.contains("|80.5|"));
        else if (operation == Operation::ModifyAtSite1)
            QCOMPARE(record.body, storedRecord);
        else
            QCOMPARE(record.status, 404);
    }
    if (locks(operation)) {
        const QByteArray lockPath = operation == Operation::LockSubjectAtSite2
            ? "/ZAzid?cmd=lock&id=" + QByteArray::number(target.subject)
            : "/ZAzid?cmd=lock" + path;
        QCOMPARE(owner.get(lockPath).status, status == 200 ? 409 : 200);
    }
}

QTEST_GUILESS_MAIN(tst_WriteAccess)
#include "tst_writeaccess.moc"
