// Variables and study fields of the edit-check interpreter: addresses, reads of
// the current and other records, stores, and the built-ins about records.
#include "editcheck/ecinterpreter.h"

#include "base/ecdate.h"
#include "editcheck/ecbridge.h"
#include "editcheck/ecbuiltin.h"
#include "editcheck/ecmessages.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecrecordtext.h"
#include "editcheck/ecsymbol.h"

#include <climits>
#include <cstring>

namespace {

bool isStudyField(const EcDefinition *def)
{
    return def && (def->flags & EcDefStudyField);
}

const EcDefinition *findOnPlate(const EcDefinition *def, int plate, int mode, const QByteArray &module, int instance)
{
    for (const EcDefinition *d = def->symbol->definitions; d; d = d->next) {
        if (!(d->flags & EcDefStudyField) || d->plate != plate)
            continue;
        if (mode == EcAnyModule)
            return d;
        const QByteArray name = d->moduleName ? QByteArray(d->moduleName) : QByteArray();
        if (name != module)
            continue;
        if (mode == EcFirstModule || d->moduleInstance == instance)
            return d;
    }
    return nullptr;
}

const EcDefinition *fieldByPosition(int plate, int position)
{
    if (plate < 0 || plate >= kEcPlateRows)
        return nullptr;
    const EcPlateRow &row = ecPlateRow(plate);
    if (!row.fields || position < 0 || position >= row.slotCount)
        return nullptr;
    return row.fields[position];
}

} // namespace

// --- variables ------------------------------------------------------------------------

EcValue &EcInterpreter::variableSlot(const EcDefinition *def)
{
    return (def->flags & EcDefGlobal) ? m_stack[size_t(def->slot)] : m_stack[size_t(m_fp + def->slot)];
}

bool EcInterpreter::slotValid(const EcDefinition *def) const
{
    const int index = (def->flags & EcDefGlobal) ? def->slot : m_fp + def->slot;
    return index >= 0 && index < m_sp;
}

int EcInterpreter::assign(const EcNode *node, const EcDefinition *def, const EcValue &address)
{
    const int targetType = def->valueType;
    EcValue &value = top();
    if (targetType == EcStringType && (value.type == EcDate || value.type == EcTime)) {
        makePrintable(value);
    } else if ((targetType == EcTime || targetType == EcDate) && value.kind == EcKindText) {
        const int status = textToDateOrTime(targetType);
        if (status)
            return status;
    }
    if (isStudyField(def))
        return storeField(node, address);
    return storeVariable(node, def);
}

// The value on top goes into the variable's slot, converted to the slot's type;
// the value stays on the stack as the assignment's result.
int EcInterpreter::storeVariable(const EcNode *node, const EcDefinition *def)
{
    if (!slotValid(def)) {
        report(node, "Interpreter error: Wrong data type on stack");
        return EcInterpreterError;
    }
    const int targetType = def->valueType;
    EcValue value;
    ecCopy(value, top());
    if (value.kind == EcKindText && targetType != EcStringType) {
        const EcText *text = value.text;
        if (std::memchr(text->data, '.', size_t(text->size)))
            ecSetReal(value, ecReadReal(text->data, text->size), EcInt);
        else
            ecSetInteger(value, ecReadInteger(text->data, text->size), EcInt);
    } else if (targetType == EcStringType && value.kind != EcKindText && value.kind != EcKindMissing) {
        const int status = convert(value, EcKindText);
        if (status) {
            ecClear(value);
            return status;
        }
    }
    value.type = quint8(targetType);
    EcValue &slot = variableSlot(def);
    ecClear(slot);
    slot = value; // the slot takes over the copy's reference
    return 0;
}

// --- records ------------------------------------------------------------------------------

bool EcInterpreter::onCurrentRecord(qint64 key, int visit, int plate) const
{
    return key == m_context.subjectKey && visit == m_context.visit && plate == m_context.plate
           && !m_context.record.isEmpty();
}

const QByteArray &EcInterpreter::recordLineFor(qint64 key, int visit, int plate)
{
    if (onCurrentRecord(key, visit, plate))
        return m_context.record;
    if (m_otherRecord.valid && m_otherRecord.key == key && m_otherRecord.visit == visit
        && m_otherRecord.plate == plate)
        return m_otherRecord.line;
    m_otherRecord.valid = true;
    m_otherRecord.key = key;
    m_otherRecord.visit = visit;
    m_otherRecord.plate = plate;
    m_otherRecord.line = m_bridge->recordLine(key, visit, plate);
    return m_otherRecord.line;
}

