// ZTextract: exports study data as text, CSV or workbooks, lists plates and modules, and
// writes subject schedules, subject histories and ODM documents.
#include "base/processstate.h"
#include "base/qtmessagetostderr.h"
#include "export/exportcommandline.h"
#include "export/ztextract.h"
#include "net/consolelogin.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void printUsage()
{
    std::fputs(ExportCommandLine::usage().toLocal8Bit().constData(), stderr);
    std::fputs(ExportCommandLine::argumentsHelp().toLocal8Bit().constData(), stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    // Fewer than two words after the program's name: nothing to run.
    if (argc < 3) {
        printUsage();
        return 0;
    }
    bool debug = false;
    for (int i = 1; i < argc; ++i)
        debug = debug || std::strcmp(argv[i], "-debug") == 0;
    if (!debug)
        qInstallMessageHandler(qtMessageToStderr);
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0) {
            printUsage();
            return 0;
        }
    }
    // The whole argument list, the program's name first.
    const QStringList arguments = QCoreApplication::arguments();
    // The password of -C no longer shows in the process list.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-C") == 0)
            ConsoleLogin::wipeArgument(argv[i + 1]);
    }
    auto driver = std::make_unique<ZTextract>();
    const int result = driver->run(arguments);
    // The run's error log when it is still open, else standard error.
    FILE *log = driver->errorLogFile() ? driver->errorLogFile() : stderr;
    setErrorLogFile(log);
    setConsoleMode(true);
    const QByteArray message = driver->errorString().toLocal8Bit();
    if (result == 1)
        std::fprintf(stderr, "Error: %s\n", message.constData());
    else if (result != 0)
        logErrorMessage("Error: %s\n", message.constData());
    driver.reset();
    return result > 0 ? 1 : 0;
}
