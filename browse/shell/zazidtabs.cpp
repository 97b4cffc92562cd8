// Switching tab pages, closing the study window, the image router and the
// slots that route a request to a page.
#include "shell/zazid.h"

#include "base/processstate.h"
#include "fields/fieldexit.h"
#include "fields/fieldwidgetstate.h"
#include "menus/edcmenu.h"
#include "model/study.h"
#include "placeholders/batcheditform.h"
#include "recordview/dataform.h"
#include "placeholders/faxform.h"
#include "placeholders/statusform.h"
#include "shell/tabform.h"

#include <QApplication>
#include <QGridLayout>
#include <QMenuBar>
#include <QPixmapCache>

void ZAzid::setWindowTitleForTab(int tabId)
{
    switch (tabId) {
    case 0:
    case 5:
        setWindowTitle(sessionTitle());
        break;
    case 1:
        setWindowTitle(sessionTitle() + tr(" - Schedule"));
        break;
    case 7:
        setWindowTitle(sessionTitle() + tr(" - Reports"));
        break;
    case 8:
        setWindowTitle(sessionTitle() + (currentViewKind() ? tr(" - Dashboard") : tr(" - Status")));
        break;
    case 10:
        setWindowTitle(sessionTitle() + tr(" - Batch Edits"));
        break;
    default:
        // The data, queries, reasons, image and list pages keep the title.
        break;
    }
}

void ZAzid::slotGotoEdcTab(int tab_id)
{
    if (!tabs)
        return;
    const int shown = tabs->currentTab();
    setBatchHostActive(tab_id == 10);
    int tab = tab_id;
    if (shown != 2 || finishFieldEdit(true, false, true)) {
        tabs->setCurrentTab(tab_id);
        // The data page closes its image window while it is away and opens it
        // again when it comes back.
        if (dataPage && shown != tab_id && (shown == 2 || tab_id == 2))
            dataPage->tabShown(tab_id == 2);
    } else {
        // The field being edited on the data page may not be left: the data
        // page stays, and so do its title, its notifications and its menus.
        tab = shown;
        setBatchHostActive(false);
    }
    if (isMinimized())
        showNormal();
    setWindowTitleForTab(tab);
    if (menus) {
        menus->buildMenuBar(tab);
        installMenuBar();
    }
    setBatchHostActive(tab == 10);
    activateWindow();
}

void ZAzid::slotOpenEdcTab(int tab_id)
{
    if (tab_id == 11) {
        setCurrentViewKind(true);
        tab_id = 8;
    } else if (tab_id == 8) {
        setCurrentViewKind(false);
    }
    slotGotoEdcTab(tab_id);
}

void ZAzid::closeStudy(bool ask)
{
    if (tabs) {
        if (ask && (!dataPage->mayClose() || !imagePage->mayClose() || !batchPage->mayClose()))
            return;
        if (!routerOpen && study) {
            study->clearImages();
            study->release();
        }
        if (menus) {
            menus->clearStudy();
            menus->buildMenuBar(-1);
            installMenuBar();
            menuBar()->hide();
        }
        if (isRoamMode())
            showNormal();
        tabs->closeMedia();
        tabs->hide();
        hide();
        showLoginWindow();
        setWindowTitle(closedStudyTitle());
        QPixmapCache::clear();
    }
    setLoginWindowTitle(closedStudyTitle());
    returnLoginWindowToStudyList(true);
}

void ZAzid::slotCloseStudy()
{
    if (statusPage && statusPage->isReportRunning())
        return;
    closeStudyByUser();
}

void ZAzid::closeStudyByUser()
{
    longJobRunning = false;
    restartIdleTimer();
    saveSettings();
    closeOtherWindows();
    closeStudy(true);
    deleteDisplayWindows();
}

void ZAzid::slotEcCloseStudy()
{
    if (sessionEnding || !tabs)
        return;
    longJobRunning = false;
    restartIdleTimer();
    // The next start of this study tells the user an edit check closed it.
    studySetting.logout = 4;
    saveSettings();
    closeOtherWindows();
    QCoreApplication::processEvents();
    closeStudy(false);
    deleteDisplayWindows();
    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
        QApplication::restoreOverrideCursor();
}

// ---- image router ---------------------------------------------------------------

void ZAzid::slotRouterReady(DB *)
{
    tellUser(QStringLiteral("ZTbrowse") + tr(" - Image Router"),
             tr("The image router is not part of this version of ZTbrowse."), 1);
    returnLoginWindowToStudyList(true);
}

void ZAzid::slotCloseRouter()
{
    routerOpen = false;
    if (!loginWindow())
        return;
    hide();
    showLoginWindow();
    returnLoginWindowToStudyList(false);
}

void ZAzid::slotExitRouter()
{
    QCoreApplication::quit();
}

// ---- opening a record or a page ----------------------------------------------------

void ZAzid::slotOpenDataPatient(int, qlonglong)
{
    slotGotoEdcTab(2);
}

void ZAzid::slotOpenDataVisit(int, qlonglong, int)
{
    slotGotoEdcTab(2);
}

void ZAzid::slotOpenDataQuery(int, qlonglong)
{
    slotGotoEdcTab(2);
}

void ZAzid::slotOpenDataField(int, qlonglong, int, int, int, int)
{
    slotGotoEdcTab(2);
}

void ZAzid::slotSwitchToDataPlate(const QString &raster, int sid, qlonglong pid, int vst, int plt, int fld, int prb)
{
    if (!dataPage)
        return;
    switchRaster = raster;
    switchSubject = pid;
    switchVisit = vst;
    switchPlate = plt;
    slotOpenDataField(sid, pid, vst, plt, fld, prb);
}

void ZAzid::slotSwitchToDataPlate(int sid, qlonglong pid, int vst, int plt, int fld, int prb)
{
    slotOpenDataField(sid, pid, vst, plt, fld, prb);
}

void ZAzid::slotSwitchToDataPlate(int sid, qlonglong pid, int vst, int plt, int fld, int prb, const QString &)
{
    slotOpenDataField(sid, pid, vst, plt, fld, prb);
}

void ZAzid::slotSwitchToFaxPage(qlonglong, int, int, int, int)
{
    if (!imagePage)
        return;
    switchRaster.clear();
    switchSubject = -1;
    switchVisit = -1;
    switchPlate = -1;
}

void ZAzid::slotShowBatch()
{
    applyMinimumWidth(this, 0);
}

// ---- full screen --------------------------------------------------------------------

void ZAzid::slotEnterFullScreen()
{
    if (isFullScreen()) {
        showNormal();
        menuBar()->show();
        centralLayout->setContentsMargins(1, 1, 1, 1);
    } else {
        menuBar()->hide();
        centralLayout->setContentsMargins(0, 0, 0, 0);
        showFullScreen();
    }
    if (tabs)
        tabs->setTabBarVisible(false);
}

void ZAzid::slotExitFullScreen()
{
    if (isFullScreen()) {
        showNormal();
        menuBar()->show();
        centralLayout->setContentsMargins(1, 1, 1, 1);
    }
    if (tabs)
        tabs->setTabBarVisible(false);
}
