// The record-selection expressions of plate and module exports over the demo study's
// columns: how variables name columns, how values are read, and which records match.
#include "demostudy.h"
#include "export/exportrecord.h"
#include "export/modeval.h"
#include "export/modfield.h"
#include "export/modreffieldmap.h"
#include "export/plteval.h"
#include "records/pltfield.h"
#include "records/pltfieldmap.h"
#include "export/pltmodrefmap.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"
#include "testlocale.h"

#include <QtTest>

namespace {

// Vital signs of subject 1001 at visit 1 (weight 72.5), one with an empty weight, one with
// a missing-value code, and subject 2002 with a weight of 40.
const QString vitals1001 = QStringLiteral(
    "1|1|0000/0000000|254|2|1|1001|2026/03/09|09:30|72.5|175|128|82|68|Fasting|1|26/03/09 09:40:00|26/03/09 09:40:00|");
const QString vitalsEmpty = QStringLiteral(
    "1|1|0000/0000000|254|2|10|1001|2026/03/16|10:05||175|135|88||Pulse not taken|1|26/03/16 10:10:00|26/03/16 10:12:00|");
const QString vitalsCoded = QStringLiteral(
    "1|1|0000/0000000|254|2|11|1001|2026/03/23|10:05|.U|175|135|88|70||1|26/03/23 10:10:00|26/03/23 10:12:00|");
const QString vitals2002 = QStringLiteral(
    "2|1|0000/0000000|254|2|1|2002|2026/04/10|08:00|40.0|160|110|70|60||1|26/04/10 08:10:00|26/04/10 08:10:00|");
const QString events1002 = QStringLiteral(
    "1|1|0000/0000000|254|4|1|1002|Headache|1|0|35|2026/03/10|Nausea|2|0|20|2026/03/11|1|26/03/12 09:00:00|26/03/12 09:00:00|");

} // namespace

class tst_ExportEval : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void plateExpressions_data();
    void plateExpressions();
    void setExpressionMessages_data();
    void setExpressionMessages();
    void subjectAliasesCompareAsText();
    void moduleExpressions();
    void noDefinitionsNoMatch();
    void recordLines_data();
    void recordLines();

private:
    std::unique_ptr<Study> m_study;
    std::unique_ptr<PltFieldMap> m_layouts;
};

void tst_ExportEval::initTestCase()
{
    applyTestLocale();
    QString error;
    m_study = DemoStudy::load(QStringLiteral("tester"), &error);
    QVERIFY2(m_study, qPrintable(error));
    m_layouts = std::make_unique<PltFieldMap>(m_study.get());
    m_layouts->add(new PltField(2));
    m_layouts->add(new PltField(4));
}

