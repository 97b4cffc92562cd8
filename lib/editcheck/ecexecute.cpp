// The instruction loop of the edit-check interpreter, its operators, calls and
// the trace of the traced form.
#include "editcheck/ecinterpreter.h"

#include "editcheck/ecbridge.h"
#include "editcheck/ecbuiltin.h"
#include "editcheck/ecmessages.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecsymbol.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kCallLimit = 974;
// What step gives for the end of the run's own body.
constexpr int kFinished = -1;

} // namespace

const EcNode *EcInterpreter::currentNode() const
{
    if (!m_lastCounted || !m_code)
        return nullptr;
    return nodeAt(m_code->countedNodes[size_t(m_lastCounted->counted + m_lastCounted->count - 1)]);
}

// The node whose evaluation went beyond the limit: the counted nodes of an
// instruction are evaluated one after another before it runs.
int EcInterpreter::countExceeded(const EcInstruction *instruction)
{
    const int before = m_instructions - instruction->count;
    const int beyond = kEcInstructionLimit - before; // counted nodes that still fitted
    report(nodeAt(m_code->countedNodes[size_t(instruction->counted + beyond)]), "Instruction count limit exceeded");
    return EcInstructionLimit;
}

namespace {

// +, - or * of two integers, wrapping around as the machine words do.
inline qint64 wrapped(int kind, qint64 l, qint64 r)
{
    const quint64 a = quint64(l), b = quint64(r);
    return qint64(kind == EcKindAdd ? a + b : kind == EcKindSub ? a - b : a * b);
}

// The operation of an integer comparison.
inline bool compareIntegers(int kind, qint64 l, qint64 r)
{
    switch (kind) {
    case EcKindGt: return l > r;
    case EcKindGe: return l >= r;
    case EcKindLt: return l < r;
    case EcKindLe: return l <= r;
    case EcKindEq: return l == r;
    default: return l != r;
    }
}

} // namespace

