#include "shell/edclogin.h"

#include "model/study.h"
#include "net/webusage.h"
#include "net/ztsqlite.h"
#include "widgets/nfdialog.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

EdcLogin::EdcLogin(ZTsqlite *database, QWidget *parent)
    : LoginForm(parent, QStringLiteral("ZTbrowse"), QStringLiteral("ZTbrowse")), m_database(database)
{
    // The settings must be bound before the server list and proxy are read back.
    m_servers.setDatabase(database);
    m_proxy.setDatabase(database);
    setObjectName(QStringLiteral("iNimbrelLogin"));
    const QImage icon(QStringLiteral(":/ztbrowse64.png"));
    const QImage logo(QStringLiteral(":/ztbrowse_logo.png"));
    logoLbl->setPixmap(QPixmap::fromImage(icon));
    appLbl->setPixmap(QPixmap::fromImage(logo));
    setLogos(logo, icon);
    fillServerBox();
    loadProxySetting();
}

EdcLogin::~EdcLogin() = default;

void EdcLogin::setUsageRegistry(WebUsage *usage, const QStringList &servers)
{
    m_usage = usage;
    m_registeredServers = servers;
}

QStringList EdcLogin::registeredServerUsers(const QString &server)
{
    return m_usage ? m_usage->serverLogins(server) : QStringList();
}

QString EdcLogin::readServerHistory()
{
    m_servers.load();
    return m_servers.servers();
}

QString EdcLogin::readProxyHistory()
{
    m_proxy.load();
    return m_proxy.proxy();
}

void EdcLogin::writeServerHistory(QString text)
{
    m_servers.setServers(text);
    m_servers.save();
}

void EdcLogin::writeProxyHistory(QString text)
{
    m_proxy.setProxy(text);
    m_proxy.save();
}

void EdcLogin::slotHelpContents(QString chapter)
{
    LoginForm::slotHelpContents(chapter);
}

void EdcLogin::loadStudy()
{
    Study *chosen = study();
    if (!chosen || !chosen->openStudyOnServer())
        return;
    emit RunLongJob(true);
    if (chosen->useLocalCache()) {
        loadCachedStudy();
    } else {
        clearStudyCache(false);
        chosen->loadStudyFiles(false);
    }
    emit RunLongJob(false);
}

QString EdcLogin::colorHelpPage()
{
    const QString page = QStringLiteral(
            "<!DOCTYPE html><html><head><style>"
            ".white{background:white;float:left;width:50%;margin:0;padding-top:10px;padding-bottom:10px;}"
            ".black{background:black;float:right;width:50%;margin:0;padding-top:10px;padding-bottom:10px;}"
            ".singleColor{min-width:75px;margin:0;padding-top:10px;padding-bottom:10px;}"
            ".tableFormat{padding:10px;border-spacing:5px;width:100%;}"
            "</style></head><body style=\"background:#F4F4F4\">"
            "<table class=\"tableFormat\" style=\"background:#F8F8F8\">"
            "<tr><th colspan=\"2\" align=\"left\">%1</th></tr>"
            "<tr><td><p class=\"white\" align=\"center\">%2</p><p class=\"black\" align=\"center\" "
            "style=\"color:white\">%3</p></td><td>%4</td></tr>"
            "<tr><td class=\"singleColor\" align=\"center\" style=\"background:#B3E0FF\">%5</td><td>%6</td></tr>"
            "<tr><td class=\"singleColor\" align=\"center\" style=\"background:#FF8080\">%7</td><td>%8</td></tr>"
            "<tr><td class=\"singleColor\" align=\"center\" style=\"background:#FFC180\">%9</td><td>%10</td></tr>"
            "<tr><td class=\"singleColor\" align=\"center\" style=\"background:#C2EFC2\">%11</td><td>%12</td></tr>"
            "</table></body></html>");
    return page.arg(tr("Field color coding in ZTbrowse"), tr("white"), tr("black"),
                    tr("Legal, optional and blank value"), tr("blue"), tr("Outstanding query, rejected reason"),
                    tr("red"), tr("Illegal value, required but blank value, missing value code in essential field"),
                    tr("orange"))
            .arg(tr("Pending query or reason"), tr("green"), tr("Resolved query, approved reason, missing value"));
}

void EdcLogin::slotHelpColor()
{
    auto *help = new NFdialog(QApplication::activeWindow());
    help->setHtml(colorHelpPage());
    help->resize(550, 350);
    help->exec();
}

#include "moc_edclogin.cpp"
