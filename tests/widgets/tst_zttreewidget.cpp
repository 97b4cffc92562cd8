#include "widgets/roleitemdelegate.h"
#include "widgets/studyitemdelegate.h"
#include "widgets/useritemdelegate.h"
#include "widgets/ztitemdelegate.h"
#include "widgets/zttreewidget.h"
#include "widgets/zttreewidgetitem.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

// The tree widget: item ordering, sorting by header clicks, the navigation it
// only announces, its own row painting and the glyph delegates.
class TestZTtreeWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ordering_data();
    void ordering();
    void orderIsStrictWeak();
    void headerClicks();
    void mouseOnlyAnnounces();
    void keysOnlyAnnounce();
    void alternatingRowsSkipHiddenOnes();
    void selectedRowFrames();
    void tagColours();
    void nullItems();
    void wrapping_data();
    void wrapping();
    void sortingLooseItems();
    void glyphDelegates();
    void rowHeight();
};

namespace {

using Row = QPair<QString, QVariant>; // text, user-role sort value

QStringList textsOf(const ZTtreeWidget &tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts.append(tree.topLevelItem(i)->text(0));
    return texts;
}

void fill(ZTtreeWidget &tree, const QList<Row> &rows)
{
    for (const Row &row : rows) {
        auto *item = new ZTtreeWidgetItem(&tree);
        item->setText(0, row.first);
        if (row.second.isValid())
            item->setData(0, Qt::UserRole, row.second);
    }
}

QList<Row> withRule(const QStringList &texts, const QVariant &rule)
{
    QList<Row> rows;
    for (const QString &text : texts)
        rows.append({text, rule});
    return rows;
}

// The colour the tree paints at a viewport point.
QColor viewportPixel(ZTtreeWidget &tree, const QPoint &at)
{
    return tree.viewport()->grab().toImage().pixelColor(at);
}

} // namespace

void TestZTtreeWidget::ordering_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QStringList>("descending");

    QTest::newRow("plain, code units") << withRule({"b", "B", "a"}, QVariant())
                                       << QStringList{"B", "a", "b"} << QStringList{"b", "a", "B"};
    QTest::newRow("numbers") << withRule({"10", "9", "x"}, 1) << QStringList{"x", "9", "10"}
                             << QStringList{"10", "9", "x"};
    QTest::newRow("998: before the dash") << withRule({"10-1", "9-20", "9"}, 998) << QStringList{"9-20", "9", "10-1"}
                                          << QStringList{"10-1", "9-20", "9"};
    QTest::newRow("999: before the blank") << withRule({"12 b", "3 a"}, 999) << QStringList{"3 a", "12 b"}
                                           << QStringList{"12 b", "3 a"};
    QTest::newRow("996: simple first") << withRule({"zeta", "Simple B", "simple a"}, 996)
                                       << QStringList{"simple a", "Simple B", "zeta"}
                                       << QStringList{"zeta", "Simple B", "simple a"};
    QTest::newRow("997: ZTedits first") << withRule({"Alpha", "ZTedits", "Beta"}, 997)
                                        << QStringList{"ZTedits", "Alpha", "Beta"}
                                        << QStringList{"Beta", "Alpha", "ZTedits"};
    QTest::newRow("995: -DEFAULT- first") << withRule({"b", "-DEFAULT-", "a"}, 995)
                                          << QStringList{"-DEFAULT-", "a", "b"}
                                          << QStringList{"b", "a", "-DEFAULT-"};
    QTest::newRow("994: empty first, then numbers") << withRule({"20", "", "3"}, 994) << QStringList{"", "3", "20"}
                                                    << QStringList{"20", "3", ""};
    QTest::newRow("false value is plain") << withRule({"10", "9"}, 0) << QStringList{"10", "9"}
                                          << QStringList{"9", "10"};
}

void TestZTtreeWidget::ordering()
{
    QFETCH(QList<Row>, rows);
    QFETCH(QStringList, ascending);
    QFETCH(QStringList, descending);
    ZTtreeWidget tree;
    fill(tree, rows);
    tree.sortItems(0, Qt::AscendingOrder);
    QCOMPARE(textsOf(tree), ascending);
    tree.sortItems(0, Qt::DescendingOrder);
    QCOMPARE(textsOf(tree), descending);
    QCOMPARE(tree.sortOrder(), Qt::DescendingOrder);
}

