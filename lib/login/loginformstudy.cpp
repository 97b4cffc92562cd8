// The studies of the user: the study list, opening a study, loading it and the
// outcome of the load.
#include "login/loginform.h"

#include "base/processstate.h"
#include "login/studymodel.h"
#include "login/studytable.h"
#include "login/studylist.h"
#include "model/sitelist.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "net/db.h"
#include "net/dbevent.h"
#include "net/localdb.h"
#include "net/studylistreply.h"
#include "net/zteventloop.h"
#include "widgets/busyform.h"

void LoginForm::readStudyList(DBEvent *reply)
{
    const int remembered = m_session ? lastStudy(m_session->hostName(), m_session->getUserName()) : 0;
    const QStringList lines = StudyListReply::chooserLines(reply->body(), isProgram("ZTVERIFY") ? 254 : 0);
    int selectNumber = 0;
    for (const QString &line : lines) {
        if (line.section(QLatin1Char('|'), 0, 0).toInt() == remembered && remembered > 0) {
            selectNumber = remembered;
            break;
        }
    }
    showStudies(lines);
    loggedIn = true;
    m_studyOpening = false;
    m_errorKey.clear();
    showStandingMessage();
    applyPageRules();

    if (isProgram("ZTbrowse") && m_studyTable->studyCount() == 1 && !m_routerUser && !m_studyOpenedAutomatically
        && m_studyModel && m_studyModel->item(0)->status == StudyListReply::availableText()) {
        m_studyOpenedAutomatically = true;
        slotOpenStudy(m_studyModel->item(0));
    }
    if (isProgram("ZTVERIFY")) {
        if (m_studyTable->studyCount() == 0) {
            slotShowError(tr("Error: ATK study 254 not defined."));
            findErrorHelp();
        } else {
            slotOpenStudy();
        }
    }
    logoutBtn->setEnabled(true);
    const bool ssoSession = m_ssoForm && m_session && m_session->isConnected() && m_session->isSsoSignedIn();
    logoutBtn->setText(ssoSession ? tr("Sign out") : tr("Logout"));
    if (m_openRouterAfterList) {
        m_openRouterAfterList = false;
        slotLaunchRouter();
        return;
    }
    if (selectNumber > 0) {
        m_studyTable->selectStudy(selectNumber);
        if (m_studyTable->isVisible())
            m_studyTable->setFocus();
        else
            m_studyList->setFocus();
        if (isProgram("ZTdesign") && m_session) {
            setStandingMessageForVersion(m_session->getServerVersion());
            showStandingMessage();
        }
    }
}

void LoginForm::refreshStudyList(bool show_studys)
{
    m_openingItem = nullptr;
    m_showStudies = show_studys;
    applyPageRules();
    if (m_session)
        m_session->getToolStudyList(this, false);
}

void LoginForm::refreshStudyList()
{
    refreshStudyList(true);
}

void LoginForm::slotOpenStudy()
{
    if (StudyItem *item = m_studyTable ? m_studyTable->currentItem() : nullptr)
        slotOpenStudy(item);
}

void LoginForm::slotOpenStudy(StudyItem *item)
{
    m_logoTimer.stop();
    if (m_session && m_logosWanted && !isVersionBelow5_4(m_session->getServerVersion()))
        m_session->queueBGRequest(1, 1);
    if (item && item == m_openingItem)
        return;
    if (m_study) {
        if (m_studyOpening)
            return;
        deleteStudy();
    }
    m_errorKey.clear();
    loginFm->update();
    showStandingMessage();
    m_openingItem = item;
    // No program opens a study the server does not offer: the chooser lets every
    // study be picked, so the status decides here.
    if (!item || !StudyListReply::isAvailable(item->status)) {
        slotShowError(tr("The selected study is currently unavailable."));
        findErrorHelp();
        m_openingItem = nullptr;
        return;
    }
    auto *study = new Study(m_session);
    m_study = study;
    study->setLocalDB(m_studyFileCache);
    connect(study, &Study::StudyLoaded, this, &LoginForm::slotStudyReady);
    connect(study, qOverload<>(&Study::StudyLoadFailed), this, qOverload<>(&LoginForm::slotStudyLoadFailed));
    connect(study, qOverload<int, const QString &>(&Study::StudyLoadFailed), this,
            qOverload<int, QString>(&LoginForm::slotStudyLoadFailed));
    connect(study, &Study::SetupLoadFailed, this, &LoginForm::slotSetupLoadFailed);
    showBlueMessage(tr("Open %1 ...").arg(item->name));
    m_studyOpening = true;
    setChooserEnabled(false);
    study->setStudy(item->number, item->name);
    loadStudy();
    setChooserEnabled(true);
    m_studyOpening = false;
}

