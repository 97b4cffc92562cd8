// What the login window keeps between runs: its size and view in "ZTlogin.db", the
// saved servers and the proxy through the program's hooks, and the study logos.
#include "login/loginform.h"

#include "base/processstate.h"
#include "login/languageloader.h"
#include "login/studyview.h"
#include "net/db.h"
#include "net/localdb.h"
#include "net/loginsettings.h"
#include "net/serversetting.h"
#include "widgets/zteditmenu.h"

#include <QCompleter>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QNetworkProxy>
#include <QScreen>

namespace {

const char kProxyPrefix[] = "ZTPROXY:";
constexpr int kServerBoxItems = 20;

} // namespace

// ---- program hooks: the base window keeps nothing ---------------------------------

void LoginForm::saveLastStudy(const QString &, const QString &, int)
{
}

int LoginForm::lastStudy(const QString &, const QString &)
{
    return 0;
}

QStringList LoginForm::registeredServerUsers(const QString &)
{
    return {};
}

QString LoginForm::registryValue(const QString &, const QString &)
{
    return {};
}

bool LoginForm::recordWebLogin(const QString &, const QString &)
{
    return false;
}

QString LoginForm::readServerHistory()
{
    return {};
}

QString LoginForm::readProxyHistory()
{
    return {};
}

void LoginForm::writeServerHistory(QString)
{
}

void LoginForm::writeProxyHistory(QString)
{
}

bool LoginForm::keepsHistory() const
{
    static const QStringList keepers{QStringLiteral("ZTbrowse"), QStringLiteral("ZTdispatch"),
                                     QStringLiteral("ZTVERIFY"), QStringLiteral("ZTmanage"), QStringLiteral("ZTdesign")};
    return keepers.contains(m_titleName) && !isWebMode();
}

// ---- the login settings file --------------------------------------------------------

bool LoginForm::openLoginSettings()
{
    auto *settings = new LoginSettings(this);
    if (!settings->open()) {
        delete settings;
        return false;
    }
    loginSettings = settings;
    return true;
}

