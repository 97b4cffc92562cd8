#include "net/jsoncommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The JSON request documents and the readers of JSON replies.
class tst_JsonCommand : public QObject
{
    Q_OBJECT
private slots:
    void aliasOperationIsIndentedWithNumbers();
    void mailWithEmptyTexts();
    void odmRequest_data();
    void odmRequest();
    void odmDescriptionsAreCut();
    void timestampList();
    void loginPage_data();
    void loginPage();
    void subjectAliasReply_data();
    void subjectAliasReply();
};

void tst_JsonCommand::aliasOperationIsIndentedWithNumbers()
{
    const QByteArray document = JsonCommand::buildAliasOperation(-1, Q_UINT64_C(281474976710655),
                                                                 QStringLiteral("A&B"), 2);
    QVERIFY(document.contains("\n    \"operation\": 2"));
    QVERIFY(document.endsWith("}\n"));
    const QJsonObject object = QJsonDocument::fromJson(document).object();
    QCOMPARE(object.value("subjectId").toDouble(), 281474976710655.0);
    QCOMPARE(object.value("siteId").toInt(), -1);
    QCOMPARE(object.value("subjectAlias").toString(), QStringLiteral("A&B"));
}

void tst_JsonCommand::mailWithEmptyTexts()
{
    const QJsonObject object = QJsonDocument::fromJson(JsonCommand::buildMail({}, {}, {}, {})).object();
    QCOMPARE(object.keys(), (QStringList{"message", "replyTo", "sendTo", "subject"}));
    for (const QString &key : object.keys())
        QCOMPARE(object.value(key), QJsonValue(QString()));
}

void tst_JsonCommand::odmRequest_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("no events: flags only")
            << "" << QByteArray(R"({"fieldAlias":false,"systemFields":false})");
    QTest::newRow("bad visits and plates skipped")
            << "1:2, 3:4,70000:1,5:600,x:1,2:0"
            << QByteArray(R"({"events":[{"1":2},{"3":4}],"fieldAlias":false,"systemFields":false})");
    QTest::newRow("bounds") << "0:1,65535:501,65536:1,1:502"
                            << QByteArray(R"({"events":[{"0":1},{"65535":501}],"fieldAlias":false,"systemFields":false})");
    QTest::newRow("nothing passes: no member") << "1,:,a:b"
                                               << QByteArray(R"({"fieldAlias":false,"systemFields":false})");
}

void tst_JsonCommand::odmRequest()
{
    QFETCH(QString, events);
    QFETCH(QByteArray, document);
    QCOMPARE(JsonCommand::buildOdmRequest(events, {}, {}, {}, {}, {}, false, false), document);
}

void tst_JsonCommand::odmDescriptionsAreCut()
{
    const QString longText(250, QLatin1Char('d'));
    const QJsonObject object = QJsonDocument::fromJson(JsonCommand::buildOdmRequest(
            {}, "1-3", "1001", longText, longText, longText, true, true)).object();
    for (const char *key : {"description", "studyDescription", "protocolName"})
        QCOMPARE(object.value(key).toString().size(), 200);
    QCOMPARE(object.value("sites").toString(), QStringLiteral("1-3"));
    QCOMPARE(object.value("systemFields").toBool(), true);
}

void tst_JsonCommand::timestampList()
{
    QCOMPARE(JsonCommand::buildTimestampList({}), QByteArray("[]"));
    const QMap<QString, QString> map{{"VISITMAP", "2024-01-02"}, {"PAGEMAP", "1"}};
    QCOMPARE(JsonCommand::buildTimestampList(map),
             QByteArray(R"([{"name":"PAGEMAP","timestamp":"1"},{"name":"VISITMAP","timestamp":"2024-01-02"}])"));
}

void tst_JsonCommand::loginPage_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("tenant");
    QTest::addColumn<bool>("ssoOnly");
    QTest::addColumn<QString>("version");
    QTest::newRow("empty body changes nothing") << QByteArray() << true << "" << "keep" << "keep" << true << "";
    QTest::newRow("array") << QByteArray("[1]") << false << "Invalid login html." << "keep" << "keep" << true << "";
    QTest::newRow("not JSON") << QByteArray("<html>") << false << "Invalid login html." << "keep" << "keep" << true << "";
    QTest::newRow("object without ssoLoginOnly")
            << QByteArray(R"({"data":"<p>x</p>","serverVersion":"5.11.2"})") << true << "" << "<p>x</p>"
            << "keep" << false << "5.11.2";
    QTest::newRow("wrong member type gives empty text")
            << QByteArray(R"({"tenantId":7,"ssoLoginOnly":true})") << true << "" << "keep" << "" << true << "";
}

void tst_JsonCommand::loginPage()
{
    QFETCH(QByteArray, body);
    QString html = "keep", tenant = "keep", client, redirect, error;
    bool ssoOnly = true;
    JsonCommand command;
    QTEST(command.parseLoginPage(body, html, tenant, client, redirect, ssoOnly, error), "result");
    QTEST(error, "error");
    QTEST(html, "html");
    QTEST(tenant, "tenant");
    QTEST(ssoOnly, "ssoOnly");
    QTEST(command.serverVersion, "version");
}

void tst_JsonCommand::subjectAliasReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("result");
    QTest::addColumn<quint64>("id");
    QTest::addColumn<QString>("alias");
    QTest::newRow("empty object") << QByteArray("{}") << false << quint64(0) << "";
    QTest::newRow("empty body") << QByteArray() << false << quint64(0) << "";
    QTest::newRow("malformed") << QByteArray("{\"subjectId\":") << false << quint64(0) << "";
    QTest::newRow("alias trimmed") << QByteArray(R"({"subjectId":1001,"subjectAlias":" AB-1 "})") << true
                                   << quint64(1001) << "AB-1";
    QTest::newRow("largest id") << QByteArray(R"({"subjectId":281474976710655})") << true
                                << quint64(281474976710655ULL) << "";
}

void tst_JsonCommand::subjectAliasReply()
{
    QFETCH(QByteArray, body);
    quint64 id = 7;
    QString alias = "old";
    QTEST(JsonCommand::parseSubjectAliasReply(body, id, alias), "result");
    QTEST(id, "id");
    QTEST(alias, "alias");
}

QTEST_GUILESS_MAIN(tst_JsonCommand)
#include "tst_jsoncommand.moc"
