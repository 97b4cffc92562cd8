#include "editcheck/batch/batchec.h"

#include "base/clock.h"
#include "batch/batchbase.h"
#include "batch/batchlog.h"
#include "editcheck/batch/batchedit.h"
#include "editcheck/batch/batchtrigger.h"
#include "editcheck/batch/pagedata.h"
#include "editcheck/batch/pagedatamap.h"
#include "editcheck/batch/triggerdata.h"
#include "model/field.h"
#include "model/module.h"
#include "model/plate.h"
#include "model/qcproblemmap.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/fielddata.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTextStream>

#include <cstring>

BatchEC::BatchEC(QObject *parent)
    : QObject(parent)
{
}

void BatchEC::resetBatch()
{
    m_errorCount = m_warningCount = 0;
    m_alwaysPerform = m_compiled = m_fieldContextReady = false;
    m_eventKind = 0;
    m_startText.clear();
    m_workingText.clear();
    m_job = nullptr;
    m_study = nullptr;
    m_log = nullptr;
    m_triggers = nullptr;
    m_edit = nullptr;
    m_record = nullptr;
    m_plate = nullptr;
    m_page = nullptr;
    m_aliases.clear();
    m_field = nullptr;
    m_filter = nullptr;
    m_openingStudy = false;
    m_moveTarget = 0;
    m_autoReasonOff = false;
}

void BatchEC::clearCompileReport()
{
    m_errorCount = m_warningCount = 0;
    m_compileMessages.clear();
    m_compiled = false;
}

void BatchEC::appendMessage(const QString &text)
{
    if (!m_compileMessages.isEmpty())
        m_compileMessages += QLatin1Char('\n');
    m_compileMessages += text;
}

QString BatchEC::compileReport() const
{
    QString header;
    if (m_errorCount > 0 && m_warningCount > 0)
        header = tr("Edit checks compiled with %1 errors and %2 warnings:\n").arg(m_errorCount).arg(m_warningCount);
    else if (m_errorCount > 0)
        header = tr("Edit checks compiled with %1 errors:\n").arg(m_errorCount);
    else if (m_warningCount > 0)
        header = tr("Edit checks compiled with %1 warnings:\n").arg(m_warningCount);
    return header + m_compileMessages;
}

void BatchEC::setBatch(BatchBase *job)
{
    m_job = job;
    m_study = job ? job->study.data() : nullptr;
    if (job)
        job->batchHost = this;
}

void BatchEC::setBatchEdit(BatchEdit *edit)
{
    m_edit = edit;
    m_triggers = edit ? edit->triggerQueue() : nullptr;
}

void BatchEC::setTrace(int level, QTextStream *stream)
{
    m_trace = stream;
    m_traceLevel = stream ? qBound(0, level, 5) : 0;
}