// The instruction loop. The common cases of the common instructions (integers,
// numbers in variables and fields, comparisons and jumps) are handled here in
// place, with the stack pointer kept in a register; everything else goes to
// step. Entries above the stack pointer are always void, so a push writes its
// entry without clearing it first.
int EcInterpreter::execute(int entry, bool traced)
{
    const EcCodeForm &code = traced ? m_program->traced : m_program->fast;
    m_code = &code;
    const EcInstruction *const base = code.instructions.data();
    const EcInstruction *next = base + entry;
    const EcProgram &program = *m_program;
    const qint64 *const integers = program.integers.data();
    const EcDefinition *const *const definitions = program.definitions.data();
    EcValue *const stack = m_stack.data();
    m_frames.clear();
    m_open.clear();
    m_callSlots.clear();
    m_lastCounted = nullptr;
    int sp = m_sp;
    int fp = m_fp;
    int counted = m_instructions;
    int status = 0;
    // The current record's values decoded before, while its text is the one decoded.
    const RecordValue *values = nullptr;
    size_t valueCount = 0;
    int plate = 0;
    auto refresh = [&] {
        fp = m_fp;
        plate = m_context.plate;
        const bool fresh = m_context.record.constData() == m_decodedLine.constData()
                           && m_context.record.size() == m_decodedLine.size() && !m_decodedLine.isEmpty()
                           && m_recordStatus != 1 && m_recordStatus != 2;
        values = fresh ? m_values.data() : nullptr;
        valueCount = fresh ? m_values.size() : 0;
    };
    refresh();
    for (;;) {
        const EcInstruction *const instruction = next++;
        if (instruction->count) {
            counted += instruction->count;
            if (counted > kEcInstructionLimit) {
                m_sp = sp;
                m_instructions = counted;
                status = countExceeded(instruction);
                break;
            }
            m_lastCounted = instruction;
        }
        switch (instruction->op) {
        case EcOpCount:
            continue;
        case EcOpArithmeticConstant: {
            // an integer and an integer constant of type INT: the result is an INT
            const EcInstruction *operation = instruction + 1;
            EcValue &l = stack[sp - 1];
            if (sp < kEcStackSize && l.kind == EcKindInteger && l.type == EcInt && operation->aux <= EcKindMul) {
                l.integer = wrapped(operation->aux, l.integer, integers[instruction->a]);
                next = operation + 1;
                continue;
            }
            goto pushInteger;
        }
        case EcOpCompareConstant: {
            EcValue &l = stack[sp - 1];
            if (sp < kEcStackSize && l.kind == EcKindInteger) {
                l.integer = compareIntegers(instruction[1].aux, l.integer, integers[instruction->a]) ? 1 : 0;
                l.type = EcInt;
                next = instruction + 2;
                continue;
            }
            goto pushInteger;
        }
        case EcOpCompareConstantJump: {
            EcValue &l = stack[sp - 1];
            if (sp < kEcStackSize && l.kind == EcKindInteger) {
                const EcInstruction *jump = instruction + 1;
                const bool holds = compareIntegers(jump->aux, l.integer, integers[instruction->a]);
                l.kind = EcKindVoidValue;
                --sp;
                next = holds ? jump + 1 : base + jump->a;
                continue;
            }
            goto pushInteger;
        }
        case EcOpPushInteger:
        pushInteger:
            if (sp < kEcStackSize) {
                EcValue &pushed = stack[sp++];
                pushed.kind = EcKindInteger;
                pushed.type = EcInt;
                pushed.integer = integers[instruction->a];
                continue;
            }
            break;
        case EcOpIncrementLocal: {
            // x = x + c; with an integer of type INT in a local that is not a text
            const int slot = fp + instruction->b;
            const EcInstruction *push = instruction + 1;
            const EcInstruction *store = instruction + 3;
            const EcDefinition *definition = definitions[instruction->a];
            const int extra = push->count + store->count;
            if (sp + 2 <= kEcStackSize && unsigned(slot) < unsigned(sp) && counted + extra <= kEcInstructionLimit) {
                EcValue &value = stack[slot];
                if (value.kind == EcKindInteger && value.type == EcInt && definition->valueType != EcStringType) {
                    counted += extra;
                    if (store->count)
                        m_lastCounted = store;
                    else if (push->count)
                        m_lastCounted = push;
                    value.integer = wrapped(instruction[2].aux, value.integer, integers[push->a]);
                    value.type = quint8(definition->valueType);
                    next = instruction + 4;
                    continue;
                }
            }
            goto loadLocal;
        }
        case EcOpArithmeticLocal: {
            // a value and a local, both integers of type INT: the result is an INT
            const EcInstruction *operation = instruction + 1;
            const int slot = fp + instruction->b;
            EcValue &l = stack[sp - 1];
            if (unsigned(slot) < unsigned(sp) && l.kind == EcKindInteger && l.type == EcInt
                && operation->aux <= EcKindMul) {
                const EcValue &r = stack[slot];
                if (r.kind == EcKindInteger && r.type == EcInt) {
                    l.integer = wrapped(operation->aux, l.integer, r.integer);
                    next = operation + 1;
                    continue;
                }
            }
            goto loadLocal;
        }
        case EcOpLocalCompareJump: {
            // a local compared with an integer constant, and the jump
            const int slot = fp + instruction->b;
            const EcInstruction *push = instruction + 1;
            if (unsigned(slot) < unsigned(sp) && stack[slot].kind == EcKindInteger
                && counted + push->count <= kEcInstructionLimit) {
                counted += push->count;
                if (push->count)
                    m_lastCounted = push;
                const EcInstruction *jump = instruction + 2;
                next = compareIntegers(jump->aux, stack[slot].integer, integers[push->a]) ? jump + 1
                                                                                          : base + jump->a;
                continue;
            }
            goto loadLocal;
        }
        case EcOpLoadLocal:
        loadLocal:
        case EcOpLoadGlobal: {
            const int slot = instruction->op == EcOpLoadGlobal ? instruction->b : fp + instruction->b;
            if (sp < kEcStackSize && unsigned(slot) < unsigned(sp)) {
                EcValue &pushed = stack[sp++];
                pushed = stack[slot];
                if (ecHoldsText(pushed))
                    ecRetain(pushed.text);
                continue;
            }
            break;
        }
        case EcOpFieldCompareJump:
        case EcOpLoadField: {
            // a value decoded before from the same record text, when there is one
            const int position = instruction->b;
            const EcDefinition *definition = definitions[instruction->a];
            if (size_t(position) < valueCount && values[position].definition == definition
                && definition->plate == plate && sp + 3 <= kEcStackSize) {
                const EcValue &value = values[position].value;
                const EcInstruction *push = instruction + 1;
                if (instruction->op == EcOpFieldCompareJump && value.kind == EcKindInteger
                    && counted + push->count <= kEcInstructionLimit) {
                    // the field compared with an integer constant, and the jump
                    counted += push->count;
                    if (push->count)
                        m_lastCounted = push;
                    const EcInstruction *jump = instruction + 2;
                    next = compareIntegers(jump->aux, value.integer, integers[push->a]) ? jump + 1
                                                                                          : base + jump->a;
                    continue;
                }
                EcValue &pushed = stack[sp++];
                pushed = value;
                if (ecHoldsText(pushed))
                    ecRetain(pushed.text);
                continue;
            }
            break;
        }
        case EcOpStoreVariable: {
            // a number into a variable that is not a text: the slot takes it as it is
            const EcDefinition *definition = definitions[instruction->a];
            const int slot = (definition->flags & EcDefGlobal) ? instruction->b : fp + instruction->b;
            EcValue &value = stack[sp - 1];
            if (sp < kEcStackSize && (value.kind == EcKindInteger || value.kind == EcKindReal)
                && definition->valueType != EcStringType && unsigned(slot) < unsigned(sp - 1)) {
                EcValue &target = stack[slot];
                ecClear(target);
                target = value;
                target.type = quint8(definition->valueType);
                if (instruction->aux) {
                    value.kind = EcKindVoidValue;
                    --sp;
                }
                continue;
            }
            break;
        }
        case EcOpArithmeticStore: {
            // two integers of type INT into a variable that is not a text, popped at once
            EcValue &l = stack[sp - 2];
            EcValue &r = stack[sp - 1];
            const int kind = instruction->aux;
            const EcInstruction *store = instruction + 1;
            const EcDefinition *definition = definitions[store->a];
            const int slot = (definition->flags & EcDefGlobal) ? store->b : fp + store->b;
            if (l.kind == EcKindInteger && r.kind == EcKindInteger && l.type == EcInt && r.type == EcInt
                && kind <= EcKindMul && sp < kEcStackSize && definition->valueType != EcStringType
                && unsigned(slot) < unsigned(sp - 2) && counted + store->count <= kEcInstructionLimit) {
                counted += store->count;
                if (store->count)
                    m_lastCounted = store;
                EcValue &target = stack[slot];
                ecClear(target);
                target.kind = EcKindInteger;
                target.integer = wrapped(kind, l.integer, r.integer);
                target.type = quint8(definition->valueType);
                l.kind = r.kind = EcKindVoidValue;
                sp -= 2;
                next = store + 1;
                continue;
            }
            goto arithmetic;
        }
        case EcOpArithmetic:
        arithmetic: {
            EcValue &l = stack[sp - 2];
            EcValue &r = stack[sp - 1];
            const int kind = instruction->aux;
            if (l.kind == EcKindInteger && r.kind == EcKindInteger && kind <= EcKindMul) {
                // numbers of type INT give INT; other types take the operator's table
                const int type = l.type == EcInt && r.type == EcInt ? EcInt : ecResultType(kind, l.type, r.type);
                if (type != EcVoid) {
                    l.integer = wrapped(kind, l.integer, r.integer);
                    l.type = quint8(type);
                    r.kind = EcKindVoidValue;
                    --sp;
                    continue;
                }
            }
            break;
        }
        case EcOpCompare: {
            EcValue &l = stack[sp - 2];
            EcValue &r = stack[sp - 1];
            if (l.kind == EcKindInteger && r.kind == EcKindInteger) {
                l.integer = compareIntegers(instruction->aux, l.integer, r.integer) ? 1 : 0;
                l.type = EcInt;
                r.kind = EcKindVoidValue;
                --sp;
                continue;
            }
            break;
        }
        case EcOpCompareJump: {
            EcValue &l = stack[sp - 2];
            EcValue &r = stack[sp - 1];
            if (l.kind == EcKindInteger && r.kind == EcKindInteger) {
                const bool holds = compareIntegers(instruction->aux, l.integer, r.integer);
                l.kind = r.kind = EcKindVoidValue;
                sp -= 2;
                if (!holds)
                    next = base + instruction->a;
                continue;
            }
            break;
        }
        case EcOpPop:
            if (sp > m_globals && !ecHoldsText(stack[sp - 1])) {
                stack[--sp].kind = EcKindVoidValue;
                continue;
            }
            break;
        case EcOpLogical: {
            // two integers: their truth; the result keeps the left operand's type
            EcValue &l = stack[sp - 2];
            EcValue &r = stack[sp - 1];
            if (l.kind == EcKindInteger && r.kind == EcKindInteger) {
                const bool result = instruction->aux == EcKindAnd ? (l.integer && r.integer) : (l.integer || r.integer);
                l.integer = result ? 1 : 0;
                r.kind = EcKindVoidValue;
                --sp;
                continue;
            }
            break;
        }
        case EcOpPushBlank:
            if (sp < kEcStackSize) {
                EcValue &pushed = stack[sp++];
                pushed.kind = EcKindMissing;
                pushed.coded = false;
                pushed.type = instruction->aux;
                continue;
            }
            break;
        case EcOpBuiltin: {
            // ztblank and ztmissing of a value that holds no text
            const int kind = instruction->aux;
            EcValue &v = stack[sp - 1];
            if ((kind == EcBuiltinBlank || kind == EcBuiltinMissing) && !ecHoldsText(v) && sp > m_globals) {
                const bool result = v.kind == EcKindMissing;
                v.kind = EcKindInteger;
                v.type = EcInt;
                v.integer = result ? 1 : 0;
                continue;
            }
            break;
        }
        case EcOpJump:
            next = base + instruction->a;
            continue;
        case EcOpJumpIfFalse: {
            EcValue &condition = stack[sp - 1];
            if (condition.kind == EcKindInteger && sp > m_globals) {
                const bool go = condition.integer != 0;
                condition.kind = EcKindVoidValue;
                --sp;
                if (!go)
                    next = base + instruction->a;
                continue;
            }
            break;
        }
        case EcOpEnd:
            if (m_frames.empty()) {
                m_sp = sp;
                m_instructions = counted;
                return 0;
            }
            break;
        default:
            break;
        }
        m_sp = sp;
        m_instructions = counted;
        status = step(instruction, next, traced);
        sp = m_sp;
        counted = m_instructions;
        refresh();
        if (status == kFinished)
            return 0;
        if (status)
            break;
    }
    // the nodes left open by the end of the run end here, innermost first
    if (traced)
        traceUnwind(0);
    return status;
}

