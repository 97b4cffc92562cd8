// The record view on the demo study of the local study server: pages opened
// through the record tree and read back into the field widgets, new pages
// typed and saved with "putrecord" (each request checked line by line from
// the server's log) and opened again, saves that fail or write nothing, and
// free texts that try to add lines to the request.
#include "viewfixture.h"

#include "records/lost_record.h"
#include "records/qc_record.h"
#include "records/rsn_record.h"
#include "recordview/triggerrecord.h"
#include "testdata.h"
#include "testlocale.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The stored line of a demo record, without "d|" and its final "|".
QStringList demoValues(qint64 subject, int visit, int plate)
{
    QFile file(TestData::sourcePath(
        QStringLiteral("studyserver/studies/demo/records/%1-%2-%3.rec").arg(subject).arg(visit).arg(plate)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    QStringList values = line.mid(2).split(QLatin1Char('|'));
    values.removeLast();
    return values;
}

// The values typed into the plate 3 page (vital signs on paper), by field.
const QList<QPair<int, QString>> vitalSigns = {{7, "2026/04/01"}, {8, "10:15"}, {9, "70.5"}, {10, "180"},
                                               {11, "120"},       {12, "80"},     {13, "60"}};

} // namespace

class tst_ImgView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void loadShowsTheRecordsValues_data();
    void loadShowsTheRecordsValues();
    void keysAreShownWithLeadingZeros();
    void doubleEntryStartsWithEmptyFields();
    void newPageIsSavedWithEachStatus_data();
    void newPageIsSavedWithEachStatus();
    void pendingSaves();
    void failedSaveKeepsEveryChange_data();
    void failedSaveKeepsEveryChange();
    void saveOfAnUnchangedPageSavesNothing();
    void freeTextNeverAddsALine_data();
    void freeTextNeverAddsALine();
    void longLinesTravelWhole();
    void deletedPageIsWrittenWithItsReason();
    void missedPageIsOneLine();
    void problemSummaryListsThePagesProblems();
    void triggerRunWritesOnlyWhatChanged();
    void showingPages();
    void newQueryTravelsWithTheSave();

private:
    ViewFixture fixture;
};

void tst_ImgView::initTestCase()
{
    applyTestLocale();
    QString error;
    QVERIFY2(fixture.startView(&error), qPrintable(error));
}

void tst_ImgView::init()
{
    QString error;
    fixture.server.server()->clearScripts();
    QVERIFY2(fixture.openView(&error), qPrintable(error));
    fixture.server.clearRequests();
}

void tst_ImgView::cleanup()
{
    fixture.server.server()->clearScripts();
    fixture.view.reset();
    if (fixture.tree)
        fixture.tree->releaseLocks(false);
}

void tst_ImgView::loadShowsTheRecordsValues_data()
{
    QTest::addColumn<qint64>("subject");
    QTest::addColumn<int>("visit");
    QTest::addColumn<int>("plate");
    QTest::newRow("web-style page") << qint64(1001) << 1 << 2;
    QTest::newRow("page over its form image") << qint64(1111) << 1 << 4;
}

void tst_ImgView::loadShowsTheRecordsValues()
{
    QFETCH(qint64, subject);
    QFETCH(int, visit);
    QFETCH(int, plate);
    const QStringList stored = demoValues(subject, visit, plate);
    QVERIFY(stored.size() > 10);
    QSignalSpy evaluated(fixture.view.get(), &ImgView::ValueChanged);
    QVERIFY(fixture.showPage(1, subject, visit, plate));
    DataWidget *canvas = fixture.view->currentCanvas();
    QVERIFY(canvas);
    QCOMPARE(canvas->plateNumber(), plate);
    QVERIFY(canvas->fieldWidgetCount() > 3);
    QCOMPARE(fixture.view->loadedRecord()->values, stored);
    int compared = 0;
    for (FieldWidget *widget : canvas->fieldWidgets()) {
        const int number = widget->field->getNumber(true);
        if (number < 7 || number >= stored.size() - 3)
            continue;
        // Numbers are shown in their field's format ("72.5" as "072.5").
        if (widget->field->getType() == Field::Number)
            QCOMPARE(widget->value().toDouble(), stored.at(number).toDouble());
        else
            QCOMPARE(widget->value(), stored.at(number));
        ++compared;
    }
    QVERIFY(compared >= 3);
    QCOMPARE(fixture.widget(6)->value(), QString::number(subject));
    QCOMPARE(fixture.widget(5)->value(), QStringLiteral("%1").arg(visit, 3, 10, QLatin1Char('0')));
    QVERIFY(!fixture.view->isModified());
    for (const QList<QVariant> &signal : std::as_const(evaluated))
        QVERIFY(!signal.at(5).toBool());
}

