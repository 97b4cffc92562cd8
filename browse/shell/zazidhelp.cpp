// The help windows, the property pages, and the smaller slots that pass a
// preference change or an account action on.
#include "shell/zazid.h"

#include "base/processstate.h"
#include "base/dateconverter.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "model/field.h"
#include "menus/edcmenu.h"
#include "model/study.h"
#include "net/db.h"
#include "records/displaycolors.h"
#include "shell/preferenceform.h"
#include "shell/propertypages.h"
#include "shell/tabform.h"
#include "widgets/displayform.h"

void ZAzid::showHelpWindow(DisplayForm *window)
{
    if (!window)
        return;
    window->showNormal();
    window->raise();
}

DisplayForm *ZAzid::sharedDisplay()
{
    if (!m_sharedDisplay) {
        m_sharedDisplay = new DisplayForm(nullptr);
        m_sharedDisplay->setObjectName(QStringLiteral("sharedDisplayWindow"));
    }
    m_sharedDisplay->reset();
    return m_sharedDisplay;
}

void ZAzid::showInSharedDisplay(const QString &title, const QString &html, const QSize &size)
{
    DisplayForm *window = sharedDisplay();
    window->setOutputButtons(true, false);
    window->setWindowTitle(QStringLiteral("ZTbrowse") + title);
    window->setContent(html, false);
    window->resize(size);
    window->exec();
    if (m_sharedDisplay)
        m_sharedDisplay->clear();
}

void ZAzid::deleteDisplayWindows()
{
    for (QPointer<DisplayForm> *window : { &studyHelpWindow, &plateHelpWindow, &fieldHelpWindow, &m_sharedDisplay }) {
        if (*window)
            (*window)->deleteLater();
        *window = nullptr;
    }
}

QString ZAzid::roleInformation()
{
    if (!study || !study->permissions())
        return QString();
    if (rolePage.isEmpty()) {
        DB *db = study->getDB();
        rolePage = PropertyPages::rolePage(study, db ? db->getUserName() : QString());
    }
    return rolePage;
}

void ZAzid::slotHelpRole()
{
    const QString page = roleInformation();
    if (!page.isEmpty())
        showInSharedDisplay(tr(" - Show Roles"), page, QSize(600, 500));
}

void ZAzid::slotFieldProperty(int plt_num, int fld_num)
{
    DB *db = study ? study->getDB() : nullptr;
    const QString page = PropertyPages::fieldPage(study, plt_num, fld_num, db ? db->getUserName() : QString());
    if (!page.isEmpty())
        showInSharedDisplay(tr(" - Field Properties"), page, QSize(700, 600));
}

void ZAzid::slotPageProperty(qlonglong pid, int vst_num, int plt_num)
{
    DB *db = study ? study->getDB() : nullptr;
    const QString page = PropertyPages::platePage(study, pid, vst_num, plt_num, db ? db->getUserName() : QString());
    if (!page.isEmpty())
        showInSharedDisplay(tr(" - Field Properties"), page, QSize(700, 600));
}

// ---- help windows ---------------------------------------------------------------------

void ZAzid::slotSetStudyHelp(const QString &msg)
{
    if (studyHelpWindow) {
        studyHelpWindow->setContent(msg, false);
        studyHelpWindow->setWindowTitle(QStringLiteral("ZTbrowse")
                                        + tr(" - Study: %1").arg(study ? study->getName() : QString()));
    }
    if (menus && studyHelpWindow)
        menus->setStudyHelpEnabled(!msg.isEmpty());
}

void ZAzid::slotSetPlateHelp(const QString &msg, const QString &name)
{
    if (plateHelpWindow) {
        plateHelpWindow->setContent(msg, false);
        plateHelpWindow->setWindowTitle(QStringLiteral("ZTbrowse")
                                        + (name.isEmpty() ? tr(" - Plate Help") : tr(" - Plate: %1").arg(name)));
    }
    if (menus && plateHelpWindow)
        menus->setPlateHelpEnabled(!msg.isEmpty());
}

void ZAzid::slotSetFieldHelp(const QString &msg, const QString &name)
{
    if (fieldHelpWindow) {
        fieldHelpWindow->setContent(msg, false);
        fieldHelpWindow->setWindowTitle(QStringLiteral("ZTbrowse")
                                        + (name.isEmpty() ? tr(" - Field Help") : tr(" - Field: %1").arg(name)));
    }
    if (menus && fieldHelpWindow)
        menus->setFieldHelpEnabled(!msg.isEmpty());
}

void ZAzid::slotHelpStudy()
{
    if (study)
        slotSetStudyHelp(study->studyHelp());
    showHelpWindow(studyHelpWindow);
}

void ZAzid::slotHelpPlate()
{
    showHelpWindow(plateHelpWindow);
}

void ZAzid::slotHelpField()
{
    showHelpWindow(fieldHelpWindow);
}

void ZAzid::slotHelpTask()
{
    // Task sets arrive with the task pages; there is no task help to show yet.
}

