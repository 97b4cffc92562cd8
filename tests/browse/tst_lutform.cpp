// The lookup-table dialog against the demo study's tables on the local study
// server, and a wide table of the test's own.
#include "fields/lutform.h"
#include "fields/luttable.h"
#include "model/lutdata.h"
#include "model/lutmap.h"
#include "model/study.h"
#include "modalanswerer.h"
#include "net/db.h"
#include "net/settingsfile.h"
#include "replycatcher.h"
#include "studyserverfixture.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace {

template <typename T>
T *child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

void press(QDialog *dialog, const char *name)
{
    child<QAbstractButton>(dialog, name)->click();
}

// A table of 40 columns: entry r holds "r-c" in column c.
LutData *wideTable()
{
    QString text = QStringLiteral("#N:");
    QStringList names;
    for (int c = 0; c < 40; ++c)
        names << QStringLiteral("C%1").arg(c);
    text += names.join(QLatin1Char('|')) + QLatin1Char('\n');
    for (int r = 0; r < 5; ++r) {
        QStringList cells;
        for (int c = 0; c < 40; ++c)
            cells << QStringLiteral("%1-%2").arg(r).arg(c);
        text += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
    }
    auto *table = new LutData(QStringLiteral("WIDE"));
    QTextStream stream(&text);
    table->read(stream);
    return table;
}

} // namespace

class TestLutForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void answersWithoutTheDialog();
    void pickingRunsThePresetSearch_data();
    void pickingRunsThePresetSearch();
    void missingTableShowsNoDialog();
    void filtersNarrowUntilReset();
    void findFromTheLastRowWithoutAWrapQuestion();
    void everyColumnCanBeSearched();
    void cancelledModeIsNotStored();

private:
    StudyServerFixture server {StudyServerFixture::Stateful};
    int studyNumber = 0;
    std::unique_ptr<DB> db;
    std::unique_ptr<Study> study;
    std::unique_ptr<LutForm> form;
};

void TestLutForm::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    studyNumber = server.demoStudyNumber();
    QVERIFY(studyNumber > 0);
}

void TestLutForm::init()
{
    db = std::make_unique<DB>();
    QVERIFY(signInToFixture(*db, server));
    study = std::make_unique<Study>(db.get());
    study->setStudy(studyNumber, QString());
    QVERIFY(study->openStudyOnServer());
    form = std::make_unique<LutForm>();
    form->setStudy(study.get());
}

void TestLutForm::cleanup()
{
    form.reset();
    study.reset();
    db.reset();
}

void TestLutForm::answersWithoutTheDialog()
{
    QSignalSpy longJobs(form.get(), &LutForm::RunLongJob);
    QCOMPARE(form->entryCount(QStringLiteral("QC")), 3);
    QVERIFY(study->lutMap()->getLut(QStringLiteral("QC")));
    QVERIFY(longJobs.count() >= 2);
    QCOMPARE(longJobs.last().first().toBool(), false);
    QVERIFY2(!form->hadEntries(QStringLiteral("QC")), "counting the entries records nothing");
    QCOMPARE(form->codeForText(QStringLiteral("QC"), QStringLiteral("Value is missing, please complete.")),
             QStringLiteral("MISS"));
    QVERIFY(form->hadEntries(QStringLiteral("QC")));
    QCOMPARE(form->lookupValue(QStringLiteral("DRUGS"), QStringLiteral("ibu"), QStringLiteral("none")),
             QStringLiteral("Ibuprofen"));
    QCOMPARE(form->lookupValue(QStringLiteral("DRUGS"), QStringLiteral("xyz"), QStringLiteral("none")),
             QStringLiteral("none"));
    QVERIFY(form->hadEntries(QStringLiteral("DRUGS")));
    QCOMPARE(server.requests("getlut").size(), 2);
    QCOMPARE(form->entryCount(QStringLiteral("QC")), 3);
    QCOMPARE(server.requests("getlut").size(), 2);
}

void TestLutForm::pickingRunsThePresetSearch_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("presetLength");
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<QString>("picked");

    QTest::newRow("words") << "QC" << "expected range" << 0 << "expected range"
                           << "Value is outside the expected range, please confirm.";
    QTest::newRow("first characters as one term") << "REASON" << "SRC and more" << 3 << "'SRC'"
                                                  << "Source document updated.";
    QTest::newRow("whole value as one term") << "QCREPLY" << "NA" << -1 << "'NA'" << "Not available at the site.";
    QTest::newRow("return columns") << "DRUGS" << "metformin" << 0 << "metformin" << "Metformin";
}

void TestLutForm::pickingRunsThePresetSearch()
{
    QFETCH(QString, table);
    QFETCH(QString, value);
    QFETCH(int, presetLength);
    QFETCH(QString, searchText);
    QFETCH(QString, picked);

    QString shownSearch;
    ModalAnswerer answer([&](QDialog *dialog) {
        shownSearch = child<QLineEdit>(dialog, "findVal")->text();
        dialog->accept();
    });
    QCOMPARE(form->lookup(table, value, presetLength), picked);
    QCOMPARE(answer.count(), 1);
    QCOMPARE(shownSearch, searchText);
    QCOMPARE(form->windowTitle(), QStringLiteral("ZTbrowse - ZTlookup: ") + table);
    QVERIFY(form->hadEntries(table));
}