// One instruction by the language's general rules, for every kind of value;
// next is the instruction to run after it. Returns the status.
int EcInterpreter::step(const EcInstruction *instruction, const EcInstruction *&next, bool traced)
{
    const EcProgram &program = *m_program;
    EcValue *const stack = m_stack.data();
    const EcInstruction *const base = m_code->instructions.data();
    auto node = [&] { return instruction->node >= 0 ? program.nodes[size_t(instruction->node)] : nullptr; };
    int status = 0;
    switch (instruction->op) {
    case EcOpCount:
        return 0;
    case EcOpArithmeticConstant:
    case EcOpCompareConstant:
    case EcOpCompareConstantJump:
    case EcOpPushInteger:
        status = pushInteger(program.integers[size_t(instruction->a)]);
        break;
    case EcOpPushReal:
        status = pushReal(program.reals[size_t(instruction->a)]);
        break;
    case EcOpPushText:
        status = pushText(program.texts[size_t(instruction->a)]);
        break;
    case EcOpPushBlank:
        status = pushBlank(instruction->aux);
        break;
    case EcOpPushKey:
        status = pushInteger(m_context.subjectKey);
        break;
    case EcOpPushPlate:
        status = pushInteger(m_context.plate);
        break;
    case EcOpPushVisit:
        status = pushInteger(m_context.visit);
        break;
    case EcOpPushField:
        status = pushInteger(m_context.field + 1);
        break;
    case EcOpPushLevel:
        status = pushInteger(m_context.level);
        break;
    case EcOpPushModule:
        status = pushBytes(m_context.moduleName);
        if (!status)
            status = pushInteger(m_context.moduleInstance);
        break;
    case EcOpTopToInteger:
        status = convert(top(), EcKindInteger);
        break;
    case EcOpAddress:
        status = pushAddress(m_context.subjectKey, m_context.visit, definitionAt(instruction->a));
        break;
    case EcOpFieldAddress:
        // as a module selector that names no module would push three entries
        status = room(3) ? pushAddress(m_context.subjectKey, m_context.visit, definitionAt(instruction->a))
                         : EcInterpreterError;
        break;
    case EcOpResolveField:
        status = resolveField(node(), definitionAt(instruction->a));
        break;
    case EcOpFieldWithKeys:
        status = fieldWithKeys(node(), definitionAt(instruction->a));
        break;
    case EcOpFieldByNumber:
        status = fieldByNumber(node());
        break;
    case EcOpFieldAtKeys:
        status = fieldAtKeys(node());
        break;
    case EcOpGroupElement:
        status = groupElement(node(), definitionAt(instruction->a));
        break;
    case EcOpFetch:
        status = fetch(node(), traced);
        break;
    case EcOpIncrementLocal:
    case EcOpArithmeticLocal:
    case EcOpLocalCompareJump:
    case EcOpLoadLocal:
    case EcOpLoadGlobal:
        // the loop found no room or no such slot
        if (room())
            report(node(), "Interpreter error: Wrong data type on stack");
        status = EcInterpreterError;
        break;
    case EcOpFieldCompareJump:
    case EcOpLoadField:
        status = room(3) ? fetchCurrentField(node(), definitionAt(instruction->a)) : EcInterpreterError;
        break;
    case EcOpAssign: {
        if (top().kind != EcKindAddress) {
            status = wrongType(node(), top());
            break;
        }
        const EcValue address = top();
        pop(1);
        status = assign(node(), address.definition, address);
        break;
    }
    case EcOpStoreVariable: {
        const EcDefinition *definition = program.definitions[size_t(instruction->a)];
        // the address the tree pushes and pops needs its room
        if (!room()) {
            status = EcInterpreterError;
            break;
        }
        EcValue address;
        address.kind = EcKindAddress;
        address.integer = m_context.subjectKey;
        address.visit = m_context.visit;
        address.definition = definition;
        status = assign(node(), definition, address);
        if (!status && instruction->aux)
            pop(1);
        break;
    }
    case EcOpStoreField: {
        if (!room(3)) {
            status = EcInterpreterError;
            break;
        }
        EcValue address;
        address.kind = EcKindAddress;
        address.integer = m_context.subjectKey;
        address.visit = m_context.visit;
        address.definition = definitionAt(instruction->a);
        status = assign(node(), address.definition, address);
        if (!status && instruction->aux)
            pop(1);
        break;
    }
    case EcOpArithmetic:
    case EcOpArithmeticStore:
        status = arithmetic(node(), instruction->aux);
        break;
    case EcOpCompare:
        status = comparison(instruction->aux);
        break;
    case EcOpCompareJump: {
        EcValue &l = stack[m_sp - 2];
        EcValue &r = stack[m_sp - 1];
        bool holds;
        if (l.kind == EcKindInteger && r.kind == EcKindInteger) {
            holds = compareIntegers(instruction->aux, l.integer, r.integer);
            l.kind = r.kind = EcKindVoidValue;
            m_sp -= 2;
        } else {
            if ((status = comparison(instruction->aux)))
                break;
            holds = top().integer != 0;
            pop(1);
        }
        if (!holds)
            next = base + instruction->a;
        return 0;
    }
    case EcOpLogical:
        status = logical(instruction->aux);
        break;
    case EcOpNegate:
        status = negate(node());
        break;
    case EcOpNot:
        status = convert(top(), EcKindTruth);
        if (!status)
            top().integer = top().integer ? 0 : 1;
        break;
    case EcOpPower:
        status = power();
        break;
    case EcOpPop:
        pop(1);
        break;
    case EcOpJump:
        next = base + instruction->a;
        return 0;
    case EcOpJumpIfFalse: {
        EcValue &condition = stack[m_sp - 1];
        if (condition.kind == EcKindInteger && m_sp > m_globals) {
            const bool go = condition.integer != 0;
            condition.kind = EcKindVoidValue;
            --m_sp;
            if (!go)
                next = base + instruction->a;
            return 0;
        }
        status = convert(top(), EcKindTruth);
        if (status)
            break;
        const bool go = top().integer != 0;
        pop(1);
        if (!go)
            next = base + instruction->a;
        break;
    }
    case EcOpCallPrepare:
        if (m_sp > kCallLimit) {
            report(node(), "Interpreter Stack overflow");
            status = EcInterpreterError;
            break;
        }
        m_callSlots.push_back(m_sp);
        status = pushInteger(0);
        break;
    case EcOpCall:
        status = call(instruction, next, traced);
        break;
    case EcOpReturn:
        if (m_frames.empty()) {
            status = EcReturned;
            break;
        }
        status = returnFromCall(next, traced);
        break;
    case EcOpEnd:
    case EcOpEndBody:
        if (m_frames.empty())
            return kFinished;
        // a body that ends without "return" leaves nothing to return
        m_depth = m_frames.back().depth;
        report(nodeAt(m_frames.back().callNode), "Interpreter error: Wrong data type on stack");
        status = EcInterpreterError;
        break;
    case EcOpStop:
        status = instruction->aux;
        break;
    case EcOpBuiltin:
        status = builtin(node(), instruction->aux, instruction->a);
        break;
    case EcOpRefuseFiles:
        // no host allows file built-ins, so they are refused before their arguments run
        report(node(), "File operations not supported");
        status = EcInterpreterError;
        break;
    case EcOpUnknownNode: {
        const EcNode *unknown = node();
        std::printf("UNKNOWN NODE %d '%s' (line %d)\n", unknown->kind, unknown->name ? unknown->name : "",
                    unknown->line);
        status = EcInterpreterError;
        break;
    }
    case EcOpStackExhausted:
        report(node(), "Interpreter Stack overflow");
        status = EcInterpreterError;
        break;
    case EcOpEnter:
        m_open.push_back({instruction->node, m_depth});
        break;
    case EcOpExit:
        m_open.pop_back();
        if (m_context.traceLevel > 8)
            traceNodeEnd(instruction->node, m_depth);
        break;
    case EcOpUnwind:
        traceUnwind(m_open.size() - size_t(instruction->a));
        break;
    case EcOpDepth:
        m_depth += instruction->a;
        break;
    case EcOpTraceText: {
        if (m_context.traceLevel < 5)
            break;
        const EcNode *at = node();
        switch (instruction->aux) {
        case EcTraceBeginLoop: trace(at, "begin WHILE loop"); break;
        case EcTraceIf: trace(at, "in IF statement"); break;
        case EcTraceElse: trace(at, "in ELSE statement"); break;
        default: traceAtLine(at, at->endLine, "end WHILE loop"); break;
        }
        break;
    }
    default:
        status = EcInterpreterError;
        break;
    }
    return status;
}

