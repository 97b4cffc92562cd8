#include "menus/recordpagemenu.h"

#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "menus/fieldmenurules.h"
#include "model/study.h"
#include "records/record.h"

RecordPageMenu::RecordPageMenu(QObject *parent)
    : MenuSet(parent)
{
}

bool RecordPageMenu::ignoresEntries() const
{
    return isTriggerSuspended();
}

Study *RecordPageMenu::liveStudy() const
{
    return qobject_cast<Study *>(m_study.data());
}

bool RecordPageMenu::studyWritable() const
{
    return isWritable(liveStudy());
}

Record *RecordPageMenu::liveRecord() const
{
    return qobject_cast<Record *>(m_record.data());
}

void RecordPageMenu::fillSaveMenu()
{
    fillMenu<RecordPageMenu>(this, m_saveMenu, m_saveActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Final"), 0, &RecordPageMenu::slotPageSaveFinal },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Incomplete"), 0, &RecordPageMenu::slotPageSaveIncomplete },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Pending"), 0, &RecordPageMenu::slotPageSavePending },
    });
}

void RecordPageMenu::prepareMissingMenu()
{
    m_missingMenu->addAction(QStringLiteral("(none)"));
    connect(m_missingMenu, &QMenu::triggered, this, &RecordPageMenu::slotFieldMarkMissing);
}

Study *RecordPageMenu::bindStudy(QObject *study)
{
    m_study = study;
    detachEditMenu();
    Study *bound = liveStudy();
    if (bound)
        fillMissingMenu(m_missingMenu, m_missingCodes, bound);
    return bound;
}

QMenu *RecordPageMenu::markMissingMenu() const
{
    return m_missingMenu && m_missingMenu->isEnabled() ? m_missingMenu : nullptr;
}

void RecordPageMenu::setMarkMissingEnabled(bool on)
{
    if (!m_missingMenu)
        return;
    m_missingMenu->setEnabled(on);
    emit MarkMissingEnabled(on);
}

void RecordPageMenu::setFieldEntriesEnabled(bool on)
{
    for (QAction *action : std::as_const(m_fieldActions))
        action->setEnabled(on);
    if (m_missingMenu)
        m_missingMenu->setEnabled(on);
}

void RecordPageMenu::applyPageSave(bool final, bool incomplete, bool pending, bool revert, int revertEntry)
{
    const bool any = applySaveEntries(m_saveMenu, m_saveActions, studyWritable(), final, incomplete, pending);
    if (revertEntry >= 0)
        setEntryEnabled(m_plateActions, revertEntry, any && revert);
    emit PageSaveEnabled(final, incomplete, pending);
}

FieldWidget *RecordPageMenu::currentField() const
{
    return m_currentField.data();
}

int RecordPageMenu::panelCodeOf(QObject *page)
{
    int code = 0;
    if (page)
        QMetaObject::invokeMethod(page, "currentPanelCode", Qt::DirectConnection, Q_RETURN_ARG(int, code));
    return code;
}

void RecordPageMenu::setCurrentField(FieldWidget *field, QObject *record, bool readOnly)
{
    m_currentField = field;
    m_record = record;
    m_recordReadOnly = readOnly || !studyWritable();
    m_qcProblem = 0;
    followFocusedField();
    updateFieldInformationEntries();
    slotQcProbChanged(m_qcProblem);
}

// The widget that has the focus wins over the one reported last: the report
// may come late, after the focus moved on.
void RecordPageMenu::followFocusedField()
{
    FieldWidget *focused = currentFieldWidget();
    if (!m_currentField || !focused || focused == m_currentField)
        return;
    m_qcProblem = viewPanelCode();
    m_currentField = focused;
}

void RecordPageMenu::updateFieldInformationEntries()
{
    const QList<int> entries = fieldInformationEntries();
    FieldWidget *field = m_currentField.data();
    const bool shown = field && field->displayMode != 2;
    const int pageHistory = sharedEntry(SharedEntry::PlateHistory);
    const bool pageHistoryOn = pageHistory >= 0 && pageHistory < m_plateActions.size()
        && m_plateActions.at(pageHistory)->isEnabled();
    const bool history = shown && liveStudy() && pageHistoryOn && field->displayMode != 3
        && !field->isViewOnlyField();
    if (!entries.isEmpty())
        setEntryEnabled(m_fieldActions, entries.at(0), shown);
    if (entries.size() > 1)
        setEntryEnabled(m_fieldActions, entries.at(1), history);
}

void RecordPageMenu::slotQcProbChanged(int prob)
{
    m_qcProblem = prob;
    if (!m_currentField) {
        applyFieldStates(FieldMenuStates());
        return;
    }
    followFocusedField();
    Study *study = liveStudy();
    Record *record = liveRecord();
    if (m_recordReadOnly || fieldStatesBlocked() || !study || !record || record->fieldCount() == 0) {
        applyFieldStates(FieldMenuStates());
        return;
    }
    FieldMenuRules rules(study, record, m_currentField.data(), m_qcProblem);
    rules.workMode = workMode;
    rules.saveLevel = saveLevel;
    rules.imagePage = isImagePageSet();
    applyFieldStates(rules.states());
}

