// Leaving a field: the double-entry comparison, the reason for a data change,
// the refusals that keep the focus, and the password before a save.
#include "fieldfixture.h"

#include "fields/doubleentrydialog.h"
#include "fields/fieldexit.h"
#include "fields/fieldfocus.h"
#include "fields/fieldvaluerules.h"
#include "fields/metapanelgate.h"
#include "fields/reasondialog.h"
#include "fields/ztlinewidget.h"
#include "model/field.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/record.h"
#include "records/rsn_record.h"
#include "records/ztrole.h"
#include "records/ztroleperm.h"
#include "records/ztuserrole.h"

#include <QtTest>

namespace {

class ScriptedDoubleEntry : public DoubleEntryDialog
{
public:
    int compareEntries(const QString &, const QString &first, const QString &second) override
    {
        shown << QStringLiteral("%1|%2").arg(first, second);
        return answer;
    }
    void announceOldValueKept(FieldWidget *widget, Record *) override { keptOld << widget; }

    int answer = 0;
    QStringList shown;
    QList<FieldWidget *> keptOld;
};

class ScriptedReason : public ReasonDialog
{
public:
    int askReason(FieldWidget *, Record *, int entryMode, int level) override
    {
        asked << QStringLiteral("%1/%2").arg(entryMode).arg(level);
        return answer;
    }
    int answer = 2;
    QStringList asked;
};

class RefusingPanel : public MetaPanelGate
{
public:
    bool applyMetaPanelEdits() override
    {
        ++asked;
        return false;
    }
    int asked = 0;
};

// Reason rights 1 (create) and 2 (modify) at every level.
void grantReasons(EdcUserPerm *permissions)
{
    auto *role = new ZTrole;
    role->roleId = 1;
    role->name = QStringLiteral("Entry");
    auto *userRole = new ZTuserRole;
    userRole->sites.parse(QStringLiteral("*"));
    userRole->subjects.parse(QStringLiteral("1001"));
    auto *permission = new ZTrolePerm;
    permission->visits.parse(QStringLiteral("*"));
    permission->plates.parse(QStringLiteral("*"));
    permission->reasonRights = (1u << 1) | (1u << 2);
    permission->getLevels.parse(QStringLiteral("*"));
    permission->modifyLevels.parse(QStringLiteral("*"));
    permission->writeLevels.parse(QStringLiteral("*"));
    permissions->addGroup(role, userRole, permission);
    permissions->readOnly = false;
}

// A page with one field of a record of subject 1001, visit 0, plate 1 whose
// field 7 holds the stored value (or the missing code).
struct ExitFixture
{
    explicit ExitFixture(int number = 3, const QString &stored = QStringLiteral("1.5"), const QString &missing = {})
        : one(Field::Number, [](Field *f) { f->setStore(4); }, number)
    {
        one.study.setMissingMap("-1|Not done\n");
        one.study.setStudy(254, QStringLiteral("Test"));
        grantReasons(one.study.permissions());
        const QString value = missing.isEmpty() ? stored : missing;
        QStringList values = {"1", "1", "0000/0000000", "254", "1", "0", "1001", "", "1", "*", "*"};
        values[one.field->getNumber(true)] = value;
        record = std::make_unique<Record>(values.join(QLatin1Char('|')) + QLatin1Char('|'));
        setCurrentStudy(&one.study);
        widget = page.addField(one.field, FieldWidget::NumberLine);
        widget->assignValue(missing.isEmpty() ? stored : QString());
        widget->setStoredValue(missing.isEmpty() ? stored : QString(), missing);
        widget->missingCode = missing;
        widget->setEntryValue(value);
        widget->setModified(false);
        setCurrentFieldOwner(record.get(), &page, 1);
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(changeCurrentField(widget, 1, false));
        widget->lineEditor->setFocus();
    }

    void type(const QString &text)
    {
        widget->lineEditor->selectAll();
        QTest::keyClicks(widget->lineEditor, text);
    }

    OneFieldStudy one;
    TestPage page;
    std::unique_ptr<Record> record;
    FieldWidget *widget = nullptr;
};

} // namespace

class TestFieldExit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { resetFieldModule(); }
    void doubleEntrySameNumberNeedsNoDialog();
    void doubleEntryChoice_data();
    void doubleEntryChoice();
    void doubleEntrySameMissingCode();
    void doubleEntryNeverComparesKeyFields();
    void reasonByModeAndLevel_data();
    void reasonByModeAndLevel();
    void reasonDialogAnswer_data();
    void reasonDialogAnswer();
    void reasonPendingDeleteCountsAsNone();
    void metaPanelRefusalKeepsTheField();
    void finishingWithoutCheckOnlyCleansUp();
    void timeValueFittedOnLeaving();
    void passwordBeforeSaving();

private:
    ScriptedDoubleEntry dde;
    ScriptedReason reasons;
};

void TestFieldExit::init()
{
    resetFieldModule();
    dde = ScriptedDoubleEntry();
    reasons = ScriptedReason();
}

