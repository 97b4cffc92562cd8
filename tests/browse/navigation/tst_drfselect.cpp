// The retrieval-file selection dialog against the local study server: a file of
// the server is listed and fetched by its name and becomes the record set, and a
// file on this computer is checked before it may be taken, with the user told
// plainly when it is missing or no retrieval file.
#include "treefixture.h"

#include "modalanswerer.h"
#include "navigation/drfselect.h"
#include "navigation/notbuilttreedialogs.h"
#include "net/db.h"
#include "replycatcher.h"
#include "net/fileentrylist.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The chooser of the server's retrieval files, picking the file the test names.
class PickingDialogs : public NotBuiltTreeDialogs
{
public:
    bool chooseServerRetrievalFile(const FileEntryList &files, QString *name, QString *info) override
    {
        offered = files.names();
        if (!offered.contains(pick))
            return false;
        *name = pick;
        *info = QStringLiteral("picked");
        return true;
    }

    QString pick;
    QStringList offered;
};

} // namespace

class tst_DrfSelect : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void serverFileBecomesTheRecordSet();
    void localFileIsCheckedFirst_data();
    void localFileIsCheckedFirst();

private:
    QAbstractButton *okButton() const;
    QString describe() const;
    QString shownText(const char *name) const;

    TreeFixture fixture;
    PickingDialogs dialogs;
    std::unique_ptr<DrfSelect> dialog;
    QTemporaryDir folder;
};

void tst_DrfSelect::initTestCase()
{
    QString error;
    QVERIFY2(fixture.start(&error), qPrintable(error));
    QVERIFY(folder.isValid());
}

void tst_DrfSelect::init()
{
    fixture.task->clear();
    dialog = std::make_unique<DrfSelect>();
    dialog->setStudy(fixture.session->study(), folder.path());
    dialog->setTask(fixture.task.get());
    dialog->setDialogs(&dialogs);
    fixture.server.clearRequests();
}

void tst_DrfSelect::cleanup()
{
    dialog.reset();
    const QStringList closed = fixture.guard.closed;
    fixture.guard.closed.clear();
    QVERIFY2(closed.isEmpty(), qPrintable(closed.join(QLatin1Char(';'))));
}

QAbstractButton *tst_DrfSelect::okButton() const
{
    auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    return box ? box->button(QDialogButtonBox::Ok) : nullptr;
}

QString tst_DrfSelect::shownText(const char *name) const
{
    const QWidget *widget = dialog->findChild<QWidget *>(QLatin1String(name));
    return widget ? widget->property("text").toString() + widget->property("plainText").toString() : QString();
}

QString tst_DrfSelect::describe() const
{
    QStringList keys;
    for (const RecordKey &key : fixture.task->recordKeys())
        keys << QStringLiteral("%1/%2/%3").arg(key.subject).arg(key.visit).arg(key.plate);
    return keys.join(QLatin1Char(' '));
}

void tst_DrfSelect::serverFileBecomesTheRecordSet()
{
    dialogs.pick = QStringLiteral("week_one.drf");
    ReplyCatcher catcher;
    const CaughtReply put = awaitReply(*fixture.session->db(), catcher, [this](DB &d, QObject *r) {
        return d.putFile(r, "drf", dialogs.pick, "#tester 26/03/01|Week one\n1002|0|1\n2001|0|1\n");
    });
    QCOMPARE(put.status, 200);
    fixture.server.clearRequests();
    dialog->findChild<QAbstractButton *>(QStringLiteral("serverCk"))->click();
    dialog->slotChooseFile();
    QVERIFY(dialogs.offered.contains(dialogs.pick));
    QCOMPARE(fixture.server.requests("enumerate").size(), 1);
    QVERIFY(okButton() && okButton()->isEnabled());
    QCOMPARE(shownText("fileVal"), dialogs.pick);
    dialog->slotOkBtn();
    QCOMPARE(fixture.server.requests("getfile").last().path,
             QByteArray("/ZAzid?cmd=getfile&type=drf&name=week_one.drf&compress"));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(fixture.task->taskType(), int(EdcTask::TaskByDrf));
    QCOMPARE(describe(), QStringLiteral("1002/0/1 2001/0/1"));
}

void tst_DrfSelect::localFileIsCheckedFirst_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("records");

    QTest::newRow("a retrieval file") << QByteArray("#entry 26/03/01|Week one\n1001|1|2\n2002|90|5\n1001|77|2\n")
                                      << "" << "1001/1/2 2002/90/5";
    QTest::newRow("no file") << QByteArray() << "does not exist" << "";
    QTest::newRow("no retrieval file") << QByteArray("just text\n") << "is not a valid Data Retrieval File." << "";
}

void tst_DrfSelect::localFileIsCheckedFirst()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, told);
    QFETCH(QString, records);
    const QString path = folder.filePath(QStringLiteral("%1.drf").arg(QTest::currentDataTag()));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    dialog->findChild<QAbstractButton *>(QStringLiteral("localCk"))->click();
    QString message;
    ModalAnswerer answerer([&](QDialog *shown) {
        for (const QLabel *label : shown->findChildren<QLabel *>())
            message += label->text();
        shown->accept();
    });
    auto *entry = dialog->findChild<QLineEdit *>(QStringLiteral("selectFile"));
    entry->setText(path);
    QTest::keyClick(entry, Qt::Key_Return);
    if (!told.isEmpty()) {
        QCOMPARE(answerer.count(), 1);
        QVERIFY2(message.contains(told), qPrintable(message));
        QVERIFY(!okButton()->isEnabled());
        QCOMPARE(fixture.task->recordCount(), 0);
        return;
    }
    QCOMPARE(answerer.count(), 0);
    QVERIFY(okButton()->isEnabled());
    QVERIFY2(shownText("descVal").contains(QStringLiteral("Week one")), qPrintable(shownText("descVal")));
    dialog->slotOkBtn();
    QCOMPARE(fixture.task->taskType(), int(EdcTask::TaskByDrf));
    // Keys the study does not have (visit 77) are left out of the set.
    QCOMPARE(describe(), records);
}

QTEST_MAIN(tst_DrfSelect)
#include "tst_drfselect.moc"
