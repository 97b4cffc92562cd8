// The current field: changing it with its edit-check triggers, the control
// number of the control-number plate, the module-wide state, and the marker
// colours a field takes from its record.
#include "fieldfixture.h"

#include "fields/choicegroup.h"
#include "fields/fieldfocus.h"
#include "fields/fieldtriggers.h"
#include "fields/ztcheckwidget.h"
#include "fields/ztlineview.h"
#include "fields/ztlinewidget.h"
#include "model/field.h"
#include "model/study.h"
#include "records/keytexts.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QDialog>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// A record of subject 1001, visit 0, plate 1 with a value at position 7.
std::unique_ptr<Record> recordOfPlateOne(const QString &value = QStringLiteral("5"))
{
    return std::make_unique<Record>(QStringLiteral("1|1|0000/0000000|254|1|0|1001|%1|1|*|*|").arg(value));
}

// Two fields with their edit-check names on one page, the record set.
struct TriggerPage
{
    TriggerPage()
        : first(Field::Number, [](Field *f) {
              f->setStore(3);
              f->setFieldEnter(QStringLiteral("enter_a"));
              f->setFieldExit(QStringLiteral("exit_a"));
              f->setPlateEnter(QStringLiteral("plate_in"));
          })
    {
        widget = page.addField(first.field, FieldWidget::NumberLine);
        setInteractiveEcHost(&host);
        setCurrentStudy(&first.study);
        setCurrentFieldOwner(record.get(), &page, 1);
        resetFieldFocusState();
        page.show();
    }

    OneFieldStudy first;
    TestPage page;
    ScriptedEcHost host;
    std::unique_ptr<Record> record = recordOfPlateOne();
    FieldWidget *widget = nullptr;
};

// The control-number plate: control number, site and report date, the
// record's key fields of plate 501.
struct ControlNumberPlate
{
    ControlNumberPlate()
    {
        Field *numberStyle = ModelBuilder::style(&study, QStringLiteral("Number"), Field::Number);
        Module *module = ModelBuilder::module(&study, QStringLiteral("CONTROL"));
        for (const char *name : {"ZTControlNum", "ZTSiteNum", "ZTReportDate"}) {
            Field *f = ModelBuilder::moduleField(module, numberStyle, QString::fromLatin1(name));
            f->setStore(QByteArray(name) == "ZTControlNum" ? 10 : 6);
        }
        plate = new Plate(&study);
        plate->setNumber(501);
        ModelBuilder::place(plate, module, 2);
        const QList<Field *> fields = plate->getFields();
        control = page.addField(fields.at(0), FieldWidget::NumberLine);
        site = page.addField(fields.at(1), FieldWidget::NumberLine);
        date = page.addField(fields.at(2), FieldWidget::DateLine);
        setCurrentFieldOwner(nullptr, &page, 1);
    }

    Study study;
    Plate *plate = nullptr;
    TestPage page;
    FieldWidget *control = nullptr;
    FieldWidget *site = nullptr;
    FieldWidget *date = nullptr;
};

} // namespace

class TestFieldFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetFieldModule(); }
    void enterAndExitTriggers();
    void triggersNeedBothFlags();
    void closeRequestConsumesTheClick();
    void openingAFieldFromElsewhere();
    void secondBoxOfTheCurrentGroupRunsNoEnterCheck();
    void controlNumberFollowsSiteAndDate();
    void missedRecordGivesNoKeys();
    void destroyedRecordStopsTheTriggers();
    void resettingTheFocusHidesTheDateButton();
    void pageGoneWithItsCurrentField();
    void overlaysFollowTheirSwitch();
    void namedDialogIsAnotherActiveWindow();
    void markerColours_data();
    void markerColours();
    void constantMissingCodeAfterReset_data();
    void constantMissingCodeAfterReset();
};

void TestFieldFocus::enterAndExitTriggers()
{
    TriggerPage t;
    QVERIFY(changeCurrentField(t.widget, 1, false));
    QVERIFY(runEnterEditChecks(nullptr, true));
    QVERIFY(runEnterEditChecks(t.widget, false));
    QVERIFY(runExitEditChecks(nullptr, true));
    QCOMPARE(t.host.runs,
             (QStringList{QStringLiteral("1:enter_a"), QStringLiteral("0:plate_in"), QStringLiteral("2:exit_a")}));
    QCOMPARE(t.host.contextField, t.widget);
    QCOMPARE(currentFieldNumber(), 7);
    QVERIFY(changeCurrentField(nullptr, 1, true));
    QCOMPARE(t.host.runs.last(), QStringLiteral("2:exit_a"));
    QCOMPARE(t.host.runs.size(), 4);
}