static QString stampNow()
{
    return Clock::now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

void BatchEC::startTrace()
{
    if (!m_trace || m_traceLevel <= 0)
        return;
    *m_trace << "===== ZTbulk edit check trace (level " << m_traceLevel << ") started at " << stampNow()
             << " =====\n";
    m_trace->flush();
}

void BatchEC::endTrace()
{
    if (!m_trace || m_traceLevel <= 0)
        return;
    *m_trace << "\n===== End of ZTbulk edit check trace at " << stampNow() << " =====\n";
    m_trace->flush();
}

void BatchEC::traceLine(const QString &text)
{
    if (!m_trace || m_traceLevel <= 0)
        return;
    *m_trace << text << "\n";
    m_trace->flush();
}

void BatchEC::routeMessage(int kind, const QString &text)
{
    if (!m_log)
        return;
    switch (kind) {
    case Message: m_log->addMessage(QStringLiteral("m"), text); break;
    case Warning: m_log->addMessage(QStringLiteral("w"), text); break;
    case Error: m_log->addMessage(QStringLiteral("e"), text); break;
    case Trace: traceLine(QStringLiteral("  ") + text.trimmed()); break;
    case SystemMessage: m_log->addSourceMessage(QStringLiteral("w"), QStringLiteral("s"), text); break;
    default: break;
    }
}

void BatchEC::routeMessage(int kind, const QByteArray &utf8)
{
    if (!m_log)
        return;
    switch (kind) {
    case Message: m_log->addMessage("m", utf8); break;
    case Warning: m_log->addMessage("w", utf8); break;
    case Error: m_log->addMessage("e", utf8); break;
    default: routeMessage(kind, QString::fromUtf8(utf8)); break;
    }
}

int BatchEC::runOpenStudy()
{
    const QString name = QStringLiteral("ZTopen_study");
    if (!m_editExists || !m_editExists(name))
        return 0;
    m_record = nullptr;
    m_page = nullptr;
    m_aliases.clear();
    m_field = nullptr;
    m_filter = nullptr;
    m_workingText.clear();
    m_moduleName.clear();
    m_fieldContextReady = false;
    m_eventKind = 0;
    const quint64 serial = m_context.serial;
    m_context = BatchRunContext();
    m_context.serial = serial + 1;
    m_context.triggerKind = OpenStudy;
    if (m_traceLevel > 0)
        traceLine(QStringLiteral("> ZTopen_study:"));
    m_openingStudy = true;
    const int status = m_runner ? m_runner(name) : 0;
    m_openingStudy = false;
    return status;
}

// The record's values as one UTF-8 line, each closed by a bar. ASCII values,
// the common case, are copied without a conversion.
static QByteArray joinFields(const Record *record)
{
    if (record->values.isEmpty())
        return {};
    qsizetype size = 0;
    for (const QString &value : record->values)
        size += 3 * value.size() + 1;
    QByteArray out(size, Qt::Uninitialized);
    char *p = out.data();
    for (const QString &value : record->values) {
        const char16_t *in = reinterpret_cast<const char16_t *>(value.constData());
        const qsizetype n = value.size();
        qsizetype i = 0;
        while (i < n && in[i] < 0x80)
            *p++ = char(in[i++]);
        if (i < n) {
            const QByteArray rest = QStringView(value).mid(i).toUtf8();
            memcpy(p, rest.constData(), size_t(rest.size()));
            p += rest.size();
        }
        *p++ = '|';
    }
    out.truncate(p - out.constData());
    return out;
}

bool BatchEC::hasCurrentRecord() const
{
    return m_recordCurrent && m_record;
}

void BatchEC::setRecord(Record *record, PageData *page, TriggerData *filter)
{
    m_record = record;
    m_page = page;
    m_field = nullptr;
    m_filter = filter;
    m_keyLinePending = true;
    m_workingTextValid = false;
    m_keys = RecordKeys();
    m_rights.clear();
    m_aliases.clear();
    // what the checks ask of the record itself, which they do not change
    m_recordCurrent = record && record->fieldCount() > 0 && !record->isMissed();
    m_recordPending = record && record->isPending();
    m_recordLevel = record ? record->validationLevel() : 0;
    ++m_context.serial;
    if (!record || !page) {
        const int trace = m_traceLevel;
        const quint64 serial = m_context.serial;
        m_context = BatchRunContext();
        m_context.serial = serial;
        m_traceLevel = trace;
        m_startText.clear();
        return;
    }
    if (m_namesPage != page) {
        m_fieldSlots.clear();
        m_namesPage = page;
    }
    if (m_study && hasCurrentRecord()) {
        Record *working = m_edit ? m_edit->workingCopy() : nullptr;
        // the working text the checks start from is this line and a closing bar
        m_joinedText = joinFields(working ? working : record);
        m_workingTextValid = working != nullptr;
        m_startText = m_joinedText.left(m_joinedText.size() - 1);
        m_context.startText = m_startText;
        m_plate = m_study->getPlate(int(record->plateNumber()));
        if (m_plate) {
            m_keys.usable = true;
            m_keys.subject = record->subjectId();
            m_keys.visit = int(record->visitNumber());
            m_keys.plate = int(record->plateNumber());
            m_keys.level = record->validationLevel();
            m_keys.firstStorableField = m_plate->isSequenceCoded() ? 6 : 5;
        }
    }
}

void BatchEC::setFieldContext(FieldData *field, int eventKind)
{
    m_field = field;
    m_eventKind = eventKind;
    m_fieldContextReady = false;
    ++m_context.serial;
    if (!field || !m_page || !m_study || !m_keys.usable || !m_record) {
        m_workingText.clear();
        m_moduleName.clear();
        m_savedLine.clear();
        return;
    }
    if (!m_workingTextValid) {
        Record *working = m_edit && m_edit->workingCopy() ? m_edit->workingCopy() : m_record.data();
        m_joinedText = joinFields(working);
        m_workingTextValid = true;
    }
    // The texts are mostly the same from field to field; sharing them again costs atomic counting.
    auto share = [](auto &to, const auto &from) {
        if (!to.isSharedWith(from))
            to = from;
    };
    share(m_workingText, m_joinedText);
    FieldSlot *slot = fieldSlot(field);
    if (slot)
        share(m_moduleName, slot->moduleName);
    else
        m_moduleName = moduleNameOf(field);
    share(m_context.recordText, m_workingText);
    m_context.recordChanged = false;
    m_context.subject = m_keys.subject;
    m_context.visit = m_keys.visit;
    m_context.plate = m_keys.plate;
    m_context.field = field->number;
    m_context.level = m_keys.level;
    share(m_context.moduleName, m_moduleName);
    m_context.firstStorableField = m_keys.firstStorableField;
    m_fieldContextReady = true;
    share(m_savedLine, m_workingText);
}

// The slot of one of the page's fields, made at its first use; none for a field
// of no usable position.
BatchEC::FieldSlot *BatchEC::fieldSlot(const FieldData *field)
{
    const int position = field ? field->number : -1;
    if (position < 0 || position > 4096)
        return nullptr;
    if (size_t(position) >= m_fieldSlots.size())
        m_fieldSlots.resize(size_t(position) + 1);
    FieldSlot &slot = m_fieldSlots[size_t(position)];
    if (slot.field != field) {
        slot = FieldSlot();
        slot.field = field;
        // the fields of one module share one text, so the context keeps it from field to field
        slot.moduleName = moduleNameOf(field);
        for (const FieldSlot &other : m_fieldSlots) {
            if (&other != &slot && other.field && other.moduleName == slot.moduleName) {
                slot.moduleName = other.moduleName;
                break;
            }
        }
    }
    return &slot;
}

QString BatchEC::moduleNameOf(const FieldData *field)
{
    const Module *module = field && field->field ? field->field->getModule() : nullptr;
    return module ? module->getName().left(255) : QString();
}

QString BatchEC::fieldOfText(const QByteArray &text, int position) const
{
    int start = 0;
    for (int i = 0; i < position; ++i) {
        start = text.indexOf('|', start);
        if (start < 0)
            return {};
        ++start;
    }
    const int end = text.indexOf('|', start);
    return QString::fromUtf8(text.mid(start, end < 0 ? -1 : end - start));
}

QString BatchEC::fieldLabel(const FieldData *field) const
{
    return field && field->field ? field->field->getExpandedName() : QString();
}

QString BatchEC::fieldAlias(int position) const
{
    auto known = m_aliases.constFind(position);
    if (known != m_aliases.constEnd())
        return known.value();
    FieldData *field = m_page ? m_page->fieldData(position) : nullptr;
    return m_aliases.insert(position, field && field->field ? field->field->getExpandedAlias() : QString::number(position))
        .value();
}

static QString callName(const QString &call)
{
    const int paren = call.indexOf(QLatin1Char('('));
    return (paren < 0 ? call : call.left(paren)).trimmed();
}

// Splits a list of edit calls at the blanks and commas that stand outside
// parentheses and quotes.
static QStringList splitCalls(const QString &text)
{
    QStringList calls;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted) {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            else if (depth == 0 && (c == QLatin1Char(',') || c == QLatin1Char(';') || c.isSpace())) {
                if (!current.trimmed().isEmpty())
                    calls.append(current.trimmed());
                current.clear();
                continue;
            }
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        calls.append(current.trimmed());
    // A blank before "(" belongs to the call it follows.
    QStringList joined;
    for (const QString &call : std::as_const(calls)) {
        if (call.startsWith(QLatin1Char('(')) && !joined.isEmpty())
            joined.last() += QLatin1Char(' ') + call;
        else
            joined.append(call);
    }
    return joined;
}

// A list of calls is split once. Lists handed in again are the same texts
// (the page keeps them), so a list is found by its storage first and its text
// is only compared when the storage is new.
QList<BatchEC::PreparedCall> BatchEC::preparedCalls(const QString &calls)
{
    const auto byStorage = m_callListsByStorage.constFind(calls.constData());
    if (byStorage != m_callListsByStorage.constEnd() && byStorage->text.isSharedWith(calls))
        return byStorage->calls;
    auto cached = m_callLists.constFind(calls);
    if (cached == m_callLists.constEnd()) {
        QList<PreparedCall> prepared;
        for (const QString &call : splitCalls(calls))
            prepared.append({call, callName(call), EcCall(call.toUtf8()),
                             call == QLatin1String("ZTopen_study") || call == QLatin1String("ZTopen_patient_binder")});
        cached = m_callLists.insert(calls, prepared);
    }
    if (const_cast<QString &>(calls).data_ptr().isMutable()) {
        if (m_callListsByStorage.size() >= 4096)
            m_callListsByStorage.clear();
        m_callListsByStorage.insert(calls.constData(), {calls, cached.value()});
    }
    return cached.value();
}

// The current field's list of an event, prepared once for the page.
QList<BatchEC::PreparedCall> BatchEC::preparedCallsOfField(const QString &calls, int eventKind)
{
    FieldSlot *slot = eventKind >= 0 && eventKind < 4 ? fieldSlot(m_field) : nullptr;
    if (!slot)
        return preparedCalls(calls);
    if (!slot->lists[eventKind].isSharedWith(calls)) {
        slot->prepared[eventKind] = preparedCalls(calls);
        slot->lists[eventKind] = calls;
    }
    return slot->prepared[eventKind];
}

int BatchEC::runEditChecks(const QString &calls, int eventKind)
{
    m_eventKind = eventKind;
    m_openingStudy = false;
    if (!m_compiled || m_errorCount > 0 || !m_fieldContextReady || calls.isEmpty())
        return 0;
    m_moveRequest = 0;
    m_moveTarget = 0;
    int status = 0;
    // A shared copy: a call may make the host split another list meanwhile.
    const QList<PreparedCall> list = preparedCallsOfField(calls, eventKind);
    const TriggerData *filter = m_filter.data();
    const bool filtered = !m_runOnly.isEmpty() || (filter && !filter->allChecks);
    const int trigger = PlateEnterTrigger + qBound(0, eventKind, 3);
    for (const PreparedCall &prepared : list) {
        const QString &call = prepared.text;
        const QString &name = prepared.name;
        if (filtered && !m_runOnly.isEmpty() && !m_runOnly.contains(name))
            continue;
        if (filtered && filter && !filter->allChecks && !filter->editCheckNames.contains(name))
            continue;
        if (prepared.opening)
            continue;
        if (m_traceLevel > 0 && m_field) {
            if (m_keyLinePending) {
                m_keyLinePending = false;
                const QString id = fieldOfText(m_savedLine, 6);
                const QString visit = fieldOfText(m_savedLine, 5);
                traceLine(QStringLiteral("\n> ID=%1, visit=%2, plate=%3")
                              .arg(id.isEmpty() ? QStringLiteral("blank") : id,
                                   visit.isEmpty() ? QStringLiteral("blank") : visit, fieldOfText(m_savedLine, 4)));
            }
            static const char *const events[] = {"> Plate Enter: Field ", "> Field Enter ", "> Field Exit ",
                                                 "> Plate Exit: Field "};
            traceLine(QLatin1String(events[qBound(0, eventKind, 3)]) + QString::number(m_field->number + 1)
                      + QLatin1Char(' ') + fieldLabel(m_field) + QLatin1Char(':'));
        }
        m_context.triggerKind = trigger;
        BatchLog *log = m_log.data();
        if (log)
            log->beginEditCheck(eventKind, call);
        m_currentCall = &call;
        if (m_preparedRunner)
            status = m_preparedRunner(call, prepared.call);
        else
            status = m_runner ? m_runner(call) : 0;
        m_currentCall = nullptr;
        m_autoReasonOff = false;
        if (log && log == m_log.data())
            log->endEditCheck();
        if (status == 8)
            break;
    }
    if ((status == 0 || status == 8) && m_moveRequest > 0)
        m_moveTarget = m_moveRequest;
    return status;
}

// After a store into the working copy at a position, its joined text: the one
// part replaced when the text was in step with the copy, else joined anew.
void BatchEC::rebuildWorkingText(int position)
{
    Record *working = m_edit ? m_edit->workingCopy() : nullptr;
    if (!working)
        return;
    int start = 0;
    for (int i = 0; m_workingTextValid && i < position && start >= 0; ++i) {
        start = m_joinedText.indexOf('|', start);
        start = start < 0 ? -1 : start + 1;
    }
    const int end = start >= 0 ? m_joinedText.indexOf('|', start) : -1;
    if (m_workingTextValid && end >= 0 && m_joinedText.count('|') == working->fieldCount())
        m_joinedText.replace(start, end - start, working->field(position).toUtf8());
    else
        m_joinedText = joinFields(working);
    m_workingText = m_joinedText;
    m_workingTextValid = true;
    m_context.recordText = m_workingText;
    m_savedLine = m_workingText;
}

static bool plainNumberFormat(const QString &format)
{
    static const QRegularExpression numeric(QStringLiteral("^[sS]?[0-9n]*\\.?[0-9n]*$"));
    return format.isEmpty() || numeric.match(format).hasMatch();
}

void BatchEC::storeValue(int n)
{
    FieldData *field = m_page ? m_page->fieldData(n) : nullptr;
    Record *working = m_edit ? m_edit->workingCopy() : nullptr;
    if (!m_record || !field || !working || m_openingStudy)
        return;
    const QString newValue = fieldOfText(m_context.recordText, n);
    const QString oldValue = fieldOfText(m_savedLine, n);
    if (newValue == oldValue)
        return;
    const bool isMissing = m_study && m_study->missingValueMap().contains(newValue);
    const int type = field->type;
    const bool numeric = (type == FieldData::NumberType && plainNumberFormat(field->format))
                         || type == FieldData::VasType || type == FieldData::ChoiceType
                         || type == FieldData::SingleBoxChoiceType || type == FieldData::CheckType;
    if (numeric && !newValue.isEmpty() && !oldValue.isEmpty() && !isMissing) {
        bool ok1 = false, ok2 = false;
        const double a = newValue.toDouble(&ok1);
        const double b = oldValue.toDouble(&ok2);
        if (ok1 && ok2 && a == b) {
            m_context.recordText = m_savedLine;
            return;
        }
    }
    const Field *definition = field->field;
    bool refused = (n >= 4 && n <= 6) || (definition && definition->isConstant() && !definition->getConstantValue().isEmpty())
                   || (definition && definition->isEssential() && isMissing);
    if (newValue.isEmpty() && (type == FieldData::ChoiceType || type == FieldData::CheckType
                               || type == FieldData::SingleBoxChoiceType))
        refused = true;
    QString toStore = newValue;
    int code = 0;
    if (!refused && !isMissing)
        toStore = field->normalizeValue(newValue, code);
    if (refused)
        toStore = oldValue;
    working->setField(n, toStore);
    rebuildWorkingText(n);
    if (refused || (toStore == oldValue && toStore != newValue)) {
        routeMessage(SystemMessage, tr("Ignoring attempt to store invalid value '%1' to field %2 %3")
                                        .arg(newValue).arg(n + 1).arg(fieldLabel(field)));
        if (m_log)
            m_log->logDataChange(0, fieldAlias(n), oldValue, newValue);
        return;
    }
    if (code != 0)
        routeMessage(SystemMessage, tr("Storing value '%1' to field %2 %3 has been altered to '%4'")
                                        .arg(newValue).arg(n + 1).arg(fieldLabel(field), toStore));
    if (m_log)
        m_log->logDataChange(code > 0 ? 2 : 1, fieldAlias(n), oldValue, toStore);
    const bool legal = !toStore.isEmpty() && !isMissing && field->isLegalValue(definition, toStore);
    m_edit->updateFieldQueries(field, m_record, true, toStore, legal || isMissing, isMissing);
    if (m_edit->reasonNeeded(n))
        addReason(n, QString(), currentCall());
}

int BatchEC::markIllegal(int position)
{
    if (!m_page || !m_page->fieldData(position))
        routeMessage(SystemMessage, tr("Field %1 does not exist on current page.").arg(position + 1));
    return 0;
}

int BatchEC::isLegalValue(int plate, int fieldNumber, const QString &value)
{
    if (m_openingStudy || !m_edit || !m_edit->pageDataMap())
        return 0;
    PageData *page = m_edit->pageDataMap()->pageData(plate);
    FieldData *field = page ? page->fieldData(fieldNumber) : nullptr;
    if (!field || !field->field)
        return 0;
    if (value.isEmpty())
        return !(field->field->isRequired() || field->field->isEssential());
    if (m_study && m_study->missingValueMap().contains(value))
        return field->field->isEssential() ? 0 : 1;
    return field->isLegalValue(field->field, value) ? 1 : 0;
}

bool BatchEC::missingValueLabel(const QString &code, QString *label)
{
    if (!m_study || code.isEmpty())
        return false;
    const QString text = m_study->missingValueMap().value(code);
    if (text.isEmpty())
        return false;
    *label = text;
    return true;
}

bool BatchEC::missingValueLabel(const QByteArray &code, QByteArray *label)
{
    if (!m_study || code.isEmpty())
        return false;
    const QMap<QString, QString> &map = m_study->missingValueMap();
    if (map.isEmpty())
        return false;
    if (!m_missingSource.isSharedWith(map)) {
        m_missingSource = map;
        m_missingLabels.clear();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!it.value().isEmpty())
                m_missingLabels.insert(it.key().toUtf8(), it.value().toUtf8());
        }
    }
    const auto found = m_missingLabels.constFind(code);
    if (found == m_missingLabels.constEnd())
        return false;
    *label = found.value();
    return true;
}

