// ZTdemo: the demo's client. Logs in to a study server through the console session
// of the client library, loads the study and shows a few requests. The login comes
// from -S, -U and -C, or from ZTSERVER, ZTUSER and ZTPASSWD, and a missing password
// from the saved passwords that ZTkeyring keeps, as for the console tools.
#include "demorun.h"

#include "base/processstate.h"
#include "base/qtmessagetostderr.h"
#include "net/consolelogin.h"
#include "records/dbconn.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstring>

namespace {

const char usageText[] = "Usage: ZTdemo [-S server] [-U username] [-C password] study#\n";

int fail(QTextStream &err, const QString &message, bool withUsage = false)
{
    err << "Error: " << message << Qt::endl;
    if (withUsage)
        err << usageText;
    err.flush();
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(qtMessageToStderr);
    setConsoleMode(true);
    setHeadlessMode(true);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // The arguments are read before Qt keeps its copy, so that the password
    // given with -C can be wiped from the process's arguments first.
    ConsoleLogin login;
    bool optionsGiven = false;
    int study = 0;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        const bool takesValue = !std::strcmp(argument, "-S") || !std::strcmp(argument, "-U") || !std::strcmp(argument, "-C");
        if (takesValue) {
            if (i + 1 >= argc)
                return fail(err, QStringLiteral("option %1 needs a value.").arg(QLatin1String(argument)), true);
            const QString value = QString::fromLocal8Bit(argv[++i]);
            optionsGiven = true;
            if (argument[1] == 'S') {
                login.server = value;
            } else if (argument[1] == 'U') {
                login.user = value;
            } else {
                login.password = value;
                ConsoleLogin::wipeArgument(argv[i]);
            }
            continue;
        }
        bool ok = false;
        study = QString::fromLocal8Bit(argument).toInt(&ok);
        if (!ok || study <= 0)
            return fail(err, QStringLiteral("invalid argument '%1'.").arg(QString::fromLocal8Bit(argument)), true);
    }

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZTdemo"));
    if (study == 0)
        return fail(err, QStringLiteral("a study number is required."), true);
    switch (login.resolve(optionsGiven)) {
    case ConsoleLogin::Complete:
        break;
    case ConsoleLogin::NoUserInEnvironment:
        return fail(err, login.errorString(), true);
    default:
        return fail(err, login.errorString());
    }

    DBconn session;
    DemoRun demo(session, out);
    if (!demo.run(login.server, login.user, login.password, study))
        return fail(err, demo.errorString());
    out << "Done." << Qt::endl;
    return 0;
}
