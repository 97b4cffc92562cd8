// The Field menu of the data page as the user meets it: signed in at the local
// study server with the demo study open in the main window, a page opened in
// the record view and one field after another focused. The query and reason
// entries follow the focused field (its queries, its reason, whether it is a
// key field) and the record panel's buttons hear the same states; with no
// field focused nothing acts on a field.
#include "browsedemoshared.h"
#include "fields/fieldwidget.h"
#include "menus/datamenu.h"
#include "menus/edcmenu.h"
#include "menus/fieldmenurules.h"
#include "navigation/recordtree.h"
#include "recordview/dataform.h"
#include "recordview/datawidget.h"
#include "recordview/imgview.h"
#include "shell/tabform.h"
#include "shell/zazid.h"
#include "studyserverfixture.h"

#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The entries in the order the states are written below.
const DataMenu::FieldEntry kEntries[] = {
    DataMenu::FieldRevertEntry,   DataMenu::FieldAddReasonEntry, DataMenu::FieldEditReasonEntry,
    DataMenu::FieldDeleteReasonEntry, DataMenu::FieldReplyEntry, DataMenu::FieldAddQueryEntry,
    DataMenu::FieldEditQueryEntry, DataMenu::FieldDeleteQueryEntry,
};

} // namespace

class TestFieldMenuRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void addableProblemsCount_data();
    void addableProblemsCount();
    void entriesFollowTheFocusedField_data();
    void entriesFollowTheFocusedField();
    void noFocusedFieldLeavesEveryEntryOff();
    void changedFieldOffersRevertAndItsProperties();
    void cleanup();

private:
    // "1" for each enabled entry of kEntries, "0" otherwise, then the
    // missing-value submenu.
    QString enabledStates() const;
    DataMenu *menu() const { return window->menuSets()->dataMenu(); }

    StudyServerFixture server {StudyServerFixture::Stateful};
    std::unique_ptr<ZAzid> window;
    DataForm *data = nullptr;
};

void TestFieldMenuRules::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    window = BrowseDemo::signedInWindow(server);
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->tabForm() && window->tabForm()->isVisible(), 60000);
    data = window->tabForm()->dataPage();
    QVERIFY(data && data->isVisible());
}

void TestFieldMenuRules::cleanupTestCase()
{
    if (data)
        data->recordTree()->releaseLocks(false);
    window.reset();
}

void TestFieldMenuRules::cleanup()
{
    // A changed page left behind would ask to be saved at the next opening.
    if (data) {
        data->recordTree()->setPageChanged(false);
        data->recordView()->modified = false;
    }
}

QString TestFieldMenuRules::enabledStates() const
{
    QString states;
    for (DataMenu::FieldEntry entry : kEntries)
        states += menu()->fieldActions().at(entry)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    states += QLatin1Char(' ');
    states += menu()->missingMenu()->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return states;
}

void TestFieldMenuRules::addableProblemsCount_data()
{
    QTest::addColumn<QList<int>>("used");
    QTest::addColumn<QList<int>>("candidates");
    QTest::addColumn<QList<int>>("known");
    QTest::addColumn<int>("count");
    QTest::newRow("nothing barred") << QList<int>{1} << QList<int>() << QList<int>{1, 2, 3} << 0;
    QTest::newRow("page categories never count") << QList<int>() << QList<int>{21, 22, 23, 2}
                                                 << QList<int>{2, 21, 22, 23} << 1;
    QTest::newRow("used and unknown codes never count") << QList<int>{2} << QList<int>{2, 3, 9}
                                                         << QList<int>{1, 2, 3} << 1;
}

void TestFieldMenuRules::addableProblemsCount()
{
    QFETCH(QList<int>, used);
    QFETCH(QList<int>, candidates);
    QFETCH(QList<int>, known);
    QFETCH(int, count);
    QCOMPARE(FieldMenuRules::countAddableProblems(used, candidates, known), count);
}