bool BatchEC::fetchRecordLine(quint64 subject, int visit, int plate, QByteArray *line)
{
    line->clear();
    if (m_openingStudy || !m_study || plate == 0 || !m_job)
        return false;
    Record *record = m_job->fetchRecord(subject, visit, plate);
    if (!record)
        return false;
    *line = record->toLine().toUtf8();
    delete record;
    return true;
}

static bool isAll(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("*") || text.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0;
}

static bool isRangeList(const QString &text)
{
    static const QRegularExpression ranges(QStringLiteral("^\\s*\\d+(\\s*-\\s*\\d+)?(\\s*,\\s*\\d+(\\s*-\\s*\\d+)?)*\\s*$"));
    return ranges.match(text).hasMatch();
}

int BatchEC::metaStatus(const QString &subject, const QString &visit, const QString &plate, const QString &type,
                        const QString &status, const QString &problem, const QString &use)
{
    if (!m_study)
        return -1;
    QString errors;
    const struct { const QString &value; const char *message; } ranges[] = {
        {subject, "\n- invalid subject specified"}, {visit, "\n- invalid visit specified"},
        {plate, "\n- invalid plate specified"},     {problem, "\n- invalid problem specified"},
        {use, "\n- invalid use specified"},         {status, "\n- invalid status specified"}};
    for (const auto &range : ranges) {
        if (!isAll(range.value) && !isRangeList(range.value))
            errors += tr(range.message);
    }
    const QString upper = type.toUpper();
    if (upper != QLatin1String("QC") && upper != QLatin1String("REASON"))
        errors += tr("\n- invalid type specified");
    if (!errors.isEmpty()) {
        routeMessage(SystemMessage, tr("Edit check ztmetastatus() error:") + errors);
        return -1;
    }
    auto sent = [](const QString &text) { return isAll(text) ? QString() : text; };
    const QString reply = m_job ? m_job->metaStatusText(sent(subject), sent(visit), sent(plate), type, sent(status),
                                                        sent(problem), sent(use))
                                : QString();
    bool ok = false;
    const int count = reply.trimmed().toInt(&ok);
    if (ok)
        return count;
    const QString error = reply.isEmpty() ? (m_job ? m_job->errorText() : QString())
                                          : tr("unknown metastatus '%1'").arg(reply);
    if (!error.isEmpty())
        routeMessage(SystemMessage, tr("Edit check ztmetastatus() error:\n") + error);
    return -1;
}

