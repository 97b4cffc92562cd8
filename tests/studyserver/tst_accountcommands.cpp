// The local study server's account commands, spoken to through the client's own
// connection: two-factor logins, expired and changed passwords, confirmation, reset
// mails, the user profile, the login page, the single sign-on stand-in and study logos.
#include "net/authorizationreply.h"
#include "net/db.h"
#include "replycatcher.h"
#include "studyserverfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QtTest>

class tst_AccountCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoFactorCodeIsAskedRefusedAndAccepted();
    void expiredPasswordIsChangedByItsUserOnly();
    void passwordConfirmation();
    void resetMailOnlyForTheAccountsOwnAddress();
    void profileRoundTripRefusesForgedFields();
    void loginPageAndSingleSignOn();
    void studyLogosOnlyWhenChanged();

private:
    CaughtReply send(DB &db, const std::function<int(DB &, QObject *)> &command);
    CaughtReply login(DB &db, const QString &user, const QString &password, const QString &code = {},
                      bool newCode = false);
    AuthorizationReply::Outcome outcomeOf(const CaughtReply &reply);
    // One GET of the identity provider's pages, redirects not followed.
    QNetworkReply *fetch(const QUrl &address);

    StudyServerFixture server{StudyServerFixture::Stateful};
    QNetworkAccessManager web;
    ReplyCatcher catcher;
};

void tst_AccountCommands::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    for (const char *user : {"ann", "bob", "carol", "dave"})
        server.addUser(user, QStringLiteral("Start-pass1"));
}

CaughtReply tst_AccountCommands::send(DB &db, const std::function<int(DB &, QObject *)> &command)
{
    catcher.replies.clear();
    return awaitReply(db, catcher, command);
}

CaughtReply tst_AccountCommands::login(DB &db, const QString &user, const QString &password, const QString &code,
                                       bool newCode)
{
    connectToFixture(db, server);
    return send(db, [&](DB &d, QObject *r) {
        return d.authorize(r, user, password, "ZTbrowse", 3, "5.11.2", code, newCode, true);
    });
}

AuthorizationReply::Outcome tst_AccountCommands::outcomeOf(const CaughtReply &reply)
{
    AuthorizationReply read;
    read.read(reply.body, false);
    return read.outcome;
}

QNetworkReply *tst_AccountCommands::fetch(const QUrl &address)
{
    QNetworkRequest request(address);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificate(server.caCertificate());
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = web.get(request);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(20000);
    return reply;
}

void tst_AccountCommands::twoFactorCodeIsAskedRefusedAndAccepted()
{
    StudyServer::Account account;
    account.twoFactor = true;
    QVERIFY2(server.server()->updateAccount("ann", account), qPrintable(server.server()->errorString()));

    DB db;
    QCOMPARE(outcomeOf(login(db, "ann", "Start-pass1")), AuthorizationReply::CodeWanted);
    const QString first = server.server()->twoFactorCode("ann");
    QCOMPARE(first.size(), 6);
    // No session comes with a login that waits for its code.
    QCOMPARE(send(db, [](DB &d, QObject *r) { return d.getStudyList(r, false, false, false); }).status, 0);

    QCOMPARE(outcomeOf(login(db, "ann", "Start-pass1", first == "000000" ? "111111" : "000000")),
             AuthorizationReply::WrongCode);
    QCOMPARE(outcomeOf(login(db, "ann", "Start-pass1", {}, true)), AuthorizationReply::CodeWanted);
    const QString second = server.server()->twoFactorCode("ann");
    QCOMPARE(outcomeOf(login(db, "ann", "wrong-pass1", second)), AuthorizationReply::Refused);
    QCOMPARE(outcomeOf(login(db, "ann", "Start-pass1", second)), AuthorizationReply::Accepted);
    QVERIFY(server.server()->twoFactorCode("ann").isEmpty());
    // The device was trusted with the code.
    QCOMPARE(outcomeOf(login(db, "ann", "Start-pass1")), AuthorizationReply::Accepted);
}

