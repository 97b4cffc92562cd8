#include "records/clientconstants.h"

#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The scripts the client runs in its web pages, evaluated in a JavaScript
// engine with a stand-in window object.
class TestPageScripts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workbookScriptsWithoutTheFunction();
    void workbookScriptsWithTheFunction();
    void singleSignOnResult_data();
    void singleSignOnResult();
};

void TestPageScripts::workbookScriptsWithoutTheFunction()
{
    QJSEngine engine;
    engine.globalObject().setProperty(QStringLiteral("window"), engine.newObject());
    const QJSValue probe = engine.evaluate(QLatin1String(ClientConstants::kWorkbookProbeScript));
    QVERIFY(!probe.isError());
    QCOMPARE(probe.toBool(), false);
    QVERIFY(!engine.evaluate(QLatin1String(ClientConstants::kWorkbookRequestScript)).isError());
    QVERIFY(!engine.evaluate(QLatin1String(ClientConstants::kPrintEndScript)).isError());
}

void TestPageScripts::workbookScriptsWithTheFunction()
{
    QJSEngine engine;
    engine.evaluate(QStringLiteral("var window = { calls: 0, getExcelWorkbook: function () { this.calls++; } };"));
    QCOMPARE(engine.evaluate(QLatin1String(ClientConstants::kWorkbookProbeScript)).toBool(), true);
    engine.evaluate(QLatin1String(ClientConstants::kWorkbookRequestScript));
    QCOMPARE(engine.evaluate(QStringLiteral("window.calls")).toInt(), 1);
}

void TestPageScripts::singleSignOnResult_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("result");

    QTest::newRow("logout wins over a token") << "https://login.example/oauth2/logoutsession?id_token=abc" << "logoutsession";
    QTest::newRow("token in the fragment") << "https://app.example/cb#id_token=abc&state=s1&nonce=n1"
                                           << R"({"id_token":"abc","nonce":"n1","state":"s1"})";
    QTest::newRow("token alone") << "https://app.example/cb#id_token=xyz" << R"({"id_token":"xyz"})";
    QTest::newRow("error") << "https://app.example/cb?x=1&error_description=Denied" << "Error: Denied";
    QTest::newRow("nothing") << "https://app.example/cb?x=1" << "";
}

void TestPageScripts::singleSignOnResult()
{
    QFETCH(QString, address);
    QFETCH(QString, result);

    QJSEngine engine;
    QJSValue window = engine.newObject();
    QJSValue location = engine.newObject();
    location.setProperty(QStringLiteral("href"), address);
    window.setProperty(QStringLiteral("location"), location);
    engine.globalObject().setProperty(QStringLiteral("window"), window);

    const QJSValue value = engine.evaluate(QLatin1String(ClientConstants::kSsoResultScript));
    QVERIFY2(!value.isError(), qPrintable(value.toString()));
    if (result.startsWith(QLatin1Char('{'))) {
        const QJsonObject got = QJsonDocument::fromJson(value.toString().toUtf8()).object();
        QCOMPARE(got, QJsonDocument::fromJson(result.toUtf8()).object());
    } else if (result.isEmpty()) {
        QVERIFY(value.isUndefined());
    } else {
        QCOMPARE(value.toString(), result);
    }
}

QTEST_GUILESS_MAIN(TestPageScripts)
#include "tst_pagescripts.moc"
