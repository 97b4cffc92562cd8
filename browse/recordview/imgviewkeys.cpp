// Key correction in the record view: a page whose subject, visit or plate was
// read or entered wrongly is moved to its right keys with "changekeys", its
// queries and reasons with it, and a reason for the change is written at the
// new keys.
#include "recordview/imgview.h"

#include "fields/edcrequest.h"
#include "fields/fieldwidget.h"
#include "model/plate.h"
#include "model/study.h"
#include "navigation/recordtreeitem.h"
#include "recordview/datawidget.h"
#include "recordview/qcsave.h"
#include "records/record.h"
#include "records/rsn_record.h"

namespace {

const char *const lineEnd = "\r\n";

} // namespace

QString ImgView::cutText(const QString &text, int max)
{
    if (text.size() <= max)
        return text;
    int end = max;
    // A surrogate pair stays whole: the cut moves before it.
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

bool ImgView::changeKeys(const KeyChange &change, int status)
{
    if (!m_plateItem || !m_edit || !m_canvas || m_canvas->fieldWidgetCount() == 0)
        return false;
    m_keysChanged = true;
    m_keyChange = change;
    m_newSubject = change.subject;
    m_newVisit = change.visit;
    m_newPlate = change.plate;
    if (change.plate != m_oldPlate) {
        Plate *plate = m_study ? m_study->getPlate(change.plate) : nullptr;
        if (change.plate == 501 && plate && plate->isControlNumberPlate() && m_edit->fieldCount() != 12) {
            Record *replaced = newEditRecord(501);
            for (int i = 0; replaced && i <= 8 && i < m_edit->fieldCount() && i < replaced->fieldCount(); ++i)
                replaced->setField(i, m_edit->field(i));
            delete m_edit.data();
            m_edit = replaced;
            if (m_loaded)
                m_loaded->setWorkingCopy(m_edit.data());
        }
        m_edit->setFieldInt(4, change.plate);
    }
    if (change.visit != m_oldVisit)
        m_edit->setFieldInt(5, change.visit);
    if (change.subject != m_oldSubject)
        m_edit->setFieldInt64(6, change.subject);
    if (change.plate == 501 && m_edit->fieldCount() > 8) {
        m_edit->setField(7, change.reportKey1);
        m_edit->setField(8, change.reportKey2);
    }
    return saveRecord(status);
}

QString ImgView::keyChangeLine(bool samePage)
{
    Record line;
    if (samePage) {
        line.values = m_edit->values;
    } else {
        // Another kind of page: the keys, status and stamps go, the values do not.
        std::unique_ptr<Record> fresh(newEditRecord(m_newPlate));
        if (!fresh)
            return QString();
        line.values = fresh->values;
        for (int i = 0; i <= 6; ++i)
            line.setField(i, m_edit->field(i));
        const int n = line.fieldCount();
        const int m = m_edit->fieldCount();
        for (int k = 1; k <= 3 && n >= 3 && m >= 3; ++k)
            line.setField(n - k, m_edit->field(m - k));
    }
    line.markStampsForSave(m_loaded.data(), nullptr);
    QString error;
    const QString text = line.toLine(&error);
    if (text.isEmpty())
        m_saveMessage = error;
    return text;
}

bool ImgView::saveKeyChange(int type, QByteArray *body)
{
    const int status = m_edit->status();
    m_edit->setFieldInt(1, status == 1 || status == 2 ? m_level : 0);
    Q_UNUSED(type);
    m_edit->setField(5, DataWidget::padKey(m_edit->field(5), keyWidth(m_newPlate, 5)));
    m_edit->setField(6, DataWidget::padKey(m_edit->field(6), keyWidth(m_newPlate, 6)));
    const bool samePage = m_newPlate == m_oldPlate || m_keyChange.compatible;
    const QString line = keyChangeLine(samePage);
    if (line.isEmpty())
        return false;
    const bool secondary = m_keyChange.becomesSecondary;
    if (!secondary && samePage) {
        m_qcSave->siteNumber = siteNumber();
        m_qcSave->setRecord(m_loaded.data());
        m_qcSave->setModeLevel(m_mode, m_level);
        *body += m_qcSave->queryLines();
        if (!m_qcSave->errorString().isEmpty()) {
            m_saveMessage = m_qcSave->errorString();
            return false;
        }
        if (!appendReasonLines(body, m_edit->isPending() && m_edit->validationLevel() == 0))
            return false;
    }
    const bool moveMeta = !secondary && samePage;
    const RecordKey oldKey {quint64(m_oldSubject), m_oldVisit, m_oldPlate};
    if (!m_request || !m_request->changeKeys(oldKey, QStringLiteral("d|") + line + QLatin1Char('|'),
                                             m_keyChange.reason, moveMeta, secondary)) {
        m_saveMessage = m_request ? m_request->errorText() : tr("Not connected");
        return false;
    }
    if (!secondary) {
        auto *reason = new RSN_record(6);
        reason->setKeys(m_edit->subjectId(), m_edit->plateNumber(), m_edit->visitNumber());
        reason->status = 1;
        reason->level = m_level;
        reason->text = cutText(m_keyChange.reason, 500);
        reason->created = m_study->userAndServerTime();
        reason->modified = reason->created;
        reason->changed = true;
        m_edit->addReason(reason);
        if (!appendReasonLine(body, reason, nullptr, false))
            return false;
    }
    const int site = siteNumber();
    Q_EMIT TaskCompleted(site, m_oldSubject, m_oldVisit, m_oldPlate);
    Q_EMIT AddNewKeysToTask(m_newSubject, m_newVisit, m_newPlate);
    return true;
}

void ImgView::unlockNewKeys()
{
    if (!m_request || (m_newSubject == m_oldSubject && m_newVisit == m_oldVisit && m_newPlate == m_oldPlate))
        return;
    const bool subjectChanged = m_newSubject != m_oldSubject;
    if (lockMode == 1 && subjectChanged)
        m_request->unlockRecord(quint64(m_newSubject));
    else if (lockMode == 2 && (subjectChanged || m_newVisit != m_oldVisit))
        m_request->unlockRecord(quint64(m_newSubject), m_newVisit);
    else if (lockMode == 3)
        m_request->unlockRecord(RecordKey {quint64(m_newSubject), m_newVisit, m_newPlate});
}