// --- calls --------------------------------------------------------------------------

int EcInterpreter::call(const EcInstruction *instruction, const EcInstruction *&next, bool traced)
{
    const EcNode *node = nodeAt(instruction->node);
    const int resultSlot = m_callSlots.back();
    m_callSlots.pop_back();
    if (traced && m_context.traceLevel >= 2)
        trace(node, "calling function '%s'", node->name ? node->name : "");
    if (instruction->a < 0) {
        report(node, "Interpreter error: Wrong data type on stack");
        return EcInterpreterError;
    }
    const EcFunction &function = m_program->functions[size_t(instruction->a)];
    m_frames.push_back({next, m_fp, resultSlot, instruction->node, m_depth, int(m_open.size())});
    m_fp = m_sp;
    ++m_depth;
    next = m_code->instructions.data() + (traced ? function.tracedEntry : function.entry);
    return 0;
}

int EcInterpreter::returnFromCall(const EcInstruction *&next, bool traced)
{
    const Frame frame = m_frames.back();
    m_frames.pop_back();
    if (traced)
        traceUnwind(size_t(frame.openNodes));
    m_depth = frame.depth;
    const EcNode *node = nodeAt(frame.callNode);
    if (traced && m_context.traceLevel >= 2)
        trace(node, "returned from '%s'", node->name ? node->name : "");
    ecCopy(m_stack[size_t(frame.resultSlot)], top());
    pop(m_sp - frame.resultSlot - 1);
    m_fp = frame.framePointer;
    next = frame.returnTo;
    return 0;
}