void ZAzid::slotTaskInstruction()
{
    if (!menus)
        return;
    menus->setTaskInstructionsEnabled(false);
    menus->setTaskSetEnabled(false);
}

void ZAzid::slotSaveTaskSet()
{
}

void ZAzid::slotPrintTaskSet()
{
}

// ---- preference changes -------------------------------------------------------------

void ZAzid::slotLanguageChanged()
{
    // The data, list and image pages retranslate themselves once they exist.
}

void ZAzid::slotECrfBgChanged(const QString &bg)
{
    if (bg.isEmpty())
        return;
    if (QColor::isValidColorName(bg))
        displayColors().colors[6] = QColor(bg);
}

void ZAzid::slotDrfPathChanged(const QString &new_path)
{
    if (new_path == studySetting.drfPath)
        return;
    studySetting.drfPath = new_path;
}

void ZAzid::slotMissedCodeChanged(const QString &code)
{
    missedCode = code;
}

void ZAzid::slotShowFieldDescChanged(bool b)
{
    showFieldDescription = b;
}

void ZAzid::slotPreferChanged(int)
{
    if (!study || !tabs)
        return;
    studySetting.preference = preferenceDialog->preference();
    studySetting.preference2 = preferenceDialog->preference2();
    studySetting.preferLock = preferenceDialog->preferLock();
    preferenceDialog->computePreferences(true);
}

void ZAzid::slotPrefer2Changed(int new_pref2)
{
    if (!study || !tabs)
        return;
    study->setUseSubjectAlias((new_pref2 & 0x80000) != 0);
    studySetting.preference2 = preferenceDialog->preference2();
    studySetting.preferLock = preferenceDialog->preferLock();
    preferenceDialog->computePreferences(true);
    applyMinimumWidth(this, 0);
}

void ZAzid::slotPreferLockChanged(int new_pref_lock)
{
    if (!study || !tabs)
        return;
    studySetting.preferLock = new_pref_lock;
}

void ZAzid::slotPreferBkgdChanged(const QString &new_bg_type, bool emit_sig)
{
    if (!study || !tabs)
        return;
    QString code = new_bg_type;
    for (auto it = study->crfTypeMap().cbegin(); it != study->crfTypeMap().cend(); ++it) {
        if (it.value() == new_bg_type) {
            code = it.key();
            break;
        }
    }
    study->setCrfType(code, emit_sig);
    preferenceDialog->computePreferences(true);
}

void ZAzid::slotOpenPreference()
{
    if (!study || !tabs)
        return;
    if (preferenceDialog->exec() != QDialog::Accepted) {
        preferenceDialog->setPreferences(studySetting.preference, studySetting.preference2, studySetting.preferLock,
                                         studySetting.timeout, studySetting.sessionDays, studySetting.bkgdType);
        return;
    }
    QString crfType = preferenceDialog->backgroundType(false);
    if (!crfType.isEmpty()) {
        for (auto it = study->crfTypeMap().cbegin(); it != study->crfTypeMap().cend(); ++it) {
            if (it.value() == crfType) {
                crfType = it.key();
                break;
            }
        }
    }
    studySetting.logout = 0;
    saveSettings();
    idleMinutes = studySetting.timeout;
    study->setCrfType(crfType, true);
    study->setUseSubjectAlias((preferenceDialog->preference2() & 0x80000) != 0);
    applyMinimumWidth(this, 0);
}

void ZAzid::slotSaveResolutionSetting(bool is_HD)
{
    imageSetting.isHD = is_HD ? 1 : 0;
    imageSetting.save();
}

void ZAzid::slotReloadLut()
{
    if (study)
        study->reloadLookupTables();
}

void ZAzid::slotReloadEc(bool test_ec)
{
    longJobRunning = true;
    if (study) {
        QString error;
        study->compileStudyEditChecks(error);
    }
    emit EcLoaded(test_ec);
    longJobRunning = false;
    restartIdleTimer();
}

void ZAzid::slotTraceEditCheck()
{
    // The edit-check trace settings come with the interactive edit-check host.
}

void ZAzid::slotSetDate(const QDate &date)
{
    // The calendar's date goes into the focused date field, fitted like any value.
    FieldWidget *focused = currentFieldWidget();
    if (focused && focused->widgetType == FieldWidget::DateLine && focused->field)
        focused->assignValue(dateInFormat(date, focused->field->getFormat()));
}

// ---- dialogs of later pages ----------------------------------------------------------

void ZAzid::slotSubmitPDF()
{
}

void ZAzid::slotTransmitPDF()
{
}

void ZAzid::slotCreatePatientPackage()
{
}

void ZAzid::slotStartCreatePackage()
{
}

void ZAzid::slotOdmExport()
{
}

void ZAzid::slotOdmExportStart()
{
}

void ZAzid::slotRem_LV_item(const QString &, const QString &)
{
}

void ZAzid::slotAdd_LV_item(const QString &, const QString &)
{
}

void ZAzid::slotRem_DV_item(const QString &, const QString &)
{
}

void ZAzid::slotAdd_DV_item(const QString &, const QString &, const QString &)
{
}
