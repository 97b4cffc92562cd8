// The road a data-entry user walks in ZTbrowse: signed in at the local study
// server, the demo study open in the main window, a subject's page opened
// through the record tree of the data page, typed into, saved as final,
// incomplete or pending (with a reason where the level asks for one), moved
// on, opened again with the same values, and the server's store holding
// exactly what was typed. A picture of the record view with the page open is
// kept in the build folder.
#include "browsedemoshared.h"
#include "fields/fieldfocus.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/reasondialog.h"
#include "menus/datamenu.h"
#include "menus/edcmenu.h"
#include "model/field.h"
#include "navigation/recordtree.h"
#include "navigation/recordtreeitem.h"
#include "records/record.h"
#include "records/rsn_record.h"
#include "recordview/datawidget.h"
#include "recordview/dataform.h"
#include "recordview/imgview.h"
#include "shell/tabform.h"
#include "shell/zazid.h"
#include "modalanswerer.h"
#include "scriptedreply.h"
#include "sqlitecli.h"
#include "studyserverfixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

using TypedValues = QList<QPair<int, QString>>;

// The user's answer to "Reason for Data Value": a reason for the field's change.
class TypedReason : public ReasonDialog
{
public:
    int askReason(FieldWidget *widget, Record *record, int, int) override
    {
        ++asked;
        Record *target = record->workingCopy() ? record->workingCopy() : record;
        auto *reason = new RSN_record(widget->field->getNumber(true));
        reason->setKeys(record->subjectId(), int(record->plateNumber()), int(record->visitNumber()));
        reason->text = QStringLiteral("Transcription corrected against the source document");
        reason->status = 1;
        reason->changed = true;
        target->addReason(reason);
        return 2;
    }
    int asked = 0;
};

} // namespace

class TestDataRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void pageTypedSavedAndReadBack_data();
    void pageTypedSavedAndReadBack();
    void plateMenuFollowsThePage();
    void saveThatWouldWriteNothingIsNotOffered();
    void failedSaveKeepsThePageAndItsChanges_data();
    void failedSaveKeepsThePageAndItsChanges();

private:
    FieldWidget *widget(int fieldNumber) const;
    void type(int fieldNumber, const QString &text);
    QStringList storedValues(qint64 subject, int visit, int plate) const;
    void keepPicture();

    StudyServerFixture server {StudyServerFixture::Stateful};
    std::unique_ptr<ZAzid> window;
    DataForm *data = nullptr;
    TypedReason reasons;
    bool pictureKept = false;
};

void TestDataRoad::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    window = BrowseDemo::signedInWindow(server);
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->tabForm() && window->tabForm()->isVisible(), 60000);
    QCOMPARE(window->tabForm()->currentTab(), 2);
    data = window->tabForm()->dataPage();
    QVERIFY(data && data->isVisible());
    QVERIFY(data->recordView());
    setReasonDialog(&reasons);
}

void TestDataRoad::cleanup()
{
    // A test that stopped half way leaves no change for the next one to be asked about.
    if (data) {
        data->recordTree()->setPageChanged(false);
        data->recordView()->modified = false;
    }
}

void TestDataRoad::cleanupTestCase()
{
    setReasonDialog(nullptr);
    if (data)
        data->recordTree()->releaseLocks(false);
    window.reset();
}

FieldWidget *TestDataRoad::widget(int fieldNumber) const
{
    DataWidget *canvas = data->recordView()->currentCanvas();
    return canvas ? canvas->fieldWidgetForNumber(fieldNumber) : nullptr;
}

// A value as the user leaves it in the field: typed, then the focus moves on.
void TestDataRoad::type(int fieldNumber, const QString &text)
{
    FieldWidget *field = widget(fieldNumber);
    QVERIFY2(field, qPrintable(QStringLiteral("no field %1").arg(fieldNumber)));
    changeCurrentField(field, 0, false);
    QVERIFY(field->assignValue(text).isEmpty());
    field->modified = true;
    Q_EMIT field->ValueChanged(field);
    QVERIFY(data->finishFieldEdit());
}