// --- the traced form -------------------------------------------------------------------

void EcInterpreter::traceNodeEnd(int index, int depth)
{
    const EcNode *node = nodeAt(index);
    const int kept = m_depth;
    m_depth = depth;
    trace(node, "  opcode '%s' (line=%d), sp=%d, fp=%d\n", node->name ? node->name : "", node->line, m_sp, m_fp);
    dumpStack();
    m_depth = kept;
}

// Ends the open nodes above the given number, innermost first, each traced at
// the depth it began at.
void EcInterpreter::traceUnwind(size_t down)
{
    while (m_open.size() > down) {
        const OpenNode open = m_open.back();
        m_open.pop_back();
        if (m_context.traceLevel > 8)
            traceNodeEnd(open.node, open.depth);
    }
}

void EcInterpreter::dumpStack()
{
    static const char *const kindWords[] = {"???????", "int    ", "float  ", "string ",
                                            "addr   ", "missing", "bool   "};
    static const char *const typeWords[] = {"void  ", "number", "choice", "check ", "string ",
                                            "date  ", "vas   ", "time  ", "edit  "};
    for (int index = 0; index < m_sp; ++index) {
        if (index == m_globals)
            trace(nullptr, "        ----------end of globals----------");
        const EcValue &e = m_stack[size_t(index)];
        if (e.kind > EcKindTruth) {
            std::printf("ERROR\n");
            continue;
        }
        const char *typeWord = e.type <= 8 ? typeWords[e.type] : "void  ";
        QByteArray value;
        switch (e.kind) {
        case EcKindInteger:
        case EcKindTruth:
            value = QByteArray::number(e.integer);
            break;
        case EcKindReal:
            value = ecFormatFixed(e.real);
            break;
        case EcKindText:
            value = QByteArray::number(quintptr(e.text->data) & 0xffffffffu, 16).toUpper() + " '"
                    + ecBytes(e.text) + "'";
            break;
        case EcKindAddress:
            if (e.definition) {
                const EcDefinition *def = e.definition;
                const char *name = def->symbol ? def->symbol->name : "";
                value = QByteArray::number(e.integer) + "," + QByteArray::number(def->plate) + ","
                        + QByteArray::number(e.visit) + "," + QByteArray::number(def->flags) + " (";
                if (def->moduleName && *def->moduleName)
                    value += QByteArray(def->moduleName) + "[" + QByteArray::number(def->moduleInstance) + "]." + name;
                else
                    value += name;
                value += ")";
            }
            break;
        case EcKindMissing:
            value = QByteArray::number(e.coded ? quintptr(e.text->data) & 0xffffffffu : 0u, 16) + " '"
                    + (e.coded ? ecBytes(e.text) : QByteArray("BLANK")) + "'";
            break;
        default:
            break;
        }
        trace(nullptr, "         stack %3d:%s:%s:%s", index, kindWords[e.kind], typeWord, value.constData());
    }
}