void TestFieldFocus::triggersNeedBothFlags()
{
    TriggerPage t;
    QVERIFY(changeCurrentField(t.widget, 1, false));
    setWidgetStateFlagA(false);
    setFieldEnterArmed(true);
    QVERIFY(runEnterEditChecks(nullptr, true));
    QVERIFY(runExitEditChecks(nullptr, true));
    QVERIFY(t.host.runs.isEmpty());
    setWidgetStateFlagA(true);
    setFieldEnterArmed(false);
    QVERIFY(runEnterEditChecks(nullptr, true));
    QVERIFY(t.host.runs.isEmpty());
    QVERIFY(runExitEditChecks(nullptr, true));
    QCOMPARE(t.host.runs, QStringList{QStringLiteral("2:exit_a")});
}

void TestFieldFocus::closeRequestConsumesTheClick()
{
    TriggerPage t;
    t.first.field->setFieldEnter(QStringLiteral("close_study"));
    t.first.field->parentField()->setFieldEnter(QStringLiteral("close_study"));
    QTest::mouseClick(t.widget->lineEditor, Qt::LeftButton);
    QCOMPARE(t.host.runs, QStringList{QStringLiteral("1:close_study")});
    QVERIFY(entryCheckPending() == false);
    QVERIFY(applyEditCheckExitRequest(false));
    QVERIFY(!t.host.carriedOut);
    QVERIFY(applyEditCheckExitRequest(true));
    QVERIFY(t.host.carriedOut);
    QVERIFY(!applyEditCheckExitRequest(true));
}

void TestFieldFocus::openingAFieldFromElsewhere()
{
    TriggerPage t;
    QVERIFY(changeCurrentField(t.widget, 1, false));
    armEditCheckTriggers(RecordKey {1001, 0, 1}, 9);
    QVERIFY(triggersEnabled());
    QVERIFY(fieldEnterArmed());
    // Visit and plate swapped name another record: the page's checks stay quiet.
    armEditCheckTriggers(RecordKey {1001, 1, 0}, 9);
    QVERIFY(!triggersEnabled());
    armEditCheckTriggers(RecordKey {1001, 0, 1}, 7);
    QVERIFY(!triggersEnabled());
    QVERIFY(!fieldEnterArmed());
}

void TestFieldFocus::secondBoxOfTheCurrentGroupRunsNoEnterCheck()
{
    OneFieldStudy one(Field::Choice, [](Field *f) {
        setCodes(f, {{0, QString()}, {1, QStringLiteral("One")}, {2, QStringLiteral("Two")}});
        f->setFieldEnter(QStringLiteral("enter_choice"));
    });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::ChoiceBoxes);
    ScriptedEcHost host;
    setInteractiveEcHost(&host);
    auto record = recordOfPlateOne();
    setCurrentFieldOwner(record.get(), &page, 1);
    resetFieldFocusState();
    page.show();
    QTest::mouseClick(widget->choiceGroup->box(0), Qt::LeftButton);
    QCOMPARE(host.runs, QStringList{QStringLiteral("1:enter_choice")});
    QCOMPARE(widget->value(), QStringLiteral("1"));
    QTest::mouseClick(widget->choiceGroup->box(1), Qt::LeftButton);
    QCOMPARE(host.runs.size(), 1);
    QCOMPARE(widget->value(), QStringLiteral("2"));
    QVERIFY(!widget->choiceGroup->box(0)->isChecked());
}