bool BatchEC::appliesData() const
{
    return m_edit && (m_edit->applySet() & BatchEdit::ApplyData);
}

bool BatchEC::appliesQueries() const
{
    return m_edit && (m_edit->applySet() & BatchEdit::ApplyQueries);
}

int BatchEC::sendMail(const QString &to, const QString &replyTo, const QString &subject, const QString &message)
{
    if (!m_study)
        return 0;
    const QString prefix = tr("Edit check ztmail() error:\n");
    if (to.isEmpty()) {
        routeMessage(SystemMessage, prefix + tr("No mail address specified."));
        return 0;
    }
    if (subject.isEmpty()) {
        routeMessage(SystemMessage, prefix + tr("No subject specified."));
        return 0;
    }
    if (message.isEmpty()) {
        routeMessage(SystemMessage, prefix + tr("No message specified."));
        return 0;
    }
    // A dry run sends nothing and must not tell the edit check that it did.
    if (!appliesData() && !appliesQueries() && !m_alwaysPerform) {
        routeMessage(Message, tr("Did not perform ztmail(To=%1, Reply=%2, Subject=%3, Message=%4)")
                                  .arg(to, replyTo, subject, message));
        return 0;
    }
    if (m_job && m_job->mailMessage(to, replyTo, subject, message))
        return 1;
    routeMessage(SystemMessage, tr("Edit check ztmail() error:") + QStringLiteral("<br>")
                                    + (m_job ? m_job->errorText() : QString()));
    return 0;
}

