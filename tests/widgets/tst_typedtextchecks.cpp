#include "widgets/pipekeyfilter.h"
#include "widgets/typedtextchecks.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

class TestTypedTextChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptableText_data();
    void acceptableText();
    void pipeProperty();
    void keyFilterKeepsThePipeOut();
};

void TestTypedTextChecks::acceptableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pipeForbidden");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<bool>("acceptable");

    QTest::newRow("empty") << "" << true << true << true;
    QTest::newRow("plain") << "Value 12" << true << true << true;
    QTest::newRow("accented letter") << QString::fromUtf8("caf\xC3\xA9") << false << false << false;
    QTest::newRow("tab without strict") << "a\tb" << false << false << true;
    QTest::newRow("tab with strict") << "a\tb" << false << true << false;
    QTest::newRow("pipe forbidden") << "a|b" << true << false << false;
    QTest::newRow("pipe allowed") << "a|b" << false << false << true;
    QTest::newRow("CJK") << QString::fromUtf8("\xE4\xB8\x80") << false << false << false;
}

void TestTypedTextChecks::acceptableText()
{
    QFETCH(QString, text);
    QFETCH(bool, pipeForbidden);
    QFETCH(bool, strict);
    QFETCH(bool, acceptable);
    QCOMPARE(isAcceptableText(text, pipeForbidden, strict), acceptable);
}

void TestTypedTextChecks::pipeProperty()
{
    QObject object;
    QVERIFY(!widgetAllowsPipe(&object));
    QVERIFY(!widgetAllowsPipe(nullptr));
    setAllowPipe(&object, true);
    QVERIFY(widgetAllowsPipe(&object));
    setAllowPipe(&object, false);
    QVERIFY(!widgetAllowsPipe(&object));
    setAllowPipe(nullptr, true);
    QVERIFY(rejectPipeText(QStringLiteral("a|b"), false));
    QVERIFY(!rejectPipeText(QStringLiteral("a|b"), true));
}

void TestTypedTextChecks::keyFilterKeepsThePipeOut()
{
    PipeKeyFilter filter;
    qApp->installEventFilter(&filter);
    QLineEdit edit;
    QLineEdit allowing;
    setAllowPipe(&allowing, true);

    QTest::keyClicks(&edit, QStringLiteral("a|b"));
    QCOMPARE(edit.text(), QStringLiteral("ab"));
    QTest::keyClicks(&allowing, QStringLiteral("a|b"));
    QCOMPARE(allowing.text(), QStringLiteral("a|b"));

    QGuiApplication::clipboard()->setText(QStringLiteral("x|y"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("ab"));
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit.text(), QStringLiteral("ab"));

    QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("abxy"));

    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("|"));
    QCoreApplication::sendEvent(&edit, &composed);
    QCOMPARE(edit.text(), QStringLiteral("abxy"));
    qApp->removeEventFilter(&filter);
}

QTEST_MAIN(TestTypedTextChecks)
#include "tst_typedtextchecks.moc"