QStringList TestDataRoad::storedValues(qint64 subject, int visit, int plate) const
{
    const QStringList rows = SqliteCli::query(
            server.databasePath(),
            QStringLiteral("SELECT data FROM records WHERE subject=%1 AND visit=%2 AND plate=%3")
                    .arg(subject)
                    .arg(visit)
                    .arg(plate));
    // The stored page is its "d|" line; its query and reason lines follow it.
    QString line;
    for (const QString &row : rows) {
        if (row.startsWith(QLatin1String("d|"))) {
            line = row.trimmed().mid(2);
            break;
        }
    }
    if (line.isEmpty())
        return {};
    QStringList values = line.split(QLatin1Char('|'));
    if (!values.isEmpty() && values.last().isEmpty())
        values.removeLast();
    return values;
}

void TestDataRoad::keepPicture()
{
    QDir().mkpath(QStringLiteral(ZT_ARTEFACT_DIR));
    const QString path =
            QStringLiteral(ZT_ARTEFACT_DIR "/record-view-%1.png").arg(QGuiApplication::platformName());
    QTest::qWait(300);
    QVERIFY2(window->grab().save(path), qPrintable(path));
    qInfo("picture of the record view: %s", qPrintable(path));
    pictureKept = true;
}

void TestDataRoad::pageTypedSavedAndReadBack_data()
{
    QTest::addColumn<qint64>("subject");
    QTest::addColumn<int>("visit");
    QTest::addColumn<int>("plate");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("status");
    QTest::addColumn<TypedValues>("typed");
    // A new page of vital signs on paper, typed whole; an existing page changed.
    const QList<QPair<int, QString>> vitalSigns = {{7, "2026/04/01"}, {8, "10:15"}, {9, "70.5"}, {10, "180"},
                                                   {11, "120"},       {12, "80"},     {13, "60"}};
    QTest::newRow("new page saved final") << qint64(1102) << 1 << 3 << "finalBtn" << 1 << vitalSigns;
    QTest::newRow("new page saved incomplete") << qint64(1104) << 1 << 3 << "incompleteBtn" << 2 << vitalSigns;
    QTest::newRow("saved page changed, saved pending")
            << qint64(1001) << 1 << 2 << "pendingBtn" << 3 << TypedValues{{9, "73.5"}, {11, "131"}};
}

void TestDataRoad::pageTypedSavedAndReadBack()
{
    QFETCH(qint64, subject);
    QFETCH(int, visit);
    QFETCH(int, plate);
    QFETCH(QString, button);
    QFETCH(int, status);
    QFETCH(TypedValues, typed);

    QVERIFY(data->openPage(1, subject, visit, plate));
    RecordTreeItem *item = data->currentPlateItem();
    QVERIFY(item);
    QCOMPARE(data->recordTree()->currentPlateItem(), item);
    QVERIFY(!data->isPageReadOnly());
    QVERIFY(data->recordView()->currentCanvas());
    const QStringList before = storedValues(subject, visit, plate);

    reasons.asked = 0;
    QMap<int, QString> shown;
    for (const auto &entry : typed) {
        type(entry.first, entry.second);
        shown.insert(entry.first, widget(entry.first)->value());
    }
    QVERIFY(data->hasUnsavedChanges());
    if (!pictureKept)
        keepPicture();

    auto *save = data->findChild<QPushButton *>(button);
    QVERIFY2(save->isEnabled(), qPrintable(data->helpMessage()));
    server.clearRequests();
    save->click();
    QCOMPARE(server.requests(QStringLiteral("putrecord")).size(), 1);
    // A reason travels with the record exactly when the level asked for one.
    const QByteArray body = server.requests(QStringLiteral("putrecord")).first().decodedBody;
    QCOMPARE(body.contains("\r\nr|") || body.startsWith("r|"), reasons.asked > 0);
    // Saved: the page moved on and holds no change.
    QVERIFY(data->currentPlateItem() != item);
    QVERIFY(!data->recordTree()->isPageChanged());

    // The store holds exactly what was typed, with the status chosen.
    const QStringList stored = storedValues(subject, visit, plate);
    QVERIFY2(!stored.isEmpty(), "no stored record");
    QCOMPARE(stored.at(0).toInt(), status);
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QCOMPARE(stored.at(it.key()), it.value());
    // Fields left alone keep their value; a number may come back written to
    // its field's format (82 as "082").
    for (int i = 7; i < before.size() - 3 && i < stored.size() - 3; ++i) {
        if (shown.contains(i) || stored.at(i) == before.at(i))
            continue;
        bool storedNumber = false;
        bool beforeNumber = false;
        const double storedValue = stored.at(i).toDouble(&storedNumber);
        const double beforeValue = before.at(i).toDouble(&beforeNumber);
        QVERIFY2(storedNumber && beforeNumber && storedValue == beforeValue,
                 qPrintable(QStringLiteral("field %1: %2 became %3").arg(i).arg(before.at(i), stored.at(i))));
    }

    // Opened again: the same values.
    QVERIFY(data->openPage(1, subject, visit, plate));
    QVERIFY(data->recordView()->currentCanvas());
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QCOMPARE(widget(it.key())->value(), it.value());
    QVERIFY(!data->hasUnsavedChanges());
}

