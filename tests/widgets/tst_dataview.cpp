#include "widgets/dataview.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

// The record data panel: loading lists of queries or reasons, the code it
// announces, stepping, its buttons and its two views.
class TestDataView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameListOnlyAnnounces();
    void newTextsSameCodesKeepTheEntry();
    void newCodesReturnToTheFirst();
    void singleMessage();
    void stepping();
    void sharedCodesShowTheFirst();
    void tableRows();
    void buttonsFollowPermissions();
    void statusToolTipBand();
    void toggleViews();
};

namespace {

const QStringList queries{QStringLiteral("<b>Query:</b> Missing value<br>Field 4<br>Status: New"),
                          QStringLiteral("<b>Query:</b> Illegal value<br>Field 7"),
                          QStringLiteral("<b>Query:</b> Out of range<br>Field 9")};
const QList<int> codes{11, 22, 33};

QComboBox *chooser(DataView &view)
{
    return view.findChild<QComboBox *>(QStringLiteral("comboBox"));
}

QTextBrowser *browser(DataView &view)
{
    return view.findChild<QTextBrowser *>(QStringLiteral("browser"));
}

} // namespace

void TestDataView::sameListOnlyAnnounces()
{
    DataView view;
    QSignalSpy code(&view, &DataView::CodeChanged);
    view.setList(queries, codes);
    QCOMPARE(code.count(), 1);
    QCOMPARE(code.last().first().toInt(), 11);
    chooser(view)->setCurrentIndex(2);
    QCOMPARE(view.currentCode(), 33);
    code.clear();
    view.setList(queries, codes);
    QCOMPARE(code.count(), 1);
    QCOMPARE(code.last().first().toInt(), 33);
    QCOMPARE(chooser(view)->currentIndex(), 2); // nothing reloaded
}

void TestDataView::newTextsSameCodesKeepTheEntry()
{
    DataView view;
    view.setList(queries, codes);
    chooser(view)->setCurrentIndex(1);
    QSignalSpy code(&view, &DataView::CodeChanged);
    QStringList changed = queries;
    changed[1] = QStringLiteral("<b>Query:</b> Illegal value, answered<br>Field 7");
    view.setList(changed, codes);
    QCOMPARE(view.position(), 1);
    QVERIFY(browser(view)->toPlainText().contains(QStringLiteral("answered")));
    QCOMPARE(code.count(), 0); // quietly, with more than one code
}

void TestDataView::newCodesReturnToTheFirst()
{
    DataView view;
    view.setList(queries, codes);
    chooser(view)->setCurrentIndex(2);
    QSignalSpy code(&view, &DataView::CodeChanged);
    view.setList(queries, {44, 55, 66});
    QCOMPARE(view.position(), 0);
    QVERIFY(code.count() >= 1);
    QCOMPARE(code.last().first().toInt(), 44);
}

void TestDataView::singleMessage()
{
    DataView view;
    QSignalSpy code(&view, &DataView::CodeChanged);
    view.showMessages(QString(), QStringLiteral("tip"));
    QCOMPARE(code.count(), 1);
    QCOMPARE(code.last().first().toInt(), 0);
    QCOMPARE(chooser(view)->count(), 0);
    QCOMPARE(browser(view)->toolTip(), QStringLiteral("tip"));
    view.showMessages(QStringLiteral("<b>Note:</b> Saved<br>today"), QString());
    QCOMPARE(chooser(view)->count(), 1);
    QCOMPARE(view.currentCode(), 0);
}

void TestDataView::stepping()
{
    DataView empty;
    empty.slotNextData();
    empty.slotPrevData();
    QCOMPARE(empty.selectCode(5), -1);

    DataView view;
    view.setList(queries, codes);
    view.slotPrevData();
    QCOMPARE(view.position(), 0); // the first stays
    view.slotNextData();
    view.slotNextData();
    QCOMPARE(view.position(), 2);
    view.slotNextData();
    QCOMPARE(view.position(), 2); // the last stays
    QCOMPARE(view.selectCode(22), 1);
    QCOMPARE(view.selectCode(99), 0); // unknown codes fall back to the first entry
}

void TestDataView::sharedCodesShowTheFirst()
{
    DataView view;
    view.setList({QStringLiteral("<b>Reason:</b> First<br>a"), QStringLiteral("<b>Reason:</b> Second<br>b")}, {7, 7});
    chooser(view)->setCurrentIndex(1);
    QCOMPARE(view.position(), 0);
    QVERIFY(browser(view)->toPlainText().contains(QStringLiteral("First")));
}

void TestDataView::tableRows()
{
    DataView view;
    view.setList(queries, codes);
    auto *table = view.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral(" Missing value"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Field 4<br>Status: New"));
    QCOMPARE(table->rowHeight(0), 40); // one "<br>": two lines
    QCOMPARE(table->rowHeight(1), 20);
    view.on_tableWidget_itemClicked(table->item(2, 1));
    QCOMPARE(view.currentCode(), 33);
}

void TestDataView::buttonsFollowPermissions()
{
    DataView view;
    auto *add = view.findChild<QToolButton *>(QStringLiteral("addBtn"));
    auto *edit = view.findChild<QToolButton *>(QStringLiteral("editBtn"));
    auto *del = view.findChild<QToolButton *>(QStringLiteral("deleteBtn"));
    auto *reply = view.findChild<QToolButton *>(QStringLiteral("replyBtn"));
    QVERIFY(!add->isEnabled() && !reply->isEnabled());
    view.slotEnableReasonMenu(true, false, true);
    QVERIFY(add->isEnabled() && !edit->isEnabled() && del->isEnabled());
    QVERIFY(!reply->isEnabled()); // reasons leave the reply button alone
    view.slotEnableQueryMenu(false, true, true, false);
    QVERIFY(!add->isEnabled() && edit->isEnabled() && reply->isEnabled() && !del->isEnabled());
    view.setTitle(QStringLiteral("Query"));
    QCOMPARE(add->toolTip(), QStringLiteral("Add Query"));
    QSignalSpy replies(&view, &DataView::ReplyRequest);
    reply->click();
    QCOMPARE(replies.count(), 1);
}

void TestDataView::statusToolTipBand()
{
    DataView view;
    view.resize(400, 300);
    view.setList(queries, codes);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTextBrowser *text = browser(view);
    const QTextCursor status = text->document()->find(QStringLiteral("Status:"));
    QVERIFY(!status.isNull());
    const QRect line = text->cursorRect(status);
    text->setToolTip(QStringLiteral("Query status"));
    const auto tipAt = [&](int y) {
        QToolTip::hideText();
        QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000); // a tip fades out
        const QPoint at(5, y);
        QHelpEvent help(QEvent::ToolTip, at, text->viewport()->mapToGlobal(at));
        QApplication::sendEvent(text->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(tipAt(line.center().y()), QStringLiteral("Query status"));
    QCOMPARE(tipAt(line.bottom() + 40), QString());

    // Without a status line no tool tip is shown at all.
    view.setList({QStringLiteral("<b>Query:</b> Plain<br>no status here")}, {1});
    QCOMPARE(tipAt(5), QString());
}

void TestDataView::toggleViews()
{
    DataView view;
    auto *stack = view.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QCOMPARE(stack->currentIndex(), 0);
    view.setListControlsVisible(true);
    view.findChild<QToolButton *>(QStringLiteral("btnView"))->click(); // wired by name
    QCOMPARE(stack->currentIndex(), 1);
    view.on_btnView_clicked();
    QCOMPARE(stack->currentIndex(), 0);
}

QTEST_MAIN(TestDataView)
#include "tst_dataview.moc"