// --- operators ---------------------------------------------------------------------------

int EcInterpreter::arithmetic(const EcNode *node, int kind)
{
    EcValue &l = top(1);
    EcValue &r = top(0);
    if (l.kind == EcKindText && r.kind == EcKindText) {
        if (kind != EcKindAdd) {
            report(node, "Bad string operation");
            return EcConversionError;
        }
        QByteArray joined(l.text->data, l.text->size);
        joined.append(r.text->data, r.text->size);
        ecSetText(l, ecNewText(joined), EcStringType);
        pop(1);
        return 0;
    }
    if (l.kind == EcKindMissing && !l.coded && r.kind == EcKindText) {
        EcText *text = r.text;
        ecRetain(text);
        ecSetText(l, text, EcStringType);
        pop(1);
        return 0;
    }
    if (l.kind == EcKindText && r.kind == EcKindMissing && !r.coded) {
        l.type = EcStringType;
        pop(1);
        return 0;
    }
    if (l.kind == EcKindMissing || r.kind == EcKindMissing) {
        ecSetBlank(l, EcInt);
        pop(1);
        return 0;
    }
    const int resultType = ecResultType(kind, l.type, r.type);
    const bool real = l.kind == EcKindReal || r.kind == EcKindReal;
    int status;
    if ((status = convert(l, real ? EcKindReal : EcKindInteger)) || (status = convert(r, real ? EcKindReal : EcKindInteger)))
        return status;
    if (real && kind == EcKindMod) {
        const qint64 a = ecRealToInteger(l.real), b = ecRealToInteger(r.real);
        if (b == 0) {
            report(node, "modulus by zero");
            return EcDivisionByZero;
        }
        ecSetInteger(l, b == -1 ? 0 : a % b, EcInt);
    } else if (real) {
        const double a = l.real, b = r.real;
        double result = 0;
        switch (kind) {
        case EcKindAdd: result = a + b; break;
        case EcKindSub: result = a - b; break;
        case EcKindMul: result = a * b; break;
        default:
            if (b == 0.0) {
                report(node, "division by zero");
                return EcDivisionByZero;
            }
            result = a / b;
        }
        ecSetReal(l, result, EcInt);
    } else {
        const quint64 a = quint64(l.integer), b = quint64(r.integer);
        qint64 result = 0;
        switch (kind) {
        case EcKindAdd: result = qint64(a + b); break;
        case EcKindSub: result = qint64(a - b); break;
        case EcKindMul: result = qint64(a * b); break;
        case EcKindDiv:
        case EcKindMod:
            if (r.integer == 0) {
                report(node, kind == EcKindDiv ? "division by zero" : "modulus by zero");
                return EcDivisionByZero;
            }
            if (r.integer == -1) // the smallest integer divided by -1 must not trap
                result = kind == EcKindDiv ? qint64(0 - a) : 0;
            else
                result = kind == EcKindDiv ? l.integer / r.integer : l.integer % r.integer;
            break;
        default: break;
        }
        ecSetInteger(l, result, EcInt);
    }
    pop(1);
    if (resultType == EcVoid) {
        report(node, "incompatible types for '%s' operator", node->name ? node->name : "");
        return EcConversionError;
    }
    l.type = quint8(resultType);
    return 0;
}