void tst_ImgView::keysAreShownWithLeadingZeros()
{
    Study *study = fixture.session->study();
    const QStringList values = {"1", "1", "0000/0000000", "254", "3", "1", "12", "", "", "", "", "", "", "", "1",
                                "",  ""};
    Record record(values.join(QLatin1Char('|')) + QLatin1Char('|'));
    DataWidget canvas(study);
    canvas.setPlate(3, &record, true);
    QVERIFY(canvas.fieldWidgetForNumber(6));
    // Subject format "nnnn", visit format "nnn".
    QCOMPARE(canvas.fieldWidgetForNumber(6)->value(), QStringLiteral("0012"));
    QCOMPARE(canvas.fieldWidgetForNumber(5)->value(), QStringLiteral("001"));
    record.setField(6, QStringLiteral("000123"));
    canvas.setRecord(&record, true, true);
    QCOMPARE(canvas.fieldWidgetForNumber(6)->value(), QStringLiteral("0123"));
}

void tst_ImgView::doubleEntryStartsWithEmptyFields()
{
    fixture.view->setMode(DdeMode);
    QVERIFY(fixture.showPage(1, 1111, 1, 4));
    DataWidget *canvas = fixture.view->currentCanvas();
    const QStringList stored = demoValues(1111, 1, 4);
    int cleared = 0;
    for (FieldWidget *widget : canvas->fieldWidgets()) {
        const int number = widget->field->getNumber(true);
        if (widget->isKeyField()) {
            QVERIFY(!widget->value().isEmpty());
            continue;
        }
        if (!widget->isInputEnabled() || number >= stored.size() - 3 || stored.at(number).isEmpty())
            continue;
        QVERIFY2(widget->isBlank(), qPrintable(widget->objectName()));
        QCOMPARE(widget->storedValue, stored.at(number));
        ++cleared;
    }
    QVERIFY(cleared >= 3);
    QVERIFY(canvas->remainingCount() >= cleared);
    QVERIFY(canvas->doubleEntryReport().contains(QStringLiteral("Fields remain to be processed")));
    QVERIFY(!fixture.view->isModified());
}

void tst_ImgView::newPageIsSavedWithEachStatus_data()
{
    QTest::addColumn<qint64>("subject");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("level");
    QTest::newRow("final") << qint64(1101) << int(SaveFinal) << 1;
    QTest::newRow("incomplete") << qint64(1103) << int(SaveIncomplete) << 1;
}