void tst_AccountCommands::expiredPasswordIsChangedByItsUserOnly()
{
    StudyServer::Account account;
    account.passwordExpired = true;
    QVERIFY(server.server()->updateAccount("bob", account));
    DB db;
    AuthorizationReply reply;
    reply.read(login(db, "bob", "Start-pass1").body, false);
    QCOMPARE(reply.outcome, AuthorizationReply::Accepted);
    QVERIFY(reply.passwordExpired);

    const auto change = [&](const QString &user, const QString &password) {
        return send(db, [&](DB &d, QObject *r) { return d.changePassword(r, user, password, -1); });
    };
    QCOMPARE(change("bob", "short1").status, 400);
    QCOMPARE(change("bob", "Start-pass1").status, 400);
    QCOMPARE(change("carol", "New-pass22").status, 403);
    const CaughtReply changed = change("bob", "New-pass22");
    QCOMPARE(changed.status, 200);
    QCOMPARE(changed.kind, QStringLiteral("nimbrel/password-changed"));

    DB again;
    QCOMPARE(outcomeOf(login(again, "bob", "Start-pass1")), AuthorizationReply::Refused);
    reply.read(login(again, "bob", "New-pass22").body, false);
    QCOMPARE(reply.outcome, AuthorizationReply::Accepted);
    QVERIFY(!reply.passwordExpired);
    DB other;
    QCOMPARE(outcomeOf(login(other, "carol", "New-pass22")), AuthorizationReply::Refused);
}

void tst_AccountCommands::passwordConfirmation()
{
    DB db;
    QCOMPARE(outcomeOf(login(db, "carol", "Start-pass1")), AuthorizationReply::Accepted);
    const auto check = [&](const QString &password) {
        return send(db, [&](DB &d, QObject *r) { return d.checkPassword(r, password); });
    };
    CaughtReply reply = check("Start-pass1");
    QCOMPARE(reply.kind, QStringLiteral("nimbrel/checkpass"));
    QCOMPARE(reply.body.trimmed(), QByteArray("3"));
    QCOMPARE(check("Start-pass2").body.trimmed(), QByteArray("2"));
    QCOMPARE(check("").body.trimmed(), QByteArray("2"));
}

void tst_AccountCommands::resetMailOnlyForTheAccountsOwnAddress()
{
    StudyServer::Account account;
    account.email = QStringLiteral("dave@example.org");
    QVERIFY(server.server()->updateAccount("dave", account));
    DB db;
    connectToFixture(db, server);
    const auto reset = [&](const QString &user, const QString &email) {
        return send(db, [&](DB &d, QObject *r) { return d.resetPassword(r, user, email); });
    };
    QCOMPARE(reset("dave", "someone@example.org").status, 200);
    QCOMPARE(reset("nobody", "dave@example.org").status, 200);
    QVERIFY(server.server()->passwordResetMails().isEmpty());
    const CaughtReply reply = reset("dave", "Dave@Example.org");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.kind, QStringLiteral("nimbrel/password-reset"));
    QCOMPARE(server.server()->passwordResetMails(), QStringList{"dave dave@example.org"});
}

void tst_AccountCommands::profileRoundTripRefusesForgedFields()
{
    DB db;
    QCOMPARE(outcomeOf(login(db, "carol", "Start-pass1")), AuthorizationReply::Accepted);
    const QJsonObject profile{{"affiliation", "Clinic & Co"}, {"streetAddress", "1 Main St"}, {"city", "Town"},
                              {"postalCode", "12345"},        {"state", "ST"},                {"country", "Land"},
                              {"phone", "555"},               {"fax", ""}};
    const auto update = [&](const QString &user, const QJsonObject &object) {
        return send(db, [&](DB &d, QObject *r) {
            return d.updateContactInfo(r, user, QJsonDocument(object).toJson(QJsonDocument::Indented));
        });
    };
    QCOMPARE(update("carol", profile).status, 200);
    QJsonObject forged = profile;
    forged["city"] = "Town|1|admin";
    QCOMPARE(update("carol", forged).status, 400);
    forged["city"] = "Town\nX";
    QCOMPARE(update("carol", forged).status, 400);
    QCOMPARE(update("ann", profile).status, 403);

    const CaughtReply user = send(db, [](DB &d, QObject *r) { return d.getUser(r, "carol", false); });
    QCOMPARE(user.status, 200);
    const QStringList fields = QString::fromUtf8(user.body.trimmed()).split('|');
    QCOMPARE(fields.size(), 19);
    QCOMPARE(fields[0], QStringLiteral("carol"));
    QCOMPARE(fields[3], QStringLiteral("Clinic & Co"));
    QCOMPARE(fields[5], QStringLiteral("Town"));
    QCOMPARE(fields[7], QStringLiteral("12345"));
    QCOMPARE(send(db, [](DB &d, QObject *r) { return d.getUser(r, "ann", false); }).status, 403);
}