QByteArray EcInterpreter::queryLineFor(qint64 key, int visit, int plate, int position, int kind)
{
    if (onCurrentRecord(key, visit, plate))
        return m_bridge->currentQueryLine(key, visit, plate, position, kind);
    if (m_queryCache.valid && m_queryCache.key == key && m_queryCache.visit == visit && m_queryCache.plate == plate
        && m_queryCache.position == position && m_queryCache.kind == kind)
        return m_queryCache.line;
    m_queryCache = {true, key, visit, plate, position, kind, m_bridge->queryLine(key, visit, plate, position, kind)};
    return m_queryCache.line;
}

// Where each part of the record line last read starts, so a read does not scan
// the line. The index keeps a reference to its line: a line sharing that data has
// the same text, and a store into it detaches it first, which makes the index stale.
const EcInterpreter::LineIndex &EcInterpreter::indexedLine(const QByteArray &line)
{
    if (m_lineIndex.valid && line.constData() == m_lineIndex.line.constData() && line.size() == m_lineIndex.line.size())
        return m_lineIndex;
    m_lineIndex.line = line;
    ecPartStarts(line, &m_lineIndex.starts);
    m_lineIndex.status = ecRecordStatus(line);
    m_lineIndex.valid = true;
    return m_lineIndex;
}

// --- addresses -----------------------------------------------------------------------------

// Pops the three entries of a module selector.
int EcInterpreter::popSelector(QByteArray *module, int *instance, int *mode)
{
    int status;
    if ((status = convert(top(0), EcKindInteger)) || (status = convert(top(1), EcKindInteger))
        || (status = convert(top(2), EcKindText)))
        return status;
    *mode = int(top(0).integer);
    *instance = int(top(1).integer);
    *module = ecBytes(top(2).text);
    pop(3);
    return 0;
}

int EcInterpreter::resolveField(const EcNode *node, const EcDefinition *def)
{
    QByteArray module;
    int instance = 0, mode = 0;
    int status = popSelector(&module, &instance, &mode);
    if (status)
        return status;
    const EcDefinition *found = def;
    if (mode != EcAnyModule) {
        found = findOnPlate(def, m_context.plate, mode, module, instance);
        if (!found) {
            const char *name = def->symbol->name;
            switch (mode) {
            case EcFirstModule:
                report(node, "variable '%s.%s' does not exist on plate %d", module.constData(), name, m_context.plate);
                break;
            case EcSpecificModule:
                report(node, "variable '%s[%d].%s' does not exist on plate %d", module.constData(), instance, name,
                       m_context.plate);
                break;
            default:
                report(node, "variable '.%s' does not exist in current module", name);
                break;
            }
            return EcBadReference;
        }
    }
    return pushAddress(m_context.subjectKey, m_context.visit, found);
}

int EcInterpreter::fieldWithKeys(const EcNode *node, const EcDefinition *def)
{
    QByteArray module;
    int instance = 0, mode = 0;
    int status = popSelector(&module, &instance, &mode);
    if (status)
        return status;
    for (int i = 0; i < 3; ++i) {
        if ((status = convert(top(i), EcKindInteger)))
            return status;
    }
    const qint64 key = top(2).integer;
    const int visit = int(top(1).integer);
    const int plate = int(top(0).integer);
    pop(3);
    const EcDefinition *found = findOnPlate(def, plate, mode, module, instance);
    if (!found) {
        const char *name = def->symbol->name;
        switch (mode) {
        case EcFirstModule:
            report(node, "variable '%s.%s' does not exist on plate %d", module.constData(), name, plate);
            break;
        case EcSpecificModule:
            report(node, "variable '%s[%d].%s' does not exist on plate %d", module.constData(), instance, name, plate);
            break;
        case EcCurrentModule:
            report(node, "variable '.%s' does not exist in current module", name);
            break;
        default:
            report(node, "variable '%s' does not exist on plate %d", name, plate);
        }
        return EcBadReference;
    }
    return pushAddress(key, visit, found);
}

