#include "records/keytexts.h"

#include <QtTest>

class TestKeyTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void imageIds_data();
    void imageIds();
    void controlNumbers_data();
    void controlNumbers();
    void formatControlNumbers_data();
    void formatControlNumbers();
    void senderText();
    void plateImageNames_data();
    void plateImageNames();
};

void TestKeyTexts::imageIds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("imageId");
    QTest::addColumn<bool>("imageIdText");
    QTest::newRow("no image") << "0000/0000000" << false << true;
    QTest::newRow("stored id") << "2024/0012345" << true << true;
    QTest::newRow("dash in fifth place") << "2024-0012345" << false << false;
    QTest::newRow("R in fifth place") << "2024R0012345" << false << true;
    QTest::newRow("capitals in the middle") << "2024/AB12345" << true << true;
    QTest::newRow("letter at the end") << "2024/001234X" << true << false;
    QTest::newRow("too short") << "2024/001234" << false << false;
}

void TestKeyTexts::imageIds()
{
    QFETCH(QString, text);
    QFETCH(bool, imageId);
    QFETCH(bool, imageIdText);
    QCOMPARE(isImageId(text), imageId);
    QCOMPARE(isImageIdText(text), imageIdText);
}

void TestKeyTexts::controlNumbers_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("number");
    QTest::newRow("2024") << "12" << "240315" << "0001217519";
    QTest::newRow("1999") << "12" << "991231" << "0001205023";
    QTest::newRow("impossible date") << "12" << "240231" << "";
    QTest::newRow("blank site") << "  " << "240315" << "";
    QTest::newRow("blank date") << "12" << "" << "";
    QTest::newRow("long site not cut") << "1234567" << "240315" << "123456717519";
}

void TestKeyTexts::controlNumbers()
{
    QFETCH(QString, site);
    QFETCH(QString, date);
    QFETCH(QString, number);
    QCOMPARE(makeControlNumber(site, date), number);
    if (!number.isEmpty() && site.size() <= 5)
        QCOMPARE(formatControlNumber(number, true), QString::asprintf("%03d-", site.toInt()) + date);
}

void TestKeyTexts::formatControlNumbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("encoded");
    QTest::addColumn<QString>("shown");
    QTest::newRow("encoded") << "0001217519" << true << "012-240315";
    QTest::newRow("day zero") << "0001217504" << true << "0001217504";
    QTest::newRow("too short encoded") << "1234" << true << "1234";
    QTest::newRow("not encoded") << "12240315" << false << "012-240315";
    QTest::newRow("too short plain") << "12345" << false << "12345";
    QTest::newRow("site not a number") << "AB17519" << true << "000-240315";
}

void TestKeyTexts::formatControlNumbers()
{
    QFETCH(QString, number);
    QFETCH(bool, encoded);
    QFETCH(QString, shown);
    QCOMPARE(formatControlNumber(number, encoded), shown);
}

void TestKeyTexts::senderText()
{
    const QString head = QStringLiteral("ZTbrowse Submit PDF:jdoe12345678:"); // 33 bytes with its colons
    QCOMPARE(head.size(), 33);
    const QString file = QString(117, QLatin1Char('f'));
    const QString fitted = fitSenderText(head + file);
    QCOMPARE(fitted.toUtf8().size(), 100);
    QVERIFY(fitted.startsWith(head));
    QVERIFY(fitted.contains(QLatin1String("...")));
    QVERIFY(fitted.endsWith(QLatin1String("fff")));

    QCOMPARE(fitSenderText(QStringLiteral("a|b:c:d")), QStringLiteral("a_b:c:d"));
}

void TestKeyTexts::plateImageNames_data()
{
    QTest::addColumn<quint32>("plate");
    QTest::addColumn<QString>("visit");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("name");
    QTest::newRow("plate and visit") << 7u << "12" << "" << "plt007_12";
    QTest::newRow("suffix without visit number") << 7u << "x" << " a " << "plt007_all_a";
    QTest::newRow("plate only") << 7u << "x" << "" << "plt007";
    QTest::newRow("visit and suffix") << 123u << "3" << "b" << "plt123_3_b";
    QTest::newRow("plate zero") << 0u << "1" << "" << "";
}

void TestKeyTexts::plateImageNames()
{
    QFETCH(quint32, plate);
    QFETCH(QString, visit);
    QFETCH(QString, suffix);
    QFETCH(QString, name);
    QCOMPARE(plateImageName(plate, visit, suffix), name);
}

QTEST_APPLESS_MAIN(TestKeyTexts)
#include "tst_keytexts.moc"