void TestZTtreeWidget::orderIsStrictWeak()
{
    // Items of one column with different rules, as views that mark only some rows.
    ZTtreeWidget tree;
    fill(tree, {{"2", QVariant()}, {"10", QVariant()}, {"3", 1}, {"9-1", 998}, {"-DEFAULT-", 995}, {"", 994},
                {"simple x", 996}, {"ZTedits", 997}, {"5 a", 999}, {"10", 1}});
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        items.append(tree.topLevelItem(i));
    for (const QTreeWidgetItem *a : items) {
        QVERIFY(!(*a < *a));
        for (const QTreeWidgetItem *b : items) {
            QVERIFY2(!(*a < *b && *b < *a), qPrintable(a->text(0) + " <> " + b->text(0)));
            for (const QTreeWidgetItem *c : items) {
                if (*a < *b && *b < *c)
                    QVERIFY2(*a < *c, qPrintable(a->text(0) + " < " + b->text(0) + " < " + c->text(0)));
                const bool abEquivalent = !(*a < *b) && !(*b < *a);
                const bool bcEquivalent = !(*b < *c) && !(*c < *b);
                if (abEquivalent && bcEquivalent)
                    QVERIFY(!(*a < *c) && !(*c < *a));
            }
        }
    }
}

void TestZTtreeWidget::headerClicks()
{
    ZTtreeWidget tree;
    tree.setColumnCount(2);
    for (const auto &[first, second] : QList<QPair<QString, QString>>{{"b", "1"}, {"a", "3"}, {"c", "2"}}) {
        auto *item = new ZTtreeWidgetItem(&tree);
        item->setText(0, first);
        item->setText(1, second);
    }
    tree.sortColumnChanged(0); // the sort column itself: the order flips
    QCOMPARE(tree.sortOrder(), Qt::DescendingOrder);
    QCOMPARE(textsOf(tree), (QStringList{"c", "b", "a"}));
    tree.sortColumnChanged(1); // a new column keeps the order
    QCOMPARE(tree.sortColumn(), 1);
    QCOMPARE(textsOf(tree), (QStringList{"a", "c", "b"}));
    tree.sortColumnChanged(1);
    QCOMPARE(textsOf(tree), (QStringList{"b", "c", "a"}));

    tree.setHeaderSortable(false);
    QVERIFY(!tree.header()->sectionsClickable());
    tree.sortColumnChanged(0);
    QCOMPARE(tree.sortColumn(), 1);
}

void TestZTtreeWidget::mouseOnlyAnnounces()
{
    ZTtreeWidget tree;
    auto *parent = new ZTtreeWidgetItem(&tree);
    parent->setText(0, QStringLiteral("subject"));
    auto *child = new ZTtreeWidgetItem(parent);
    child->setText(0, QStringLiteral("visit"));
    auto *other = new ZTtreeWidgetItem(&tree);
    other->setText(0, QStringLiteral("other"));
    tree.resize(300, 200);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    tree.selectItem(parent);

    QSignalSpy change(&tree, &ZTtreeWidget::AboutToChange);
    QSignalSpy expand(&tree, &ZTtreeWidget::AboutToExpand);
    QSignalSpy collapse(&tree, &ZTtreeWidget::AboutToCollapse);
    QSignalSpy doubled(&tree, &ZTtreeWidget::DoubleClicked);
    const QRect parentRect = tree.visualItemRect(parent);
    const QRect otherRect = tree.visualItemRect(other);
    QWidget *viewport = tree.viewport();

    // On the current item, away from the branch area: nothing.
    QTest::mousePress(viewport, Qt::LeftButton, {}, parentRect.center());
    QCOMPARE(change.count() + expand.count() + collapse.count(), 0);
    // On another item: announced, not done.
    QTest::mousePress(viewport, Qt::LeftButton, {}, otherRect.center());
    QCOMPARE(change.count(), 1);
    QCOMPARE(change.first().first().value<QTreeWidgetItem *>(), other);
    QCOMPARE(tree.currentItem(), parent);
    // In the branch area of the collapsed parent: expansion announced, not done.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(tree.indentation() / 2, parentRect.center().y()));
    QCOMPARE(expand.count(), 1);
    QVERIFY(!parent->isExpanded());
    setTreeItemExpanded(parent, true);
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(tree.indentation() / 2, parentRect.center().y()));
    QCOMPARE(collapse.count(), 1);
    // A double click on the current item: expansion or collapse, then DoubleClicked, no change.
    change.clear();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, parentRect.center());
    QCOMPARE(change.count(), 0);
    QCOMPARE(collapse.count(), 2);
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(doubled.first().at(1).toInt(), 0);
    QVERIFY(parent->isExpanded());
}