void TestFieldFocus::controlNumberFollowsSiteAndDate()
{
    ControlNumberPlate p;
    QVERIFY(p.plate->isControlNumberPlate());
    QCOMPARE(p.control->assignValue(QString()), QString());
    p.site->assignValue(QStringLiteral("12"));
    p.date->assignValue(QStringLiteral("260302"));
    QVERIFY(changeCurrentField(p.control, 1, false));
    const QString expected = makeControlNumber(QStringLiteral("12"), QStringLiteral("260302"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(p.control->value().toLongLong(), expected.toLongLong());
    QVERIFY(p.control->modified);

    QVERIFY(changeCurrentField(p.site, 1, false));
    p.site->assignValue(QStringLiteral("13"));
    QVERIFY(changeCurrentField(p.date, 1, false));
    QCOMPARE(p.control->value(), QString());

    QVERIFY(changeCurrentField(p.control, 1, false));
    QVERIFY(!p.control->value().isEmpty());
    p.site->illegalMark = true;
    QVERIFY(changeCurrentField(p.site, 1, false));
    QCOMPARE(p.control->value(), QString());
}

void TestFieldFocus::missedRecordGivesNoKeys()
{
    TestPage page;
    Record missed(QStringLiteral("0|1|0000/0000000|254|2|1|2001|1|Subject missed the visit.|*|*|"));
    setCurrentFieldOwner(&missed, &page, 1);
    QCOMPARE(currentRecordKey(), RecordKey());
    armEditCheckTriggers(RecordKey {2001, 1, 2}, 7);
    QVERIFY(!triggersEnabled());
    auto record = recordOfPlateOne();
    setCurrentFieldOwner(record.get(), &page, 1);
    QCOMPARE(currentRecordKey(), (RecordKey {1001, 0, 1}));
}

void TestFieldFocus::destroyedRecordStopsTheTriggers()
{
    TriggerPage t;
    QVERIFY(changeCurrentField(t.widget, 1, false));
    t.record.reset();
    QCOMPARE(currentRecord(), nullptr);
    QVERIFY(runEnterEditChecks(nullptr, true));
    QVERIFY(runExitEditChecks(nullptr, true));
    QVERIFY(t.host.runs.isEmpty());
}

void TestFieldFocus::pageGoneWithItsCurrentField()
{
    OneFieldStudy one(Field::Date, [](Field *f) {
        f->setFormat(QStringLiteral("yyyy/mm/dd"));
        f->setStore(10);
    });
    {
        TestPage page;
        FieldWidget *widget = page.addField(one.field, FieldWidget::DateLine);
        page.show();
        QVERIFY(changeCurrentField(widget, 1, false));
        QCOMPARE(highlightedFieldWidget(), widget);
    }
    // The next page comes without the focus state being reset first.
    QCOMPARE(currentFieldWidget(), nullptr);
    QCOMPARE(highlightedFieldWidget(), nullptr);
    setDateButtonsShown(false);
    setDateButtonsShown(true);
    TestPage next;
    FieldWidget *widget = next.addField(one.field, FieldWidget::DateLine);
    next.show();
    QVERIFY(changeCurrentField(widget, 1, false));
    QVERIFY(widget->dateButton->isVisible());
}

void TestFieldFocus::resettingTheFocusHidesTheDateButton()
{
    OneFieldStudy one(Field::Date, [](Field *f) {
        f->setFormat(QStringLiteral("yyyy/mm/dd"));
        f->setStore(10);
    });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::DateLine);
    page.show();
    QVERIFY(widget->dateButton);
    QVERIFY(widget->dateButton->isHidden());
    QVERIFY(changeCurrentField(widget, 1, false));
    QVERIFY(widget->dateButton->isVisible());
    setDateButtonsShown(false);
    QVERIFY(widget->dateButton->isHidden());
    setDateButtonsShown(true);
    QVERIFY(widget->dateButton->isVisible());
    resetFieldFocusState();
    QVERIFY(widget->dateButton->isHidden());
    QCOMPARE(currentFieldWidget(), nullptr);
    widget->setValueText(QStringLiteral("-1"));
    widget->updateDateButton(true);
    QVERIFY2(widget->dateButton->isHidden(), "a field marked missing shows no calendar button");
}

void TestFieldFocus::overlaysFollowTheirSwitch()
{
    OneFieldStudy one(Field::Number, [](Field *f) {
        f->setFormat(QStringLiteral("nnn"));
        f->setStore(3);
    });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::NumberLine);
    setCurrentFieldOwner(nullptr, &page, 1);
    page.show();
    QVERIFY(widget->lineEditor->formatOverlay);
    setFormatOverlaysShown(true);
    QVERIFY(widget->lineEditor->formatOverlay->isVisible());
    setFormatOverlaysShown(false);
    QVERIFY(widget->lineEditor->formatOverlay->isHidden());
    setFormatOverlaysShown(true);
    widget->setDisplayMode(3);
    QVERIFY2(widget->lineEditor->formatOverlay->isHidden(), "a masked field spreads no characters");
}