void tst_ImgView::newPageIsSavedWithEachStatus()
{
    QFETCH(qint64, subject);
    QFETCH(int, type);
    QFETCH(int, level);
    RecordTreeItem *item = fixture.showPage(1, subject, 1, 3);
    QVERIFY(item);
    QVERIFY(fixture.view->loadedRecord()->isNew);
    QVERIFY(!fixture.view->isModified());
    QMap<int, QString> shown;
    for (const auto &typed : vitalSigns) {
        fixture.type(typed.first, typed.second);
        shown.insert(typed.first, fixture.widget(typed.first)->value());
    }
    QCOMPARE(shown.value(9), QStringLiteral("070.5"));
    QVERIFY(fixture.view->isModified());
    fixture.server.clearRequests();
    QVERIFY2(fixture.view->saveRecord(type), qPrintable(fixture.messages.join(QLatin1Char('\n'))));
    QCOMPARE(fixture.view->lastSaveOutcome(), SaveOutcome::Saved);
    QCOMPARE(fixture.server.requests(QStringLiteral("sequence")).size(), 1);

    QByteArray body;
    const QStringList lines = fixture.putRecordLines(&body);
    QCOMPARE(lines.size(), 1);
    QVERIFY(body.endsWith("|\r\n"));
    QCOMPARE(body.count('\n'), 1);
    QStringList values = lines.first().split(QLatin1Char('|'));
    QCOMPARE(values.takeFirst(), QStringLiteral("d"));
    QCOMPARE(values.takeLast(), QString());
    QCOMPARE(values.size(), 17);
    const int status = type == SavePending ? 3 : type;
    QCOMPARE(values.at(0), QString::number(status));
    QCOMPARE(values.at(1), QString::number(level));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}/\\d{7}$")).match(values.at(2)).hasMatch(),
             qPrintable(values.at(2)));
    QCOMPARE(values.at(3), QStringLiteral("254"));
    QCOMPARE(values.at(4), QStringLiteral("3"));
    QCOMPARE(values.at(5).toInt(), 1);
    QCOMPARE(values.at(6), QString::number(subject));
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QCOMPARE(values.at(it.key()), it.value());
    QCOMPARE(values.at(14), QString::number(status));
    QCOMPARE(values.at(15), QStringLiteral("*"));
    QCOMPARE(values.at(16), QStringLiteral("*"));
    QVERIFY(!fixture.view->isModified());
    QVERIFY(!fixture.view->loadedRecord()->isNew);
    QCOMPARE(item->record.data(), fixture.view->loadedRecord());

    // Opened again in a new session: the same values from the server's store.
    QString error;
    QVERIFY2(fixture.openView(&error), qPrintable(error));
    QVERIFY(fixture.showPage(1, subject, 1, 3));
    QVERIFY(!fixture.view->loadedRecord()->isNew);
    QCOMPARE(fixture.view->loadedRecord()->status(), status);
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QCOMPARE(fixture.widget(it.key())->value(), it.value());
    QVERIFY(!fixture.view->isModified());
}

void tst_ImgView::pendingSaves()
{
    // A changed page saved pending keeps its level.
    QVERIFY(fixture.showPage(1, 1101, 1, 2));
    fixture.type(9, QStringLiteral("66.5"));
    QVERIFY2(fixture.view->saveRecord(SavePending), qPrintable(fixture.messages.join(QLatin1Char('\n'))));
    const QStringList values = fixture.putRecordLines().first().split(QLatin1Char('|'));
    QCOMPARE(values.at(1), QStringLiteral("3"));
    QCOMPARE(values.at(2), QStringLiteral("1"));

    // A new page saved pending goes to level 0, which this user may not write:
    // nothing is sent, and what was typed stays.
    fixture.server.clearRequests();
    QVERIFY(fixture.showPage(1, 1104, 1, 3));
    for (const auto &typed : vitalSigns)
        fixture.type(typed.first, typed.second);
    QVERIFY(!fixture.view->saveRecord(SavePending));
    QCOMPARE(fixture.view->lastSaveOutcome(), SaveOutcome::NothingSaved);
    QVERIFY(fixture.messages.last().contains(QStringLiteral("Nothing saved.")));
    QVERIFY(fixture.server.requests(QStringLiteral("putrecord")).isEmpty());
    QCOMPARE(fixture.widget(10)->value(), QStringLiteral("180"));
    QVERIFY(fixture.view->isModified());
}

void tst_ImgView::failedSaveKeepsEveryChange_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("weight");
    QTest::newRow("500") << 500 << false << QStringLiteral("081.5");
    QTest::newRow("409") << 409 << false << QStringLiteral("082.5");
    QTest::newRow("dropped connection") << 0 << true << QStringLiteral("083.5");
}

