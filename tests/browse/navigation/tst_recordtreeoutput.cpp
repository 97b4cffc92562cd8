// Blank CRF books of the record tree on the demo study: a subject range is
// counted before it is walked, so "*" (every possible id) or any range above the
// limit is refused with a question and builds nothing, while a small range gives
// one blank page per subject, visit and plate of the visit map.
#include "treefixture.h"

#include "modalanswerer.h"
#include "navigation/notbuilttreedialogs.h"
#include "records/record.h"
#include "widgets/askform.h"

#include <QLabel>
#include <QSet>
#include <QtTest>

namespace {

// The printing dialog of another part, as a list of what it was given.
class RecordingDialogs : public NotBuiltTreeDialogs
{
public:
    void printBlankRecords(Study *, const PrintJob &, const QList<Record *> &records, bool) override
    {
        ++runs;
        for (const Record *record : records)
            subjects.insert(record->subjectId());
        pages += int(records.size());
        qDeleteAll(records);
    }

    int runs = 0;
    int pages = 0;
    QSet<quint64> subjects;
};

} // namespace

class tst_RecordTreeOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void blankBooksRefuseRangesAboveTheLimit_data();
    void blankBooksRefuseRangesAboveTheLimit();
    void blankBooksOfASmallRange();

private:
    TreeFixture fixture;
    RecordingDialogs dialogs;
};

void tst_RecordTreeOutput::initTestCase()
{
    QString error;
    QVERIFY2(fixture.start(&error), qPrintable(error));
    fixture.tree->setDialogs(&dialogs);
}

void tst_RecordTreeOutput::cleanup()
{
    dialogs.runs = 0;
    dialogs.pages = 0;
    dialogs.subjects.clear();
    const QStringList closed = fixture.guard.closed;
    fixture.guard.closed.clear();
    QVERIFY2(closed.isEmpty(), qPrintable(closed.join(QLatin1Char(';'))));
}

void tst_RecordTreeOutput::blankBooksRefuseRangesAboveTheLimit_data()
{
    QTest::addColumn<QString>("subjects");
    QTest::addColumn<bool>("tryAgain");

    QTest::newRow("every id") << "*" << false;
    QTest::newRow("every id, try again") << "*" << true;
    QTest::newRow("one range above the limit") << "1-10001" << false;
    QTest::newRow("small ranges adding up above the limit") << "1-5000,10001-15001" << false;
    QTest::newRow("the highest ids") << "281474976700000-281474976710655" << false;
}

void tst_RecordTreeOutput::blankBooksRefuseRangesAboveTheLimit()
{
    QFETCH(QString, subjects);
    QFETCH(bool, tryAgain);
    QString message;
    ModalAnswerer answerer([&](QDialog *dialog) {
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            message += label->text();
        if (tryAgain)
            dialog->accept();
        else
            dialog->reject();
    });
    answerer.onlyWhen([](QDialog *dialog) { return qobject_cast<AskForm *>(dialog) != nullptr; });
    const int result = fixture.tree->printBlankBooks(QString(), subjects, QStringLiteral("*"), QStringLiteral("*"),
                                                     false, true, true, false);
    QCOMPARE(answerer.count(), 1);
    QVERIFY2(message.contains(QStringLiteral("more than 10000 subjects")), qPrintable(message));
    // Nothing is built: "try again" goes back to the print dialog, "no" ends the printing.
    QCOMPARE(result, tryAgain ? 0 : -1);
    QCOMPARE(dialogs.runs, 0);
}

void tst_RecordTreeOutput::blankBooksOfASmallRange()
{
    QString message;
    ModalAnswerer answerer([&](QDialog *dialog) {
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            message += label->text();
        dialog->accept();
    });
    answerer.onlyWhen([](QDialog *dialog) { return qobject_cast<AskForm *>(dialog) != nullptr; });
    const int result = fixture.tree->printBlankBooks(QString(), QStringLiteral("1001-1003, 2001"), QStringLiteral("0-1"),
                                                     QStringLiteral("*"), true, true, true, false);
    QCOMPARE(answerer.count(), 1);
    QVERIFY2(message.contains(QStringLiteral("Number of blank CRFs to print: <b>%1</b>").arg(result)),
             qPrintable(message));
    QVERIFY(result > 0);
    QCOMPARE(dialogs.runs, 1);
    QCOMPARE(dialogs.pages, result);
    QCOMPARE(dialogs.subjects, (QSet<quint64> {1001, 1002, 1003, 2001}));
}

QTEST_MAIN(tst_RecordTreeOutput)
#include "tst_recordtreeoutput.moc"
