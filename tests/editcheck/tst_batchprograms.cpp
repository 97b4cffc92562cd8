// Edit-check programs written as source, compiled as the client compiles the
// server's token stream, and run in batch over records of a small plate.
#include "batchfixture.h"
#include "ectestsupport.h"

#include "batch/batchlog.h"
#include "editcheck/batch/batchbridge.h"
#include "editcheck/batch/batchec.h"
#include "editcheck/batch/batchedit.h"
#include "editcheck/batch/batchtrigger.h"
#include "editcheck/batch/pagedata.h"
#include "editcheck/batch/pagedatamap.h"
#include "editcheck/batch/studyschemasource.h"
#include "editcheck/ecinterpreter.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/record.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

const char *const program = R"(
edit WeightRange()
{
    if (WEIGHT > 200)
        ztaddqc(WEIGHT, 2, "Weight above 200 kg", 1, 2, "");
}
edit HeightNeeded()
{
    if (ztblank(HEIGHT))
        ztaddqc(HEIGHT, 1, "Height is required", 1, 2, "");
}
edit SetWeight(number w)
{
    WEIGHT = w;
}
edit FollowUp()
{
    if (SEX == 2)
        zttrigger(PID, 9, 5, 1, 2, "", 0);
}
edit Approve()
{
    if (ztpassword("Approve the change?", 0))
        WEIGHT = 99;
    else
        ztmessage("not approved");
}
edit Notify()
{
    if (ztmail("dm@example.org", "", "Weight", "changed"))
        ztmessage("mail sent");
    else
        ztmessage("mail not sent");
}
)";

} // namespace

class TestBatchPrograms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void run_data();
    void run();

private:
    QByteArray m_tokens;
};

void TestBatchPrograms::initTestCase()
{
    QString error;
    m_tokens = ecTokens(program, &error);
    QVERIFY2(!m_tokens.isEmpty(), qPrintable(error));
}

void TestBatchPrograms::run_data()
{
    QTest::addColumn<QStringList>("lists");     // "FIELD:event:calls"
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("applySet");
    QTest::addColumn<QStringList>("messages");  // patterns, in order
    QTest::addColumn<QStringList>("bodyLines"); // patterns, in order, over all saves
    QTest::addColumn<QStringList>("hostCalls");

    const QString heavy = BatchFixture::line(2, 1, 1001, 2, {"170", "250", "2026/01/05", "1"});
    const QString light = BatchFixture::line(2, 1, 1002, 2, {"", "60", "2026/01/05", "2"});

    QTest::newRow("range and missing-value queries over two records")
        << QStringList{"WEIGHT:exit:WeightRange", "HEIGHT:plate-exit:HeightNeeded"} << QStringList{heavy, light}
        << int(BatchEdit::ApplyData) << QStringList{}
        << QStringList{R"(^q\|1\|4\|.*\|1001\|6\|.*\|2\|2\|Weight above 200 kg\|)",
                       R"(^q\|1\|4\|.*\|1002\|5\|.*\|1\|2\|Height is required\|)"}
        << QStringList{"save 1001,2,5", "save 1002,2,5"};
    QTest::newRow("stored value with its automatic reason")
        << QStringList{"WEIGHT:exit:SetWeight(80)"} << QStringList{heavy} << int(BatchEdit::ApplyData)
        << QStringList{}
        << QStringList{R"(^d\|2\|4\|.*\|1001\|170\|080\.0\|)", R"(^r\|1\|4\|.*\|6\|\|Set by edit check SetWeight\(80\)\|)"}
        << QStringList{"save 1001,2,5"};
    QTest::newRow("trigger fires after the record that asked for it")
        << QStringList{"SEX:plate-exit:FollowUp"} << QStringList{heavy, light} << int(BatchEdit::ApplyData)
        << QStringList{} << QStringList{R"(^d\|1\|2\|.*\|5\|009\|01002\|)"}
        << QStringList{"lock 1002,9,5", "fetch 1002,9,5", "sequence", "save 1002,9,5", "unlock 1002,9,5"};
    QTest::newRow("password prompt refused in batch")
        << QStringList{"SEX:plate-exit:Approve"} << QStringList{heavy} << int(BatchEdit::ApplyData)
        << QStringList{"^ws\\|ztpassword: ", "^m\\|not approved$"} << QStringList{} << QStringList{};
    QTest::newRow("dry-run mail reported as not sent")
        << QStringList{"SEX:plate-exit:Notify"} << QStringList{heavy} << 0
        << QStringList{"^m\\|Did not perform ztmail", "^m\\|mail not sent$"} << QStringList{} << QStringList{};
}

void TestBatchPrograms::run()
{
    QFETCH(QStringList, lists);
    QFETCH(QStringList, records);
    QFETCH(int, applySet);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, bodyLines);
    QFETCH(QStringList, hostCalls);

    Study study;
    BatchFixture::grantAll(&study);
    Plate *plate = BatchFixture::makePlate(&study, 5);
    for (const QString &entry : lists) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        Field *placed = nullptr;
        for (Field *f : plate->getFields())
            if (f->getName() == parts[0])
                placed = f;
        QVERIFY(placed);
        Field *field = placed->parentField() ? placed->parentField() : placed;
        if (parts[1] == QLatin1String("exit"))
            field->setFieldExit(parts[2]);
        else
            field->setPlateExit(parts[2]);
    }

    MemoryJob job;
    job.study = &study;
    BatchEC host;
    host.setBatch(&job);
    BatchBridge bridge(&host);
    bridge.install();
    EcMessageCollector collector;
    StudySchemaSource schema(&study);
    QCOMPARE(bridge.compileStudy(schema, m_tokens), 0);
    host.setCompiled(true);
    BatchLog log;
    host.setBatchLog(&log);
    BatchEdit edit(&job);
    edit.setBatchLog(&log);
    edit.setApplySet(applySet);
    edit.setLevel(4);
    host.setBatchEdit(&edit);

    for (const QString &line : records) {
        Record record(line);
        const bool ok = edit.checkRecord(&record);
        QVERIFY2(ok, qPrintable(edit.errorText()));
        edit.fireTriggers(ok);
    }

    const QStringList logged = log.messages();
    int from = 0;
    for (const QString &pattern : messages) {
        const QRegularExpression re(pattern);
        while (from < logged.size() && !re.match(logged.at(from)).hasMatch())
            ++from;
        QVERIFY2(from < logged.size(), qPrintable(pattern + QStringLiteral(" not in ") + logged.join(" / ")));
        ++from;
    }
    QStringList written;
    for (const QByteArray &body : std::as_const(job.bodies))
        written << QString::fromUtf8(body).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(written.size(), bodyLines.size());
    for (int i = 0; i < bodyLines.size(); ++i)
        QVERIFY2(QRegularExpression(bodyLines.at(i)).match(written.at(i)).hasMatch(),
                 qPrintable(written.at(i) + QStringLiteral(" !~ ") + bodyLines.at(i)));
    QCOMPARE(job.calls, hostCalls);
    QVERIFY(job.lockedNow.isEmpty());
}

QTEST_GUILESS_MAIN(TestBatchPrograms)
#include "tst_batchprograms.moc"
