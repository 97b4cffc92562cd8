// The data-field selection dialog against the local study server: what the user
// types into its criteria becomes the exact request the server gets (records by
// data fields, queries, reasons, a program), criteria that do not read are named
// and send nothing, and a line break never reaches the request as a line.
#include "treefixture.h"

#include "modalanswerer.h"
#include "navigation/dataselect.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

class tst_DataSelect : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void criteriaBecomeTheRequest_data();
    void criteriaBecomeTheRequest();
    void faultyCriteriaSendNothing_data();
    void faultyCriteriaSendNothing();

private:
    // Fills the form: "kind" picks the search, other names are line edits of the form,
    // "statuses" the record status boxes (final, incomplete, pending, missed).
    void fill(const QStringList &entries);

    TreeFixture fixture;
    std::unique_ptr<DataSelect> dialog;
};

void tst_DataSelect::initTestCase()
{
    QString error;
    QVERIFY2(fixture.start(&error), qPrintable(error));
}

void tst_DataSelect::init()
{
    dialog = std::make_unique<DataSelect>();
    dialog->setStudy(fixture.session->study());
    fixture.task->clear();
    dialog->setTask(fixture.task.get());
    dialog->slotClearBtn();
    fixture.prompts.answers.clear();
    fixture.server.clearRequests();
}

void tst_DataSelect::cleanup()
{
    dialog.reset();
    const QStringList closed = fixture.guard.closed;
    fixture.guard.closed.clear();
    QVERIFY2(closed.isEmpty(), qPrintable(closed.join(QLatin1Char(';'))));
}

void tst_DataSelect::fill(const QStringList &entries)
{
    auto widget = [this](const QString &name) { return dialog->findChild<QAbstractButton *>(name); };
    for (const QString &entry : entries) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        const QString value = entry.section(QLatin1Char('='), 1);
        if (name == QLatin1String("kind")) {
            const char *radio = value == QLatin1String("qcs")       ? "useQryCk"
                              : value == QLatin1String("reasons")   ? "useRsnCk"
                              : value == QLatin1String("program")   ? "useProgCk"
                                                                    : "useRecCk";
            QVERIFY(widget(QLatin1String(radio)));
            widget(QLatin1String(radio))->click();
        } else if (name == QLatin1String("statuses")) {
            const QStringList boxes {"finalCk", "incompCk", "pendingCk", "lostCk"};
            for (int i = 0; i < boxes.size(); ++i) {
                QVERIFY2(widget(boxes.at(i)), qPrintable(boxes.at(i)));
                widget(boxes.at(i))->setChecked(value.contains(QString::number(i + 1)));
            }
        } else {
            auto *edit = dialog->findChild<QLineEdit *>(name);
            QVERIFY2(edit, qPrintable(name));
            edit->setText(value);
        }
    }
}

void tst_DataSelect::criteriaBecomeTheRequest_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("request"); // body, or the path of a program run

    QTest::newRow("data records, nothing chosen") << QStringList {} << "taskbyfields" << QByteArray("type data\r\n");
    // Lists go as typed ("-" and "~" both read as ranges at the server).
    QTest::newRow("data records by keys, status and level")
        << QStringList {"pidVal=1001-1005", "vstVal=1, 10-12", "pltVal=2", "lvlVal=1~2", "statuses=12"}
        << "taskbyfields"
        << QByteArray("pids 1001-1005\r\nvisits 1, 10-12\r\nplates 2\r\nstatuses 1,2\r\nvalidations 1~2\r\n"
                      "type data\r\n");
    QTest::newRow("data records of sites") << QStringList {"sidVal=1, 3~5", "statuses=3"} << "taskbyfields"
                                           << QByteArray("centers 1, 3~5\r\nstatuses 3\r\ntype data\r\n");
    QTest::newRow("data records by pattern") << QStringList {"pltVal=2", "ptnVal=*Fasting*"} << "taskbyfields"
                                             << QByteArray("plates 2\r\npattern *Fasting*\r\ntype data\r\n");
    QTest::newRow("queries by their creator") << QStringList {"kind=qcs", "crtBy=entry"} << "taskbyfields"
                                              << QByteArray("creator entry\r\ntype qcs\r\n");
    QTest::newRow("reasons of fields") << QStringList {"kind=reasons", "pltVal=2", "fldVal=9-10"} << "taskbyfields"
                                       << QByteArray("plates 2\r\nfields 9-10\r\ntype reasons\r\n");
    // A line break typed into a name is folded into the line: it never starts one.
    QTest::newRow("a line break in a creator") << QStringList {"kind=qcs", "crtBy=entry\r\ntype data"}
                                               << "taskbyfields"
                                               << QByteArray("creator entry type data\r\ntype qcs\r\n");
    QTest::newRow("a program with its arguments")
        << QStringList {"kind=program", "progVal=echo 1001|1|2|"} << "run"
        << QByteArray("/ZAzid?cmd=run&type=ec&name=echo&param=1001%7C1%7C2%7C");
}

void tst_DataSelect::criteriaBecomeTheRequest()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, command);
    QFETCH(QByteArray, request);
    fill(entries);
    QString told;
    ModalAnswerer none([&](QDialog *shown) {
        for (const QLabel *label : shown->findChildren<QLabel *>())
            told += label->text() + QLatin1Char(' ');
        shown->reject();
    });
    dialog->slotOkBtn();
    QVERIFY2(none.count() == 0, qPrintable(told));
    const QList<ReceivedRequest> sent = fixture.server.requests(command);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(command == QLatin1String("run") ? sent.first().path : sent.first().decodedBody, request);
}

void tst_DataSelect::faultyCriteriaSendNothing_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("named");

    QTest::newRow("a visit list that does not read") << QStringList {"vstVal=1-x"} << "visit";
    QTest::newRow("a plate list that does not read") << QStringList {"pltVal=2,,?"} << "page";
    QTest::newRow("site and subject together") << QStringList {"sidVal=1", "pidVal=1001"} << "'Site' or 'Subject ID'";
    QTest::newRow("a level above the levels") << QStringList {"lvlVal=9"} << "level";
    QTest::newRow("a line break in the pattern") << QStringList {"ptnVal=*a\nvisits 1*"} << "";
}

void tst_DataSelect::faultyCriteriaSendNothing()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, named);
    fill(entries);
    QString told;
    ModalAnswerer answerer([&](QDialog *shown) {
        for (const QLabel *label : shown->findChildren<QLabel *>())
            told += label->text() + QLatin1Char(' ');
        shown->accept();
    });
    dialog->slotOkBtn();
    QVERIFY(fixture.server.requests("taskbyfields").isEmpty());
    QCOMPARE(fixture.task->recordCount(), 0);
    QVERIFY2(answerer.count() == 1 || !fixture.prompts.errors.isEmpty(), "nothing told the user");
    if (!named.isEmpty())
        QVERIFY2(told.contains(named, Qt::CaseInsensitive), qPrintable(told));
}

QTEST_MAIN(tst_DataSelect)
#include "tst_dataselect.moc"