int EcInterpreter::power()
{
    EcValue &l = top(1);
    EcValue &r = top(0);
    if (l.kind == EcKindMissing || r.kind == EcKindMissing) {
        ecSetBlank(l, EcInt);
        pop(1);
        return 0;
    }
    int status;
    if ((status = convert(l, EcKindReal)) || (status = convert(r, EcKindReal)))
        return status;
    const double result = std::pow(l.real, r.real);
    pop(1);
    if (std::isnan(result) || std::isinf(result))
        ecSetBlank(top(), EcInt);
    else if (result == std::trunc(result) && result > -2147483648.0 && result < 2147483648.0)
        ecSetInteger(top(), qint64(result), EcInt);
    else
        ecSetReal(top(), result, EcInt);
    return 0;
}

int EcInterpreter::comparison(int kind)
{
    int status;
    for (int type : {EcDate, EcTime}) {
        if (top(1).kind == EcKindInteger && top(1).type == type && top(0).kind == EcKindText) {
            if ((status = textToDateOrTime(type)))
                return status;
        } else if (top(1).kind == EcKindText && top(0).kind == EcKindInteger && top(0).type == type) {
            if ((status = convertAt(m_sp - 2, type)))
                return status;
        }
    }
    EcValue &l = top(1);
    EcValue &r = top(0);
    int order = 0;
    bool unordered = false;
    if (l.kind == EcKindText && r.kind == EcKindText) {
        const int c = std::strcmp(l.text->data, r.text->data);
        order = c < 0 ? -1 : c > 0 ? 1 : 0;
    } else if (l.kind == EcKindMissing && r.kind == EcKindMissing) {
        order = 0;
    } else if (l.kind == EcKindMissing || r.kind == EcKindMissing) {
        ecSetInteger(l, kind == EcKindNe ? 1 : 0, EcInt);
        pop(1);
        return 0;
    } else {
        const bool real = l.kind == EcKindReal || r.kind == EcKindReal;
        if ((status = convert(l, real ? EcKindReal : EcKindInteger))
            || (status = convert(r, real ? EcKindReal : EcKindInteger)))
            return status;
        if (real) {
            unordered = std::isnan(l.real) || std::isnan(r.real);
            order = l.real < r.real ? -1 : l.real > r.real ? 1 : 0;
        } else {
            order = l.integer < r.integer ? -1 : l.integer > r.integer ? 1 : 0;
        }
    }
    bool result = false;
    if (unordered) {
        result = kind == EcKindNe;
    } else {
        switch (kind) {
        case EcKindGt: result = order > 0; break;
        case EcKindGe: result = order >= 0; break;
        case EcKindLt: result = order < 0; break;
        case EcKindLe: result = order <= 0; break;
        case EcKindEq: result = order == 0; break;
        default: result = order != 0; break;
        }
    }
    ecSetInteger(l, result ? 1 : 0, EcInt);
    pop(1);
    return 0;
}