void TestFieldExit::doubleEntrySameNumberNeedsNoDialog()
{
    ExitFixture f;
    setEntryMode(4);
    setDoubleEntryDialog(&dde);
    f.type(QStringLiteral("1.50"));
    QCOMPARE(f.widget->value(), QStringLiteral("1.50"));
    QVERIFY(finishFieldEdit(true, true, true));
    QVERIFY(dde.shown.isEmpty());
    QCOMPARE(f.widget->doubleEntryOutcome(), 1);
    QCOMPARE(f.widget->value(), QStringLiteral("1.5"));
    QCOMPARE(f.page.comparedFields, QList<FieldWidget *>{f.widget});
}

void TestFieldExit::doubleEntryChoice_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("outcome");

    QTest::newRow("cancel keeps the typed value and the focus") << 0 << false << "2.5" << 0;
    QTest::newRow("first value kept") << 1 << true << "1.5" << 2;
    QTest::newRow("second value kept") << 2 << true << "2.5" << 3;
}

void TestFieldExit::doubleEntryChoice()
{
    QFETCH(int, answer);
    QFETCH(bool, leaves);
    QFETCH(QString, value);
    QFETCH(int, outcome);

    ExitFixture f;
    setEntryMode(4);
    setDoubleEntryDialog(&dde);
    dde.answer = answer;
    f.type(QStringLiteral("2.5"));
    QCOMPARE(finishFieldEdit(true, true, true), leaves);
    QCOMPARE(dde.shown, QStringList{QStringLiteral("1.5|2.5")});
    QCOMPARE(f.widget->value(), value);
    QCOMPARE(f.widget->doubleEntryOutcome(), outcome);
    QCOMPARE(dde.keptOld.size(), answer == 1 ? 1 : 0);
    if (!leaves) {
        QVERIFY(f.widget->lineEditor->hasFocus());
        QCOMPARE(currentFieldWidget(), f.widget);
        QVERIFY(f.page.comparedFields.isEmpty());
    }
}

void TestFieldExit::doubleEntrySameMissingCode()
{
    ExitFixture f(3, QString(), QStringLiteral("-1"));
    setEntryMode(4);
    setDoubleEntryDialog(&dde);
    QCOMPARE(f.widget->value(), QStringLiteral("-1"));
    QVERIFY(finishFieldEdit(true, true, true));
    QVERIFY(dde.shown.isEmpty());
    QCOMPARE(f.widget->doubleEntryOutcome(), 1);
}

void TestFieldExit::doubleEntryNeverComparesKeyFields()
{
    ExitFixture f(2, QStringLiteral("1001"));
    setEntryMode(4);
    setDoubleEntryDialog(&dde);
    QVERIFY(f.widget->isKeyField());
    f.widget->assignValue(QStringLiteral("1002"));
    QVERIFY(finishFieldEdit(true, true, true));
    QVERIFY(dde.shown.isEmpty());
    QVERIFY(f.widget->isDoubleEntryDone());
}

void TestFieldExit::reasonByModeAndLevel_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("studyLevel");
    QTest::addColumn<bool>("studyIfNonBlank");
    QTest::addColumn<int>("fieldLevel");
    QTest::addColumn<bool>("fieldIfNonBlank");
    QTest::addColumn<int>("recordLevel");
    QTest::addColumn<bool>("blankWhenShown");
    QTest::addColumn<bool>("asked");

    QTest::newRow("never") << 1 << 1 << false << 1 << false << 5 << false << false;
    QTest::newRow("by field: below its level") << 0 << 1 << false << 2 << false << 1 << false << false;
    QTest::newRow("by field: at its level") << 0 << 1 << false << 2 << false << 2 << false << true;
    QTest::newRow("by field: blank when shown and only if non-blank")
        << 0 << 1 << false << 2 << true << 2 << true << false;
    QTest::newRow("by field: non-blank when shown") << 0 << 1 << false << 2 << true << 2 << false << true;
    QTest::newRow("by field: no level") << 0 << 1 << false << 0 << false << 5 << false << false;
    QTest::newRow("by study: below its level") << 2 << 3 << false << 0 << false << 2 << false << false;
    QTest::newRow("by study: at its level") << 2 << 3 << false << 0 << false << 3 << false << true;
    QTest::newRow("by study: blank when shown and only if non-blank")
        << 2 << 3 << true << 0 << false << 3 << true << false;
}

