#pragma once

#include <QString>

class DBconn;
class QTextStream;

// What the demo shows of the console session: login, the demo study loaded
// into the study model, a few requests, logout. Progress goes to `out`.
class DemoRun
{
public:
    DemoRun(DBconn &session, QTextStream &out);

    bool run(const QString &server, const QString &user, const QString &password, int study);
    QString errorString() const;

private:
    void describeStudy();
    void showRequests();

    DBconn &m_session;
    QTextStream &m_out;
};