void tst_ImgView::failedSaveKeepsEveryChange()
{
    QFETCH(int, status);
    QFETCH(bool, drop);
    QFETCH(QString, weight);
    QVERIFY(fixture.showPage(1, 1001, 1, 2));
    const QStringList stored = fixture.view->loadedRecord()->values;
    fixture.type(9, weight);
    fixture.server.script(QStringLiteral("putrecord"),
                          drop ? ScriptedReply::dropped() : ScriptedReply::error(status, "Refused"));
    QVERIFY(!fixture.view->saveRecord(SaveFinal));
    QCOMPARE(fixture.view->lastSaveOutcome(), SaveOutcome::Failed);
    QCOMPARE(fixture.messages.size(), 1);
    QVERIFY2(fixture.messages.first().contains(QStringLiteral("Error in saving record changes.<br>Cause: ")),
             qPrintable(fixture.messages.first()));
    QCOMPARE(fixture.widget(9)->value(), weight);
    QVERIFY(fixture.view->isModified());
    QCOMPARE(fixture.view->loadedRecord()->values, stored);
    QCOMPARE(fixture.view->editRecord()->field(9), weight);

    // Once the server takes it, the same change is saved.
    fixture.server.server()->clearScripts();
    fixture.server.clearRequests();
    QVERIFY2(fixture.view->saveRecord(SaveFinal), qPrintable(fixture.messages.join(QLatin1Char('\n'))));
    QCOMPARE(fixture.putRecordLines().first().section(QLatin1Char('|'), 10, 10), weight);
}

void tst_ImgView::saveOfAnUnchangedPageSavesNothing()
{
    QVERIFY(fixture.showPage(1, 1001, 1, 2));
    fixture.server.clearRequests();
    QVERIFY(!fixture.view->saveRecord(SaveFinal));
    QCOMPARE(fixture.view->lastSaveOutcome(), SaveOutcome::NothingSaved);
    QVERIFY(fixture.server.requests(QStringLiteral("putrecord")).isEmpty());
    QCOMPARE(fixture.messages.size(), 1);
    QVERIFY(fixture.messages.first().contains(QStringLiteral("Nothing saved.")));
    // Discarding is no save and says nothing.
    QVERIFY(fixture.view->saveRecord(SaveDiscard));
    QCOMPARE(fixture.view->lastSaveOutcome(), SaveOutcome::Discarded);
    QCOMPARE(fixture.messages.size(), 1);
}

void tst_ImgView::freeTextNeverAddsALine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sent");
    QTest::newRow("line break") << QStringLiteral("first\r\nd|1|1|") << false;
    QTest::newRow("separator") << QStringLiteral("a|b") << false;
    QTest::newRow("line feed alone") << QStringLiteral("first\nsecond") << true;
}

void tst_ImgView::freeTextNeverAddsALine()
{
    QFETCH(QString, text);
    QFETCH(bool, sent);
    QVERIFY(fixture.showPage(1, 1002, 1, 3));
    for (const auto &typed : vitalSigns)
        fixture.type(typed.first, typed.second);
    auto *reason = new RSN_record(9);
    reason->setKeys(1002, 3, 1);
    reason->text = text;
    reason->status = 1;
    reason->changed = true;
    fixture.view->editRecord()->addReason(reason);
    fixture.server.clearRequests();
    QCOMPARE(fixture.view->saveRecord(SaveFinal), sent);
    if (!sent) {
        QCOMPARE(fixture.view->lastSaveOutcome(), SaveOutcome::Failed);
        QVERIFY(fixture.server.requests(QStringLiteral("putrecord")).isEmpty());
        QCOMPARE(fixture.widget(9)->value(), QStringLiteral("070.5"));
        return;
    }
    const QStringList lines = fixture.putRecordLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith(QLatin1String("d|")));
    QVERIFY(lines.at(1).startsWith(QLatin1String("r|")));
    QVERIFY(lines.at(1).contains(QStringLiteral("first\\nsecond")));
}

void tst_ImgView::longLinesTravelWhole()
{
    QVERIFY(fixture.showPage(1, 1105, 1, 3));
    for (const auto &typed : vitalSigns)
        fixture.type(typed.first, typed.second);
    // Far beyond 16 KB, in characters of two bytes each.
    const QString text = QString(12000, QChar(0x00e4));
    auto *reason = new RSN_record(10);
    reason->setKeys(1105, 3, 1);
    reason->text = text;
    reason->status = 1;
    reason->changed = true;
    fixture.view->editRecord()->addReason(reason);
    QVERIFY2(fixture.view->saveRecord(SaveFinal), qPrintable(fixture.messages.join(QLatin1Char('\n'))));
    QVERIFY(fixture.putRecordLines().at(1).contains(text));

    QString error;
    QVERIFY2(fixture.openView(&error), qPrintable(error));
    QVERIFY(fixture.showPage(1, 1105, 1, 3));
    const RSN_record *read = fixture.view->loadedRecord()->findReason(10, true);
    QVERIFY(read);
    QCOMPARE(read->text, text);
}

