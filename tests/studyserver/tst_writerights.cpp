#include "writerights.h"
#include "studyaccess.h"

#include <QtTest>

namespace {

// Sites 1 (subjects 100 to 199) and 2 (200 to 299); site 9 takes every other subject.
const QByteArray sites = "1|a|b|c|d|e|f|g|h|i|100 199\n"
                         "2|a|b|c|d|e|f|g|h|i|200 299\n"
                         "9|a|b|c|d|e|f|g|h|i|ERROR MONITOR\n";

StudyStore::RecordKey key(quint64 subject, int visit = 1, int plate = 1)
{
    StudyStore::RecordKey k;
    k.study = 5;
    k.subject = subject;
    k.visit = visit;
    k.plate = plate;
    return k;
}

WriteRights rightsOf(const QByteArray &groups, const QByteArray &mode = "RW")
{
    StudyAccess access;
    const bool read = access.parse(R"({"roles": )" + groups + R"(, "users": {"u": {"studyMode": ")" + mode
                                   + R"(", "roles": ["first", "second"]}}})");
    if (!read)
        qWarning("%s", qPrintable(access.errorString()));
    return WriteRights(access, QStringLiteral("u"), sites);
}

// A second group that grants nothing, so the first alone decides.
QByteArray withEmptySecond(const QByteArray &first)
{
    return R"({"first": )" + first + R"(, "second": {"SITES": "*", "PATIENTS": "*", "VISITS": "*", "PLATES": "*"}})";
}

} // namespace

class tst_WriteRights : public QObject
{
    Q_OBJECT

private slots:
    void save_data();
    void save();
    void lockCoverage_data();
    void lockCoverage();
    void studyWithoutAccessFileAllowsAll();
};

void tst_WriteRights::save_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<quint64>("subject");
    QTest::addColumn<int>("storedStatus"); // -1: no stored record
    QTest::addColumn<int>("storedLevel");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("refusal");

    const QByteArray all = R"({"SITES": "*", "PATIENTS": "*", "VISITS": "*", "PLATES": "*", )";
    const QByteArray entry = all + R"("DATA": "1,2", "MODIFYLEVELS": "1-2", "WRITELEVELS": "1-2"})";
    QTest::newRow("new record at a write level") << entry << quint64(150) << -1 << 0 << 1 << 2 << QByteArray();
    QTest::newRow("new record above the write levels")
        << entry << quint64(150) << -1 << 0 << 1 << 3 << QByteArray("No permission to create record [150,1,1].");
    QTest::newRow("change from a modify level") << entry << quint64(150) << 1 << 2 << 1 << 1 << QByteArray();
    QTest::newRow("change from above the modify levels")
        << entry << quint64(150) << 1 << 4 << 1 << 2 << QByteArray("No permission to modify record [150,1,1].");
    QTest::newRow("a missed page is replaced like a new one") << entry << quint64(150) << 0 << 5 << 1 << 1 << QByteArray();
    QTest::newRow("marking missed needs the missed right")
        << entry << quint64(150) << 1 << 1 << 0 << 1 << QByteArray("No permission to modify record [150,1,1].");
    QTest::newRow("deleting needs the delete right")
        << entry << quint64(150) << 1 << 1 << 7 << 1 << QByteArray("No permission to modify record [150,1,1].");
    QTest::newRow("rights granted to edit checks count")
        << QByteArray(all + R"("DATA": "6,7,8,9", "MODIFYLEVELS": "*", "WRITELEVELS": "*"})") << quint64(150) << 1 << 1 << 7
        << 1 << QByteArray();
    QTest::newRow("subjects listed by number ignore the sites")
        << QByteArray(R"({"SITES": "2", "PATIENTS": "150", "VISITS": "*", "PLATES": "*", "DATA": "1", "WRITELEVELS": "1"})")
        << quint64(150) << -1 << 0 << 1 << 1 << QByteArray();
    QTest::newRow("a subject no site claims belongs to the error monitor")
        << QByteArray(R"({"SITES": "9", "PATIENTS": "*", "VISITS": "*", "PLATES": "*", "DATA": "1", "WRITELEVELS": "1"})")
        << quint64(5000) << -1 << 0 << 1 << 1 << QByteArray();
    QTest::newRow("a site not covered") << QByteArray(R"({"SITES": "1", "PATIENTS": "*", "VISITS": "*", "PLATES": "*", "DATA": "1", "WRITELEVELS": "1"})")
                                       << quint64(250) << -1 << 0 << 1 << 1
                                       << QByteArray("No permission to create record [250,1,1].");
    QTest::newRow("a range text that does not read covers nothing")
        << QByteArray(R"({"SITES": "*", "PATIENTS": "*", "VISITS": "*", "PLATES": "1-x", "DATA": "1", "WRITELEVELS": "1"})")
        << quint64(150) << -1 << 0 << 1 << 1 << QByteArray("No permission to create record [150,1,1].");
}