void TestFieldMenuRules::entriesFollowTheFocusedField_data()
{
    QTest::addColumn<qint64>("subject");
    QTest::addColumn<int>("visit");
    QTest::addColumn<int>("plate");
    QTest::addColumn<int>("field");
    // revert, add/edit/delete reason, reply, add/edit/delete query; missing submenu
    QTest::addColumn<QString>("states");
    QTest::newRow("field with an open query") << qint64(1001) << 1 << 2 << 9 << QStringLiteral("01001011 1");
    QTest::newRow("field without query or reason") << qint64(1001) << 1 << 2 << 10 << QStringLiteral("01000100 1");
    QTest::newRow("field with a reason") << qint64(1002) << 0 << 1 << 8 << QStringLiteral("00110100 1");
    QTest::newRow("subject key field") << qint64(1001) << 1 << 2 << 6 << QStringLiteral("00000100 0");
}

void TestFieldMenuRules::entriesFollowTheFocusedField()
{
    QFETCH(qint64, subject);
    QFETCH(int, visit);
    QFETCH(int, plate);
    QFETCH(int, field);
    QFETCH(QString, states);
    QVERIFY(data->openPage(1, subject, visit, plate));
    QVERIFY(data->recordView()->currentCanvas());
    QSignalSpy queries(menu(), &RecordPageMenu::EnableQueryMenu);
    data->slotFieldSelected(field);
    FieldWidget *focused = data->recordView()->currentCanvas()->fieldWidgetForNumber(field);
    QVERIFY(focused);
    QCOMPARE(menu()->currentField(), focused);
    QCOMPARE(enabledStates(), states);
    // The record panel hears the states the menu shows.
    QVERIFY(!queries.isEmpty());
    const QList<QVariant> told = queries.last();
    QCOMPARE(told.at(0).toBool(), states.at(5) == QLatin1Char('1'));
    QCOMPARE(told.at(1).toBool(), states.at(6) == QLatin1Char('1'));
    QCOMPARE(told.at(2).toBool(), states.at(4) == QLatin1Char('1'));
    QCOMPARE(told.at(3).toBool(), states.at(7) == QLatin1Char('1'));
}

void TestFieldMenuRules::noFocusedFieldLeavesEveryEntryOff()
{
    QVERIFY(data->openPage(1, 1001, 1, 2));
    data->slotFieldSelected(9);
    QVERIFY(menu()->currentField());
    QSignalSpy reasons(menu(), &RecordPageMenu::EnableReasonMenu);
    QSignalSpy missing(menu(), &RecordPageMenu::MarkMissingEnabled);
    data->recordTree()->closeCurrentPage();
    QCOMPARE(menu()->currentField(), nullptr);
    QCOMPARE(enabledStates(), QStringLiteral("00000000 0"));
    QVERIFY(!menu()->fieldActions().at(DataMenu::FieldPropertiesEntry)->isEnabled());
    QVERIFY(!menu()->fieldActions().at(DataMenu::FieldHistoryEntry)->isEnabled());
    QVERIFY(!reasons.isEmpty());
    QCOMPARE(reasons.last(), (QList<QVariant>{false, false, false}));
    QCOMPARE(missing.last(), QList<QVariant>{false});
}

void TestFieldMenuRules::changedFieldOffersRevertAndItsProperties()
{
    QVERIFY(data->openPage(1, 1001, 1, 2));
    const QList<QAction *> &entries = menu()->fieldActions();
    data->slotFieldSelected(10);
    QVERIFY(entries.at(DataMenu::FieldPropertiesEntry)->isEnabled());
    QVERIFY(!entries.at(DataMenu::FieldRevertEntry)->isEnabled());
    FieldWidget *height = data->recordView()->currentCanvas()->fieldWidgetForNumber(10);
    QVERIFY(height->assignValue(QStringLiteral("176")).isEmpty());
    height->modified = true;
    Q_EMIT height->ValueChanged(height);
    data->slotFieldSelected(11);
    QVERIFY(!entries.at(DataMenu::FieldRevertEntry)->isEnabled());
    data->slotFieldSelected(10);
    QVERIFY(entries.at(DataMenu::FieldRevertEntry)->isEnabled());
}

QTEST_MAIN(TestFieldMenuRules)
#include "tst_fieldmenurules.moc"
