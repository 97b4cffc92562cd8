// ZTbrowse: reads its command line, tells the user why a previous process
// started this one, and runs the main window until the last window closes.
#include "base/processstate.h"
#include "login/languageloader.h"
#include "net/webusage.h"
#include "shell/spinboxfusionstyle.h"
#include "shell/startoptions.h"
#include "shell/zazid.h"
#include "widgets/askform.h"
#include "widgets/desktopprompts.h"
#include "widgets/mesgform.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

namespace {

QStyle *baseStyle()
{
    QStyle *base = nullptr;
    if (QStyle *current = QApplication::style())
        base = QStyleFactory::create(current->name());
    if (!base)
        base = QStyleFactory::create(QStringLiteral("Fusion"));
    return base;
}

// The notice of a relaunched process; false when the user chose to exit.
bool acceptStartNotice(const StartOptions &options, QPoint &position)
{
    QString title;
    QString question;
    bool wordWrap = true;
    if (!options.notice(title, question, wordWrap))
        return true;
    AskForm notice(nullptr);
    notice.setAttribute(Qt::WA_QuitOnClose);
    notice.setMessage(title, question, QString(), wordWrap);
    notice.setButtonText(QCoreApplication::translate("QCoreApplication", "Login again"),
                         QCoreApplication::translate("QCoreApplication", "Exit"));
    notice.setMinimumSize(notice.sizeHint() + QSize(20, 2));
    notice.activateWindow();
    notice.raise();
    if (notice.exec() != 1)
        return false;
    position = notice.pos();
    return true;
}

// In web mode only registered servers may be used; false ends the program.
bool checkUsageRegistry(WebUsage &usage, QStringList &servers)
{
    QString message;
    if (usage.openDefault()) {
        servers = usage.loginServers(QString());
        if (servers.isEmpty())
            message = QCoreApplication::translate("QCoreApplication", "There are no registered servers and logins.");
    } else {
        message = usage.lastError;
    }
    if (message.isEmpty() && !servers.isEmpty())
        return true;
    MesgForm error(nullptr);
    error.setAttribute(Qt::WA_QuitOnClose);
    error.setWindowTitle(QStringLiteral("ZTbrowse - Error"));
    error.setMessage(QCoreApplication::translate("QCoreApplication", "Unable to start application.")
                             + QStringLiteral("<br><br>") + message,
                     true);
    error.setIconType(3);
    error.setMinimumSize(error.sizeHint() + QSize(20, 2));
    error.activateWindow();
    error.raise();
    error.exec();
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const StartOptions options = StartOptions::parse(arguments);
    if (!options.debug)
        qInstallMessageHandler(printQtMessage);
    setWebMode(options.web);
    setRoamMode(options.roam);

    QApplication application(argc, argv);
    auto *style = new SpinBoxFusionStyle(baseStyle());
    QApplication::setStyle(style);
    loadTranslations(QStringLiteral("ZTbrowse"));
    installDesktopPrompts();

    QPoint noticePosition;
    if (!acceptStartNotice(options, noticePosition))
        return 0;

    NewWindowLogin login;
    if (options.isNewWindow()) {
        QFile input;
        if (input.open(stdin, QIODevice::ReadOnly))
            login = NewWindowLogin::read(&input);
        input.close();
    }

    WebUsage usage;
    QStringList servers;
    if (options.web && !checkUsageRegistry(usage, servers))
        return 1;

    ZAzid window(nullptr, Qt::WindowFlags(), login.userName, login.password);
    if (!noticePosition.isNull())
        window.move(noticePosition);
    window.setRelaunchArguments(options.keptArguments);
    window.setWebUsage(&usage, servers);
    QObject::connect(&application, &QApplication::lastWindowClosed, &application, &QApplication::quit);
    return application.exec();
}
