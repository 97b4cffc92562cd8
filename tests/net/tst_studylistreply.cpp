// The study list reply and the chooser lines made from it.
#include "net/studylistreply.h"

#include <QtTest>

class tst_StudyListReply : public QObject
{
    Q_OBJECT

private slots:
    void statusText_data();
    void statusText();
    void linesAreSortedAndPadded();
    void numbersOutsideTheStudyRangeAreDropped_data();
    void numbersOutsideTheStudyRangeAreDropped();
    void onlyOneStudy();
    void availability_data();
    void availability();
};

void tst_StudyListReply::statusText_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("chooserLine");
    QTest::newRow("two fields") << "12|Demo" << "012|Demo|available";
    QTest::newRow("three empty fields") << "12|Demo|||" << "012|Demo|available";
    QTest::newRow("restricted") << "12|Demo||a|b" << "012|Demo|available (restricted):b:a";
    QTest::newRow("restricted by one text") << "12|Demo|||b" << "012|Demo|available (restricted):b:";
    QTest::newRow("not available") << "12|Demo|closed" << "012|Demo|not available:closed";
    QTest::newRow("not available with reason") << "12|Demo|closed|x" << "012|Demo|not available:x:closed";
    QTest::newRow("empty name") << "7|" << "007||available";
    QTest::newRow("name with percent signs") << "7|A %1 %2|%3" << "007|A %1 %2|not available:%3";
}

void tst_StudyListReply::statusText()
{
    QFETCH(QString, line);
    QFETCH(QString, chooserLine);
    QCOMPARE(StudyListReply::chooserLines(line.toUtf8()), QStringList{chooserLine});
}

void tst_StudyListReply::linesAreSortedAndPadded()
{
    const QByteArray body = "254|ATK\n7|Seven\r\n\nlonely\n12|Twelve|locked\n";
    QCOMPARE(StudyListReply::chooserLines(body),
             QStringList({"007|Seven|available", "012|Twelve|not available:locked", "254|ATK|available"}));
}

void tst_StudyListReply::numbersOutsideTheStudyRangeAreDropped_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("zero") << QByteArray("0|All studies");
    QTest::newRow("negative") << QByteArray("-1|Minus");
    QTest::newRow("too large") << QByteArray("1000|Big");
    QTest::newRow("not a number") << QByteArray("x|Name");
    QTest::newRow("empty number") << QByteArray("|Name");
}

void tst_StudyListReply::numbersOutsideTheStudyRangeAreDropped()
{
    QFETCH(QByteArray, line);
    QCOMPARE(StudyListReply::chooserLines("5|Five\n" + line + "\n999|Last\n"),
             QStringList({"005|Five|available", "999|Last|available"}));
}

void tst_StudyListReply::onlyOneStudy()
{
    QCOMPARE(StudyListReply::chooserLines("1|One\n254|ATK\n", 254), QStringList{"254|ATK|available"});
    QVERIFY(StudyListReply::chooserLines("1|One\n", 254).isEmpty());
}

void tst_StudyListReply::availability_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("badge");
    QTest::addColumn<bool>("available");
    QTest::newRow("available") << "available" << 1 << true;
    QTest::newRow("restricted") << "available (restricted):b:a" << 3 << true;
    QTest::newRow("not available") << "not available:closed" << 2 << false;
    QTest::newRow("other text") << "Available" << 2 << false;
}

void tst_StudyListReply::availability()
{
    QFETCH(QString, status);
    QFETCH(int, badge);
    QFETCH(bool, available);
    QCOMPARE(StudyListReply::availability(status), badge);
    QCOMPARE(StudyListReply::isAvailable(status), available);
}

QTEST_GUILESS_MAIN(tst_StudyListReply)
#include "tst_studylistreply.moc"
