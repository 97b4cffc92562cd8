// The preference record and its dialog: the words from a stored row, single
// attributes set by edit checks at their three scopes, locks, and the dialog's
// own rules (groups that keep one choice, the first opening, OK and Cancel).
#include "shell/preferenceform.h"

#include "widgets/colorpick.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestPreferenceForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void storedRowComesBackAsTheSameWords();
    void attributesAreSetByName_data();
    void attributesAreSetByName();
    void recordScopeValuesLastUntilTheRecordCloses();
    void lockedDateDisplayDisablesItsControls();
    void lockWordLocksOnlyItsSettings();
    void missedCodeWithABarIsDropped();
    void choiceGroupsKeepOneChoice();
    void okAndCancel();
    void firstOpeningCollapsesFiveSections();

private:
    std::unique_ptr<PreferenceForm> form;
};

void TestPreferenceForm::init()
{
    form = std::make_unique<PreferenceForm>();
    form->setCrfTypes({ QStringLiteral("Default"), QStringLiteral("Paper"), QStringLiteral("Web") });
    form->setPreferences(0x500174, 0x110, 0, 0, 15, QString());
}

void TestPreferenceForm::cleanup()
{
    form.reset();
}

void TestPreferenceForm::storedRowComesBackAsTheSameWords()
{
    QCOMPARE(form->preference(), 0x500174);
    QCOMPARE(form->preference2(), 0x110);
    QCOMPARE(form->timeout(), 10);
    QCOMPARE(form->sessionDays(), 15);
    form->computePreferences(false);
    QCOMPARE(form->preference(), 0x500174);
    QCOMPARE(form->preference2(), 0x110);
    QCOMPARE(form->preferLock(), 0);
    QCOMPARE(form->getPreference("ScreenSplit"), QStringLiteral("DataTop"));
    QCOMPARE(form->getPreference("ShowVisit"), QStringLiteral("NumberLabel"));
    QCOMPARE(form->getPreference("BackgroundColor"), QStringLiteral("Black"));
    QCOMPARE(form->getPreference("BackgroundType"), QStringLiteral("Default"));
    QCOMPARE(form->getPreference("NoSuchThing"), QString());

    // A toggling display method cannot open images by itself, and locks that box.
    form->setPreferences(0x1 | 0x20, 0, 0, 7, 3, QStringLiteral("Paper"));
    form->computePreferences(false);
    QCOMPARE(form->preference() & 0x21, 0x1);
    QCOMPARE(form->preferLock(), 0x20);
    QCOMPARE(form->backgroundType(false), QStringLiteral("Paper"));
    QCOMPARE(form->timeout(), 7);
}

void TestPreferenceForm::attributesAreSetByName_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("names and values in any case")
            << "openfirstpage" << "no" << 1 << true << "" << "No";
    QTest::newRow("not yes or no") << "ExpandVisits" << "Maybe" << 1 << false
                                   << "Invalid preference ExpandVisits: Maybe" << "No";
    QTest::newRow("unknown attribute") << "Colour" << "Red" << 1 << false << "Invalid preference attribute: Colour"
                                       << "";
    QTest::newRow("no value") << "ExpandVisits" << "" << 1 << false << "Preference attribute and value are required."
                              << "No";
    QTest::newRow("bad scope") << "ExpandVisits" << "Yes" << 3 << false << "Invalid preference scope specified."
                               << "No";
    QTest::newRow("minutes are cut to whole") << "AutoLogout" << "2.9" << 1 << true << "" << "2";
    QTest::newRow("zero minutes") << "AutoLogout" << "0" << 1 << false << "Invalid preference AutoLogout: 0" << "10";
    QTest::newRow("minutes that are no number")
            << "AutoLogout" << "soon" << 1 << false << "Invalid preference AutoLogout: soon" << "10";
    QTest::newRow("CRF type by its text") << "BackgroundType" << "web" << 1 << true << "" << "Web";
    QTest::newRow("CRF type not offered") << "BackgroundType" << "Fax" << 1 << false
                                          << "Invalid preference BackgroundType: Fax" << "Default";
    QTest::newRow("field names by alias with numbers") << "ShowFieldName" << "NumberUnique" << 1 << true << ""
                                                       << "NumberUnique";
    QTest::newRow("record-scope description") << "ShowFieldName" << "Description" << 0 << true << ""
                                              << "Description";
    QTest::newRow("any text for the subject alias") << "UseSubjectAlias" << "often" << 1 << true << "" << "No";
}