void TestZTtreeWidget::keysOnlyAnnounce()
{
    ZTtreeWidget tree;
    QSignalSpy change(&tree, &ZTtreeWidget::AboutToChange);
    QTest::keyClick(&tree, Qt::Key_Down);
    QCOMPARE(change.count(), 0); // an empty tree announces nothing

    fill(tree, withRule({"one", "two", "three"}, QVariant()));
    QTest::keyClick(&tree, Qt::Key_Right);
    QCOMPARE(change.count(), 1); // nothing current: the first item
    QCOMPARE(change.last().first().value<QTreeWidgetItem *>(), tree.topLevelItem(0));

    tree.selectItem(tree.topLevelItem(0));
    change.clear();
    QTest::keyClick(&tree, Qt::Key_Up);
    QTest::keyClick(&tree, Qt::Key_Left);
    QCOMPARE(change.count(), 0); // nothing above the first row
    QTest::keyClick(&tree, Qt::Key_Down);
    QCOMPARE(change.count(), 1);
    QCOMPARE(change.last().first().value<QTreeWidgetItem *>(), tree.topLevelItem(1));
    QCOMPARE(tree.currentItem(), tree.topLevelItem(0));
    tree.selectItem(tree.topLevelItem(2));
    change.clear();
    QTest::keyClick(&tree, Qt::Key_Down);
    QCOMPARE(change.count(), 0); // nothing below the last row

    QSignalSpy returned(&tree, &ZTtreeWidget::ReturnPressed);
    QTest::keyPress(&tree, Qt::Key_Return);
    QTest::sendKeyEvent(QTest::Press, &tree, Qt::Key_Return, QString(), Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&tree, &repeat);
    QCOMPARE(returned.count(), 2); // the repeated press is ignored

    QSignalSpy pageUp(&tree, &ZTtreeWidget::PageUpPressed);
    QSignalSpy pageDown(&tree, &ZTtreeWidget::PageDownPressed);
    QTest::keyClick(&tree, Qt::Key_PageUp);
    QTest::keyClick(&tree, Qt::Key_PageDown);
    QCOMPARE(pageUp.count(), 1);
    QCOMPARE(pageDown.count(), 1);
    QTest::keyClick(&tree, Qt::Key_Home);
    QTest::keyClicks(&tree, QStringLiteral("o"));
    QCOMPARE(tree.currentItem(), tree.topLevelItem(2));
}

void TestZTtreeWidget::alternatingRowsSkipHiddenOnes()
{
    ZTtreeWidget tree;
    QPalette palette = tree.palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    palette.setColor(QPalette::AlternateBase, QColor(200, 220, 240));
    tree.setPalette(palette);
    tree.setAlternatingRowColors(true);
    tree.setHeaderHidden(true);
    fill(tree, withRule({"r0", "r1", "r2", "r3", "r4"}, QVariant()));
    tree.resize(200, 200);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    setTreeItemHidden(tree.topLevelItem(1), true);
    const QList<int> shown{0, 2, 3, 4};
    QList<QColor> colours;
    for (const int row : shown)
        colours.append(viewportPixel(tree, QPoint(100, tree.visualItemRect(tree.topLevelItem(row)).center().y())));
    QCOMPARE(colours.at(0), QColor(255, 255, 255));
    QCOMPARE(colours.at(1), QColor(200, 220, 240));
    QCOMPARE(colours.at(2), QColor(255, 255, 255));
    QCOMPARE(colours.at(3), QColor(200, 220, 240));
}

