// Saving the page of the record view: the edit record and the page's field
// values become the server's record text ("d|" data lines, "r|" reason lines
// and the query lines), sent with "putrecord". A save that writes nothing is
// reported as such and never as saved; a failed save keeps every change on
// the page and in the edit record.
#include "recordview/imgview.h"

#include "fields/edcrequest.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "navigation/recordtreeitem.h"
#include "recordview/datawidget.h"
#include "recordview/pagerights.h"
#include "recordview/qcsave.h"
#include "records/lost_record.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"
#include "widgets/mesgform.h"

#include <memory>

namespace {

const char *const lineEnd = "\r\n";

int saveStatus(int type)
{
    switch (type) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 5:
    case 6:
        return 0;
    default:
        return 3;
    }
}

} // namespace

Record *ImgView::newEditRecord(int plate)
{
    if (plate <= 0 || !m_study)
        return nullptr;
    Plate *definition = m_study->getPlate(plate);
    if (!definition) {
        qDebug("invalid plate number: %d", plate);
        return nullptr;
    }
    const int count = int(definition->getFields().size()) + 8 + (definition->isSequenceCoded() ? 1 : 0);
    auto *record = new Record(count);
    record->setFieldInt(0, 3);
    record->setFieldInt(1, 0);
    record->setFieldInt(4, plate);
    return record;
}

bool ImgView::ensureImageId(QString *id)
{
    if (!m_study)
        return false;
    *id = m_study->nextSequenceName();
    if (*id != QLatin1String("0000"))
        return true;
    if (!m_request || !m_request->requestSequence())
        return false;
    m_study->setSequencePrefix(m_request->sequenceText().trimmed());
    *id = m_study->nextSequenceName();
    return *id != QLatin1String("0000");
}

int ImgView::keyWidth(int plate, int fieldNumber) const
{
    Plate *definition = m_study ? m_study->getPlate(plate) : nullptr;
    Field *field = definition ? definition->getField(fieldNumber) : nullptr;
    return field ? DataWidget::keyWidth(field) : 0;
}

// ---- the body's lines -------------------------------------------------------------------

bool ImgView::appendDataLine(QByteArray *body, Record *record, bool markAll)
{
    Record copy;
    copy.values = record->values;
    if (markAll)
        copy.markStampsForSave(nullptr, nullptr);
    else
        copy.markStampsForSave(m_loaded.data(), m_study ? m_study->getPlate(int(copy.plateNumber())) : nullptr);
    QString error;
    const QString line = copy.toLine(&error);
    if (line.isEmpty()) {
        m_saveMessage = error;
        return false;
    }
    *body += "d|" + line.toUtf8() + '|' + lineEnd;
    return true;
}

bool ImgView::appendReasonLine(QByteArray *body, RSN_record *reason, const RSN_record *compared, bool markAll)
{
    QString error;
    const QString own = reason->toRecordLine(m_edit.data(), m_study->studyNumber(), &error);
    if (own.isEmpty()) {
        m_saveMessage = error;
        return false;
    }
    RSN_record copy(own);
    copy.markChanges(markAll ? nullptr : compared);
    if (!markAll && compared == reason)
        copy.modified = QStringLiteral("*");
    const QString line = copy.toRecordLine(m_edit.data(), m_study->studyNumber(), &error);
    if (line.isEmpty()) {
        m_saveMessage = error;
        return false;
    }
    *body += "r|" + line.toUtf8() + lineEnd;
    return true;
}

bool ImgView::sendBody(const QByteArray &body, const Record *keysOf)
{
    const RecordKey key {keysOf->subjectId(), int(keysOf->visitNumber()), int(keysOf->plateNumber())};
    if (!m_request) {
        m_saveMessage = tr("Not connected");
        return false;
    }
    if (m_request->putRecord(key, QString::fromUtf8(body)))
        return true;
    m_saveMessage = m_request->errorText();
    if (m_saveMessage.isEmpty())
        m_saveMessage = tr("The server did not take the record.");
    return false;
}

// ---- saving -------------------------------------------------------------------------------