int EcInterpreter::logical(int kind)
{
    const int type = top(1).type;
    int status;
    if ((status = convert(top(1), EcKindTruth)) || (status = convert(top(0), EcKindTruth)))
        return status;
    const bool result = kind == EcKindAnd ? (top(1).integer && top(0).integer) : (top(1).integer || top(0).integer);
    ecSetInteger(top(1), result ? 1 : 0, type);
    pop(1);
    return 0;
}

int EcInterpreter::negate(const EcNode *node)
{
    EcValue &v = top();
    if (v.kind == EcKindInteger)
        v.integer = qint64(0 - quint64(v.integer));
    else if (v.kind == EcKindReal)
        v.real = -v.real;
    else if (v.kind != EcKindMissing) {
        report(node, "Interpreter Error: Bad type %d in unary operation", v.kind);
        return EcConversionError;
    }
    return 0;
}

// --- built-ins ------------------------------------------------------------------------

EcInterpreter::Builtin EcInterpreter::builtinOf(int kind)
{
    static const auto table = [] {
        std::vector<Builtin> handlers(256, nullptr);
        auto family = [&](Builtin handler, std::initializer_list<int> kinds) {
            for (int k : kinds)
                handlers[size_t(k)] = handler;
        };
        family(&EcInterpreter::textBuiltin,
               {EcBuiltinPrintable, EcBuiltinMissing, EcBuiltinBlank, EcBuiltinMissingValue, EcBuiltinMissingCode,
                EcBuiltinInteger, EcBuiltinSquareRoot, EcBuiltinLength, EcBuiltinSubstring, EcBuiltinGetField,
                EcBuiltinMatch});
        family(&EcInterpreter::messageBuiltin,
               {EcBuiltinMessage, EcBuiltinWarning, EcBuiltinError, EcBuiltinHelp, EcBuiltinDisplay, EcBuiltinDebug,
                EcBuiltinSystem, EcBuiltinRun, EcBuiltinExecute});
        family(&EcInterpreter::dateBuiltin,
               {EcBuiltinToday, EcBuiltinTime, EcBuiltinDateToText, EcBuiltinTextToDate, EcBuiltinYear,
                EcBuiltinMonth, EcBuiltinDay});
        family(&EcInterpreter::queryBuiltin,
               {EcBuiltinAddQuery, EcBuiltinReplyQuery, EcBuiltinEditQuery, EcBuiltinAddMissedPageQuery,
                EcBuiltinDeleteMissedPageQuery, EcBuiltinAnyMissedPageQuery, EcBuiltinAnyQuery,
                EcBuiltinResolvedQuery, EcBuiltinUnresolvedQuery, EcBuiltinAnyQuery2, EcBuiltinQueryInfo,
                EcBuiltinQueryInfo2});
        family(&EcInterpreter::reasonBuiltin, {EcBuiltinAddReason, EcBuiltinAnyReason, EcBuiltinReasonInfo,
                                               EcBuiltinAutoReason});
        family(&EcInterpreter::recordBuiltin,
               {EcBuiltinMissingRecord, EcBuiltinLostCode, EcBuiltinLostText, EcBuiltinIllegal, EcBuiltinLegal,
                EcBuiltinAccess, EcBuiltinAccessInfo, EcBuiltinMoveTo, EcBuiltinStay, EcBuiltinNeed});
        family(&EcInterpreter::infoBuiltin,
               {EcBuiltinEntryPoint, EcBuiltinVariableInfo, EcBuiltinPlateInfo, EcBuiltinLookup, EcBuiltinAsk,
                EcBuiltinCapture, EcBuiltinMail, EcBuiltinMetaStatus, EcBuiltinTrigger, EcBuiltinGetSequence,
                EcBuiltinRole, EcBuiltinTask, EcBuiltinCenter, EcBuiltinIdToAlias, EcBuiltinAliasToId, EcBuiltinTool,
                EcBuiltinPrefInfo, EcBuiltinUserInfo, EcBuiltinSiteInfo, EcBuiltinProtocol, EcBuiltinVisitInfo,
                EcBuiltinImageInfo, EcBuiltinStudyInfo, EcBuiltinPageInfo, EcBuiltinModuleInfo, EcBuiltinPref,
                EcBuiltinPassword, EcBuiltinPasswordX, EcBuiltinCloseStudy, EcBuiltinLogout, EcBuiltinMode,
                EcBuiltinView, EcBuiltinWhoAmI, EcBuiltinDirection});
        return handlers;
    }();
    return kind >= 0 && kind < int(table.size()) ? table[size_t(kind)] : nullptr;
}

int EcInterpreter::builtin(const EcNode *node, int kind, int count)
{
    if (kind == EcBuiltinGetLevel)
        return pushInteger(m_context.level);
    if (const Builtin handler = builtinOf(kind))
        return (this->*handler)(node, kind, count);
    std::printf("UNKNOWN NODE %d '%s' (line %d)\n", node->kind, node->name ? node->name : "", node->line);
    return EcInterpreterError;
}
