#pragma once

#include "testca.h"

#include "studyserver.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Starts the local study server on a free loopback port with certificates from a TestCa,
// in the test's own thread. Use:
//     StudyServerFixture server;                     // scripted, one user
//     QVERIFY2(server.start(), qPrintable(server.errorString()));
//     server.script("getstudylist", ScriptedReply::nimbrel("studylist", "..."));
// In stateful mode it serves the demo study (or the given study folders) from an SQLite
// file in a temporary folder. The client trusts the authority through caPath().
class StudyServerFixture
{
public:
    // StatefulWithRecords also seeds the records of the study folders (see StudyServer::addStudyRecords).
    enum Mode { Scripted, Stateful, StatefulWithRecords };

    explicit StudyServerFixture(Mode mode = Scripted, const QStringList &studyFolders = {});
    ~StudyServerFixture();

    bool start();
    QString errorString() const;

    StudyServer *server() const;
    TestCa &ca();

    QString host() const; // "127.0.0.1:<port>"
    quint16 port() const;
    QString caPath() const;
    QSslCertificate caCertificate() const;

    // The user every fixture has ("tester" with a random password), and further ones.
    QString userName() const;
    QString password() const;
    void addUser(const QString &name, const QString &password);
    QList<StudyServer::User> users() const;

    // Serves new connections with another certificate, e.g. TestCa::untrusted().
    void useCertificate(const TestCertificate &certificate);

    void script(const QString &command, const ScriptedReply &reply);
    void scriptOnce(const QString &command, const ScriptedReply &reply);
    QList<ReceivedRequest> requests() const;
    QList<ReceivedRequest> requests(const QString &command) const;
    void clearRequests();

    QString databasePath() const;
    QString demoStudyFolder() const; // studyserver/studies/<demo> in the source tree
    int demoStudyNumber() const;     // from the demo's study.json; 0 when unreadable

private:
    Mode m_mode;
    QStringList m_studyFolders;
    TestCa m_ca;
    QTemporaryDir m_dir;
    StudyServer *m_server = nullptr;
    QString m_password;
    QString m_error;
};