int EcInterpreter::fieldByNumber(const EcNode *node)
{
    const int status = convert(top(), EcKindInteger);
    if (status)
        return status;
    const qint64 number = top().integer;
    pop(1);
    const EcDefinition *def = number > 0 && number <= INT_MAX ? fieldByPosition(m_context.plate, int(number - 1)) : nullptr;
    if (!def) {
        report(node, "Field %lld does not exist on plate %d", (long long)number, m_context.plate);
        return EcBadReference;
    }
    return pushAddress(m_context.subjectKey, m_context.visit, def);
}

int EcInterpreter::fieldAtKeys(const EcNode *node)
{
    int status;
    for (int i = 0; i < 4; ++i) {
        if ((status = convert(top(i), EcKindInteger)))
            return status;
    }
    const qint64 key = top(3).integer;
    const int visit = int(top(2).integer), plate = int(top(1).integer);
    const qint64 number = top(0).integer;
    pop(4);
    const EcDefinition *def = number > 0 && number <= INT_MAX ? fieldByPosition(plate, int(number - 1)) : nullptr;
    if (!def) {
        report(node, "Field %lld does not exist on plate %d", (long long)number, plate);
        return EcBadReference;
    }
    return pushAddress(key, visit, def);
}

int EcInterpreter::groupElement(const EcNode *node, const EcDefinition *group)
{
    const int status = convert(top(), EcKindInteger);
    if (status)
        return status;
    const qint64 index = top().integer;
    if (index < 1 || index > group->argumentCount) {
        report(node, "Bad index of %lld into group '%s'", (long long)index, group->symbol->name);
        return EcBadReference;
    }
    const int at = m_fp + group->slot + int(index) - 1;
    if (at < 0 || at >= m_sp - 1) {
        report(node, "Interpreter error: Wrong data type on stack");
        return EcInterpreterError;
    }
    ecCopy(top(), m_stack[size_t(at)]);
    return 0;
}

// --- reads ------------------------------------------------------------------------------------

// Replaces the address on top by the value it refers to.
int EcInterpreter::fetch(const EcNode *node, bool traced)
{
    const EcValue &address = top();
    if (address.kind != EcKindAddress)
        return wrongType(node, address);
    const EcDefinition *def = address.definition;
    if (!isStudyField(def)) {
        if (!slotValid(def)) {
            report(node, "Interpreter error: Wrong data type on stack");
            return EcInterpreterError;
        }
        ecCopy(top(), variableSlot(def));
        return 0;
    }
    const qint64 key = address.integer;
    const int visit = address.visit;
    pop(1);
    const LineIndex &line = indexedLine(recordLineFor(key, visit, def->plate));
    if (line.status == 1 || line.status == 2)
        return pushCoded(ecEmptyText(), def->valueType);
    const int position = def->fieldNumber;
    if (position < 0 || position + 1 >= int(line.starts.size()))
        return pushBlank(def->valueType);
    const int start = line.starts[size_t(position)];
    const int size = line.starts[size_t(position) + 1] - 1 - start;
    return decodeField(node, def, line.line.constData() + start, size, traced);
}

// A study field of the current record. Its text is decoded at its first read of
// the record and kept; later reads copy the value.
int EcInterpreter::fetchCurrentField(const EcNode *node, const EcDefinition *def)
{
    if (!onCurrentRecord(m_context.subjectKey, m_context.visit, def->plate)) {
        const int status = pushAddress(m_context.subjectKey, m_context.visit, def);
        return status ? status : fetch(node, false);
    }
    const QByteArray &record = m_context.record;
    if (record.constData() != m_decodedLine.constData() || record.size() != m_decodedLine.size()) {
        m_decodedLine = record;
        ecPartStarts(record, &m_starts);
        m_recordStatus = ecRecordStatus(record);
        for (RecordValue &value : m_values) {
            ecClear(value.value);
            value.definition = nullptr;
        }
        m_values.resize(m_starts.size());
    }
    if (m_recordStatus == 1 || m_recordStatus == 2)
        return pushCoded(ecEmptyText(), def->valueType);
    const int position = def->fieldNumber;
    if (position < 0 || position + 1 >= int(m_starts.size()))
        return pushBlank(def->valueType);
    RecordValue &kept = m_values[size_t(position)];
    if (kept.definition == def)
        return pushValue(kept.value);
    const int start = m_starts[size_t(position)];
    const int size = m_starts[size_t(position) + 1] - 1 - start;
    const int status = decodeField(node, def, m_decodedLine.constData() + start, size, false);
    if (status)
        return status;
    kept.definition = def;
    ecCopy(kept.value, top());
    return 0;
}

