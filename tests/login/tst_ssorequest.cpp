// The addresses of a single sign-on and reading the provider's answer.
#include "login/ssorequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtTest>

class tst_SsoRequest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void authorizeAddress();
    void eachSignInHasAFreshState();
    void readAddress_data();
    void readAddress();
    void checkToken_data();
    void checkToken();
    void tokenOfAnEarlierSignInIsRefused();

private:
    SsoRequest request;
};

void tst_SsoRequest::init()
{
    SsoRequest::setIdentityHost(QStringLiteral("idp.example:8443"));
    request = SsoRequest();
    request.tenant = QStringLiteral("tenant-1");
    request.clientId = QStringLiteral("client 2");
    request.setDefaultRedirect(QStringLiteral(" study.example "));
}

void tst_SsoRequest::authorizeAddress()
{
    QVERIFY(request.isComplete());
    QCOMPARE(request.redirectUri(), QStringLiteral("https://study.example:8443/login"));
    const QString address = QString::fromUtf8(request.signInAddress().toEncoded());
    const QString expected = QStringLiteral(
        "https://idp.example:8443/tenant-1/oauth2/v2.0/authorize?client_id=client%202&response_type=id_token"
        "&redirect_uri=https%3A%2F%2Fstudy.example%3A8443%2Flogin&scope=openid%20profile%20email%20User.read"
        "&response_mode=fragment&state=") + QString::number(request.state()) + QStringLiteral("&nonce=")
        + QString::number(request.nonce()) + QStringLiteral("&prompt=login");
    QCOMPARE(address, expected);
    request.loginHint = QStringLiteral("ann+x@example.org");
    QVERIFY(request.signInAddress().toEncoded().endsWith("&prompt=login&login_hint=ann%2Bx%40example.org"));
    QCOMPARE(request.signOutAddress().toString(), QStringLiteral("https://idp.example:8443/tenant-1/oauth2/v2.0/logout"));
    SsoRequest incomplete;
    incomplete.tenant = QStringLiteral("t");
    QVERIFY(!incomplete.isComplete());
}

void tst_SsoRequest::eachSignInHasAFreshState()
{
    QSet<quint32> states;
    for (int i = 0; i < 20; ++i) {
        const QUrlQuery query(request.signInAddress());
        QCOMPARE(query.queryItemValue("state"), QString::number(request.state()));
        QVERIFY(request.state() != 0 && request.nonce() != 0);
        states.insert(request.state());
    }
    QVERIFY(states.size() > 15);
}

void tst_SsoRequest::readAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("text");
    const int none = int(SsoRequest::Answer::None);
    QTest::newRow("token at the redirect page")
        << "https://study.example:8443/login#id_token=a.b%2Bc&state=7&nonce=9" << int(SsoRequest::Answer::Token)
        << R"({"id_token":"a.b+c","nonce":"9","state":"7"})";
    QTest::newRow("plus reads as blank") << "https://study.example:8443/login#id_token=a+b&state=7"
                                         << int(SsoRequest::Answer::Token) << R"({"id_token":"a b","state":"7"})";
    QTest::newRow("provider error") << "https://study.example:8443/login#error=access_denied&error_description=No%20user%0Aline%202"
                                    << int(SsoRequest::Answer::Error) << "Error: No user\nline 2";
    QTest::newRow("token on another page") << "https://evil.example/login#id_token=a&state=7" << none << "";
    QTest::newRow("token on another port") << "https://study.example:9443/login#id_token=a&state=7" << none << "";
    QTest::newRow("token on another path") << "https://study.example:8443/other#id_token=a&state=7" << none << "";
    QTest::newRow("token over plain http") << "http://study.example:8443/login#id_token=a&state=7" << none << "";
    QTest::newRow("token in the query of another page")
        << "https://idp.example:8443/page?x=https://study.example:8443/login#id_token=a&state=7" << none << "";
    QTest::newRow("provider page without answer") << "https://idp.example:8443/tenant-1/oauth2/v2.0/authorize?a=b"
                                                  << none << "";
    QTest::newRow("logout page anywhere") << "https://idp.example:8443/logoutsession"
                                          << int(SsoRequest::Answer::LoggedOut) << "logoutsession";
}

void tst_SsoRequest::readAddress()
{
    QFETCH(QString, address);
    QFETCH(int, answer);
    QFETCH(QString, text);
    QString read = QStringLiteral("left over");
    QCOMPARE(int(request.readAddress(QUrl(address), &read)), answer);
    QCOMPARE(read, text);
}

void tst_SsoRequest::checkToken_data()
{
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::newRow("matching state") << QByteArray(R"({"id_token":"t","state":"STATE"})") << true << "";
    QTest::newRow("not json") << QByteArray("id_token=t") << false << "Invalid token object.";
    QTest::newRow("array") << QByteArray(R"(["t"])") << false << "Invalid token object.";
    QTest::newRow("empty object") << QByteArray("{}") << false << "Id token is empty.";
    QTest::newRow("token not a string") << QByteArray(R"({"id_token":5,"state":"STATE"})") << false << "Id token is empty.";
    QTest::newRow("other state") << QByteArray(R"({"id_token":"t","state":"1"})") << false << "Invalid token state value.";
    QTest::newRow("no state") << QByteArray(R"({"id_token":"t"})") << false << "Invalid token state value.";
}

void tst_SsoRequest::checkToken()
{
    QFETCH(QByteArray, token);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    request.signInAddress();
    token.replace("STATE", QByteArray::number(request.state()));
    QString said;
    QCOMPARE(request.checkToken(token, &said), ok);
    QCOMPARE(said, error);
}

void tst_SsoRequest::tokenOfAnEarlierSignInIsRefused()
{
    QString error;
    QVERIFY(!request.checkToken(R"({"id_token":"t","state":"0"})", &error)); // nothing was sent yet
    request.signInAddress();
    const QByteArray earlier = QStringLiteral(R"({"id_token":"t","state":"%1"})").arg(request.state()).toUtf8();
    QVERIFY(request.checkToken(earlier, &error));
    request.signInAddress();
    QVERIFY(!request.checkToken(earlier, &error));
    QCOMPARE(error, QStringLiteral("Invalid token state value."));
}

QTEST_GUILESS_MAIN(tst_SsoRequest)
#include "tst_ssorequest.moc"
