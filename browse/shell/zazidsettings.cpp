// The main window's settings file and the study's settings row.
#include "shell/zazid.h"

#include "base/clock.h"
#include "base/processstate.h"
#include "net/settingsfile.h"
#include "shell/preferenceform.h"
#include "shell/tabform.h"

bool ZAzid::openSettingsDatabase()
{
    delete m_settingsFile;
    m_settingsFile = new SettingsFile(this);
    const bool opened = m_settingsFile->open();
    settingsDb = m_settingsFile->database();
    m_settingsWarning = m_settingsFile->warning();
    return opened;
}

bool ZAzid::prepareSettingsTable()
{
    return m_settingsFile && m_settingsFile->prepareTables();
}

void ZAzid::saveSettings()
{
    if (!tabs || !tabs->isVisible())
        return;
    StudySetting &row = studySetting;
    row.missedCode = preferenceDialog->missedCode();
    row.showDesc = preferenceDialog->isDescriptionShown() ? 1 : 0;
    row.language = preferenceDialog->language();
    row.preference = preferenceDialog->preference();
    row.preference2 = preferenceDialog->preference2();
    row.preferLock = preferenceDialog->preferLock();
    row.timeout = preferenceDialog->timeout();
    row.sessionDays = preferenceDialog->sessionDays();
    row.bkgdType = preferenceDialog->backgroundType(false);
    row.eCrfBg = preferenceDialog->eCrfColor();
    row.eCrfBgList = preferenceDialog->eCrfColorList();
    row.defaultView = preferenceDialog->defaultView();

    row.logoutTime = Clock::now().toString(Qt::TextDate);
    row.window = tabs->currentTab();
    row.xpos = x();
    row.ypos = y();
    row.width = width();
    row.height = height();

    row.reviewSplit = reviewSplit();
    row.auditState = auditState();
    row.auditShow = auditShow();
    row.auditRect = auditWindowRectText();
    row.docPanelMode = docPanelMode();
    row.docPanelRect = docPanelRectText();
    row.save();
}