// The first group covers the record (or the empty second one does, which grants nothing).
void tst_WriteRights::save()
{
    QFETCH(QByteArray, first);
    QFETCH(quint64, subject);
    QFETCH(int, storedStatus);
    QFETCH(int, storedLevel);
    QFETCH(int, status);
    QFETCH(int, level);
    QFETCH(QByteArray, refusal);
    StudyStore::StoredRecord stored;
    stored.status = storedStatus;
    stored.level = storedLevel;
    const WriteRights rights = rightsOf(withEmptySecond(first));
    QCOMPARE(rights.refusalToSave(key(subject), storedStatus < 0 ? nullptr : &stored, status, level), refusal);

    // Read-only, nothing is saved, whatever the groups grant.
    const QByteArray readOnly = rightsOf(withEmptySecond(first), "RO")
                                    .refusalToSave(key(subject), storedStatus < 0 ? nullptr : &stored, status, level);
    QVERIFY(readOnly.startsWith("No permission to"));
}

void tst_WriteRights::lockCoverage_data()
{
    QTest::addColumn<int>("visit");
    QTest::addColumn<int>("plate");
    QTest::addColumn<quint64>("subject");
    QTest::addColumn<QByteArray>("refusal");
    QTest::newRow("record in the group's plates") << 3 << 2 << quint64(150) << QByteArray();
    QTest::newRow("record outside its plates") << 3 << 7 << quint64(150) << QByteArray("No permission on key [150,3,7].");
    QTest::newRow("visit outside its visits") << 9 << -1 << quint64(150) << QByteArray("No permission on subject 150.");
    QTest::newRow("whole subject at its site") << -1 << -1 << quint64(150) << QByteArray();
    QTest::newRow("whole subject at another site") << -1 << -1 << quint64(250) << QByteArray("No permission on subject 250.");
}

void tst_WriteRights::lockCoverage()
{
    QFETCH(int, visit);
    QFETCH(int, plate);
    QFETCH(quint64, subject);
    QFETCH(QByteArray, refusal);
    const QByteArray groups = R"({"first": {"SITES": "1", "PATIENTS": "*", "VISITS": "1-5", "PLATES": "1-6"},
                                  "second": {"SITES": "1", "PATIENTS": "*", "VISITS": "1-5", "PLATES": "1-6"}})";
    QCOMPARE(rightsOf(groups).refusalToLock(key(subject, visit, plate)), refusal);
    const QByteArray readOnly = rightsOf(groups, "RO").refusalToLock(key(subject, visit, plate));
    QCOMPARE(readOnly, refusal.isEmpty() ? QByteArray("view only permission") : refusal);
}

void tst_WriteRights::studyWithoutAccessFileAllowsAll()
{
    const WriteRights rights;
    QVERIFY(rights.refusalToSave(key(7), nullptr, 1, 7).isEmpty());
    QVERIFY(rights.refusalToLock(key(7, -1, -1)).isEmpty());
    QVERIFY(rights.refusalToTakeSequence().isEmpty());
}

QTEST_GUILESS_MAIN(tst_WriteRights)
#include "tst_writerights.moc"