bool ImgView::saveRecord(int type)
{
    m_saveMessage.clear();
    if (type == 0 || type == 4) {
        m_saveOutcome = SaveOutcome::Discarded;
        return true;
    }
    m_saving = true;
    setSavingPage(true);
    m_saveTimer.start(1000);
    const SaveKeys keys {siteNumber(), m_oldSubject, m_oldVisit, m_oldPlate};
    QByteArray body;
    bool built = false;
    if (type == 7) {
        const bool ok = saveDeletion(keys);
        endSave(ok);
        return ok;
    }
    if (!m_study || !m_edit || !m_canvas || m_canvas->fieldWidgetCount() == 0) {
        reportNothingSaved(tr("No page is open for saving."));
        endSave(false);
        return false;
    }
    fillSaveHeader(saveStatus(type));
    if (type == 5 || type == 6 || m_edit->isMissed(true)) {
        built = saveMissedPage(type, keys, &body);
    } else {
        fillPageValues(false);
        built = buildNormalSave(type, &body);
    }
    if (!built) {
        if (m_saveOutcome != SaveOutcome::NothingSaved)
            reportSaveError(m_saveMessage);
        endSave(false);
        return false;
    }
    if (body.isEmpty()) {
        reportNothingSaved(tr("The page has no changes to write."));
        endSave(false);
        return false;
    }
    if (!sendBody(body, m_edit.data())) {
        reportSaveError(m_saveMessage);
        endSave(false);
        return false;
    }
    Q_EMIT TaskCompleted(keys.site, keys.subject, keys.visit, keys.plate);
    takeSavedRecord(false);
    m_saveOutcome = SaveOutcome::Saved;
    endSave(true);
    return true;
}

void ImgView::fillSaveHeader(int status)
{
    QString imageId = QStringLiteral("0000R0000000");
    QString created = m_study->serverTimestamp();
    int level = 0;
    if (m_loaded && m_loaded->fieldCount() > 0) {
        imageId = m_loaded->imageId();
        level = m_loaded->validationLevel();
        if (!m_loaded->penultimateField().isEmpty())
            created = m_loaded->penultimateField();
    }
    const int n = m_edit->fieldCount();
    m_edit->setFieldInt(0, status);
    m_edit->setFieldInt(1, level);
    m_edit->setField(2, imageId);
    m_edit->setFieldInt(3, m_study->studyNumber());
    if (n >= 10) {
        m_edit->setFieldInt(n - 3, status);
        m_edit->setField(n - 2, created);
        m_edit->setField(n - 1, m_study->serverTimestamp());
    }
}

void ImgView::fillPageValues(bool subjectChanged)
{
    Plate *oldPlate = m_study->getPlate(m_oldPlate);
    const bool sequenceCoded = oldPlate && oldPlate->isSequenceCoded();
    if (sequenceCoded) {
        m_edit->setFieldInt(5, m_newVisit);
    } else {
        FieldWidget *visitWidget = m_canvas->fieldWidgetForNumber(5);
        const QString typed = visitWidget ? visitWidget->value() : QString();
        bool ok = false;
        const int typedNumber = typed.toInt(&ok);
        m_edit->setField(5, ok && typedNumber == m_newVisit ? typed : QString::number(m_newVisit));
    }
    if (m_newPlate == 501 && oldPlate && oldPlate->isControlNumberPlate())
        return;
    const int last = m_edit->fieldCount() - 4;
    const int first = subjectChanged ? 7 : 6;
    for (FieldWidget *widget : m_canvas->fieldWidgets()) {
        const int number = widget->field ? widget->field->getNumber(true) : -1;
        if (number >= first && number <= last)
            m_edit->setField(number, widget->value());
    }
}

int ImgView::saveLevel(int type) const
{
    const bool pendingSave = saveStatus(type) == 3;
    const bool newRecord = !m_loaded || m_loaded->isNew;
    const bool loadedPending = m_loaded && m_loaded->isPending();
    const int loadedLevel = m_loaded ? m_loaded->validationLevel() : 0;
    if (m_mode == 3 || m_mode == 4) {
        if (pendingSave && (newRecord || (loadedPending && loadedLevel == 0)))
            return 0;
        return m_level;
    }
    if (m_mode == 2) {
        if (!pendingSave)
            return m_level;
        if (newRecord)
            return 0;
        if (loadedPending)
            return loadedLevel != 0 ? m_level : 0;
        return m_level;
    }
    if (!pendingSave && newRecord)
        return m_level;
    return loadedLevel;
}