void tst_ExportEval::plateExpressions_data()
{
    QTest::addColumn<int>("plate");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("matches");

    QTest::newRow("subject above 1001") << 2 << "$(PID) > 1001" << vitals2002 << true;
    QTest::newRow("subject not above 1001") << 2 << "$(PID) > 1001" << vitals1001 << false;
    QTest::newRow("by alias") << 2 << "$(ZTstatus2) == 2" << vitals2002 << true;
    QTest::newRow("real weight") << 2 << "$(WEIGHT) > 72.4 && $(WEIGHT) < 72.6" << vitals1001 << true;
    QTest::newRow("weight below 50") << 2 << "$(WEIGHT) < 50" << vitals2002 << true;
    QTest::newRow("empty weight is never below 50") << 2 << "$(WEIGHT) < 50" << vitalsEmpty << false;
    QTest::newRow("empty weight is never above 50") << 2 << "$(WEIGHT) >= 50" << vitalsEmpty << false;
    QTest::newRow("empty weight is not unequal") << 2 << "$(WEIGHT) != 72.5" << vitalsEmpty << false;
    QTest::newRow("missing-value code is never below 50") << 2 << "$(WEIGHT) < 50" << vitalsCoded << false;
    QTest::newRow("empty pulse in an or") << 2 << "$(PULSE) > 200 || $(PID) == 1001" << vitalsEmpty << true;
    QTest::newRow("integer height") << 2 << "$(HEIGHT) == 175" << vitals1001 << true;
    QTest::newRow("date as day number") << 2 << "$(VISDT) == julian(\"2026/03/09\")" << vitals1001 << true;
    QTest::newRow("date after") << 2 << "$(VISDT) > julian(\"2026/04/01\")" << vitals2002 << true;
    QTest::newRow("text contains") << 2 << "$(COMMENT) ~ \"Pulse\"" << vitalsEmpty << true;
    QTest::newRow("empty text is an empty text") << 2 << "$(COMMENT) == \"\"" << vitals2002 << true;
    QTest::newRow("literal 1 selects") << 2 << "1" << vitals1001 << true;
    QTest::newRow("literal 0 does not") << 2 << "0" << vitals1001 << false;
    QTest::newRow("a text selects") << 2 << "\"x\"" << vitals1001 << true;
    QTest::newRow("run-time error does not select") << 2 << "$(PID) / 0 > 1" << vitals1001 << false;
    QTest::newRow("first instance by name") << 4 << "$(AETERM) == \"Headache\"" << events1002 << true;
    QTest::newRow("second instance by position") << 4 << "$(13:AETERM) == \"Nausea\"" << events1002 << true;
    QTest::newRow("second instance by alias") << 4 << "$(AESEV2) == 2 && $(AESEV1) == 1" << events1002 << true;
}

void tst_ExportEval::plateExpressions()
{
    QFETCH(int, plate);
    QFETCH(QString, expression);
    QFETCH(QString, line);
    QFETCH(bool, matches);
    PltEval eval(m_study.get());
    eval.setColumns(m_layouts->field(plate));
    QVERIFY2(eval.setExpression(expression), qPrintable(eval.message()));
    ExportRecord record;
    record.read(line);
    QCOMPARE(eval.matches(record), matches);
}

void tst_ExportEval::setExpressionMessages_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "No expression specified";
    QTest::newRow("syntax") << "$(PID) >" << "Expression: syntax error";
    QTest::newRow("unknown field") << "$(AGE) > 18" << "Expression: field '$(AGE)' not found";
    QTest::newRow("wrong case") << "$(pid) > 1" << "Expression: field '$(pid)' not found";
    QTest::newRow("assignment") << "$(PID) = 5" << "Expression: syntax error";
}

void tst_ExportEval::setExpressionMessages()
{
    QFETCH(QString, expression);
    QFETCH(QString, message);
    PltEval eval(m_study.get());
    eval.setColumns(m_layouts->field(2));
    QVERIFY(!eval.setExpression(expression));
    QCOMPARE(eval.message(), message);
}

void tst_ExportEval::subjectAliasesCompareAsText()
{
    PltEval eval(m_study.get());
    eval.setColumns(m_layouts->field(2));
    QVERIFY(eval.setExpression(QStringLiteral("$(PID) == \"NS-001\"")));
    ExportRecord record;
    record.read(vitals1001);
    QVERIFY(!eval.matches(record));
    m_study->setUseSubjectAlias(true);
    QVERIFY(eval.matches(record));
    m_study->setUseSubjectAlias(false);
}

