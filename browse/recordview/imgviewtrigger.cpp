// The trigger run of a record: a record that the edit-check trigger queue
// holds is loaded into its plate's canvas without being shown, its plate-enter
// checks run in modify mode at the entry's level, and the lines that write the
// result are built as a save builds them.
#include "recordview/imgview.h"

#include "fields/fieldtriggers.h"
#include "fields/fieldwidget.h"
#include "model/plate.h"
#include "model/study.h"
#include "navigation/recordtreeitem.h"
#include "recordview/datawidget.h"
#include "recordview/pagerights.h"
#include "recordview/qcsave.h"
#include "recordview/triggerrecord.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QSignalBlocker>

DataWidget *ImgView::triggerCanvas(int plate)
{
    DataWidget *canvas = canvasFor(plate);
    const QString visitText = m_loaded && m_loaded->fieldCount() > 5 ? QString::number(m_loaded->visitNumber())
                                                                     : QString();
    if (canvas) {
        canvas->setTriggerEntry(const_cast<TriggerRecord *>(m_triggerEntry));
        canvas->revealBlinded = m_revealBlinded;
        canvas->entryLevel = m_level;
        canvas->entryMode = m_mode;
        canvas->refreshRecord(visitText, false, true);
        canvas->setRecord(m_loaded.data(), false, true);
        return canvas;
    }
    return makeCanvas(plate, false, false);
}

bool ImgView::runTriggerRecord(RecordTreeItem *item, const TriggerRecord &entry, QByteArray *body)
{
    body->clear();
    for (QList<int> &numbers : m_signatureNumbers)
        numbers.clear();
    m_canvas = nullptr;
    m_plateItem = item;
    m_triggerEntry = &entry;
    selectedFieldWidget = nullptr;
    readOnly = false;
    m_loaded = item ? item->record.data() : nullptr;
    if (!item || !m_study) {
        m_triggerEntry = nullptr;
        return true;
    }
    delete m_edit.data();
    m_edit = newEditRecord(entry.plate);
    if (m_loaded)
        m_loaded->setWorkingCopy(m_edit.data());
    m_illegal = m_openQueries = m_missing = m_rejected = 0;
    m_level = entry.level;
    m_mode = 2;
    m_oldPlate = m_newPlate = entry.plate;
    m_oldVisit = m_newVisit = entry.visit;
    m_oldSubject = m_newSubject = qint64(entry.subjectId);
    if (m_edit) {
        m_edit->setFieldInt(0, entry.status);
        m_edit->setFieldInt(1, entry.level);
        m_edit->setField(2, m_loaded ? m_loaded->field(2) : QString());
        m_edit->setField(3, m_loaded ? m_loaded->field(3) : QString());
        m_edit->setFieldInt(4, entry.plate);
        m_edit->setFieldInt(5, entry.visit);
        m_edit->setFieldInt64(6, qint64(entry.subjectId));
    }
    updateQueryFilter();
    m_canvas = triggerCanvas(entry.plate);
    applyFieldRights(true);
    m_canvas->missedRecord = false;
    m_canvas->applyDataFont();
    markReasonExemption();
    countProblems(true);
    sendEvaluation();
    for (FieldWidget *widget : m_canvas->fieldWidgets()) {
        const QSignalBlocker blocker(widget);
        widget->modified = false;
    }
    const bool checks = entry.allEditChecks || !entry.editChecks.isEmpty();
    if (checks && m_loaded && m_loaded->fieldCount() > 0 && !m_loaded->isMissed(false)) {
        runPlateEnterChecks();
        if (applyEditCheckExitRequest(false)) {
            m_triggerEntry = nullptr;
            return false;
        }
    }
    const bool ok = !m_edit || !m_loaded || buildTriggerBody(entry, body);
    m_triggerEntry = nullptr;
    return ok;
}

bool ImgView::buildTriggerBody(const TriggerRecord &entry, QByteArray *body)
{
    if (!modified && entry.status == m_loaded->status() && !isReasonExempt()
        && entry.level == m_loaded->validationLevel())
        return true;
    const QString now = m_study->serverTimestamp();
    const QString created = m_loaded->penultimateField().isEmpty() ? now : m_loaded->penultimateField();
    // As a save does: only a new record takes an image id from the sequence; a
    // stored page without an image keeps "0000/0000000".
    if (m_loaded->isNew && m_edit->imageId().startsWith(QLatin1String("0000"))) {
        QString id;
        if (!ensureImageId(&id))
            return false;
        m_edit->setField(2, id);
    }
    m_edit->setField(5, DataWidget::padKey(m_edit->field(5), keyWidth(entry.plate, 5)));
    m_edit->setField(6, DataWidget::padKey(m_edit->field(6), keyWidth(entry.plate, 6)));
    fillPageValues(false);
    if (entry.status == 1 && (m_illegal > 0 || m_openQueries > 0 || m_missing > 0 || m_rejected > 0))
        m_edit->setFieldInt(0, 2);
    const int n = m_edit->fieldCount();
    if (n >= 10) {
        m_edit->setField(n - 3, m_edit->field(0));
        m_edit->setField(n - 2, created);
        m_edit->setField(n - 1, now);
    }
    if (m_loaded->differsFromWorkingCopy() && !appendDataLine(body, m_edit.data(), false))
        return false;
    m_qcSave->siteNumber = siteNumber();
    m_qcSave->setRecord(m_loaded.data());
    m_qcSave->setModeLevel(2, entry.level);
    *body += m_qcSave->queryLines();
    if (!m_qcSave->errorString().isEmpty())
        return false;
    QList<RSN_record *> reasons;
    m_loaded->mergedReasons(reasons);
    for (RSN_record *reason : std::as_const(reasons)) {
        const RSN_record *own = m_loaded->findReason(reason->field, true);
        if (own && !reason->changed)
            continue;
        reason->level = entry.level;
        if (!appendReasonLine(body, reason, own, false))
            return false;
    }
    modified = false;
    return true;
}