void TestPreferenceForm::attributesAreSetByName()
{
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(int, scope);
    QFETCH(bool, accepted);
    const int before = form->preference();
    QCOMPARE(form->setPreference(attribute, value, scope), accepted);
    QTEST(form->preferenceError(), "error");
    if (!accepted)
        QCOMPARE(form->preference(), before);
    QTEST(form->getPreference(attribute), "readBack");
}

void TestPreferenceForm::recordScopeValuesLastUntilTheRecordCloses()
{
    QSignalSpy changed(form.get(), &PreferenceForm::PreferChanged);
    QSignalSpy minutes(form.get(), &PreferenceForm::AutoLogoutChanged);
    QVERIFY(form->setPreference("ScreenSplit", "DataLeft", 0));
    QCOMPARE(changed.count(), 1);
    const int effective = changed.takeFirst().at(0).toInt();
    QCOMPARE(effective & (0x1 | 0x2 | 0x4 | 0x4000000 | 0x8000000 | 0x10000), 0x2);
    // The user's own value is untouched.
    QVERIFY(form->m_dataTopRb->isChecked());
    QCOMPARE(form->preference() & 0x4, 0x4);
    QCOMPARE(form->getPreference("ScreenSplit"), QStringLiteral("DataLeft"));

    QVERIFY(form->setPreference("AutoLogout", "25", 0));
    QCOMPARE(minutes.takeFirst(), (QVariantList { 25, true }));

    form->clearCurrentPreferences();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.takeFirst().at(0).toInt(), 0x500174);
    QCOMPARE(minutes.takeFirst(), (QVariantList { 10, false }));
    QCOMPARE(form->getPreference("ScreenSplit"), QStringLiteral("DataTop"));
}

void TestPreferenceForm::lockedDateDisplayDisablesItsControls()
{
    QVERIFY(form->setPreference("ShowDateField", "CalendarImpute", 2));
    for (QWidget *control : QList<QWidget *> { form->m_dateDefaultRb, form->m_calendarRb, form->m_julianRb,
                                               form->m_imputeCb })
        QVERIFY(!control->isEnabled());
    QVERIFY(form->m_calendarRb->isChecked());
    QVERIFY(form->m_imputeCb->isChecked());
    QCOMPARE(form->preferLock() & 0x4000, 0x4000);
    QCOMPARE(form->getPreference("ShowDateField"), QStringLiteral("CalendarImpute"));

    // Unlocked again, imputation stays available only with a calendar or julian date.
    QVERIFY(form->setPreference("ShowDateField", "Default", 1));
    QVERIFY(form->m_dateDefaultRb->isEnabled());
    QVERIFY(!form->m_imputeCb->isEnabled());
    QCOMPARE(form->preferLock() & 0x4000, 0);
}

void TestPreferenceForm::lockWordLocksOnlyItsSettings()
{
    form->setPreferences(0x500174, 0x110, 0x4 | 0x80, 10, 15, QString());
    QVERIFY(!form->m_taskPageCb->isEnabled());
    QVERIFY(!form->m_visitNumberRb->isEnabled());
    QVERIFY(form->m_firstPageCb->isEnabled());
    QVERIFY(form->m_languageCb->isEnabled());
    form->computePreferences(false);
    QCOMPARE(form->preferLock(), 0x4 | 0x80);
}

