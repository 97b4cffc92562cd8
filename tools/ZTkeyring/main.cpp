// ZTkeyring: keeps the saved server passwords of the user's own account.
#include "hiddenlinereader.h"
#include "keyringcommand.h"

#include "base/qtmessagetostderr.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

int main(int argc, char *argv[])
{
    qInstallMessageHandler(qtMessageToStderr);
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    HiddenLineReader input(STDIN_FILENO);
    KeyringCommand command(input, stdout, stderr);
    return command.run(arguments);
}