void tst_ImgView::deletedPageIsWrittenWithItsReason()
{
    QVERIFY(fixture.showPage(1, 1113, 1, 2));
    const QStringList stored = fixture.view->loadedRecord()->values;
    auto *reason = new RSN_record(4);
    reason->setKeys(1113, 2, 1);
    reason->text = QStringLiteral("Entered for the wrong subject");
    reason->status = 1;
    reason->changed = true;
    fixture.view->editRecord()->addReason(reason);
    QVERIFY2(fixture.view->saveRecord(SaveDelete), qPrintable(fixture.messages.join(QLatin1Char('\n'))));
    const QStringList lines = fixture.putRecordLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith(QLatin1String("r|")));
    QVERIFY(lines.at(0).contains(QStringLiteral("|Entered for the wrong subject|*|*")));
    QStringList deleted = stored;
    deleted[0] = QStringLiteral("7");
    deleted[1] = QStringLiteral("1");
    QCOMPARE(lines.at(1), QStringLiteral("d|") + deleted.join(QLatin1Char('|')) + QLatin1Char('|'));
    // The page stays open as a new, empty page.
    Record *shown = fixture.view->loadedRecord();
    QVERIFY(shown->isNew);
    QCOMPARE(shown->status(), 3);
    QCOMPARE(shown->imageId(), QStringLiteral("0000/0000000"));
    QCOMPARE(shown->field(9), QString());
}

void tst_ImgView::missedPageIsOneLine()
{
    QVERIFY(fixture.showPage(1, 1106, 1, 3));
    auto *entry = new LOST_record;
    entry->reasonCode = 2;
    entry->detail = QStringLiteral("Subject did not attend");
    fixture.view->editRecord()->setLostRecord(entry);
    QVERIFY2(fixture.view->saveRecord(SaveMissed), qPrintable(fixture.messages.join(QLatin1Char('\n'))));
    QCOMPARE(fixture.putRecordLines(),
             QStringList({QStringLiteral("d|0|0|0000/0000000|254|3|1|1106|2|Subject did not attend|*|*|")}));
}

void tst_ImgView::problemSummaryListsThePagesProblems()
{
    QVERIFY(fixture.showPage(1, 1001, 1, 2));
    // The demo's open query on the weight, and a value marked illegal.
    fixture.widget(10)->illegalMark = true;
    const QString summary = fixture.view->problemSummary();
    QVERIFY(summary.startsWith(QStringLiteral("<p align=\"center\"><b>Site:</b> 1, <b>Subject:</b> 1001")));
    QVERIFY(summary.contains(QStringLiteral("<br><b>Problem:</b> Value is illegal")));
    QVERIFY(summary.contains(QStringLiteral("Please confirm the weight against the source document.")));
    QVERIFY(summary.endsWith(QStringLiteral("<br><br>Total: 2 outstanding problems on this page</p> ")));
    fixture.view->show();
    const QString picture = QCoreApplication::applicationDirPath() + QStringLiteral("/recordview-demo-page.png");
    QVERIFY(fixture.view->grab().save(picture));
}

void tst_ImgView::triggerRunWritesOnlyWhatChanged()
{
    RecordTreeItem *item = fixture.showPage(1, 1001, 1, 2);
    QVERIFY(item);
    TriggerRecord entry;
    entry.subjectId = 1001;
    entry.visit = 1;
    entry.plate = 2;
    entry.status = 1;
    entry.level = 1;
    QByteArray body;
    // Status and level as stored, no checks: nothing to write.
    QVERIFY(fixture.view->runTriggerRecord(item, entry, &body));
    QCOMPARE(body, QByteArray());

    // A final page with an open query is written as incomplete, at the entry's level.
    entry.level = 2;
    QVERIFY(fixture.view->runTriggerRecord(item, entry, &body));
    const QStringList lines = QString::fromUtf8(body).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QLatin1String("d|2|2|0000/0000000|254|2|")), qPrintable(lines.first()));
    // The screen status follows; the creation stamp stays (the modification
    // stamp is the server's to set, unless it already holds this second).
    QCOMPARE(lines.first().section(QLatin1Char('|'), -4, -3), QStringLiteral("2|26/03/09 09:40:00"));

    // A new record reached by a trigger gets an image id from the study's sequence.
    RecordTreeItem *fresh = fixture.showPage(1, 1107, 1, 3);
    QVERIFY(fresh);
    fixture.server.clearRequests();
    entry.subjectId = 1107;
    entry.plate = 3;
    QVERIFY(fixture.view->runTriggerRecord(fresh, entry, &body));
    QCOMPARE(fixture.server.requests(QStringLiteral("sequence")).size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^d\\|[12]\\|2\\|\\d{4}/\\d{7}\\|254\\|3\\|001\\|1107\\|"))
                 .match(QString::fromUtf8(body)).hasMatch(),
             body.constData());
}

