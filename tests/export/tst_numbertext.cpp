// When an exported value becomes a workbook number: the number written with the decimals of
// its pattern must be the text itself. The quick reading of the text is compared with
// reading it as a double and writing it again, over a table and a sweep of texts.
#include "export/numbertext.h"
#include "testlocale.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

namespace {

bool byWriting(const QString &text, const QString &pattern)
{
    if (text.isEmpty() || text.size() > 15)
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) && QString::number(value, 'f', NumberText::decimals(pattern)) == text;
}

} // namespace

class tst_NumberText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { applyTestLocale(); }
    void roundTrips_data();
    void roundTrips();
    void sweep();
};

void tst_NumberText::roundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern"); // empty: the text's own pattern
    QTest::addColumn<bool>("number");
    QTest::newRow("whole") << "72" << "" << true;
    QTest::newRow("decimal") << "72.5" << "" << true;
    QTest::newRow("negative") << "-3.25" << "" << true;
    QTest::newRow("zero") << "0" << "" << true;
    QTest::newRow("zero point five") << "0.5" << "" << true;
    QTest::newRow("leading zeros") << "007" << "" << false;
    QTest::newRow("exponent") << "1e5" << "" << false;
    QTest::newRow("plus sign") << "+5" << "" << false;
    QTest::newRow("bare point") << ".5" << "" << false;
    QTest::newRow("trailing point") << "5." << "" << false;
    QTest::newRow("blank inside") << "1 000" << "" << false;
    QTest::newRow("comma decimal") << "2,5" << "" << false;
    QTest::newRow("fifteen characters") << "123456789012345" << "" << true;
    QTest::newRow("sixteen characters") << "1234567890123456" << "" << false;
    QTest::newRow("decimals of the field format") << "12.5" << "99.99" << false;
    QTest::newRow("decimals kept by the format") << "12.50" << "99.99" << true;
    QTest::newRow("fewer decimals than the format") << "12" << "99.9" << false;
    QTest::newRow("negative zero") << "-0" << "" << byWriting("-0", "-0");
    QTest::newRow("negative zero with decimals") << "-0.00" << "" << byWriting("-0.00", "-0.00");
    QTest::newRow("infinity") << "inf" << "" << false;
    QTest::newRow("empty") << "" << "" << false;
}

void tst_NumberText::roundTrips()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, number);
    const QString used = pattern.isEmpty() ? NumberText::pattern(text) : pattern;
    QCOMPARE(NumberText::roundTrips(text, used), number);
    QCOMPARE(NumberText::roundTrips(text, used), byWriting(text, used));
}

// Texts of digits, signs and points in every arrangement agree with reading and writing.
void tst_NumberText::sweep()
{
    QRandomGenerator random(1582);
    const QString alphabet = QStringLiteral("0123456789.-+e ");
    for (int n = 0; n < 200000; ++n) {
        QString text;
        const int length = 1 + int(random.bounded(17));
        for (int i = 0; i < length; ++i) {
            const int pick = int(random.bounded(100));
            text += pick < 80 ? QChar(u'0' + random.bounded(10)) : alphabet.at(10 + pick % 5);
        }
        for (const QString &pattern : {NumberText::pattern(text), QStringLiteral("0.00"), QStringLiteral("0")}) {
            if (NumberText::roundTrips(text, pattern) != byWriting(text, pattern))
                QFAIL(qPrintable(QStringLiteral("\"%1\" with pattern \"%2\"").arg(text, pattern)));
        }
    }
}

QTEST_GUILESS_MAIN(tst_NumberText)
#include "tst_numbertext.moc"