void TestZTtreeWidget::selectedRowFrames()
{
    ZTtreeWidget tree;
    tree.setHeaderHidden(true);
    fill(tree, withRule({"a", "b"}, QVariant()));
    tree.resize(200, 100);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    auto *item = static_cast<ZTtreeWidgetItem *>(tree.topLevelItem(1));
    tree.selectItem(item);
    const QRect r = tree.visualItemRect(item);
    // The teal frame, 2 pixels wide, along the row's left edge.
    QCOMPARE(viewportPixel(tree, QPoint(1, r.center().y())), QColor(79, 125, 125));
    // Without the branch-row flag the selected row keeps its ordinary background.
    QCOMPARE(viewportPixel(tree, QPoint(150, r.center().y())), tree.palette().color(QPalette::Base));
    item->setBranchRow(true);
    item->setBranchHighlight(true);
    QCOMPARE(viewportPixel(tree, QPoint(150, r.center().y())), tree.palette().color(QPalette::Highlight));
    // The inner line in the Base colour, 3 pixels in.
    QCOMPARE(viewportPixel(tree, QPoint(3, r.center().y())), tree.palette().color(QPalette::Base));
}

void TestZTtreeWidget::tagColours()
{
    ZTtreeWidget tree;
    auto *item = new ZTtreeWidgetItem(&tree);
    QCOMPARE(item->textColor(), tree.palette().color(QPalette::WindowText));
    item->setTag(1);
    QCOMPARE(item->textColor(), tree.palette().color(QPalette::Disabled, QPalette::WindowText));
    item->setTag(2);
    QCOMPARE(item->textColor(), QColor(Qt::red));
    item->setTag(7);
    QCOMPARE(item->textColor(), QColor(Qt::black));
    ZTtreeWidgetItem loose;
    QCOMPARE(loose.textColor(), QColor(Qt::black));
    loose.setTag(1);
    QCOMPARE(loose.textColor(), QColor(Qt::darkGray));
}

void TestZTtreeWidget::nullItems()
{
    ZTtreeWidget tree;
    fill(tree, withRule({"a"}, QVariant()));
    tree.selectItem(tree.topLevelItem(0));
    tree.selectItem(nullptr);
    QVERIFY(!tree.currentItem());
    QVERIFY(!tree.isItemExpanded(nullptr));
    QVERIFY(!tree.isItemHidden(nullptr));
    QVERIFY(!tree.isItemSelected(nullptr));
    QCOMPARE(tree.itemLevel(nullptr), -1);
    QCOMPARE(tree.itemLevel(tree.topLevelItem(0)), 0);
    auto *child = new ZTtreeWidgetItem(tree.topLevelItem(0));
    QCOMPARE(tree.itemLevel(child), 1);
    tree.setItemSelected(nullptr, true);
    setTreeItemExpanded(nullptr, true);
    setTreeItemHidden(nullptr, true);
    setTreeItemText(nullptr, 0, QStringLiteral("x"), true);
    setTreeItemText(child, 0, QStringLiteral("top"), true);
    QCOMPARE(child->text(0), QStringLiteral("top"));
    QCOMPARE(child->textAlignment(0), int(Qt::AlignTop));
}

void TestZTtreeWidget::wrapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("wrapped");

    QTest::newRow("empty") << "" << 50 << "";
    QTest::newRow("width below 10") << "aaaa bbbb cccc" << 9 << "aaaa bbbb cccc";
    QTest::newRow("short enough") << "aaaa bbbb" << 10 << "aaaa bbbb";
    QTest::newRow("break at the last blank") << "aaaa bbbbb cc" << 10 << "aaaa bbbbb\ncc";
    QTest::newRow("blank within the lower third") << "aaaaaaa bbbbbbbbbb" << 10 << "aaaaaaa\nbbbbbbbbbb";
    QTest::newRow("long word broken") << "abcdefghijklmnopqrstuvwxyz" << 10 << "abcdefghij\nklmnopqrs\ntuvwxyz";
}