void LoginForm::setChooserEnabled(bool on)
{
    for (QWidget *widget : {static_cast<QWidget *>(loginFm), static_cast<QWidget *>(m_studyTable.data()),
                            static_cast<QWidget *>(m_studyList.data()), static_cast<QWidget *>(m_openButton)}) {
        if (widget)
            widget->setEnabled(on);
    }
}

void LoginForm::loadStudy()
{
}

void LoginForm::deleteStudy()
{
    delete m_study;
    m_study = nullptr;
}

void LoginForm::loadCachedStudy()
{
    if (!isProgram("ZTbrowse") || !m_study || !m_studyFileCache)
        return;
    m_logoTimer.start(200);
    m_waitLoop->setWaitCursor(false);
    m_study->loadFromLocalCache();
    m_waitLoop->setWaitCursor(true);
    m_logoTimer.stop();
    m_busyWindow->close();
}

void LoginForm::clearStudyCache(bool all)
{
    if (!m_studyFileCache)
        return;
    if (all) {
        m_studyFileCache->deleteEntries(QString(), 0);
        return;
    }
    // A study number outside the studies' range would name every cached file.
    if (m_study && m_session && m_session->isConnected() && m_study->studyNumber() >= 1)
        m_studyFileCache->deleteEntries(m_session->hostName(), m_study->studyNumber());
}

void LoginForm::endLoad()
{
    if (m_session && m_session->isConnected())
        m_session->releaseStudy(this);
    m_studyOpening = false;
    m_openingItem = nullptr;
    findErrorHelp();
}

void LoginForm::slotStudyReady()
{
    if (!isVisible())
        return;
    if (isProgram("ZTbrowse") && m_study) {
        QString text;
        if (!m_study->siteList() || m_study->siteList()->sites.isEmpty())
            text = tr("Unable to load subjects");
        if (!m_study->visitMap() || m_study->visitMap()->isEmpty())
            text = text.isEmpty() ? tr("Unable to load assessments") : text + tr(" and assessments");
        if (!text.isEmpty()) {
            slotShowError(text + tr(". Contact your Quorvane System Administrator."));
            endLoad();
            return;
        }
    }
    if (m_session)
        saveLastStudy(m_session->hostName(), m_session->getUserName(), m_study ? m_study->studyNumber() : 0);
    m_errorKey.clear();
    loginFm->update();
    showStandingMessage();
    emit StudyReady(m_study);
}

void LoginForm::slotStudyLoadFailed()
{
    slotStudyLoadFailed(200, QString());
}

void LoginForm::slotStudyLoadFailed(int err_code, QString err_str)
{
    if (err_code == 200) {
        if (isProgram("ZTdesign"))
            return;
        slotShowError(err_str.isEmpty() ? tr("Study load failed.") : err_str);
    } else if (m_openingItem) {
        if (m_studyModel)
            m_studyModel->setStatus(m_openingItem, tr("not available:%1").arg(err_str));
        slotShowError(tr("The selected study is currently unavailable."));
    } else {
        slotShowError(err_str);
    }
    endLoad();
}

void LoginForm::slotSetupLoadFailed(int err_code, QString err_str)
{
    if (err_code == 200 && err_str.isEmpty()) {
        slotStudyReady();
        return;
    }
    slotShowError(tr("%1. Contact your Quorvane System Administrator.").arg(err_str));
    endLoad();
}
