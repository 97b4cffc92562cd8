// Who may write what in the demo study: every role of its access file against every
// command that changes the study's data or takes a lock or number, with the status and
// reason of each refusal, and a refused save leaving the stored record as it was.
#include "studyserverfixture.h"
#include "studysessionclient.h"
#include "testdata.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    UnlockOthersLock,
    TakeSequence,
    CreateWithQuery,
    CreateWithReason,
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
    case Operation::CreateWithQuery:
    case Operation::CreateWithReason:
        return {1001, 2, 3, 1};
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

// A new query on field 9 and a new reason on field 10 of the record.
QByteArray queryLine(const Target &target)
{
    return "q|0|1|0000/0000000|254|" + QByteArray::number(target.plate) + '|' + QByteArray::number(target.visit) + '|'
        + QByteArray::number(target.subject) + "|9|1|||* Please check|Weight|80.5|3|0|Check||*|*||2\n";
}

QByteArray reasonLine(const Target &target)
{
    return "r|1|1|0000/0000000|254|" + QByteArray::number(target.plate) + '|' + QByteArray::number(target.visit) + '|'
        + QByteArray::number(target.subject) + "|10|C1|Typo corrected|*|*\n";
}

QByteArray recordBody(Operation operation, const Target &target)
{
    QByteArray body = dataLine(target, "80.5");
    if (operation == Operation::CreateWithQuery)
        body += queryLine(target);
    else if (operation == Operation::CreateWithReason)
        body += reasonLine(target);
    return body;
}

bool savesRecord(Operation operation)
{
    return operation <= Operation::CreateAtSite3 || operation == Operation::CreateWithQuery
        || operation == Operation::CreateWithReason;
}

bool locks(Operation operation)
{
    return operation == Operation::LockRecordAtSite1 || operation == Operation::LockSubjectAtSite2;
}

const QString coordinator = QStringLiteral("tester"); // the fixture's own user
// A user whose role enters data like "dataentry" but holds no reason right: the demo study
// has no such role, so its rows run on a copy of the demo study with the role added.
const QString clerk = QStringLiteral("clerk");

bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

bool addClerk(const QString &folder)
{
    QFile file(folder + QStringLiteral("/access.json"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonObject access = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject roles = access.value(QStringLiteral("roles")).toObject();
    QJsonObject role = roles.value(QStringLiteral("dataentry")).toObject();
    role.insert(QStringLiteral("ROLEID"), 6);
    role.insert(QStringLiteral("NAME"), QStringLiteral("Data Entry without reasons"));
    role.insert(QStringLiteral("REASON"), QString());
    roles.insert(QStringLiteral("transcriber"), role);
    access.insert(QStringLiteral("roles"), roles);
    QJsonObject users = access.value(QStringLiteral("users")).toObject();
    users.insert(clerk, QJsonObject{{QStringLiteral("studyMode"), QStringLiteral("RW")},
                                    {QStringLiteral("roles"), QJsonArray{QStringLiteral("transcriber")}}});
    access.insert(QStringLiteral("users"), users);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(QJsonDocument(access).toJson()) > 0;
}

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
        {"unlock another session's lock", Operation::UnlockOthersLock},
        {"take sequence number", Operation::TakeSequence},
        {"create with a query", Operation::CreateWithQuery},
        {"create with a reason", Operation::CreateWithReason},
    };
    // One expected outcome per operation, in the order above.
    using Outcome = QPair<int, QByteArray>;
    const Outcome ok{200, {}};
    const Outcome othersLock{409, "Unable to acquire lock: the record is in use by another user"};
    const QList<QPair<QString, QList<Outcome>>> roles = {
        {coordinator, {ok, ok, ok, ok, ok, ok, ok, ok, othersLock, ok, ok, ok}},
        {QStringLiteral("entry"), // data entry at sites 1 and 2, levels 1 and 2; replies to queries only
         {ok, ok, {403, "No permission to create record [1001,1,3]."}, ok,
          {403, "No permission on key [3001,1,2]."}, ok, ok, ok, othersLock, ok,
          {403, "No permission to create record [1001,2,3]."}, ok}},
        {clerk, // data entry at sites 1 and 2 without reason rights
         {ok, ok, {403, "No permission to create record [1001,1,3]."}, ok,
          {403, "No permission on key [3001,1,2]."}, ok, ok, ok, othersLock, ok,
          {403, "No permission to create record [1001,2,3]."}, {403, "No permission to create record [1001,2,3]."}}},
        {QStringLiteral("monitor"), // site 1, queries only
         {{403, "No permission to create record [1001,2,2]."}, {403, "No permission to modify record [1001,1,2]."},
          {403, "No permission to create record [1001,1,3]."}, {403, "No permission on key [2001,2,2]."},
          {403, "No permission on key [3001,1,2]."}, ok, {403, "No permission on subject 2001."}, ok, othersLock, ok,
          {403, "No permission to create record [1001,2,3]."}, {403, "No permission to create record [1001,2,3]."}}},
        {QStringLiteral("reader"), // read-only reviewer
         {{403, "No permission to create record [1001,2,2]."}, {403, "No permission to modify record [1001,1,2]."},
          {403, "No permission to create record [1001,1,3]."}, {403, "No permission to create record [2001,2,2]."},
          {403, "No permission to create record [3001,1,2]."}, {403, "view only permission"},
          {403, "view only permission"}, ok, othersLock, {403, "view only permission"},
          {403, "No permission to create record [1001,2,3]."}, {403, "No permission to create record [1001,2,3]."}}},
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
    QTemporaryDir studyCopy;
    QStringList studyFolders;
    if (user == clerk) {
        QVERIFY(copyFolder(TestData::sourcePath(QStringLiteral("studyserver/studies/demo")), studyCopy.path()));
        QVERIFY(addClerk(studyCopy.path()));
        studyFolders << studyCopy.path();
    }
    StudyServerFixture fixture(StudyServerFixture::Stateful, studyFolders);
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
    if (operation == Operation::UnlockOthersLock)
        QCOMPARE(owner.get("/ZAzid?cmd=lock" + keys(targetOf(operation))).status, 200);

    StudySessionClient client(fixture);
    QVERIFY(client.logIn(user, user == coordinator ? fixture.password() : password));
    QCOMPARE(client.get("/ZAzid?cmd=setstudy&study=254").status, 200);
    const Target target = targetOf(operation);
    const QByteArray path = keys(target);
    RawHttpsClient::Response response;
    if (savesRecord(operation)) {
        response = client.post("/ZAzid?cmd=putrecord" + path, recordBody(operation, target));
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
        if (status == 200) {
            QVERIFY(record.body.contains("|80.5|"));
            QCOMPARE(record.body.contains(" Please check|"), operation == Operation::CreateWithQuery);
            QCOMPARE(record.body.contains("|Typo corrected|"), operation == Operation::CreateWithReason);
        } else if (operation == Operation::ModifyAtSite1)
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
    // An unlock by anyone but the holding session leaves the lock held.
    if (operation == Operation::UnlockOthersLock) {
        StudySessionClient third(fixture);
        QVERIFY(third.logIn(coordinator, fixture.password()));
        QCOMPARE(third.get("/ZAzid?cmd=setstudy&study=254").status, 200);
        QCOMPARE(third.get("/ZAzid?cmd=lock" + path).status, 409);
    }
}

QTEST_GUILESS_MAIN(tst_WriteAccess)
#include "tst_writeaccess.moc"