int EcInterpreter::decodeField(const EcNode *node, const EcDefinition *def, const char *data, int size, bool traced)
{
    const int type = def->valueType;
    const char *name = def->symbol->name;
    const bool tracing = traced && m_context.traceLevel >= 4;
    if (size == 0) {
        if (tracing)
            trace(node, "fetch DB field '%s' = BLANK", name);
        return type == EcStringType ? pushText(ecEmptyText(), type) : pushBlank(type);
    }
    m_fetched.resize(size);
    std::memcpy(m_fetched.data(), data, size_t(size));
    const QByteArray &text = m_fetched;
    if (isMissingCode(text)) {
        if (tracing)
            trace(node, "fetch DB field '%s' = MISSING", name);
        return pushCoded(ecNewText(text), type);
    }
    if (tracing)
        trace(node, "fetch DB field '%s' = '%s'", name, text.constData());
    switch (def->fieldType) {
    case EcChoice:
    case EcCheck: {
        const qint64 value = ecReadInteger(data, size);
        return value == def->blankCode ? pushBlank(type) : pushInteger(value, type);
    }
    case EcStringType:
        return pushText(ecNewText(data, size), type);
    case EcDate:
        return pushDate(text, fieldFormat(def), def->yearCutoff, def->dateRounding);
    case EcTime:
        return pushTime(text, fieldFormat(def));
    case EcInt:
    case EcVas:
        if (std::memchr(data, '.', size_t(size)))
            return pushReal(ecReadReal(data, size), type);
        return pushInteger(ecReadInteger(data, size), type);
    default:
        report(node, "rvalue of database type %d not implemented yet", def->fieldType);
        return EcInterpreterError;
    }
}

// --- stores ------------------------------------------------------------------------------------

int EcInterpreter::storeField(const EcNode *node, const EcValue &address)
{
    const EcDefinition *def = address.definition;
    const char *name = def->symbol->name;
    if (m_context.modeFlags & EcModeViewOnly) {
        report(node, "unable to store to field '%s' while in view-only mode", name);
        return EcViewOnly;
    }
    if (m_inGlobals || !onCurrentRecord(address.integer, address.visit, def->plate)
        || def->fieldNumber < m_context.firstStorableField || (def->flags & EcDefPseudoPlateField)) {
        report(node, "unable to store to field '%s'", name);
        return EcInterpreterError;
    }
    const QByteArray line = m_context.record;
    int start = 0;
    for (int i = 0; i < def->fieldNumber; ++i) {
        const int bar = line.indexOf('|', start);
        if (bar < 0)
            return EcBadReference;
        start = bar + 1;
    }
    const EcValue &value = top();
    QByteArray text;
    switch (value.kind) {
    case EcKindInteger:
        if (value.type == EcDate)
            text = ecFormatDate(int(value.integer), fieldFormat(def));
        else if (value.type == EcTime)
            text = ecFormatTime(int(value.integer), fieldFormat(def));
        else
            text = QByteArray::number(value.integer);
        break;
    case EcKindReal:
        text = ecFormatFixed(value.real);
        break;
    case EcKindText:
        text = ecCleanText(ecBytes(value.text));
        break;
    case EcKindMissing:
        if (def->fieldType == EcChoice || def->fieldType == EcCheck)
            text = QByteArray::number(def->blankCode);
        else if (value.coded)
            text = value.text->size == 0 ? QByteArray("*") : ecBytes(value.text);
        break;
    default:
        report(node, "Bad stack type %d", value.kind);
        return EcBadReference;
    }
    const int end = line.indexOf('|', start);
    QByteArray updated = line.left(start) + text;
    if (end >= 0)
        updated += line.mid(end);
    if (updated.size() > kEcRecordLimit) {
        report(node, "unable to store to field '%s': the record would exceed %d bytes", name, kEcRecordLimit);
        return EcInterpreterError;
    }
    m_context.record = updated;
    if (m_context.traceLevel >= 3)
        trace(node, "set DB field %s = '%s'\n", name, text.constData());
    m_context.recordChanged = true;
    m_bridge->fieldStored(def->fieldNumber, m_context.record);
    return 0;
}