void TestDataRoad::plateMenuFollowsThePage()
{
    const QList<QAction *> &plate = window->menuSets()->dataMenu()->plateActions();
    QVERIFY(data->openPage(1, 1001, 1, 2));
    QVERIFY(plate.at(DataMenu::PlateProblems)->isEnabled());
    QVERIFY(plate.at(DataMenu::PlateProperties)->isEnabled());
    // A change offers the page to be saved.
    type(9, QStringLiteral("72.5"));
    QVERIFY(plate.at(DataMenu::PlateSave)->isEnabled());
    // Without a page nothing about a page is offered.
    data->recordTree()->closeCurrentPage();
    QVERIFY(!plate.at(DataMenu::PlateProblems)->isEnabled());
    QVERIFY(!plate.at(DataMenu::PlateProperties)->isEnabled());
    QVERIFY(!plate.at(DataMenu::PlateSave)->isEnabled());
}

void TestDataRoad::saveThatWouldWriteNothingIsNotOffered()
{
    // A new page saved pending would go to level 0, which this user may not
    // write: Pending is not offered, Incomplete is.
    QVERIFY(data->openPage(1, 1105, 1, 3));
    type(7, QStringLiteral("2026/04/02"));
    type(10, QStringLiteral("170"));
    QVERIFY(data->hasUnsavedChanges());
    QVERIFY(!data->findChild<QPushButton *>(QStringLiteral("pendingBtn"))->isEnabled());
    QVERIFY(data->findChild<QPushButton *>(QStringLiteral("incompleteBtn"))->isEnabled());
}

void TestDataRoad::failedSaveKeepsThePageAndItsChanges_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("weight");
    QTest::newRow("500") << 500 << false << QStringLiteral("81.5");
    QTest::newRow("409") << 409 << false << QStringLiteral("82.5");
    QTest::newRow("dropped connection") << 0 << true << QStringLiteral("83.5");
}

void TestDataRoad::failedSaveKeepsThePageAndItsChanges()
{
    QFETCH(int, status);
    QFETCH(bool, drop);
    QFETCH(QString, weight);
    QVERIFY(data->openPage(1, 1101, 1, 2));
    RecordTreeItem *item = data->currentPlateItem();
    QVERIFY(item);
    const QStringList before = storedValues(1101, 1, 2);
    type(9, weight);
    const QString shown = widget(9)->value();
    server.script(QStringLiteral("putrecord"), drop ? ScriptedReply::dropped() : ScriptedReply::error(status, "Refused"));
    QString told;
    ModalAnswerer answer([&](QDialog *dialog) {
        for (QLabel *label : dialog->findChildren<QLabel *>())
            told += label->text();
        dialog->accept();
    });
    data->findChild<QPushButton *>(QStringLiteral("incompleteBtn"))->click();
    server.server()->clearScripts();
    QVERIFY2(told.contains(QStringLiteral("Error in saving record changes.")), qPrintable(told));
    // The page stays, with every change on it, and the store is as it was.
    QCOMPARE(data->currentPlateItem(), item);
    QCOMPARE(data->recordTree()->currentPlateItem(), item);
    QVERIFY(data->recordTree()->isPageChanged());
    QCOMPARE(widget(9)->value(), shown);
    QVERIFY(data->hasUnsavedChanges());
    QCOMPARE(storedValues(1101, 1, 2), before);

    // Once the server takes it, the same change is saved and the page moves on.
    data->findChild<QPushButton *>(QStringLiteral("incompleteBtn"))->click();
    QVERIFY(data->currentPlateItem() != item);
    QCOMPARE(storedValues(1101, 1, 2).at(9), shown);
}

QTEST_MAIN(TestDataRoad)
#include "tst_dataroad.moc"
