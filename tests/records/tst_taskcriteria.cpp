// The "taskbyfields" body a selection sends: which criteria go, in which order,
// and that no criterion can add a line of its own.
#include "records/taskcriteria.h"

#include <QtTest>

class tst_TaskCriteria : public QObject
{
    Q_OBJECT
private slots:
    void body_data();
    void body();
    void lineBreaksAreRefused_data();
    void lineBreaksAreRefused();
};

void tst_TaskCriteria::body_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("values"); // "criterion=value"
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("nothing chosen sends the kind alone") << "data" << QStringList() << QByteArray("type data\r\n");
    QTest::newRow("stars are no restriction")
        << "data" << QStringList{"sites=*", "subjects=*", "plates=*"} << QByteArray("type data\r\n");
    QTest::newRow("data criteria in the server's order")
        << "data"
        << QStringList{"pattern=*abc*", "levels=1~2", "statuses=1,2", "plates=2", "visits=1,10~12", "sites=1, 3~5",
                       "creations=9495~9510", "modifications=9500"}
        << QByteArray("centers 1, 3~5\r\nvisits 1,10~12\r\nplates 2\r\nstatuses 1,2\r\nvalidations 1~2\r\n"
                      "creations 9495~9510\r\nmodifications 9500\r\npattern *abc*\r\ntype data\r\n");
    QTest::newRow("data records never send fields or query criteria")
        << "data" << QStringList{"fields=9", "resolutions=9000", "creators=entry", "queryText=weight"}
        << QByteArray("type data\r\n");
    QTest::newRow("reasons send fields, not the query criteria")
        << "reasons" << QStringList{"subjects=1001-1005", "fields=9~10", "creators=entry"}
        << QByteArray("pids 1001-1005\r\nfields 9~10\r\ntype reasons\r\n");
    QTest::newRow("queries send every criterion")
        << "qcs"
        << QStringList{"fields=9", "resolutions=9000", "creators=entry", "modifiers=monitor", "resolvers=tester",
                       "usage=1", "types=2", "problems=3,30", "lastReports=9001", "queryText=weight",
                       "noteText=phone", "replyText=confirmed", "statuses=1,2"}
        << QByteArray("statuses 1,2\r\nfields 9\r\nresolutions 9000\r\ncreator entry\r\nmodifier monitor\r\n"
                      "resolver tester\r\nqcusage 1\r\nqctype 2\r\nqcproblem 3,30\r\nqclastreport 9001\r\n"
                      "qcquerytext weight\r\nqcnotetext phone\r\nqcreplytext confirmed\r\ntype qcs\r\n");
    QTest::newRow("texts go as they are, in UTF-8")
        << "qcs" << QStringList{"queryText=Grüße | ok"} << QByteArray("qcquerytext Grüße | ok\r\ntype qcs\r\n");
}

namespace {

TaskCriteria criteriaOf(const QString &kind, const QStringList &values)
{
    TaskCriteria criteria;
    criteria.kind = kind;
    const QHash<QString, QString TaskCriteria::*> fields = {
        {"sites", &TaskCriteria::sites},         {"subjects", &TaskCriteria::subjects},
        {"visits", &TaskCriteria::visits},       {"plates", &TaskCriteria::plates},
        {"statuses", &TaskCriteria::statuses},   {"levels", &TaskCriteria::levels},
        {"fields", &TaskCriteria::fields},       {"creations", &TaskCriteria::creations},
        {"modifications", &TaskCriteria::modifications}, {"pattern", &TaskCriteria::pattern},
        {"resolutions", &TaskCriteria::resolutions},     {"creators", &TaskCriteria::creators},
        {"modifiers", &TaskCriteria::modifiers}, {"resolvers", &TaskCriteria::resolvers},
        {"usage", &TaskCriteria::usage},         {"types", &TaskCriteria::types},
        {"problems", &TaskCriteria::problems},   {"lastReports", &TaskCriteria::lastReports},
        {"queryText", &TaskCriteria::queryText}, {"noteText", &TaskCriteria::noteText},
        {"replyText", &TaskCriteria::replyText}, {"expression", &TaskCriteria::expression},
    };
    for (const QString &value : values) {
        const QString name = value.section('=', 0, 0);
        Q_ASSERT(fields.contains(name));
        criteria.*fields.value(name) = value.section('=', 1);
    }
    return criteria;
}

} // namespace

void tst_TaskCriteria::body()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, values);
    QFETCH(QByteArray, expected);
    QByteArray body;
    QVERIFY(criteriaOf(kind, values).requestBody(&body));
    QCOMPARE(body, expected);
}

void tst_TaskCriteria::lineBreaksAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("keyword");

    QTest::newRow("a query text that would add a line") << "qcs" << "queryText" << "x\ntype data" << "qcquerytext";
    QTest::newRow("a carriage return in a note") << "qcs" << "noteText" << "a\rb" << "qcnotetext";
    QTest::newRow("a pattern with a line separator") << "data" << "pattern" << QString("*a") + QChar(0x2028) + "b*"
                                                     << "pattern";
    QTest::newRow("a site list with a line feed") << "data" << "sites" << "1\n2" << "centers";
}

void tst_TaskCriteria::lineBreaksAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, criterion);
    QFETCH(QString, value);
    QFETCH(QString, keyword);
    QByteArray body = "untouched";
    QString refused;
    QVERIFY(!criteriaOf(kind, {criterion + '=' + value}).requestBody(&body, &refused));
    QCOMPARE(refused, keyword);
    QCOMPARE(body, QByteArray("untouched"));
}

QTEST_GUILESS_MAIN(tst_TaskCriteria)
#include "tst_taskcriteria.moc"