// --- the record built-ins --------------------------------------------------------------------

// The field argument of query, reason and record built-ins: an address of a study field.
int EcInterpreter::fieldArgument(const EcNode *node, const EcValue &e, FieldArgument *out, bool withNumber)
{
    if (e.kind != EcKindAddress) {
        if (withNumber)
            return wrongType(node, e);
        report(node, "Interpreter error: Wrong data type on stack");
        return EcInterpreterError;
    }
    out->definition = e.definition;
    out->key = e.integer;
    out->visit = e.visit;
    out->field = isStudyField(e.definition);
    if (out->field) {
        out->plate = e.definition->plate;
        out->position = e.definition->fieldNumber;
        out->current = onCurrentRecord(out->key, out->visit, out->plate);
    }
    return 0;
}

int EcInterpreter::recordBuiltin(const EcNode *node, int kind, int count)
{
    int status = 0;
    qint64 a = 0, b = 0, c = 0;
    QByteArray s1, s2;
    FieldArgument f;
    switch (kind) {
    case EcBuiltinMissingRecord:
    case EcBuiltinLostCode:
    case EcBuiltinLostText: {
        if ((status = argumentInteger(count, 0, &a)) || (status = argumentInteger(count, 1, &b))
            || (status = argumentInteger(count, 2, &c)))
            return status;
        pop(count);
        if (kind == EcBuiltinMissingRecord)
            return pushInteger(ecRecordStatus(m_bridge->recordLine(a, int(b), int(c))));
        const QByteArray line = recordLineFor(a, int(b), int(c));
        QByteArray part;
        const bool missed = ecRecordStatus(line) == 1;
        if (kind == EcBuiltinLostCode) {
            qint64 code = 0;
            if (missed && ecPartAt(line, 7, &part))
                code = ecReadInteger(part.constData(), part.size());
            return pushInteger(code);
        }
        if (missed)
            ecPartAt(line, 8, &part);
        return pushBytes(part);
    }
    case EcBuiltinIllegal:
        if ((status = fieldArgument(node, argument(count, 0), &f)) || (status = argumentInteger(count, 1, &a)))
            return status;
        if (f.field)
            m_bridge->illegal(f.position, int(a));
        pop(count);
        return 0;
    case EcBuiltinLegal: {
        if ((status = fieldArgument(node, argument(count, 0), &f)))
            return status;
        int result = 1;
        if (f.field) {
            QByteArray text;
            result = ecPartAt(recordLineFor(f.key, f.visit, f.plate), f.position, &text)
                         ? m_bridge->legal(f.plate, f.position, text)
                         : 0;
        }
        pop(count);
        return pushInteger(result);
    }
    case EcBuiltinAccess:
        if ((status = fieldArgument(node, argument(count, 0), &f)) || (status = argumentInteger(count, 1, &a)))
            return status;
        if (f.field && f.current)
            m_bridge->setAccess(f.position, int(a));
        pop(count);
        return 0;
    case EcBuiltinAccessInfo: {
        if ((status = fieldArgument(node, argument(count, 0), &f)))
            return status;
        const QByteArray text = f.field && f.current ? m_bridge->accessInfo(f.position) : QByteArray("");
        pop(count);
        return pushBytes(text);
    }
    case EcBuiltinMoveTo:
    case EcBuiltinStay:
        if ((status = fieldArgument(node, argument(count, 0), &f)))
            return status;
        pop(count);
        if (!f.field)
            return 0;
        if (kind == EcBuiltinMoveTo) {
            m_bridge->moveTo(f.position);
            return 0;
        }
        return m_bridge->stay(f.position) == 1 ? EcExited : 0;
    case EcBuiltinNeed:
        if ((status = argumentInteger(count, 0, &a)) || (status = argumentText(count, 1, &s1))
            || (status = argumentText(count, 2, &s2)))
            return status;
        m_bridge->need(int(a), s1, s2);
        pop(count);
        return 0;
    default:
        return EcInterpreterError;
    }
}