QString BatchEC::executeProgram(const QString &program, const QString &arguments)
{
    if (!m_study)
        return {};
    if (!appliesData() && !appliesQueries() && !m_alwaysPerform) {
        routeMessage(Message, tr("Did not perform ztexecute(Program=%1, Arguments=%2)").arg(program, arguments));
        return {};
    }
    const QString reply = m_job ? m_job->runProgram(program, arguments) : QString();
    if (reply.isEmpty()) {
        const QString error = m_job ? m_job->errorText() : QString();
        if (!error.isEmpty())
            routeMessage(SystemMessage, tr("Error: ") + error);
    }
    return reply;
}

int BatchEC::requestTrigger(quint64 subject, int visit, int plate, int status, int level, const QString &names,
                            int action)
{
    if (m_openingStudy || m_eventKind != PlateExit || !m_record || m_record->fieldCount() == 0)
        return 0;
    if (action < 0 || action > 5) {
        routeMessage(SystemMessage, tr("zttrigger: invalid trigger action %1").arg(action));
        return 0;
    }
    if (!m_triggers)
        return 0;
    if (m_triggers->request(subject, visit, plate, status, level, names, action))
        return 1;
    routeMessage(SystemMessage, QStringLiteral("zttrigger: ") + m_triggers->errorText());
    return 0;
}