void tst_ExportEval::moduleExpressions()
{
    Module *ae = m_study->getModuleByName(QStringLiteral("AE"));
    Plate *plate = m_study->getPlate(4);
    ModField columns(m_study.get());
    columns.build(int(ae->getID()));
    PltModRefMap plates(m_study.get());
    auto *instances = new ModRefFieldMap(m_study.get());
    for (ModuleRef *reference : plate->moduleRefs()) {
        if (reference->rootModule() != ae)
            continue;
        auto *layout = new ModField(m_study.get());
        layout->buildInstance(plate, int(ae->getID()), reference);
        instances->addInstance(layout->instanceNumber(), layout);
    }
    plates.addPlate(4, instances);
    ModEval eval(m_study.get());
    eval.setColumns(&columns);
    eval.setPlateMap(&plates);
    QVERIFY2(eval.setExpression(QStringLiteral("$(AESEV) >= 2 && $(AESTDT) > julian(\"2026/03/10\")")),
             qPrintable(eval.message()));
    // Module rows: the record keys, module name, number, instance, the module's fields, stamps.
    auto row = [&](int instance, const QString &fields) {
        auto r = std::make_unique<ExportRecord>();
        r->read(QStringLiteral("1|1|0000/0000000|254|4|1|1002|AE|%1|%2|%3|26/03/12 09:00:00|26/03/12 09:00:00|")
                    .arg(ae->getID())
                    .arg(instance)
                    .arg(fields));
        return r;
    };
    QVERIFY(eval.matches(*row(2, QStringLiteral("Nausea|2|0|20|2026/03/11"))));
    QVERIFY(!eval.matches(*row(1, QStringLiteral("Headache|1|0|35|2026/03/10"))));
    QVERIFY(!eval.matches(*row(1, QStringLiteral("Headache||0|35|2026/03/12"))));
    QVERIFY(!eval.setExpression(QStringLiteral("$(WEIGHT) > 1")));
    QCOMPARE(eval.message(), QStringLiteral("Expression: field '$(WEIGHT)' not found"));
}

void tst_ExportEval::noDefinitionsNoMatch()
{
    PltEval eval(nullptr);
    QVERIFY(!eval.setExpression(QStringLiteral("1")));
    QCOMPARE(eval.message(), QStringLiteral("No study and plate definition"));
    ExportRecord record;
    record.read(vitals1001);
    QVERIFY(!eval.matches(record));
    ModEval modules(m_study.get());
    QVERIFY(!modules.setExpression(QStringLiteral("1")));
    QCOMPARE(modules.message(), QStringLiteral("No study and module definition"));
}

// A reply line read as bytes is the same record as its decoded text, and its key numbers
// read as Qt reads them.
void tst_ExportEval::recordLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("plain") << QByteArray("d|1|2|0000/0000000|254|2|10|1003|a|b|");
    QTest::newRow("negative and large numbers") << QByteArray("d|-1|2147483647|x|254|99999999999|-0|123456789012345|");
    QTest::newRow("signs and blanks") << QByteArray("d|+1| 2|3 |254|2|1|+1003|");
    QTest::newRow("not numbers") << QByteArray("d|a||1e3|254|0x10|1.5|10O3|");
    QTest::newRow("non-ASCII text") << QByteArray("d|1|1|Gr\xC3\xB6\xC3\x9Fe|254|2|1|1001|\xE6\x97\xA5|");
    QTest::newRow("last value without bar") << QByteArray("d|1|1|x|254|2|1|1001|tail");
    QTest::newRow("short line") << QByteArray("d|");
}

void tst_ExportEval::recordLines()
{
    QFETCH(QByteArray, line);
    ExportRecord fromBytes;
    fromBytes.readLine(line, 2);
    const QString text = QString::fromUtf8(line);
    ExportRecord fromText;
    fromText.read(QStringView(text).mid(2));
    QCOMPARE(fromBytes.size(), fromText.size());
    QCOMPARE(fromBytes.line(), QStringView(text));
    for (int i = 0; i < fromText.size(); ++i)
        QCOMPARE(fromBytes.value(i), fromText.value(i));
    for (int i = 0; i < fromText.size(); ++i)
        QCOMPARE(fromBytes.number(i), fromText.value(i).toInt());
    QCOMPARE(fromBytes.subject(), fromText.value(6).toLongLong());
    QCOMPARE(fromBytes.status(), fromText.value(0).toInt());
}

QTEST_GUILESS_MAIN(tst_ExportEval)
#include "tst_exporteval.moc"
