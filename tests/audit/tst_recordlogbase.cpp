#include "../model/modelbuilder.h"

#include "audit/recordlogbase.h"
#include "model/fieldcodings.h"

#include <QtTest>

namespace {

// One audit line of subject 1001, visit 0, plate 1.
QByteArray line(const QString &action, const QString &time, int type, int attribute, int status, int field,
                const QString &oldValue, const QString &newValue, const QString &code = {}, int level = 1)
{
    return QStringLiteral("%1|20261201|%2|alice|1001|0|1|%3|%4|%5|%6|0|%7||%8|%9|%10|F%10||\n")
        .arg(action, time)
        .arg(type)
        .arg(attribute)
        .arg(status)
        .arg(level)
        .arg(code, oldValue, newValue)
        .arg(field)
        .toUtf8();
}

} // namespace

// Plate 1 holds a number (audit field 8), a text (9) and a choice coded 0 "No", 1 "Yes" (10).
class tst_RecordLogBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void historyLines_data();
    void historyLines();
    void normalizeNumberText_data();
    void normalizeNumberText();

private:
    Study *study = nullptr;
};

void tst_RecordLogBase::initTestCase()
{
    study = new Study;
    Module *module = ModelBuilder::module(study, "M");
    ModelBuilder::moduleField(module, ModelBuilder::style(study, "SimpleNumber", 1), "N");
    ModelBuilder::moduleField(module, ModelBuilder::style(study, "SimpleString", 2), "S");
    Field *choice = ModelBuilder::moduleField(module, ModelBuilder::style(study, "SimpleChoice", 5), "C");
    FieldCodings codings;
    codings.setCode(0, 0);
    codings.setLabel(0, "No");
    codings.setCode(1, 1);
    codings.setLabel(1, "Yes");
    choice->setCodings(codings);
    auto *plate = new Plate(study);
    plate->setNumber(1);
    ModelBuilder::place(plate, module, 3);
    QCOMPARE(plate->getField(9)->getBoxCode(0), qint16(0));
}

void tst_RecordLogBase::cleanupTestCase()
{
    delete study;
}

void tst_RecordLogBase::historyLines_data()
{
    QTest::addColumn<QByteArray>("audit");
    QTest::addColumn<QStringList>("expected"); // field, verb, value and resolution of each line

    QTest::newRow("same number written differently") << line("C", "100000", 0, 0, 1, 8, "1.50", "1.5") << QStringList();
    QTest::newRow("same text written differently")
        << line("C", "100000", 0, 0, 1, 9, "1.50", "1.5") << QStringList{"0009 modified 1.5 "};
    QTest::newRow("sign of a number") << line("C", "100000", 0, 0, 1, 8, "-5", "5") << QStringList{"0008 modified 5 "};
    QTest::newRow("choice from its first code to empty") << line("C", "100000", 0, 0, 1, 10, "0", "") << QStringList();
    QTest::newRow("new choice of its first code") << line("N", "100000", 0, 0, 1, 10, "", "0") << QStringList();
    QTest::newRow("blank to a value is entered") << line("C", "100000", 0, 0, 1, 9, "", "3") << QStringList{"0009 entered 3 "};
    QTest::newRow("field outside the plate") << line("N", "100000", 0, 0, 1, 11, "", "3") << QStringList();
    QTest::newRow("query 1 to 2") << line("C", "100000", 1, 1, 2, 8, "1", "2", "3") << QStringList();
    QTest::newRow("query 4 to 1") << line("C", "100000", 1, 1, 1, 8, "4", "1", "3") << QStringList{"0008 modified 1 "};
    QTest::newRow("query 0 to 1") << line("C", "100000", 1, 1, 1, 8, "0", "1", "3")
                                  << QStringList{"0008 no longer resolved 1 "};
    QTest::newRow("query 1 to 5") << line("C", "100000", 1, 1, 5, 8, "1", "5", "3")
                                  << QStringList{"0008 resolved 5 corrected"};
    QTest::newRow("reason approved") << line("C", "100000", -1, 1, 1, 9, "3", "1", "R") << QStringList{"0009 approved  "};
    QTest::newRow("newest first within a field")
        << line("N", "100000", 0, 0, 1, 9, "", "a") + line("C", "110000", 0, 0, 1, 9, "a", "b")
        << QStringList{"0009 modified b ", "0009 entered a "};
}

void tst_RecordLogBase::historyLines()
{
    QFETCH(QByteArray, audit);
    QFETCH(QStringList, expected);

    RecordLogBase base;
    base.setStudy(study);
    base.load(1001, 0, 1, &audit);
    QStringList found;
    for (const QString &history : base.historyLines) {
        const QStringList c = history.split('|');
        QCOMPARE(c.size(), 13);
        found << QStringLiteral("%1 %2 %3 %4").arg(c[0], c[5], c[11], c[12]);
    }
    QCOMPARE(found, expected);
}

void tst_RecordLogBase::normalizeNumberText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normal");
    QTest::newRow("plus and zeros") << "+007.500" << "7.5";
    QTest::newRow("minus and zeros") << "-0012" << "-12";
    QTest::newRow("leading point") << ".50" << "0.5";
    QTest::newRow("minus zero") << "-0.0" << "0.0";
    QTest::newRow("one zero") << "000" << "0";
    QTest::newRow("not a number") << "12a" << "12a";
    QTest::newRow("empty") << "" << "";
}

void tst_RecordLogBase::normalizeNumberText()
{
    QFETCH(QString, text);
    QFETCH(QString, normal);
    QCOMPARE(RecordLogBase::normalizeNumberText(text), normal);
}

QTEST_GUILESS_MAIN(tst_RecordLogBase)
#include "tst_recordlogbase.moc"