int BatchEC::moveTo(int field)
{
    if (m_openingStudy || (m_eventKind != PlateEnter && m_eventKind != FieldExit))
        return 0;
    m_moveRequest = field;
    return field;
}

// Nobody can answer a password prompt in a batch run; the check is refused
// rather than passed, so an edit check guarded by it does not go ahead.
int BatchEC::passwordPrompt(const QString &, int)
{
    routeMessage(SystemMessage, tr("ztpassword: no password can be asked in a batch run; refused."));
    return 0;
}

int BatchEC::queryStatus(int position, int problem) const
{
    if (m_openingStudy || !hasCurrentRecord())
        return 0;
    const QC_record *query = addressedQuery(position, false, problem);
    if (!query || query->status == 7)
        return 0;
    return query->status == 0 ? 6 : int(query->status);
}

int BatchEC::addQuery(int position, int problem, const QString &detail, int usage, int refax, const QString &note)
{
    if (m_openingStudy || !m_study || !hasCurrentRecord() || !m_edit || !m_page)
        return 0;
    FieldData *field = m_page->fieldData(position);
    Record *working = m_edit->workingCopy();
    if (!field || !working)
        return 0;
    const QC_record *sameCode = working->queries.find(position, problem);
    if (!sameCode)
        sameCode = m_record->queries.find(position, problem);
    if (sameCode && sameCode->status != 7)
        return 0;
    // The record's list already stands for the working copy's queries there.
    if (!m_study->multipleQC() && m_record->firstQuery(position))
        return 0;
    const int level = newItemLevel();
    if (!permitted(CreateQuery, 0, level)) {
        routeMessage(SystemMessage, tr("No permission to add query."));
        if (m_log)
            m_log->logQueryAdd(problem, usage, refax, 1, false, fieldAlias(position), detail, note, false);
        return 0;
    }
    const QCProblemMap *codes = m_study->qcProblemMap();
    if (!codes || !codes->hasCode(problem)) {
        routeMessage(SystemMessage,
                     tr("Invalid problem code '%1' specified in edit check: %2").arg(problem).arg(currentCall()));
        return 0;
    }
    if ((usage != 1 && usage != 2) || (refax != 1 && refax != 2))
        return 0;
    if (m_recordLevel != 0 && QCProblemMap::isSystemCode(problem))
        return 0;
    const QString cleanDetail = BatchEdit::cleanText(detail);
    const QString cleanNote = BatchEdit::cleanText(note);
    if (!m_edit->addQuery(field, m_record, problem, cleanDetail, usage, refax, cleanNote))
        return 0;
    if (m_log)
        m_log->logQueryAdd(problem, usage, refax, 1, true, fieldAlias(position), cleanDetail, cleanNote, false);
    return 1;
}

int BatchEC::deleteQuery(int position, int problem)
{
    if (m_openingStudy || !hasCurrentRecord() || !m_edit || !m_page)
        return 0;
    FieldData *field = m_page->fieldData(position);
    if (!field)
        return 0;
    int category = problem;
    const bool done = m_edit->deleteQuery(field, m_record, &category);
    if (m_log)
        m_log->logQueryEdit(category, 0, 0, 7, done, fieldAlias(position), QString(), QString(), QString(), true);
    return done ? 1 : 0;
}

int BatchEC::targetLevel() const
{
    return m_edit->levelMode() == BatchEdit::KeepRecordLevel ? m_recordLevel : m_edit->level();
}

// The level of a query or reason the record does not hold yet.
int BatchEC::newItemLevel() const
{
    return m_recordPending && m_edit->levelMode() == BatchEdit::KeepRecordLevel ? 0 : m_edit->level();
}