void tst_AccountCommands::loginPageAndSingleSignOn()
{
    const QString redirect = QStringLiteral("https://%1/login").arg(server.host());
    server.server()->setLoginPage({QStringLiteral("<p>Welcome</p>"), QStringLiteral("tenant-9"),
                                   QStringLiteral("client-9"), redirect, true});
    server.server()->setSingleSignOnUser(QStringLiteral("carol"));

    DB db;
    connectToFixture(db, server);
    const CaughtReply page = send(db, [](DB &d, QObject *r) { return d.getBroadcast(r, "login_html", true); });
    QCOMPARE(page.kind, QStringLiteral("application/json"));
    const QJsonObject json = QJsonDocument::fromJson(page.body).object();
    QCOMPARE(json["data"].toString(), QStringLiteral("<p>Welcome</p>"));
    QCOMPARE(json["tenantId"].toString(), QStringLiteral("tenant-9"));
    QCOMPARE(json["redirectUri"].toString(), redirect);
    QCOMPARE(json["ssoLoginOnly"].toBool(), true);
    QCOMPARE(json["serverVersion"].toString(), QStringLiteral("5.11.2"));

    const auto signIn = [&](const QString &redirectUri) {
        QUrlQuery query;
        query.addQueryItem("client_id", "client-9");
        query.addQueryItem("response_type", "id_token");
        query.addQueryItem("redirect_uri", QString::fromLatin1(QUrl::toPercentEncoding(redirectUri)));
        query.addQueryItem("state", "42");
        query.addQueryItem("nonce", "43");
        QUrl address(QStringLiteral("https://%1/tenant-9/oauth2/v2.0/authorize").arg(server.host()));
        address.setQuery(query);
        return fetch(address);
    };
    std::unique_ptr<QNetworkReply> refused(signIn("https://evil.example/login"));
    QCOMPARE(refused->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);

    std::unique_ptr<QNetworkReply> signedIn(signIn(redirect));
    QCOMPARE(signedIn->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
    const QUrl back(QString::fromUtf8(signedIn->rawHeader("Location")));
    QCOMPARE(back.adjusted(QUrl::RemoveFragment).toString(), redirect);
    const QUrlQuery answer(back.fragment());
    QCOMPARE(answer.queryItemValue("state"), QStringLiteral("42"));
    QCOMPARE(answer.queryItemValue("nonce"), QStringLiteral("43"));
    const QByteArray token = QJsonDocument(QJsonObject{{"id_token", answer.queryItemValue("id_token")},
                                                       {"state", "42"}}).toJson();
    std::unique_ptr<QNetworkReply> landing(fetch(back));
    QCOMPARE(landing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);

    const auto ssoLogin = [&](const QByteArray &body) {
        return send(db, [&](DB &d, QObject *r) { return d.authorizeSso(r, body, "ZTbrowse", 3, "5.11.2"); });
    };
    AuthorizationReply reply;
    reply.read(ssoLogin(token).body, true);
    QCOMPARE(reply.outcome, AuthorizationReply::Accepted);
    QCOMPARE(reply.userName, QStringLiteral("carol"));
    QCOMPARE(ssoLogin(token).status, 403); // a token is good for one login

    std::unique_ptr<QNetworkReply> logout(fetch(QStringLiteral("https://%1/tenant-9/oauth2/v2.0/logout").arg(server.host())));
    QCOMPARE(logout->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
    QVERIFY(logout->rawHeader("Location").contains("logoutsession"));

    server.server()->setSingleSignOnUser(QString());
    std::unique_ptr<QNetworkReply> nobody(signIn(redirect));
    const QUrlQuery error(QUrl(QString::fromUtf8(nobody->rawHeader("Location"))).fragment());
    QVERIFY(error.hasQueryItem("error_description"));
    QVERIFY(!error.hasQueryItem("id_token"));
    server.server()->setLoginPage({});
}

void tst_AccountCommands::studyLogosOnlyWhenChanged()
{
    DB db;
    QCOMPARE(outcomeOf(login(db, "carol", "Start-pass1")), AuthorizationReply::Accepted);
    const CaughtReply first = send(db, [](DB &d, QObject *r) { return d.getStudyLogos(r, {}, false, false); });
    QCOMPARE(first.kind, QStringLiteral("application/json"));
    const QJsonArray logos = QJsonDocument::fromJson(first.body).array();
    QCOMPARE(logos.size(), 1);
    const QJsonObject logo = logos.first().toObject();
    QVERIFY(!QByteArray::fromBase64(logo["data"].toString().toLatin1()).isEmpty());
    const QMap<QString, QString> held{{logo["name"].toString(), logo["timestamp"].toString()}};
    const CaughtReply second = send(db, [&](DB &d, QObject *r) { return d.getStudyLogos(r, held, false, true); });
    QCOMPARE(QJsonDocument::fromJson(qUncompress(second.body)).array().size(), 0);
}

QTEST_GUILESS_MAIN(tst_AccountCommands)
#include "tst_accountcommands.moc"
