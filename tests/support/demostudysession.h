#pragma once

#include <QString>

#include <memory>

class DB;
class Study;
class StudyServerFixture;

// A user logged in at the local study server with the demo study loaded, as a
// desktop program holds it after its login window: the connection and the
// study with the user's permissions.
class DemoStudySession
{
public:
    DemoStudySession();
    ~DemoStudySession();

    bool open(StudyServerFixture &server, const QString &user, const QString &password);
    QString errorString() const { return m_error; }
    DB *db() const { return m_db.get(); }
    Study *study() const { return m_study.get(); }
    int studyNumber() const;

private:
    std::unique_ptr<DB> m_db;
    std::unique_ptr<Study> m_study;
    QString m_error;
};