void RecordPageMenu::applyFieldStates(const FieldMenuStates &states)
{
    if (m_missingMenu)
        m_missingMenu->setEnabled(states.markMissing);
    const QList<int> entries = fieldStateEntries();
    const bool values[] = { states.revert, states.addReason, states.editReason, states.deleteReason,
                            states.reply, states.addQuery, states.editQuery, states.deleteQuery };
    for (int i = 0; i < entries.size() && i < int(std::size(values)); ++i)
        setEntryEnabled(m_fieldActions, entries.at(i), values[i]);
    emit MarkMissingEnabled(states.markMissing);
    emit EnableReasonMenu(states.addReason, states.editReason, states.deleteReason);
    emit EnableQueryMenu(states.addQuery, states.editQuery, states.reply, states.deleteQuery);
}

void RecordPageMenu::setSavePdfEnabled(bool on)
{
    setEntryEnabled(m_fileActions, sharedEntry(SharedEntry::FileSavePdf), on);
}

void RecordPageMenu::setPrintEnabled(bool on)
{
    setEntryEnabled(m_fileActions, sharedEntry(SharedEntry::FilePrint), on);
    setEntryEnabled(m_fileActions, sharedEntry(SharedEntry::FileEmail), on);
}

void RecordPageMenu::setTaskSetEnabled(bool on)
{
    for (SharedEntry entry : { SharedEntry::FileSaveTask, SharedEntry::FilePrintTask, SharedEntry::FileEmail })
        setEntryEnabled(m_fileActions, sharedEntry(entry), on);
}

void RecordPageMenu::setReviewImagesEnabled(bool on)
{
    setEntryEnabled(m_plateActions, sharedEntry(SharedEntry::PlateReview), on);
}

void RecordPageMenu::setDeletePageEnabled(bool on)
{
    setEntryEnabled(m_plateActions, sharedEntry(SharedEntry::PlateDelete), on && studyWritable());
}

void RecordPageMenu::setContextEnabled(bool on)
{
    setEntryEnabled(m_plateActions, sharedEntry(SharedEntry::PlateContext), on);
}

void RecordPageMenu::setPagePropertiesEnabled(bool on)
{
    setEntryEnabled(m_plateActions, sharedEntry(SharedEntry::PlateProperties), on);
}

void RecordPageMenu::setPageProblemsEnabled(bool on)
{
    setEntryEnabled(m_plateActions, sharedEntry(SharedEntry::PlateProblems), on);
}

void RecordPageMenu::setPageHistoryEnabled(bool on)
{
    setEntryEnabled(m_plateActions, sharedEntry(SharedEntry::PlateHistory), on);
}

void RecordPageMenu::slotFieldMarkMissing(QAction *id)
{
    const QString code = missingCodeOf(id, m_missingCodes);
    if (!code.isEmpty())
        emit FieldMarkMissing(code);
}

#define ZT_FORWARD(slotName, signalCall)                                                                              \
    void RecordPageMenu::slotName()                                                                                    \
    {                                                                                                                  \
        if (!ignoresEntries())                                                                                         \
            emit signalCall;                                                                                           \
    }

ZT_FORWARD(slotFileSave, FileSave())
ZT_FORWARD(slotFilePrint, FilePrint())
ZT_FORWARD(slotPageSaveFinal, PageSaveFinal())
ZT_FORWARD(slotPageSaveIncomplete, PageSaveIncomplete())
ZT_FORWARD(slotPageSavePending, PageSavePending())
ZT_FORWARD(slotPageRevert, PageRevert())
ZT_FORWARD(slotPageReview, PageReview())
ZT_FORWARD(slotPageFixKey, PageFixKey())
ZT_FORWARD(slotPageDelete, PageDelete())
ZT_FORWARD(slotPageContext, PageContext())
ZT_FORWARD(slotPageProperty, PageProperty())
ZT_FORWARD(slotPageListProblem, PageListProblem())
ZT_FORWARD(slotPageShowHistory, PageShowHistory())
ZT_FORWARD(slotFieldAddReason, FieldAddReason(m_currentField, liveRecord()))
ZT_FORWARD(slotFieldEditReason, FieldEditReason(m_currentField, liveRecord()))
ZT_FORWARD(slotFieldDeleteReason, FieldDeleteReason(m_currentField, liveRecord()))
ZT_FORWARD(slotFieldReplyQuery, FieldReplyQuery(m_currentField, liveRecord()))
ZT_FORWARD(slotFieldAddQuery, FieldAddQuery(m_currentField, liveRecord()))
ZT_FORWARD(slotFieldEditQuery, FieldEditQuery(m_currentField, liveRecord()))
ZT_FORWARD(slotFieldDeleteQuery, FieldDeleteQuery(m_currentField, liveRecord()))
ZT_FORWARD(slotFieldProperty, FieldProperty())
ZT_FORWARD(slotFieldShowHistory, FieldShowHistory())

#undef ZT_FORWARD

#include "moc_recordpagemenu.cpp"