void TestFieldExit::reasonByModeAndLevel()
{
    QFETCH(int, mode);
    QFETCH(int, studyLevel);
    QFETCH(bool, studyIfNonBlank);
    QFETCH(int, fieldLevel);
    QFETCH(bool, fieldIfNonBlank);
    QFETCH(int, recordLevel);
    QFETCH(bool, blankWhenShown);
    QFETCH(bool, asked);

    ExitFixture f;
    f.one.study.setReasonRules(mode, studyLevel, studyIfNonBlank);
    for (Field *definition : {f.one.field, f.one.field->parentField()}) {
        definition->setReasonLevel(uint(fieldLevel));
        definition->setReasonIfNonBlank(fieldIfNonBlank);
    }
    f.record->setField(1, QString::number(recordLevel));
    setReasonMode(recordLevel);
    setReasonDialog(&reasons);
    f.widget->reasonsOff = false;
    f.widget->blankAtLoad = blankWhenShown;
    f.type(QStringLiteral("2.5"));
    QCOMPARE(f.widget->isReasonRequired(), asked);
    QVERIFY(finishFieldEdit(true, true, true));
    QCOMPARE(reasons.asked.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(reasons.asked.first(), QStringLiteral("0/%1").arg(recordLevel));
}

void TestFieldExit::reasonDialogAnswer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("leaves");

    QTest::newRow("cancelled") << 0 << false;
    QTest::newRow("value reverted") << 1 << true;
    QTest::newRow("reason saved") << 2 << true;
}

void TestFieldExit::reasonDialogAnswer()
{
    QFETCH(int, answer);
    QFETCH(bool, leaves);

    ExitFixture f;
    f.one.study.setReasonRules(2, 1, false);
    setReasonDialog(&reasons);
    reasons.answer = answer;
    f.widget->reasonsOff = false;
    f.widget->blankAtLoad = false;
    f.type(QStringLiteral("2.5"));
    QCOMPARE(finishFieldEdit(true, true, true), leaves);
    if (!leaves) {
        QVERIFY(f.widget->lineEditor->hasFocus());
        QCOMPARE(f.widget->value(), QStringLiteral("2.5"));
    }
}

void TestFieldExit::reasonPendingDeleteCountsAsNone()
{
    ExitFixture f;
    f.one.study.setReasonRules(1, 1, false);
    auto *reason = new RSN_record(f.one.field->getNumber(true));
    reason->status = 4;
    f.record->addReason(reason);
    f.widget->reasonsOff = false;
    f.type(QStringLiteral("2.5"));
    QVERIFY2(!f.widget->isReasonRequired(), "a reason pending delete is no reason; mode 1 asks none");
    reason->status = 1;
    QVERIFY2(f.widget->isReasonRequired(), "an approved reason needs its change of value explained");
}

void TestFieldExit::metaPanelRefusalKeepsTheField()
{
    ExitFixture f;
    RefusingPanel panel;
    setRecordNavigator(&panel);
    f.type(QStringLiteral("2.5"));
    QVERIFY(!finishFieldEdit(true, true, true));
    QCOMPARE(panel.asked, 1);
    QVERIFY(!changeCurrentField(nullptr, 1, false));
    QCOMPARE(currentFieldWidget(), f.widget);
}

void TestFieldExit::finishingWithoutCheckOnlyCleansUp()
{
    ExitFixture f;
    RefusingPanel panel;
    setRecordNavigator(&panel);
    setReasonDialog(&reasons);
    f.widget->reasonsOff = false;
    f.type(QStringLiteral("2.5"));
    QVERIFY(finishFieldEdit(false, true, true));
    QCOMPARE(panel.asked, 0);
    QVERIFY(reasons.asked.isEmpty());
    QVERIFY(!f.widget->changedSinceEntry);
}

void TestFieldExit::timeValueFittedOnLeaving()
{
    OneFieldStudy one(Field::Time, [](Field *f) {
        f->setFormat(QStringLiteral("hh:mm"));
        f->setStore(5);
    });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::TimeLine);
    setCurrentStudy(&one.study);
    QVERIFY(changeCurrentField(widget, 1, false));
    QTest::keyClicks(widget->lineEditor, QStringLiteral("9"));
    QCOMPARE(widget->value(), QStringLiteral("9:"));
    QVERIFY(finishFieldEdit(true, true, true));
    QCOMPARE(widget->value(), QStringLiteral("09:00"));
}

void TestFieldExit::passwordBeforeSaving()
{
    const RecordKey key {1001, 10, 2};
    QVERIFY2(!askPasswordToSave(QString(), key, QStringLiteral("Save"), QPixmap()),
             "nobody to ask for the password: the save must not go on");
    ScriptedEcHost host;
    setInteractiveEcHost(&host);
    host.passwordAnswer = 0;
    QVERIFY(!askPasswordToSave(QString(), key, QStringLiteral("Save"), QPixmap()));
    host.passwordAnswer = 255;
    QVERIFY(!askPasswordToSave(QString(), key, QStringLiteral("Save"), QPixmap()));
    host.passwordAnswer = 1;
    QVERIFY(askPasswordToSave(QStringLiteral("Sign"), key, QStringLiteral("Save"), QPixmap()));
    QCOMPARE(host.passwordKeys.last(), key);
    QCOMPARE(host.passwordMessages.last(), QStringLiteral("Sign"));
    QVERIFY(host.passwordMessages.first().contains(QStringLiteral("Enter password:")));
}

QTEST_MAIN(TestFieldExit)
#include "tst_fieldexit.moc"