// Without the study's permissions nothing is allowed: a batch must not change
// queries for a user whose rights are unknown.
bool BatchEC::permitted(Right right, int source, int target) const
{
    const quint64 key = (quint64(right) << 48) | (quint64(quint16(source)) << 16) | quint16(target);
    const auto known = m_rights.constFind(key);
    if (known != m_rights.constEnd())
        return known.value();
    EdcUserPerm *p = m_study ? m_study->permissions() : nullptr;
    bool allowed = false;
    if (p) {
        const quint64 s = m_keys.usable ? m_keys.subject : m_record->subjectId();
        const int v = m_keys.usable ? m_keys.visit : int(m_record->visitNumber());
        const int pl = m_keys.usable ? m_keys.plate : int(m_record->plateNumber());
        switch (right) {
        case CreateQuery:
            allowed = p->canCreateQuery(s, v, pl, target) || p->hasQueryRight7(s, v, pl, target);
            break;
        case DeleteQuery:
            allowed = p->canDeleteQuery(s, v, pl, source, target)
                      || p->canDeleteQueryByEditCheck(s, v, pl, source, target);
            break;
        case ModifyQuery:
            allowed = p->canModifyQuery(s, v, pl, source, target) || p->hasQueryRight8(s, v, pl, source, target);
            break;
        case ReplyQuery:
            allowed = p->hasQueryRight5(s, v, pl, source, target);
            break;
        case CreateReason:
            allowed = p->canCreateReason(s, v, pl, target) || p->hasReasonRight6(s, v, pl, target);
            break;
        case ModifyReason:
            allowed = p->canModifyReason(s, v, pl, source, target);
            break;
        }
    }
    m_rights.insert(key, allowed);
    return allowed;
}

// A query entry: from the working copy's query when there is one, else from
// the values the operation was given.
void BatchEC::logQuery(const QC_record *query, int problem, int usage, int refax, int status, bool done,
                       int position, const QString &detail, const QString &note, const QString &reply, bool flag)
{
    if (!m_log)
        return;
    if (query)
        m_log->logQueryEdit(query->category(), query->usage, query->refax, int(query->status), done,
                            fieldAlias(position), query->detail, query->note, query->reply, flag);
    else
        m_log->logQueryEdit(problem, usage, refax, status, done, fieldAlias(position), detail, note, reply, flag);
}

int BatchEC::editQuery(int position, const QList<QPair<int, QString>> &items, const QString &caller)
{
    if (m_openingStudy || !m_study || !hasCurrentRecord() || !m_edit || !m_page)
        return 0;
    FieldData *field = m_page->fieldData(position);
    Record *working = m_edit->workingCopy();
    if (!field || !working)
        return 0;
    const bool multiple = m_study->multipleQC();
    QC_record *workingQuery = working->firstQuery(position);
    QC_record *recordQuery = m_record->firstQuery(position);
    if (multiple) {
        for (const auto &item : items) {
            if (item.first == -1)
                break;
            if (item.first == 14) {
                const int code = item.second.trimmed().toInt();
                workingQuery = working->queries.find(position, code);
                recordQuery = m_record->queries.find(position, code);
                break;
            }
        }
    }
    QC_record *query = workingQuery ? workingQuery : recordQuery;
    if (!query || query->status == 7)
        return 0;

    int problem = 0;
    int status = int(query->status);
    int usage = query->usage == 2 ? 2 : 1;
    int refax = query->refax;
    QString detail = query->detail;
    QString note = query->note;
    QString reply = query->replyText(true).isEmpty() ? QString() : query->reply;
    bool replyChanged = false;
    const int target = targetLevel();
    const int source = recordQuery ? m_recordLevel : newItemLevel();
    const QCProblemMap *codes = m_study->qcProblemMap();
    auto refuse = [this](const QString &format, const QString &code) {
        routeMessage(SystemMessage, format.arg(code, currentCall()));
        return 0;
    };
    auto cleaned = [](QString text) { return text.replace(QLatin1Char('|'), QLatin1Char('?')); };
    for (const auto &item : items) {
        if (item.first == -1)
            break;
        const QString value = item.second.trimmed();
        bool isNumber = false;
        const int number = value.toInt(&isNumber);
        switch (item.first) {
        case 0:
            if (!isNumber || number < 0 || number > 7)
                return refuse(tr("Invalid status code '%1' specified in edit check: %2"), value);
            status = number;
            break;
        case 11:
            reply = cleaned(item.second);
            if (!recordQuery || reply != recordQuery->replyText(true))
                replyChanged = true;
            break;
        case 14:
            if (!isNumber || !((codes && codes->hasCode(number)) || (recordQuery && recordQuery->category() == number)))
                return refuse(tr("Invalid problem code '%1' specified in edit check: %2"), value);
            problem = number;
            break;
        case 15:
            if (number != 1 && number != 2)
                return refuse(tr("Invalid refax code '%1' specified in edit check: %2"), value);
            refax = number;
            break;
        case 16:
            detail = cleaned(item.second);
            break;
        case 17:
            note = cleaned(item.second);
            break;
        case 21:
            if (number != 1 && number != 2)
                return refuse(tr("Invalid usage code '%1' specified in edit check: %2"), value);
            usage = number;
            break;
        default:
            break;
        }
    }

    // A refused right is told to the user and kept in the batch log as a query entry.
    auto refuseForRight = [&](const QString &message) {
        routeMessage(SystemMessage, message);
        logQuery(nullptr, problem, usage, refax, status, false, position, detail, note, reply, true);
        return 0;
    };
    if (status == 7) {
        if (recordQuery && !permitted(DeleteQuery, source, target))
            return refuseForRight(tr("No permission to delete query."));
        if (!recordQuery && !permitted(CreateQuery, 0, target))
            return 0;
        int category = problem;
        if (!m_edit->deleteQuery(field, m_record, &category))
            return 0;
        if (caller == QLatin1String("ztdelmapqc")) {
            if (m_log)
                m_log->logMissingPageQueryDelete(true, m_record->subjectId(), int(m_record->visitNumber()),
                                                 int(m_record->plateNumber()));
            return 1;
        }
        logQuery(working->queries.find(position, category), category, usage, refax, status, true, position, detail,
                 note, reply, true);
        return 1;
    }
    if (problem > 0 && !multiple) {
        const QC_record *first = m_record->firstQuery(position);
        if (first && first->category() != problem && !permitted(DeleteQuery, source, target))
            return 0;
    }
    if (recordQuery && !permitted(ModifyQuery, source, target))
        return refuseForRight(tr("No permission to modify query."));
    if (!recordQuery && !permitted(CreateQuery, 0, target))
        return 0;
    int category = problem;
    if (!m_edit->editQuery(field, m_record, &category, detail, usage, refax, note, status, reply, replyChanged))
        return 0;
    const QC_record *edited = multiple ? working->queries.find(position, category) : working->firstQuery(position);
    logQuery(edited, category, usage, refax, status, true, position, detail, note, reply,
             edited && edited->changed);
    return 1;
}