void TestZTtreeWidget::wrapping()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, wrapped);
    QCOMPARE(wrapText(text, width), wrapped);
}

void TestZTtreeWidget::sortingLooseItems()
{
    QList<QTreeWidgetItem *> items;
    for (const char *text : {"b", "C", "a"}) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, QLatin1String(text));
        items.append(item);
    }
    sortItemList(items, 0);
    QCOMPARE(items.at(0)->text(0), QStringLiteral("C"));
    QCOMPARE(items.at(2)->text(0), QStringLiteral("b"));
    sortItemList(items, 3); // outside the columns: unchanged
    QCOMPARE(items.at(0)->text(0), QStringLiteral("C"));
    qDeleteAll(items);
}

void TestZTtreeWidget::glyphDelegates()
{
    ZTtreeWidget users;
    users.setHeaderHidden(true);
    users.setItemDelegate(new UserItemDelegate(&users));
    auto *set = new ZTtreeWidgetItem(&users);
    set->setValue(1);
    auto *unset = new ZTtreeWidgetItem(&users);
    unset->setValue(0);
    users.resize(200, 100);
    users.show();
    QVERIFY(QTest::qWaitForWindowExposed(&users));
    // The head of the user glyph (x + 7, y + 3, 8, 8) in the rectangle moved by (1, 1).
    const QRect first = users.visualItemRect(set);
    const QColor head = viewportPixel(users, QPoint(first.x() + 12, first.y() + 8));
    QVERIFY2(head.green() > head.red() + 40, qPrintable(head.name()));
    const QRect second = users.visualItemRect(unset);
    const QColor empty = viewportPixel(users, QPoint(second.x() + 12, second.y() + 8));
    QVERIFY2(empty.green() <= empty.red() + 5, qPrintable(empty.name()));

    ZTtreeWidget roles;
    roles.setHeaderHidden(true);
    roles.setItemDelegate(new RoleItemDelegate(&roles));
    auto *locked = new ZTtreeWidgetItem(&roles);
    locked->setValue(1);
    roles.resize(200, 100);
    roles.show();
    QVERIFY(QTest::qWaitForWindowExposed(&roles));
    const QRect lockRect = roles.visualItemRect(locked);
    // The padlock's body in (x + 4, y + 5, 14, 14), filled when locked.
    QCOMPARE(viewportPixel(roles, QPoint(lockRect.x() + 11, lockRect.y() + 15)), QColor(252, 144, 85));

    ZTtreeWidget studies;
    studies.setHeaderHidden(true);
    studies.setItemDelegate(new StudyItemDelegate(&studies));
    auto *study = new ZTtreeWidgetItem(&studies);
    study->setText(0, QStringLiteral("254"));
    study->setValue(1);
    studies.resize(200, 100);
    studies.show();
    QVERIFY(QTest::qWaitForWindowExposed(&studies));
    const QRect card = studies.visualItemRect(study);
    // The small card (x + 5, y + 3, 16, 17) without a logo: the blue plate beside its bars.
    QCOMPARE(viewportPixel(studies, QPoint(card.x() + 6, card.y() + 13)), QColor(115, 201, 239));
}

void TestZTtreeWidget::rowHeight()
{
    ZTtreeWidget tree;
    fill(tree, withRule({"a"}, QVariant()));
    auto *delegate = qobject_cast<ZTitemDelegate *>(tree.itemDelegate());
    QVERIFY(delegate);
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    const QModelIndex index = tree.model()->index(0, 0);
    QVERIFY(delegate->sizeHint(option, index).height() >= 18);
    tree.setRowHeight(40);
    QCOMPARE(delegate->sizeHint(option, index).height(), 40);
    QCOMPARE(tree.iconSize(), QSize(24, 16));
    QCOMPARE(tree.selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!tree.isSortingEnabled());
}

QTEST_MAIN(TestZTtreeWidget)
#include "tst_zttreewidget.moc"
