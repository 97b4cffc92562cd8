#include "records/processstate.h"

#include <QTemporaryFile>

#include <unistd.h>
#include <QtTest>

// The error log writer.
class tst_ProcessState : public QObject
{
    Q_OBJECT
private slots:
    void errorLogOnlyWithAFile();
};

void tst_ProcessState::errorLogOnlyWithAFile()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    FILE *log = fdopen(dup(file.handle()), "w");
    QVERIFY(log);

    logErrorMessage("lost %d\n", 1);
    setErrorLogFile(log);
    logErrorMessage("Error: %s\n", "Host not found");
    setErrorLogFile(nullptr);
    logErrorMessage("lost %d\n", 2);
    fclose(log);

    file.seek(0);
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).startsWith("The following error occurred at "));
    QCOMPARE(lines.at(1), QByteArray("Error: Host not found"));
    QCOMPARE(lines.at(2), QByteArray());
}

QTEST_MAIN(tst_ProcessState)
#include "tst_processstate.moc"