int BatchEC::replyQuery(int position, int problem, const QString &text)
{
    if (m_openingStudy || !m_study || !hasCurrentRecord() || !m_edit || !m_page)
        return 0;
    FieldData *field = m_page->fieldData(position);
    Record *working = m_edit->workingCopy();
    if (!field || !working)
        return 0;
    const bool byCode = problem > 0 && m_study->multipleQC();
    QC_record *workingQuery = byCode ? working->queries.find(position, problem) : working->firstQuery(position);
    QC_record *recordQuery = byCode ? m_record->queries.find(position, problem) : m_record->firstQuery(position);
    QC_record *query = workingQuery ? workingQuery : recordQuery;
    if (!query || query->status == 7)
        return 0;
    int category = query->category();
    if (text.isEmpty() || text == query->replyText(true))
        return 0;
    const QString reply = BatchEdit::cleanText(text);
    const uint status = query->status == 1 || query->status == 2 || query->status == 6 ? 0 : query->status;
    const int target = targetLevel();
    const int source = recordQuery ? m_recordLevel : newItemLevel();
    if (recordQuery
        && !permitted(ReplyQuery, source, target)) {
        routeMessage(SystemMessage, tr("No permission to reply query."));
        logQuery(nullptr, category, query->usage, query->refax, int(status), false, position, query->detail,
                 query->note, reply, true);
        return 0;
    }
    if (!recordQuery && !permitted(CreateQuery, 0, target))
        return 0;
    if (!m_edit->editQuery(field, m_record, &category, query->detail, query->usage, query->refax, query->note,
                           int(status), reply, true))
        return 0;
    const QC_record *edited = byCode ? working->queries.find(position, category) : working->firstQuery(position);
    logQuery(edited, category, int(query->usage), query->refax, int(status), true, position, query->detail,
             query->note, reply, edited && edited->changed);
    return 1;
}

QString BatchEC::addReason(int position, const QString &text, const QString &defaultSuffix)
{
    if (m_openingStudy || !hasCurrentRecord() || !m_edit || !m_page)
        return {};
    const RSN_record *existing = m_record->findReason(position, true);
    FieldData *field = m_page->fieldData(position);
    if (!field)
        return {};
    QString reason = text.simplified();
    reason.replace(QLatin1Char('|'), QLatin1Char('?'));
    const int target = targetLevel();
    const int source = m_recordLevel;
    const bool allowed = existing ? permitted(ModifyReason, source, target) : permitted(CreateReason, 0, target);
    if (!allowed) {
        routeMessage(SystemMessage,
                     existing ? tr("No permission to modify reason.") : tr("No permission to create reason."));
        if (m_log)
            m_log->logReason(0, fieldAlias(position), reason, true);
        return {};
    }
    if (reason.isEmpty() && defaultSuffix.isEmpty())
        return {};
    auto reasonFlag = [this, position] {
        const RSN_record *held = m_record->findReason(position, false);
        return held && held->changed;
    };
    if (!reason.isEmpty()) {
        const QString stored = m_edit->setReason(field, m_record, reason);
        if (m_log) {
            if (stored.isEmpty())
                m_log->logReason(0, fieldAlias(position), reason, reasonFlag());
            else
                m_log->logReason(stored == reason ? 1 : 2, fieldAlias(position), stored, reasonFlag());
        }
        return stored;
    }
    QString fallback = m_edit->reasonText();
    if (fallback.isEmpty())
        fallback = QStringLiteral("Set by edit check ") + defaultSuffix;
    const QString stored = m_edit->setReason(field, m_record, fallback);
    if (m_log)
        m_log->logReason(1, fieldAlias(position), stored, reasonFlag());
    return stored;
}

void BatchEC::setBatchLog(BatchLog *log)
{
    m_log = log;
}

#include "moc_batchec.cpp"