void tst_ImgView::showingPages()
{
    RecordTreeItem *item = fixture.showPage(1, 1001, 1, 2);
    QVERIFY(item);
    DataWidget *canvas = fixture.view->currentCanvas();
    Record *edit = fixture.view->editRecord();
    QVERIFY(edit);
    QCOMPARE(edit->values.mid(4, 3), QStringList({"2", "1", "1001"}));
    // The same page again, not forced: nothing changes.
    fixture.view->showPlate(2, item, false, false, true);
    QCOMPARE(fixture.view->editRecord(), edit);
    // A read-only page gets no edit record of its own, and its fields take no input.
    fixture.view->showPlate(2, item, true, true, true);
    QCOMPARE(fixture.view->editRecord(), edit);
    QCOMPARE(fixture.view->currentCanvas(), canvas);
    for (FieldWidget *widget : canvas->fieldWidgets())
        QCOMPARE(widget->accessLevel, 0);
    // No page: an empty canvas, made once.
    fixture.view->showPlate(0, nullptr, true, true, true);
    DataWidget *empty = fixture.view->currentCanvas();
    QVERIFY(empty && empty != canvas);
    QCOMPARE(empty->fieldWidgetCount(), 0);
    QCOMPARE(fixture.view->plateItem(), nullptr);
    fixture.view->showPlate(0, nullptr, true, true, true);
    QCOMPARE(fixture.view->currentCanvas(), empty);
    QVERIFY(!fixture.view->saveRecord(SaveFinal));
    QCOMPARE(fixture.view->lastSaveOutcome(), SaveOutcome::NothingSaved);
}

void tst_ImgView::newQueryTravelsWithTheSave()
{
    QVERIFY(fixture.showPage(1, 1114, 1, 2));
    const int storedQueries = fixture.view->loadedRecord()->countOpenQueries();
    auto *query = new QC_record(11);
    query->subjectId = 1114;
    query->plate = 2;
    query->visit = 1;
    query->setCategory(2);
    query->status = 1;
    query->detail = QStringLiteral("Blood pressure out of range?");
    query->changed = true;
    FieldWidget *pressure = fixture.widget(11);
    QVERIFY(pressure);
    fixture.view->slotFieldSelected(pressure);
    fixture.view->slotNewQuery(pressure, query);
    QVERIFY(fixture.view->isModified());
    QVERIFY2(fixture.view->saveRecord(SaveIncomplete), qPrintable(fixture.messages.join(QLatin1Char('\n'))));
    const QStringList lines = fixture.putRecordLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith(QLatin1String("d|2|")));
    const QStringList values = lines.at(1).split(QLatin1Char('|'));
    QCOMPARE(values.at(0), QStringLiteral("q"));
    QCOMPARE(values.at(8), QStringLiteral("9"));
    QCOMPARE(values.at(17), QStringLiteral("Blood pressure out of range?"));
    QCOMPARE(values.at(19), QStringLiteral("*"));

    QString error;
    QVERIFY2(fixture.openView(&error), qPrintable(error));
    QVERIFY(fixture.showPage(1, 1114, 1, 2));
    const QC_record *stored = fixture.view->loadedRecord()->findQuery(11, 2);
    QVERIFY(stored);
    QCOMPARE(stored->detail, QStringLiteral("Blood pressure out of range?"));
    QCOMPARE(fixture.view->loadedRecord()->countOpenQueries(), storedQueries + 1);
}

QTEST_MAIN(tst_ImgView)
#include "tst_imgview.moc"