void TestFieldFocus::namedDialogIsAnotherActiveWindow()
{
    QWidget main;
    main.setObjectName(QStringLiteral("iNimbrelMainWindow"));
    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QVERIFY(!isOtherNamedWindowActive());
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("QueryDialog"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(isOtherNamedWindowActive());
}

void TestFieldFocus::markerColours_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("queryStatuses");
    QTest::addColumn<int>("reasonStatus");
    QTest::addColumn<int>("required");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("flagged");

    QTest::newRow("plain") << "5" << "" << 0 << 0 << 0 << false;
    QTest::newRow("outstanding query with approved reason") << "5" << "1" << 1 << 0 << 4 << true;
    QTest::newRow("resolved query only") << "5" << "3" << 0 << 0 << 5 << false;
    QTest::newRow("resolved and new query") << "5" << "3,0" << 0 << 0 << 2 << false;
    QTest::newRow("reason pending delete only") << "5" << "" << 4 << 0 << 0 << false;
    QTest::newRow("rejected reason") << "5" << "" << 2 << 0 << 4 << true;
    QTest::newRow("illegal value") << "50" << "" << 0 << 0 << 3 << true;
    QTest::newRow("required and blank") << "" << "" << 0 << 1 << 3 << true;
    QTest::newRow("essential and missing") << "-1" << "" << 0 << 2 << 3 << true;
    QTest::newRow("optional and missing") << "-1" << "" << 0 << 0 << 5 << false;
}

void TestFieldFocus::markerColours()
{
    QFETCH(QString, value);
    QFETCH(QString, queryStatuses);
    QFETCH(int, reasonStatus);
    QFETCH(int, required);
    QFETCH(int, state);
    QFETCH(bool, flagged);

    OneFieldStudy one(Field::Number, [&](Field *f) {
        f->setStore(3);
        f->setLegal(QStringLiteral("1-9"));
        f->setRequired(required);
    });
    one.study.setMissingMap("-1|Not done\n");
    setCurrentStudy(&one.study);
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::NumberLine);
    if (value == QLatin1String("-1"))
        widget->setValueText(value);
    else
        widget->assignValue(value);
    auto record = recordOfPlateOne(value);
    int category = 1;
    for (const QString &status : queryStatuses.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        auto *query = new QC_record(7);
        query->status = status.toUInt();
        query->setCategory(category++);
        record->addQuery(query);
    }
    if (reasonStatus > 0) {
        auto *reason = new RSN_record(7);
        reason->status = uint(reasonStatus);
        record->addReason(reason);
    }
    FieldWidget::updateQcMarker(widget, record.get());
    QCOMPARE(widget->colorState(), state);
    QCOMPARE(widget->flagged, flagged);
}

void TestFieldFocus::constantMissingCodeAfterReset_data()
{
    QTest::addColumn<bool>("essential");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("state");

    QTest::newRow("optional field carries the code") << false << "-1" << 2;
    QTest::newRow("essential field carries nothing") << true << "" << 0;
}

void TestFieldFocus::constantMissingCodeAfterReset()
{
    QFETCH(bool, essential);
    QFETCH(QString, preset);
    QFETCH(int, state);

    OneFieldStudy one(Field::Number, [&](Field *f) {
        f->setStore(3);
        f->setConstant(true);
        f->setConstantValue(QStringLiteral("-1"));
        f->setRequired(essential ? 2 : 0);
    });
    one.study.setMissingMap("-1|Not done\n");
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::NumberLine);
    QCOMPARE(widget->presetMissingCode, preset);
    QCOMPARE(widget->missingCode, preset);
    QCOMPARE(widget->lineEditor->text(), QString());
    QCOMPARE(widget->colorState(), state);
    QCOMPARE(widget->value(), preset);
}

QTEST_MAIN(TestFieldFocus)
#include "tst_fieldfocus.moc"