bool ImgView::buildNormalSave(int type, QByteArray *body)
{
    applySignatures(type);
    if (m_loaded && m_loaded->isNew && m_edit->imageId().startsWith(QLatin1String("0000"))) {
        QString id;
        if (!ensureImageId(&id)) {
            m_saveMessage = m_request ? m_request->errorText() : tr("Not connected");
            if (m_saveMessage.isEmpty())
                m_saveMessage = tr("No image number could be taken from the study's sequence.");
            return false;
        }
        m_edit->setField(2, id);
    }
    const bool valuesDiffer = m_loaded && m_loaded->differsFromWorkingCopy();
    if (m_mode == 3 || m_mode == 4 || valuesDiffer)
        m_edit->setFieldInt(1, saveLevel(type));
    const int level = m_edit->validationLevel();
    const bool differs = m_loaded && m_loaded->differsFromWorkingCopy();
    const bool mayWrite =
        m_study && PageRights::mayWrite(m_study->permissions(), m_loaded.data(), m_edit.data(), level);
    if (differs && mayWrite) {
        if (!appendDataLine(body, m_edit.data(), false))
            return false;
    } else if (differs && m_loaded && m_loaded->dataDiffersFromWorkingCopy()) {
        // Changed values the user may not write would be lost without a word:
        // nothing is sent and the page keeps them.
        reportNothingSaved(tr("You may not write this page at level %1; the changed values stay on the page.")
                               .arg(level));
        return false;
    } else if (m_loaded) {
        m_edit->setField(0, m_loaded->field(0));
        m_edit->setField(1, m_loaded->field(1));
    }
    m_qcSave->siteNumber = siteNumber();
    m_qcSave->setRecord(m_loaded.data());
    m_qcSave->setModeLevel(m_mode, m_level);
    const QByteArray queries = m_qcSave->queryLines();
    if (!m_qcSave->errorString().isEmpty()) {
        m_saveMessage = m_qcSave->errorString();
        return false;
    }
    *body += queries;
    return appendReasonLines(body, m_edit->isPending() && m_edit->validationLevel() == 0);
}

bool ImgView::appendReasonLines(QByteArray *body, bool pendingAtZero)
{
    if (!m_loaded)
        return true;
    QList<RSN_record *> reasons;
    m_loaded->mergedReasons(reasons);
    const bool editPending = m_edit->status() == 3;
    for (RSN_record *reason : std::as_const(reasons)) {
        const RSN_record *compared = m_loaded->findReason(reason->field, true);
        const bool isNewReason = reason->changed || !compared;
        if (isNewReason) {
            reason->level = pendingAtZero ? 0 : (m_mode == 1 ? m_edit->validationLevel() : m_level);
        } else if (reason->level == 0 && !editPending) {
            if (compared && compared->level != m_level)
                reason->modified = m_study->userAndServerTime();
            reason->level = m_level;
        } else if ((m_mode == 3 || m_mode == 4) && compared && !pendingAtZero && compared->level != m_level) {
            reason->modified = m_study->userAndServerTime();
            reason->level = m_level;
        } else {
            continue;
        }
        if (!appendReasonLine(body, reason, compared, false))
            return false;
    }
    return true;
}

void ImgView::applySignatures(int type)
{
    Plate *plate = m_study->getPlate(m_oldPlate);
    if (!plate || !plate->hasSignatureFields(false))
        return;
    QList<int> names;
    QList<int> dates;
    QList<int> times;
    QList<int> reasonTexts;
    QList<int> reasonChoices;
    QList<int> reasonCodes;
    QList<int> local;
    plate->getSignatureFields(names, dates, times, reasonTexts, reasonChoices, reasonCodes, local);
    const bool pending = saveStatus(type) == 3;
    const bool finalOnly = saveStatus(type) == 2 && plate->isSigningFinalOnly();
    if (passwordState() == 1)
        return;
    if (pending || finalOnly || m_edit->dataDiffersFromWorkingCopy())
        m_edit->clearSignature(names, dates, times, reasonTexts, reasonChoices, reasonCodes, local);
}