void TestPreferenceForm::missedCodeWithABarIsDropped()
{
    QSignalSpy code(form.get(), &PreferenceForm::MissedCodeChanged);
    QVERIFY(form->setPreference("MissedCode", "N|A", 1));
    QCOMPARE(code.takeFirst().at(0).toString(), QString());
    QVERIFY(form->m_missedSpecifyRb->isChecked());
    QVERIFY(form->m_missedLe->text().isEmpty());
    QVERIFY(form->setPreference("MissedCode", "*", 2));
    QCOMPARE(code.takeFirst().at(0).toString(), QStringLiteral("*"));
    QVERIFY(form->m_missedDefaultRb->isChecked());
    QVERIFY(!form->m_missedFm->isEnabled());
}

void TestPreferenceForm::choiceGroupsKeepOneChoice()
{
    QVERIFY(form->m_visitBothRb->isChecked());
    form->m_visitBothRb->setChecked(false);
    QVERIFY(form->m_visitBothRb->isChecked());
    form->m_visitLabelRb->setChecked(true);
    QVERIFY(!form->m_visitBothRb->isChecked());
    form->computePreferences(false);
    QCOMPARE(form->getPreference("ShowVisit"), QStringLiteral("Label"));

    form->m_toggleRb->setChecked(true);
    QVERIFY(!form->m_autoOpenCb->isChecked());
    QVERIFY(!form->m_autoOpenCb->isEnabled());
    form->m_dataTopRb->setChecked(true);
    QVERIFY(form->m_autoOpenCb->isEnabled());
    QVERIFY(!form->m_autoOpenCb->isChecked());

    form->m_calendarRb->setChecked(true);
    QVERIFY(form->m_imputeCb->isEnabled());
    form->m_dateDefaultRb->setChecked(true);
    QVERIFY(!form->m_imputeCb->isEnabled());

    form->m_timeoutSb->findChild<QLineEdit *>()->clear();
    QEvent release(QEvent::KeyRelease);
    QCoreApplication::sendEvent(form->m_timeoutSb, &release);
    QVERIFY(!form->m_buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
}

void TestPreferenceForm::okAndCancel()
{
    QSignalSpy code(form.get(), &PreferenceForm::MissedCodeChanged);
    QSignalSpy language(form.get(), &PreferenceForm::LanguageChanged);
    form->m_missedDefaultRb->setChecked(true);
    form->slotOk();
    QCOMPARE(code.takeFirst().at(0).toString(), QStringLiteral("*"));
    QCOMPARE(form->missedCode(), QStringLiteral("*"));
    QCOMPARE(language.count(), 0);

    // Cancel restores the confirmed colour and missed code.
    form->setECrfColor(QStringLiteral("#EAEAE1"));
    form->findChild<ColorPick *>(QStringLiteral("m_pick"))->setColor(QStringLiteral("#ff0000"));
    form->m_missedSpecifyRb->setChecked(true);
    form->m_missedLe->setText(QStringLiteral("NA"));
    form->reject();
    QVERIFY(form->m_missedDefaultRb->isChecked());
    QCOMPARE(form->eCrfColor().toLower(), QStringLiteral("#eaeae1"));
}

void TestPreferenceForm::firstOpeningCollapsesFiveSections()
{
    auto shown = [this] {
        QStringList open;
        for (QGroupBox *box : form->findChildren<QGroupBox *>()) {
            if (box->isVisibleTo(form.get()))
                open.append(box->objectName());
        }
        open.sort();
        return open;
    };
    QTimer::singleShot(100, form.get(), [this] { form->reject(); });
    form->exec();
    QCOMPARE(shown(), (QStringList { "m_dataBox", "m_rptViewBox", "m_screenBox" }));
    form->slotShowQc();
    QTimer::singleShot(100, form.get(), [this] { form->reject(); });
    form->exec();
    QCOMPARE(shown(), (QStringList { "m_dataBox", "m_qcBox", "m_rptViewBox", "m_screenBox" }));
}

QTEST_MAIN(TestPreferenceForm)
#include "tst_preferenceform.moc"
