#include "base/processstate.h"
#include "widgets/aboutdialog.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

// The about dialog: the build date it reads, its texts and the connection lines.
class TestAboutDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildDate_data();
    void buildDate();
    void texts();
};

void TestAboutDialog::buildDate_data()
{
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<QDate>("date");

    QTest::newRow("compiler form") << "Mar  5 2024" << QDate(2024, 3, 5);
    QTest::newRow("December") << "Dec 31 1999" << QDate(1999, 12, 31);
    QTest::newRow("not a month") << "Foo 5 2024" << QDate::currentDate();
    QTest::newRow("no such day") << "Feb 30 2023" << QDate::currentDate();
}

void TestAboutDialog::buildDate()
{
    QFETCH(QString, compiler);
    QFETCH(QDate, date);
    QCOMPARE(AboutDialog::buildDate(compiler), date);
}

void TestAboutDialog::texts()
{
    QApplication::setApplicationName(QStringLiteral("ZTbrowse"));
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    AboutDialog about(nullptr, icon, QImage(306, 36, QImage::Format_ARGB32), QStringLiteral("5.11.2 <beta>"));
    QCOMPARE(about.windowTitle(), QStringLiteral("ZTbrowse - About"));
    const QString build = about.findChild<QLabel *>(QStringLiteral("buildLb"))->text();
    QVERIFY2(build.startsWith(QStringLiteral("<p style='font-size:0.9em'>Version 5.11.2 &lt;beta&gt; (Build: ")),
             qPrintable(build));
    QCOMPARE(about.size(), QSize(500, 280));
    auto *protocol = about.findChild<QLabel *>(QStringLiteral("protocolLb"));
    auto *cipher = about.findChild<QLabel *>(QStringLiteral("cipherLb"));
    QVERIFY(protocol->isHidden() && cipher->isHidden());
    about.setConnectionInfo(QStringLiteral("TLS_AES_256_GCM_SHA384"), QStringLiteral("TLSv1.3"));
    QVERIFY(!protocol->isHidden() && !cipher->isHidden());
    QCOMPARE(protocol->text(), QStringLiteral("<p style='font-size:0.9em'>Protocol: TLSv1.3</p>"));
    QCOMPARE(cipher->text(), QStringLiteral("<p style='font-size:0.9em'>Cipher: TLS_AES_256_GCM_SHA384</p>"));
    about.setConnectionInfo(QString(), QStringLiteral("TLSv1.3"));
    QVERIFY(protocol->isHidden() && cipher->isHidden());
    QVERIFY(about.findChild<QLabel *>(QStringLiteral("rightsLb"))->openExternalLinks());

    setWebMode(true);
    QApplication::setApplicationName(QStringLiteral("ZTdesign"));
    AboutDialog web(nullptr, icon, icon, QStringLiteral("1"));
    setWebMode(false);
    QCOMPARE(web.findChild<QLabel *>(QStringLiteral("rightsLb"))->textInteractionFlags(), Qt::NoTextInteraction);
    QCOMPARE(web.findChild<QLabel *>(QStringLiteral("leftSpacer"))->minimumWidth(), 134);
}

QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
