#include "replycatcher.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// A whole session against the stateful study server with the demo study:
// login, study list, study selection and the study files, each awaited the
// way the programs wait for them.
class tst_StudySession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wrongPasswordShowsTheReasonPhrase();
    void loginListSelectAndLoad();

private:
    CaughtReply await(const std::function<int(DB &, QObject *)> &command);

    StudyServerFixture server{StudyServerFixture::Stateful};
    DB db;
    ReplyCatcher catcher;
};

void tst_StudySession::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    connectToFixture(db, server);
}

CaughtReply tst_StudySession::await(const std::function<int(DB &, QObject *)> &command)
{
    return awaitReply(db, catcher, command);
}

void tst_StudySession::wrongPasswordShowsTheReasonPhrase()
{
    const CaughtReply reply = logIn(db, catcher, server.userName(), server.password() + "x");
    QCOMPARE(reply.status, 403);
    QVERIFY(reply.text.startsWith("Authorization Failed"));
    QVERIFY(!reply.path.contains(server.password()));
}

void tst_StudySession::loginListSelectAndLoad()
{
    // Login: the reply's keys go into the connection as the login readers store them.
    const CaughtReply login = logIn(db, catcher, server.userName(), server.password());
    QCOMPARE(login.status, 200);
    QCOMPARE(login.kind, QStringLiteral("nimbrel/authorization"));
    QMap<QString, QString> keys;
    for (const QString &line : QString::fromUtf8(login.body).split('\n', Qt::SkipEmptyParts))
        keys.insert(line.section(':', 0, 0), line.section(':', 1));
    QCOMPARE(keys.value("AuthStatus").trimmed(), QStringLiteral("1"));
    db.setServerTime(keys.value("Time"));
    db.setPasswordRules(keys.value("PasswordRules"));
    db.setServerVersion(keys.value("ServerVersion"));
    db.setConnected(true);
    QVERIFY(db.isServerClockValid());
    QVERIFY(qAbs(db.getServerTimeOffset()) < 60);
    QCOMPARE(db.getServerVersion(), QStringLiteral("5.11.2"));
    QVERIFY(!db.getCipherName().isEmpty());

    // Study list.
    const CaughtReply list = await([](DB &d, QObject *r) { return d.getStudyList(r, false, false, false); });
    QCOMPARE(list.status, 200);
    QCOMPARE(list.kind, QStringLiteral("nimbrel/studylist"));
    const QStringList studies = QString::fromUtf8(list.body).split('\n', Qt::SkipEmptyParts);
    QVERIFY(!studies.isEmpty());
    bool numberOk = false;
    const quint32 study = studies.first().section('|', 0, 0).toUInt(&numberOk);
    QVERIFY(numberOk);

    // Study files need a selected study: the session cookie carries the selection.
    const CaughtReply early = await([](DB &d, QObject *r) { return d.getStudyPackage(r, {}, true); });
    QCOMPARE(early.status, 409);

    const CaughtReply selected = await([study](DB &d, QObject *r) { return d.setStudy(r, study, false); });
    QCOMPARE(selected.status, 200);
    QCOMPARE(selected.kind, QStringLiteral("nimbrel/setstudy"));

    const CaughtReply package = await([](DB &d, QObject *r) { return d.getStudyPackage(r, {}, true); });
    QCOMPARE(package.status, 200);
    const QJsonDocument document = QJsonDocument::fromJson(qUncompress(package.body));
    QVERIFY(document.isArray());
    QStringList names;
    for (const QJsonValue &entry : document.array())
        names.append(entry.toObject().value("name").toString());
    QVERIFY2(names.contains("SETUP"), qPrintable(names.join(',')));

    const CaughtReply setup = await([](DB &d, QObject *r) { return d.getSetup(r, false, 0); });
    QCOMPARE(setup.status, 200);
    QCOMPARE(setup.kind, QStringLiteral("nimbrel/setup"));
    const QJsonDocument setupDocument = QJsonDocument::fromJson(qUncompress(setup.body));
    QVERIFY(setupDocument.object().contains("study"));

    // Files the client already holds are not sent again.
    QMap<QString, QString> held;
    for (const QJsonValue &entry : document.array())
        held.insert(entry.toObject().value("name").toString(), entry.toObject().value("timestamp").toString());
    const CaughtReply again = await([&held](DB &d, QObject *r) { return d.getStudyPackage(r, held, false); });
    QCOMPARE(again.status, 200);
    QCOMPARE(QJsonDocument::fromJson(again.body).array().size(), 0);
}

QTEST_GUILESS_MAIN(tst_StudySession)
#include "tst_studysession.moc"
