#include "shell/startoptions.h"

#include <QCoreApplication>
#include <QIODevice>

namespace {

// A line longer than this is no login a window could have sent.
constexpr qint64 kMostLine = 4096;

} // namespace

StartOptions StartOptions::parse(const QStringList &arguments)
{
    StartOptions options;
    const QString startPrefix = QStringLiteral("-start=");
    for (const QString &argument : arguments) {
        if (argument.startsWith(startPrefix)) {
            options.startMode = argument.mid(startPrefix.size());
            continue;
        }
        if (argument.startsWith(QLatin1String("-web")))
            options.web = true;
        else if (argument.startsWith(QLatin1String("-roam")))
            options.roam = true;
        else if (argument.startsWith(QLatin1String("-debug")))
            options.debug = true;
        options.keptArguments.append(argument);
    }
    return options;
}

bool StartOptions::notice(QString &title, QString &question, bool &wordWrap) const
{
    auto text = [](const char *source) { return QCoreApplication::translate("QCoreApplication", source); };
    wordWrap = true;
    if (startMode == QLatin1String("AutoLogout")) {
        title = text("ZTbrowse - Auto Logout");
        question = text("Due to inactivity, the connection has been logged out.");
    } else if (startMode == QLatin1String("ClosedByEC")) {
        title = text("ZTbrowse - Logout");
        question = text("The connection has been closed by edit check.");
    } else if (startMode == QLatin1String("LogoutByEC")) {
        title = text("ZTbrowse - Logout");
        question = text("The connection has been closed due to too many incorrect password attempts.");
    } else if (startMode == QLatin1String("NoConnection")) {
        title = text("ZTbrowse - Network Error");
        question = text("ZTbrowse encountered a communication problem with the server.<br>Unsaved changes (if any) on "
                        "the last page could not be saved<br>and must be re-applied.");
        wordWrap = false;
    } else {
        return false;
    }
    return true;
}

NewWindowLogin NewWindowLogin::read(QIODevice *input)
{
    NewWindowLogin login;
    if (!input || !input->isReadable())
        return login;
    QByteArray line = input->readLine(kMostLine);
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    const QString text = QString::fromUtf8(line);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return login;
    login.userName = text.left(bar);
    login.password = text.mid(bar + 1);
    return login;
}
