#include "../model/modelbuilder.h"
#include "permissionfixture.h"

#include "audit/document.h"
#include "audit/subjectlog.h"
#include "model/visitmap.h"
#include "net/ztidmap.h"

#include <QRegularExpression>
#include <QTextStream>
#include <QtTest>

namespace {

// Visit 0 lists plates 1 and 2, visit 1 plate 3 with plate 9 for a missed visit, visit 2 plate 4.
const char visitMapText[] = "0|S|Entry|0||0|0|1-2||||1,2\n"
                            "1|S|Week 1|0||0|0|3||9||3\n"
                            "2|S|Week 2|0||0|0|4||||4\n";

QByteArray auditLine(const QString &action, const QString &when, const QString &user, int visit, int plate,
                     int type, int attribute, int status, const QString &code, const QString &text,
                     const QString &oldValue, const QString &newValue, int field, const QString &description)
{
    return QStringLiteral("%1|%2|%3|1001|%4|%5|%6|%7|%8|1|0|%9|%10|%11|%12|%13|%14||\n")
        .arg(action, when, user)
        .arg(visit)
        .arg(plate)
        .arg(type)
        .arg(attribute)
        .arg(status)
        .arg(code, text, oldValue, newValue)
        .arg(field)
        .arg(description)
        .toUtf8();
}

QByteArray dataLine(const QString &action, const QString &when, int visit, int plate, const QString &oldValue,
                    const QString &newValue, int field = 8)
{
    return auditLine(action, when, "alice", visit, plate, 0, 0, 1, {}, {}, oldValue, newValue, field, "Weight");
}

} // namespace

// A study whose plates each hold the fields "Weight" (a number, record position 7, audit
// field 8) and "Comment" (a text, audit field 9).
class tst_SubjectLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recordKeysFollowTheVisitMap();
    void recordsInVisitMapOrder();
    void historyText();
    void recordWithoutHistoryStillOpensAndCloses();
    void noRecordsNoText();
    void auditTrailFillsTheDocument();

private:
    QStringList headings(const QString &html) const;

    Study *study = nullptr;
    SubjectLog *log = nullptr;
};

void tst_SubjectLog::init()
{
    study = new Study;
    study->setStudy(12, "Twelve");
    auto *permissions = new EdcUserPerm(study, "alice");
    addPermissionGroups(permissions, {{"Monitor", "*", "*", "*", "*"}});
    study->setPermissions(permissions);
    study->readVisitMap(visitMapText);

    Field *number = ModelBuilder::style(study, "SimpleNumber", 1);
    Field *text = ModelBuilder::style(study, "SimpleString", 2);
    Module *vitals = ModelBuilder::module(study, "VS");
    ModelBuilder::moduleField(vitals, number, "WEIGHT")->setDescription("Weight");
    ModelBuilder::moduleField(vitals, text, "COMMENT")->setDescription("Comment");
    for (const int number : {1, 2, 3, 4, 7, 9}) {
        auto *plate = new Plate(study);
        plate->setNumber(number);
        plate->setDescription(QStringLiteral("Page %1").arg(number));
        ModelBuilder::place(plate, vitals, 3);
    }
    log = new SubjectLog;
    log->setStudy(study);
    log->subjectId = 1001;
}

void tst_SubjectLog::cleanup()
{
    delete log;
    delete study;
}