bool ImgView::saveMissedPage(int type, const SaveKeys &keys, QByteArray *body)
{
    Q_UNUSED(keys);
    LOST_record *entry = m_edit->lostRecord(true);
    if (m_loaded && m_loaded->isMissed(false) && type != 6) {
        if (m_mode == 3 && entry && m_loaded->lostRecord() && int(m_loaded->lostRecord()->level) != m_level) {
            entry->level = uint(m_level);
            entry->modified = m_edit->lastField();
            entry->markStampsForSave(m_loaded->lostRecord());
            QString error;
            const QString line = entry->toRecordLine(m_edit.data(), m_study->studyNumber(), &error);
            if (line.isEmpty()) {
                m_saveMessage = error;
                return false;
            }
            *body += "d|" + line.toUtf8() + '|' + lineEnd;
        }
        m_qcSave->siteNumber = siteNumber();
        m_qcSave->setRecord(m_loaded.data());
        m_qcSave->setModeLevel(m_mode, m_level);
        *body += m_qcSave->queryLines();
        return m_qcSave->errorString().isEmpty() || (m_saveMessage = m_qcSave->errorString(), false);
    }
    if (RSN_record *reason = m_edit->findReason(6, true)) {
        if (!appendReasonLine(body, reason, nullptr, true))
            return false;
    }
    if (!entry)
        return appendDataLine(body, m_edit.data(), type != 6);
    if (type != 6)
        entry->markStampsForSave(nullptr);
    QString error;
    const QString line = entry->toRecordLine(m_edit.data(), m_study->studyNumber(), &error);
    if (line.isEmpty()) {
        m_saveMessage = error;
        return false;
    }
    *body += "d|" + line.toUtf8() + '|' + lineEnd;
    return true;
}

bool ImgView::saveDeletion(const SaveKeys &keys)
{
    if (!m_loaded || m_loaded->fieldCount() == 0 || !m_study) {
        reportNothingSaved(tr("No page is open for deleting."));
        return false;
    }
    const QString status = m_loaded->field(0);
    const QString level = m_loaded->field(1);
    QList<RSN_record *> reasons;
    m_loaded->mergedReasons(reasons);
    const int reasonField = m_fixingStudyNumber ? 6 : 4;
    RSN_record *reason = nullptr;
    for (RSN_record *candidate : std::as_const(reasons)) {
        if (candidate->field == reasonField) {
            reason = candidate;
            break;
        }
    }
    QByteArray body;
    bool built = !reason || appendReasonLine(&body, reason, nullptr, true);
    m_loaded->setFieldInt(0, 7);
    if (m_mode != 1)
        m_loaded->setFieldInt(1, m_level);
    QString error;
    const QString line = m_loaded->toLine(&error);
    if (line.isEmpty()) {
        m_saveMessage = error;
        built = false;
    }
    body += "d|" + line.toUtf8() + '|' + lineEnd;
    const bool ok = built && sendBody(body, m_loaded.data());
    m_fixingStudyNumber = false;
    if (!ok) {
        m_loaded->setField(0, status);
        m_loaded->setField(1, level);
        if (reason) {
            Record *holder = m_loaded->workingCopy() ? m_loaded->workingCopy() : m_loaded.data();
            holder->removeReasonLike(reason);
        }
        reportSaveError(m_saveMessage);
        return false;
    }
    m_loaded->clearQueries();
    m_loaded->clearReasons();
    m_loaded->isNew = true;
    m_loaded->setFieldInt(0, 3);
    m_loaded->setFieldInt(1, 0);
    m_loaded->setField(2, QStringLiteral("0000/0000000"));
    for (int i = 7; i < m_loaded->fieldCount(); ++i)
        m_loaded->setField(i, QString());
    if (m_edit) {
        m_edit->clearQueries();
        m_edit->clearReasons();
        m_edit->values = m_loaded->values;
    }
    Q_EMIT TaskCompleted(keys.site, keys.subject, keys.visit, keys.plate);
    takeSavedRecord(true);
    m_saveOutcome = SaveOutcome::Saved;
    return true;
}

