#include "widgets/zteditmenu.h"

#include <QAction>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

// The edit context menu: which entries it enables, and the "|" and plain-text
// guards on typing and pasting.
class TestZTeditMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutEditorAllInert();
    void lineEditorEntries();
    void textEditorEntries();
    void menuPaste_data();
    void menuPaste();
    void pipeKeysAndPasteKeys();
    void readOnlyRefusesPaste();
};

namespace {

QMap<QString, bool> enabledEntries(ZTeditMenu &menu)
{
    menu.slotAboutToShow();
    QMap<QString, bool> entries;
    for (QAction *action : menu.menu()->actions()) {
        if (!action->isSeparator())
            entries.insert(action->text().section(QLatin1Char('\t'), 0, 0), action->isEnabled());
    }
    return entries;
}

} // namespace

void TestZTeditMenu::withoutEditorAllInert()
{
    ZTeditMenu menu;
    QStringList texts;
    for (QAction *action : menu.menu()->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts.size(), 9);
    QCOMPARE(texts.at(0), QStringLiteral("&Undo\t") + QKeySequence(QStringLiteral("Ctrl+Z")).toString(QKeySequence::NativeText));
    QCOMPARE(texts.at(1), QStringLiteral("&Redo\t") + QKeySequence(QStringLiteral("Ctrl+Y")).toString(QKeySequence::NativeText));
    QCOMPARE(texts.at(2), QStringLiteral("-"));
    QCOMPARE(texts.at(6), QStringLiteral("Clear"));
    QCOMPARE(texts.at(7), QStringLiteral("-"));
    for (const bool enabled : enabledEntries(menu))
        QVERIFY(!enabled);

    QWidget other;
    other.show();
    menu.setEditor(&other);
    for (const bool enabled : enabledEntries(menu))
        QVERIFY(!enabled);
    menu.slotPaste(); // inert, no crash
    menu.slotSelectAll();
}

void TestZTeditMenu::lineEditorEntries()
{
    QLineEdit edit;
    edit.show();
    ZTeditMenu menu(&edit);
    menu.setEditor(&edit);
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    auto entries = enabledEntries(menu);
    QVERIFY(!entries.value("&Undo") && !entries.value("Cu&t") && !entries.value("Clear"));
    QVERIFY(entries.value("&Paste"));
    QVERIFY(!entries.value("Select All"));

    edit.setText(QStringLiteral("text"));
    entries = enabledEntries(menu);
    QVERIFY(entries.value("Clear") && entries.value("Select All"));
    edit.selectAll();
    entries = enabledEntries(menu);
    QVERIFY(!entries.value("Select All")); // already wholly selected
    QVERIFY(entries.value("Cu&t") && entries.value("&Copy"));
    edit.setReadOnly(true);
    entries = enabledEntries(menu);
    QVERIFY(!entries.value("Cu&t") && entries.value("&Copy") && !entries.value("&Paste") && !entries.value("Clear"));
    menu.slotClear();
    QCOMPARE(edit.text(), QStringLiteral("text"));
}

void TestZTeditMenu::textEditorEntries()
{
    QTextEdit edit;
    edit.show();
    ZTeditMenu menu(&edit);
    menu.setEditor(&edit);
    edit.setPlainText(QStringLiteral("line one\nline two"));
    auto entries = enabledEntries(menu);
    QVERIFY(!entries.value("Clear")); // only while something is selected
    QVERIFY(entries.value("Select All"));
    QTextCursor cursor = edit.textCursor();
    cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    entries = enabledEntries(menu);
    QVERIFY(entries.value("Clear"));
    menu.slotClear();
    QVERIFY(edit.toPlainText().isEmpty()); // yet it clears the whole text
}

void TestZTeditMenu::menuPaste_data()
{
    QTest::addColumn<bool>("noPipes");
    QTest::addColumn<bool>("plainText");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("result");

    QTest::newRow("pipe refused") << true << false << "a|b" << "";
    QTest::newRow("pipe allowed") << false << false << "a|b" << "a|b";
    QTest::newRow("plain: tab refused") << false << true << "a\tb" << "";
    QTest::newRow("plain: line break refused") << false << true << "a\nb" << "";
    QTest::newRow("plain: e acute refused") << false << true << QString::fromUtf8("é") << "";
    QTest::newRow("plain: ASCII pasted") << false << true << "abc 123" << "abc 123";
    QTest::newRow("not plain: e acute pasted") << false << false << QString::fromUtf8("é") << QString::fromUtf8("é");
}

void TestZTeditMenu::menuPaste()
{
    QFETCH(bool, noPipes);
    QFETCH(bool, plainText);
    QFETCH(QString, clipboard);
    QFETCH(QString, result);
    QLineEdit edit;
    edit.show();
    ZTeditMenu menu(&edit, noPipes, plainText);
    menu.setEditor(&edit);
    QApplication::clipboard()->setText(clipboard);
    menu.slotPaste();
    QCOMPARE(edit.text(), result);
}

void TestZTeditMenu::pipeKeysAndPasteKeys()
{
    QLineEdit edit;
    edit.show();
    ZTeditMenu menu(&edit, true, true);
    menu.setEditor(&edit);
    QTest::keyClicks(&edit, QStringLiteral("a|b"));
    QCOMPARE(edit.text(), QStringLiteral("ab"));
    // Typed characters are not held to plain ASCII.
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"));
    QApplication::sendEvent(&edit, &accented);
    QCOMPARE(edit.text(), QString::fromUtf8("abé"));
    QApplication::clipboard()->setText(QStringLiteral("x|y"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QString::fromUtf8("abé"));
    QApplication::clipboard()->setText(QStringLiteral("\tz"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier); // the keys paste by themselves
    QCOMPARE(edit.text(), QString::fromUtf8("abé\tz"));

    QTextEdit text;
    text.show();
    ZTeditMenu textMenu(&text, true);
    textMenu.setEditor(&text);
    QApplication::clipboard()->setText(QStringLiteral("p|q"));
    QTest::keyClick(&text, Qt::Key_Insert, Qt::ShiftModifier);
    QVERIFY(text.toPlainText().isEmpty());
}

void TestZTeditMenu::readOnlyRefusesPaste()
{
    QLineEdit edit(QStringLiteral("kept"));
    edit.setReadOnly(true);
    edit.show();
    ZTeditMenu menu(&edit);
    menu.setEditor(&edit);
    QApplication::clipboard()->setText(QStringLiteral("new"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    menu.slotPaste();
    QCOMPARE(edit.text(), QStringLiteral("kept"));
}

QTEST_MAIN(TestZTeditMenu)
#include "tst_zteditmenu.moc"
