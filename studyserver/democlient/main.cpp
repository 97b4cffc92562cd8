// ZTdemo: the demo's client. Logs in to a study server through the client library,
// prints the study list and each study file as it arrives. The server, user and
// password come from ZTSERVER, ZTUSER and ZTPASSWD, as for the console tools.
#include "demosession.h"

#include "base/processstate.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZTdemo"));
    setConsoleMode(true);
    setHeadlessMode(true);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString server = qEnvironmentVariable("ZTSERVER");
    const QString user = qEnvironmentVariable("ZTUSER");
    const QString password = qEnvironmentVariable("ZTPASSWD");
    if (server.isEmpty() || user.isEmpty() || password.isEmpty()) {
        err << "ZTdemo: set ZTSERVER, ZTUSER and ZTPASSWD" << Qt::endl;
        return 2;
    }

    DemoSession session(out);
    if (!session.login(server, user, password)) {
        err << "ZTdemo: " << session.errorString() << Qt::endl;
        return 1;
    }
    const int study = session.listStudies();
    if (study == 0 || !session.loadStudy(study)) {
        err << "ZTdemo: " << session.errorString() << Qt::endl;
        return 1;
    }
    session.logout();
    out << "Done." << Qt::endl;
    return 0;
}
