#include "audit/fieldlog.h"

#include <QtTest>

namespace {

// A record-history line of field 8, newest first within the field as the history sorts them.
QString historyLine(const QString &when, const QString &user, const QString &verb, const QString &kind,
                    const QString &item = {}, const QString &value = {}, const QString &newUse = {},
                    const QString &resolution = {})
{
    return QStringList{"0008", when + " Cat 01", "Weight", when, user, verb, kind == "query" ? "Cat" : "", "",
                       newUse, kind, item, value, resolution}
        .join('|');
}

} // namespace

class tst_FieldLog : public QObject
{
    Q_OBJECT
private slots:
    void sentences_data();
    void sentences();
    void rowsShowOnlyWhatChanged();
};

void tst_FieldLog::sentences_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("sentences");

    const QString at = "2026-12-01 10:00:00";
    QTest::newRow("query created with several items")
        << QStringList{historyLine(at, "carol", "created", "query", "Note", "n1", "internal"),
                       historyLine(at, "carol", "created", "query", "Detail", "d1", "internal"),
                       historyLine(at, "carol", "created", "query", "Refax", "yes", "internal")}
        << QStringList{"carol created \"Cat\" query with Note \"n1\", Detail \"d1\", Type \"Correction\", "
                       "Use \"Internal\""};
    QTest::newRow("query resolved without items")
        << QStringList{historyLine(at, "bob", "resolved", "query", {}, "5", {}, "corrected")}
        << QStringList{"bob resolved \"Cat\" query as corrected"};
    QTest::newRow("reason text changed and approved at once")
        << QStringList{historyLine(at, "bob", "modified", "reason", {}, "new text"),
                       historyLine(at, "bob", "approved", "reason", {}, "new text")}
        << QStringList{"bob approved reason \"new text\""};
    QTest::newRow("data verbs")
        << QStringList{historyLine(at, "al", "set missed", "data", {}, "Data not available"),
                       historyLine(at, "al", "unset missed", "data", {}, "x"),
                       historyLine(at, "al", "cleared", "data"), historyLine(at, "al", "modified", "data", {}, "7")}
        << QStringList{"al set page missed \"Data not available\"", "al unset page missed", "al cleared data",
                       "al modified data to \"7\""};
}

void tst_FieldLog::sentences()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sentences);
    FieldLog log(8);
    log.build(&lines, 0, int(lines.size()) - 1, QString());
    QStringList found;
    for (int i = 1; i < log.entryCount(); ++i)
        found << log.entryColumn(i, 1);
    QCOMPARE(found, sentences);
    QCOMPARE(log.description, QStringLiteral("Weight"));
}

void tst_FieldLog::rowsShowOnlyWhatChanged()
{
    const QStringList lines{historyLine("2026-12-01 11:30:00", "a", "modified", "data", {}, "3"),
                            historyLine("2026-12-01 10:00:00", "a", "modified", "data", {}, "2"),
                            historyLine("2026-12-01 10:00:00", "a", "entered", "data", {}, "1"),
                            historyLine("2026-12-02 09:00:00", "a", "modified", "reason", {}, "r")};
    FieldLog log(8);
    log.build(&lines, 0, 3, QStringLiteral("data"));
    int counter = 1;
    QCOMPARE(log.htmlRows(&counter),
             QStringLiteral("<tr bgcolor=#efefef><td>8</td><td>Weight</td><td>2026-12-01 10:00:00</td>"
                            "<td>a entered data &quot;1&quot;</td></tr>\n"
                            "<tr ><td></td><td></td><td></td><td>a modified data to &quot;2&quot;</td></tr>\n"
                            "<tr bgcolor=#efefef><td></td><td></td><td>11:30:00</td>"
                            "<td>a modified data to &quot;3&quot;</td></tr>\n"));
    QCOMPARE(counter, 4);
}

QTEST_GUILESS_MAIN(tst_FieldLog)
#include "tst_fieldlog.moc"