void TestLutForm::missingTableShowsNoDialog()
{
    ModalAnswerer answer([](QDialog *dialog) { dialog->reject(); });
    QCOMPARE(form->lookup(QStringLiteral("NOSUCH"), QStringLiteral("x"), 0), QString());
    QCOMPARE(form->entryCount(QStringLiteral("NOSUCH")), 0);
    QVERIFY(!form->hadEntries(QStringLiteral("NOSUCH")));
    QCOMPARE(answer.count(), 0);
    QCOMPARE(study->lutMap()->getLut(QStringLiteral("NOSUCH")), nullptr);
}

void TestLutForm::filtersNarrowUntilReset()
{
    ModalAnswerer answer([](QDialog *dialog) {
        auto *search = child<QLineEdit>(dialog, "findVal");
        child<QRadioButton>(dialog, "findAnyCB")->setChecked(true);
        auto *table = child<QTableWidget>(dialog, "selTbl");
        table->item(1, 0)->setCheckState(Qt::Checked);
        search->setText(QStringLiteral("value"));
        press(dialog, "filterBtn");
        QCOMPARE(child<QLabel>(dialog, "filterLbl")->text(), QStringLiteral("2 match"));
        search->setText(QStringLiteral("confirm"));
        press(dialog, "filterBtn");
        QCOMPARE(child<QLabel>(dialog, "filterLbl")->text(), QStringLiteral("1 match"));
        search->clear();
        press(dialog, "filterBtn");
        QCOMPARE(child<QLabel>(dialog, "filterLbl")->text(), QString());
        search->setText(QStringLiteral("value"));
        press(dialog, "filterBtn");
        press(dialog, "resetBtn");
        QCOMPARE(static_cast<LutForm *>(dialog)->currentView()->lutData()->rowCount(), 3);
        dialog->reject();
    });
    QCOMPARE(form->lookup(QStringLiteral("QC"), QString(), 0), QString());
    QCOMPARE(answer.count(), 1);
}

void TestLutForm::findFromTheLastRowWithoutAWrapQuestion()
{
    QStringList messages;
    ModalAnswerer answer([&](QDialog *dialog) {
        auto *form = static_cast<LutForm *>(dialog);
        LutTable *view = form->currentView();
        view->selectRow(2);
        child<QLineEdit>(dialog, "findVal")->setText(QStringLiteral("nowhere"));
        ModalAnswerer notFound([&](QDialog *message) {
            for (QLabel *label : message->findChildren<QLabel *>())
                messages << label->text();
            message->accept();
        });
        notFound.skip(dialog);
        press(dialog, "findBtn");
        QCOMPARE(notFound.count(), 1);
        dialog->reject();
    });
    form->lookup(QStringLiteral("QC"), QString(), 0);
    QCOMPARE(answer.count(), 1);
    QVERIFY2(messages.contains(QStringLiteral("Search pattern not found.")), qPrintable(messages.join('|')));
}

void TestLutForm::everyColumnCanBeSearched()
{
    study->lutMap()->addLut(wideTable());
    QString picked;
    ModalAnswerer answer([&](QDialog *dialog) {
        auto *form = static_cast<LutForm *>(dialog);
        auto *table = child<QTableWidget>(dialog, "selTbl");
        QCOMPARE(table->rowCount(), 40);
        table->item(35, 0)->setCheckState(Qt::Checked);
        form->currentView()->selectRow(3);
        QCOMPARE(table->item(35, 0)->checkState(), Qt::Checked);
        QCOMPARE(table->item(35, 2)->text(), QStringLiteral("3-35"));
        child<QRadioButton>(dialog, "onlyCk")->setChecked(true);
        child<QLineEdit>(dialog, "findVal")->setText(QStringLiteral("4-35"));
        press(dialog, "filterBtn");
        QCOMPARE(child<QLabel>(dialog, "filterLbl")->text(), QStringLiteral("1 match"));
        form->currentView()->selectRow(0);
        QCOMPARE(table->item(35, 0)->checkState(), Qt::Checked);
        dialog->accept();
    });
    QCOMPARE(form->lookup(QStringLiteral("WIDE"), QString(), 0), QStringLiteral("4-1"));
    QCOMPARE(answer.count(), 1);
}

void TestLutForm::cancelledModeIsNotStored()
{
    QTemporaryDir folder;
    SettingsFile settings;
    QVERIFY(settings.open(folder.path()));
    form->setSettingsDatabase(settings.database());
    ModalAnswerer pickAny([](QDialog *dialog) {
        child<QRadioButton>(dialog, "findAnyCB")->setChecked(true);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    form->lookup(QStringLiteral("QC"), QString(), 0);
    QCOMPARE(pickAny.count(), 1);
    bool anyWhenShown = false;
    ModalAnswerer switchAndCancel([&](QDialog *dialog) {
        anyWhenShown = child<QRadioButton>(dialog, "findAnyCB")->isChecked();
        child<QRadioButton>(dialog, "findAllCB")->setChecked(true);
        dialog->reject();
    });
    form->lookup(QStringLiteral("QC"), QString(), 0);
    QCOMPARE(switchAndCancel.count(), 1);
    QVERIFY(anyWhenShown);
    QVERIFY(form->findChild<QRadioButton *>(QStringLiteral("findAnyCB"))->isChecked());
    LutSetting stored(server.userName());
    stored.setDatabase(settings.database());
    stored.load();
    QCOMPARE(stored.matchAny, 1);
}

QTEST_MAIN(TestLutForm)
#include "tst_lutform.moc"