void LoginForm::restoreLoginSettings()
{
    if (!loginSettings)
        return;
    LoginSettings::Row row;
    if (!loginSettings->readRow(m_programName, &row))
        return;
    // The language the program started with is the one stored (see LanguageLoader):
    // the window shows it and keeps it on its next save.
    if (!row.language.isEmpty())
        currentLanguage = row.language;
    if (currentLanguage.isEmpty())
        currentLanguage = systemLanguage();
    if (m_iconButton && m_listButton) {
        if (row.iconView)
            m_studyView->slotShowIconView(true);
        else
            m_studyView->slotShowListView(true);
    }
    const QFontMetrics metrics(RP->font());
    for (QLabel *label : {AB, LH, IR, RP})
        label->setMinimumWidth(metrics.horizontalAdvance(label->text()) + 24);
    PX->setMinimumWidth(metrics.horizontalAdvance(PX->text()) + 60);
    const int sum = AB->width() + loginFm->width() + RP->width() + PX->width() + LH->width();
    if (minimumWidth() < sum)
        setMinimumWidth(sum);
    const QSize minimum(qMax(760, minimumWidth()), qMax(500, minimumHeight()));
    QSize size(qMax(qMax(row.width, minimum.width()), sum), qMax(row.height, minimum.height()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
}

void LoginForm::saveLoginSettings()
{
    if (!loginSettings)
        return;
    const QSize minimum(qMax(760, minimumWidth()), qMax(500, minimumHeight()));
    LoginSettings::Row row;
    row.x = x();
    row.y = y();
    row.width = qMax(width(), minimum.width());
    row.height = qMax(height(), minimum.height());
    row.iconView = m_iconButton && m_iconButton->isChecked();
    // The chosen language is kept, so that it outlives the restart a change asks for.
    row.language = currentLanguage;
    loginSettings->writeRow(m_programName, row);
}

// ---- saved servers --------------------------------------------------------------------

void LoginForm::loadServerList()
{
    if (keepsHistory()) {
        const QStringList servers = ServerSetting::parseServers(readServerHistory());
        if (!servers.isEmpty())
            serverList = servers;
    }
    if (m_removeServerAction)
        m_removeServerAction->setEnabled(!serverList.isEmpty());
}

void LoginForm::fillServerBox()
{
    const QSignalBlocker blocker(serverBox);
    serverBox->clear();
    loadServerList();
    if (serverList.isEmpty()) {
        serverBox->setFocus();
        return;
    }
    serverBox->addItems(serverList.mid(0, kServerBoxItems));
    auto *completer = new QCompleter(serverList, serverBox);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    serverBox->setCompleter(completer);
    serverBox->setCurrentIndex(0);
    if (isProgram("ZTVERIFY")) {
        passVal->setFocus();
    } else {
        nameVal->selectAll();
        nameVal->setFocus();
    }
}

void LoginForm::saveServerList()
{
    const QString server = serverText();
    if (!server.isEmpty()) {
        const qsizetype at = serverList.indexOf(server);
        if (at > 0) {
            serverList.move(at, 0);
            const QSignalBlocker blocker(serverBox);
            serverBox->clear();
            serverBox->addItems(serverList.mid(0, kServerBoxItems));
            serverBox->setCurrentIndex(0);
        } else if (at < 0) {
            serverList.prepend(server);
        }
        while (serverList.size() > ServerSetting::kMaxServers)
            serverList.removeLast();
    }
    if (keepsHistory())
        writeServerHistory(server.isEmpty() ? QString() : ServerSetting::serversText(serverList));
}

void LoginForm::slotRemoveServer()
{
    const int index = serverBox->currentIndex();
    if (index >= 0) {
        m_registryEntries.clear();
        const QString removed = serverBox->itemText(index);
        {
            const QSignalBlocker blocker(serverBox);
            serverBox->removeItem(index);
            serverList.removeAll(removed);
            if (serverBox->count() > 0)
                serverBox->setCurrentIndex(0);
        }
        if (keepsHistory())
            writeServerHistory(ServerSetting::serversText(serverList));
    }
    loadServerList();
    if (!serverList.isEmpty()) {
        const QSignalBlocker blocker(serverBox);
        serverBox->clear();
        serverBox->addItems(serverList.mid(0, kServerBoxItems));
        serverBox->setCurrentIndex(0);
    }
}

void LoginForm::slotContextMenuRequested()
{
    if (m_serverMenu)
        m_serverMenu->menu()->exec(QCursor::pos());
}

void LoginForm::slotServerChanged()
{
    if (m_session && m_session->hostName() == serverText())
        return;
    resetSession(true);
    passVal->clear();
    m_checkServerAgain = true;
    if (!m_loginPageText.isEmpty() || !m_loadedPageAddress.isEmpty())
        showHomePage();
    m_loginPageText.clear();
    m_loadedPageAddress.clear();
    loginFm->update();
    m_loginPageFetched = false;
    loginBtn->setEnabled(canLogin());
    loginSso->setEnabled(false);
    loginSso->hide();
    LSP->clear();
    serverBox->setFocus();
    sessionProtocol.clear();
    sessionCipher.clear();
    if (m_aboutDialog)
        updateSecurityInfo();
    if (m_studyFileCache)
        m_studyFileCache->clearAll();
    m_logosWanted = true;
}

void LoginForm::slotSwitchServer()
{
    slotServerChanged();
    if (!m_session || m_session->hostName() != serverText())
        nameVal->setFocus();
}

void LoginForm::slotSwitchUser()
{
    // Another user name ends the session of the one before: nothing keeps it alive.
    if (m_session && m_session->isConnected()) {
        m_session->cancelRequestsFor(this);
        delete m_session;
    }
    passVal->clear();
    resetSession(true);
    m_logosWanted = true;
    if (!m_tenant.isEmpty() && !m_clientId.isEmpty()) {
        loginSso->setEnabled(true);
        loginSso->show();
    }
}

// ---- the proxy ------------------------------------------------------------------------

void LoginForm::readProxySetting()
{
    if (!keepsHistory())
        return;
    savedProxyText = readProxyHistory();
    currentProxyText = savedProxyText;
}

void LoginForm::loadProxySetting()
{
    readProxySetting();
    QString text = savedProxyText;
    bool use = false;
    if (text.startsWith(QLatin1String(kProxyPrefix))) {
        text.remove(0, int(qstrlen(kProxyPrefix)));
        use = !text.isEmpty();
    }
    parseProxySetting(text, use);
    applyProxy();
}

void LoginForm::parseProxySetting(const QString &text, bool use)
{
    const QSignalBlocker boxBlocker(prxServerBox);
    proxyEntries.clear();
    prxServerBox->clear();
    proxBox->setChecked(false);
    proxyEntries = ProxyEntry::parseList(text);
    for (const ProxyEntry &entry : std::as_const(proxyEntries))
        prxServerBox->addItem(entry.server);
    if (prxServerBox->count() > 0) {
        useProxy = use;
        prxServerBox->setCurrentIndex(0);
        slotProxyServerChanged();
        if (use)
            proxBox->setChecked(true);
    }
}

void LoginForm::slotProxyChanged()
{
    proxBoxGrp->setEnabled(proxBox->isChecked());
    PX->update();
    proxLb->update();
    proxyChanged = true;
}

void LoginForm::slotProxyServerChanged()
{
    m_errorKey.clear();
    loginFm->update();
    showStandingMessage();
    proxyChanged = true;
    const QString server = prxServerBox->currentText().trimmed();
    for (const ProxyEntry &entry : std::as_const(proxyEntries)) {
        if (entry.server != server)
            continue;
        portVal->setText(QString::number(entry.port));
        prxNameVal->setText(entry.user);
        prxPassVal->setText(entry.password);
        saveCk->setChecked(!entry.user.isEmpty());
        if (entry.type == 1)
            sock5Ck->setChecked(true);
        else
            httpCk->setChecked(true);
        break;
    }
}

QString LoginForm::proxySettingText() const
{
    if (proxyEntries.isEmpty())
        return QString();
    const QString text = ProxyEntry::listText(proxyEntries, saveCk->isChecked());
    const bool prefix = proxBox->isChecked() && (saveCk->isChecked() || prxNameVal->text().trimmed().isEmpty());
    return prefix ? QLatin1String(kProxyPrefix) + text : text;
}

void LoginForm::applyProxy()
{
    if (!proxyChanged)
        return;
    proxyChanged = false;
    if (proxBox->isChecked()) {
        const int type = httpCk->isChecked() ? QNetworkProxy::HttpProxy : QNetworkProxy::Socks5Proxy;
        const QString server = prxServerBox->currentText().trimmed();
        const QString user = prxNameVal->text().trimmed();
        const QString password = prxPassVal->text().trimmed();
        const quint16 port = portVal->text().trimmed().toUShort(nullptr, 10);
        if (!server.isEmpty() && port != 0) {
            qsizetype at = -1;
            for (qsizetype i = 0; i < proxyEntries.size(); ++i) {
                if (proxyEntries.at(i).server == server) {
                    at = i;
                    break;
                }
            }
            if (at > 0)
                proxyEntries.move(at, 0);
            else if (at < 0)
                proxyEntries.prepend(ProxyEntry());
            ProxyEntry &front = proxyEntries.first();
            front.type = type;
            front.server = server;
            front.port = port;
            front.user = user;
            front.password = password;
            while (proxyEntries.size() > ProxyEntry::kMaxEntries)
                proxyEntries.removeLast();
            currentProxyText = proxySettingText();
            QNetworkProxy proxy(QNetworkProxy::ProxyType(type), server, port);
            if (!user.isEmpty()) {
                proxy.setUser(user);
                proxy.setPassword(password);
            }
            QNetworkProxy::setApplicationProxy(proxy);
            return;
        }
    }
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    if (currentProxyText.startsWith(QLatin1String(kProxyPrefix)))
        currentProxyText.remove(0, int(qstrlen(kProxyPrefix)));
}

void LoginForm::saveProxySetting()
{
    if (!keepsHistory() || currentProxyText == savedProxyText)
        return;
    writeProxyHistory(currentProxyText);
    savedProxyText = currentProxyText;
}

// ---- study logos -------------------------------------------------------------------------

void LoginForm::requestStudyLogos(bool cacheOnly)
{
    if (!hasStudyFileCache() || !m_studyFileCache)
        return;
    const QString server = serverText();
    if (!cacheOnly && m_session && m_session->isConnected()) {
        if (isVersionBelow5_4(m_session->getServerVersion()))
            return;
        QMap<QString, QString> timestamps;
        m_studyFileCache->logoTimestamps(server, timestamps);
        m_logoRequestId = m_session->getStudyLogos(this, timestamps, isProgram("ZTmanage"), true);
        return;
    }
    if (!server.isEmpty())
        m_studyFileCache->loadLogos(server);
}

void LoginForm::slotLoadStudyLogos()
{
    requestStudyLogos(false);
    m_logosWanted = false;
}

void LoginForm::slotDoBGRequest(BGQueue::BG_Req type)
{
    if (type != 1)
        return;
    requestStudyLogos(false);
    m_logosWanted = false;
}