QStringList tst_SubjectLog::headings(const QString &html) const
{
    QStringList found;
    const QRegularExpression heading(QStringLiteral("<p><b>Subject: ([^<]*)</b>"));
    for (auto it = heading.globalMatch(html); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

void tst_SubjectLog::recordKeysFollowTheVisitMap()
{
    QCOMPARE(study->getPlate(1)->getField(7)->getDescription(), QStringLiteral("Weight"));
    QCOMPARE(log->recordKeys(), QStringList({"1001|0|1", "1001|0|2", "1001|1|3", "1001|1|9", "1001|2|4"}));
}

void tst_SubjectLog::recordsInVisitMapOrder()
{
    for (const auto &[visit, plate] : {std::pair{1, 3}, {0, 2}, {5, 7}, {0, 1}, {1, 9}, {10, 4}})
        log->recordBuffer(1001, visit, plate) = dataLine("N", "20261201|093000", visit, plate, {}, "70");
    const QString html = log->historyHtml();
    QCOMPARE(headings(html), QStringList({"1001, Visit: Entry, Plate: Page 1 ", "1001, Visit: Entry, Plate: Page 2 ",
                                          "1001, Visit: Week 1, Plate: Page 3 ", "1001, Visit: Week 1, Plate: Page 9 ",
                                          "1001, Visit: 10, Plate: Page 4 ", "1001, Visit: 5, Plate: Page 7 "}));
    QVERIFY(html.startsWith("<!DOCTYPE html>\n"));
    QCOMPARE(html.count("<!DOCTYPE html>"), 1);
    QVERIFY(html.endsWith("</table></p>\n</body></html>"));
    QCOMPARE(log->recordBuffers.size(), 6); // composing changes nothing
}

void tst_SubjectLog::historyText()
{
    study->idMap()->addAlias(1001, "AB-01");
    study->setUseSubjectAlias(true);
    log->recordBuffer(1001, 0, 1) =
        dataLine("N", "20261201|093000", 0, 1, {}, "72.5")
        + dataLine("C", "20261201|093000", 0, 1, "72.5", "72.50") // the same number: not a change
        + dataLine("C", "20261202|101500", 0, 1, "72.5", "80")
        + auditLine("N", "20261202|101500", "bob", 0, 1, 0, 0, 1, {}, {}, {}, "Tom & <Jerry>", 9, "Comment")
        + auditLine("N", "20261202|101500", "bob", 0, 1, -1, 1, 3, "R1", "Typo", {}, "3", 9, "Comment")
        + auditLine("N", "20261203|080000", "carol", 0, 1, 1, 17, 1, "99", "2", {}, "Please confirm", 8, "Weight")
        + auditLine("N", "20261203|080000", "carol", 0, 1, 1, 1, 1, "99", "2", {}, "1", 8, "Weight")
        + dataLine("D", "20261204|120000", 0, 1, {}, {}, 9); // the record deleted: every field cleared
    // A record of a plate without fields gives no section.
    log->recordBuffer(1001, 0, 5) = dataLine("N", "20261201|093000", 0, 5, {}, "1");

    const QString expected = QStringLiteral(
        "<!DOCTYPE html>\n<html><head>\n"
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />\n"
        "<style>\nbody { color: black; }\ntable, th, td {\n border: 1px solid white;\n border-collapse: collapse; }\n"
        "th, td {\n padding-right: 10px;\n} </style>\n</head>\n<body>\n"
        "<p><b>Subject: AB-01, Visit: Entry, Plate: Page 1 </b><br>\n<table>\n"
        "<tr bgcolor=#efefef><td><b>Field</b></td><td><b>Description</b></td><td><b>Date and Time</b></td>"
        "<td><b>Details</b></td></tr>\n"
        "<tr ><td>8</td><td>Weight</td><td>2026-12-01 09:30:00</td>"
        "<td>alice entered data &quot;72.5&quot;</td></tr>\n"
        "<tr bgcolor=#efefef><td></td><td></td><td>2026-12-02 10:15:00</td>"
        "<td>alice modified data to &quot;80&quot;</td></tr>\n"
        "<tr ><td></td><td></td><td>2026-12-03 08:00:00</td>"
        "<td>carol created &quot;Query Category Code 99&quot; query with Detail &quot;Please confirm&quot;, "
        "Use &quot;Internal&quot;</td></tr>\n"
        "<tr bgcolor=#efefef><td></td><td></td><td>2026-12-04 12:00:00</td>"
        "<td>alice cleared data &quot;80&quot;</td></tr>\n"
        "<tr ><td>9</td><td>Comment</td><td>2026-12-02 10:15:00</td>"
        "<td>bob entered data &quot;Tom &amp; &lt;Jerry&gt;&quot;</td></tr>\n"
        "<tr bgcolor=#efefef><td></td><td></td><td></td><td>bob created reason &quot;Typo&quot;</td></tr>\n"
        "<tr ><td></td><td></td><td>2026-12-04 12:00:00</td>"
        "<td>alice cleared data &quot;Tom &amp; &lt;Jerry&gt;&quot;</td></tr>\n"
        "</table></p>\n</body></html>");
    const QString html = log->historyHtml();
    if (html != expected)
        qWarning().noquote() << html;
    QCOMPARE(html, expected);
}

void tst_SubjectLog::recordWithoutHistoryStillOpensAndCloses()
{
    log->recordBuffer(1001, 0, 1) = "# only a comment\r\n";
    const QString html = log->historyHtml();
    QVERIFY(html.startsWith("<!DOCTYPE html>\n"));
    QVERIFY(html.endsWith("<body>\n</body></html>"));
    QVERIFY(!html.contains("<table>"));
}

void tst_SubjectLog::noRecordsNoText()
{
    QCOMPARE(log->historyHtml(), QString());
}

void tst_SubjectLog::auditTrailFillsTheDocument()
{
    log->setAuditTrail(dataLine("N", "20261201|093000", 0, 2, {}, "61") + "\n# note\n"
                       + dataLine("N", "20261201|093000", 0, 1, {}, "60")
                       + dataLine("C", "20261202|093000", 0, 2, "61", "62"));
    QVERIFY(log->recordBuffers.isEmpty());
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(log->document()->printedAt).hasMatch());
    const QString text = log->document()->toPlainText();
    QVERIFY2(text.indexOf("Plate: Page 1") < text.indexOf("Plate: Page 2") && text.contains("modified data to \"62\""),
             qPrintable(text));
}

QTEST_GUILESS_MAIN(tst_SubjectLog)
#include "tst_subjectlog.moc"