void ImgView::takeSavedRecord(bool deleted)
{
    if (!m_plateItem || !m_edit || deleted) {
        if (m_canvas)
            m_canvas->storeCurrentValues();
        modified = false;
        return;
    }
    Record *saved = m_edit.data();
    Record *old = m_loaded.data();
    saved->adoptQueriesAndReasons(old);
    saved->isNew = false;
    m_edit = nullptr;
    m_plateItem->record = saved;
    m_plateItem->setText(10, QString::number(saved->visitNumber()));
    m_plateItem->level = QString::number(saved->validationLevel());
    m_loaded = saved;
    if (old && old != saved)
        old->deleteLater();
    if (m_canvas) {
        m_canvas->adoptRecord(saved);
        m_canvas->storeCurrentValues();
        for (FieldWidget *widget : m_canvas->fieldWidgets()) {
            widget->saveCurrentValue();
            widget->modified = false;
        }
    }
    resetFieldFocusState();
    setCurrentFieldOwner(saved, m_canvas, 1);
    m_edit = newEditRecord(m_canvas ? m_canvas->plateNumber() : int(saved->plateNumber()));
    if (m_edit) {
        m_edit->values = saved->values;
        saved->setWorkingCopy(m_edit.data());
    }
    modified = false;
}

void ImgView::endSave(bool ok)
{
    Q_UNUSED(ok);
    m_saveTimer.stop();
    if (m_saveProgress->isVisible())
        m_saveProgress->close();
    m_keysChanged = false;
    m_saving = false;
    setSavingPage(false);
}

void ImgView::reportNothingSaved(const QString &cause)
{
    m_saveOutcome = SaveOutcome::NothingSaved;
    m_saveMessage = tr("Nothing saved.") + QStringLiteral("<br>") + cause;
    m_messenger(tr("%1 - Save").arg(QStringLiteral("ZTbrowse")), m_saveMessage);
}

void ImgView::reportSaveError(const QString &cause)
{
    m_saveOutcome = SaveOutcome::Failed;
    m_saveMessage = tr("Error in saving record changes.<br>Cause: ") + cause;
    m_messenger(tr("%1 - Save Error").arg(QStringLiteral("ZTbrowse")), m_saveMessage);
}

bool ImgView::isModified()
{
    if (lockMode == 0 || lockMode == 4 || readOnly || !modified || !m_loaded || !m_edit
        || m_loaded->fieldCount() == 0 || m_edit->fieldCount() == 0)
        return false;
    if (m_keysChanged || m_loaded->fieldCount() != m_edit->fieldCount())
        return true;
    Plate *plate = m_study ? m_study->getPlate(m_newPlate) : nullptr;
    if (!plate || !m_canvas)
        return false;
    const int first = plate->isSequenceCoded() ? 6 : 5;
    const int last = m_loaded->fieldCount() - 3;
    const bool blankPage = m_loaded->isNew || m_loaded->isStatus8();
    for (FieldWidget *widget : m_canvas->fieldWidgets()) {
        const int number = widget->field ? widget->field->getNumber(true) : -1;
        if (number < first || number >= last)
            continue;
        const QString stored = m_loaded->field(number);
        const QString shown = widget->value();
        if (shown == stored)
            continue;
        const bool untouchedBox = (widget->widgetType == FieldWidget::ChoiceBoxes
                                   || widget->widgetType == FieldWidget::CheckBox
                                   || widget->widgetType == FieldWidget::ComboBox)
            && shown == QString::number(widget->field->getBoxCode(0));
        if (blankPage && stored.isEmpty() && untouchedBox)
            continue;
        if (widget->isKeyField() && shown.toLongLong() == stored.toLongLong())
            continue;
        if (widget->field->getType() == 3 && shown.compare(stored, Qt::CaseInsensitive) == 0)
            continue;
        return true;
    }
    QList<QC_record *> queries;
    m_loaded->listQueries(queries);
    for (const QC_record *query : std::as_const(queries)) {
        if (query->changed)
            return true;
    }
    for (const RSN_record *reason : std::as_const(m_loaded->reasons)) {
        if (reason->changed)
            return true;
    }
    return false;
}
