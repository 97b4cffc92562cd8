#include "editcheck/eccodegenerator.h"

#include "editcheck/ecbuiltin.h"
#include "editcheck/ecinterpreter.h"
#include "editcheck/ecnativestack.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecsymbol.h"

namespace {

// Thrown when the native stack runs low; the body being compiled then fails
// with a stack overflow when it runs, as a tree walk that deep would.
struct NativeStackLow
{
};

// Comparisons, arithmetic, "&&", "||" and "^": a left and a right operand.
bool isBinaryOperator(int kind)
{
    switch (kind) {
    case EcKindGt:
    case EcKindGe:
    case EcKindLt:
    case EcKindLe:
    case EcKindEq:
    case EcKindNe:
    case EcKindAdd:
    case EcKindSub:
    case EcKindMul:
    case EcKindDiv:
    case EcKindMod:
    case EcKindAnd:
    case EcKindOr:
    case EcKindPower:
        return true;
    default:
        return false;
    }
}

bool isStudyField(const EcDefinition *definition)
{
    return definition && (definition->flags & EcDefStudyField);
}

} // namespace

EcCodeGenerator::EcCodeGenerator(EcProgram &program, EcCodeForm &code, bool traced)
    : m_program(program)
    , m_code(code)
    , m_traced(traced)
{
}

int EcCodeGenerator::compileBody(const EcDefinition *definition, bool isEdit)
{
    const int entry = int(m_code.instructions.size());
    m_fusable = -1;
    m_region = entry;
    m_pending.clear();
    m_loops.clear();
    m_openNodes = 0;
    m_depth = 0;
    try {
        emitList(definition->body);
        put(isEdit ? EcOpEnd : EcOpEndBody, nullptr);
    } catch (const NativeStackLow &) {
        m_code.instructions.resize(size_t(entry));
        m_pending.clear();
        m_loops.clear();
        put(EcOpStackExhausted, definition->body);
    }
    return entry;
}

int EcCodeGenerator::compileGlobals(const EcNode *globals)
{
    const int entry = int(m_code.instructions.size());
    m_fusable = -1;
    m_region = entry;
    m_pending.clear();
    m_loops.clear();
    m_openNodes = 0;
    m_depth = 0;
    try {
        emitNode(globals);
        put(EcOpEnd, nullptr);
    } catch (const NativeStackLow &) {
        m_code.instructions.resize(size_t(entry));
        m_pending.clear();
        put(EcOpStackExhausted, globals);
    }
    return entry;
}

// --- counting and emitting ------------------------------------------------------

void EcCodeGenerator::beginNode(const EcNode *node)
{
    if (m_traced) {
        m_pending.push_back(m_program.nodeIndex(node));
        put(EcOpEnter, node);
        ++m_openNodes;
        return;
    }
    m_pending.push_back(m_program.nodeIndex(node));
}

void EcCodeGenerator::endNode(const EcNode *node)
{
    if (!m_traced)
        return;
    put(EcOpExit, node);
    --m_openNodes;
}

int EcCodeGenerator::put(EcOp op, const EcNode *node, qint32 a, quint8 aux)
{
    // counts beyond what one instruction holds go ahead on their own
    while (m_pending.size() > 0xffff) {
        std::vector<qint32> rest(m_pending.begin() + 0xffff, m_pending.end());
        m_pending.resize(0xffff);
        put(EcOpCount, nullptr);
        m_pending = std::move(rest);
    }
    EcInstruction instruction;
    instruction.op = op;
    instruction.aux = aux;
    instruction.count = quint16(m_pending.size());
    instruction.a = a;
    instruction.b = 0;
    instruction.node = node ? m_program.nodeIndex(node) : -1;
    instruction.counted = qint32(m_code.countedNodes.size());
    m_code.countedNodes.insert(m_code.countedNodes.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
    m_code.instructions.push_back(instruction);
    m_fusable = int(m_code.instructions.size()) - 1;
    shortcut();
    return m_fusable;
}

// Marks the instructions just written as a shortcut when they form one. The
// instructions stay as they are, so a shortcut that does not apply runs them
// one by one; none spans a jump target.
void EcCodeGenerator::shortcut()
{
    if (m_traced)
        return;
    auto &code = m_code.instructions;
    const int last = int(code.size()) - 1;
    auto at = [&](int back) -> EcInstruction * {
        const int index = last - back;
        return index >= m_region ? &code[size_t(index)] : nullptr;
    };
    auto isPush = [](const EcInstruction *i) {
        return i && (i->op == EcOpPushInteger || i->op == EcOpArithmeticConstant || i->op == EcOpCompareConstant
                     || i->op == EcOpCompareConstantJump);
    };
    EcInstruction *end = at(0);
    EcInstruction *push = at(1);
    if (end && end->count == 0 && end->op == EcOpArithmetic && push && push->op == EcOpLoadLocal) {
        push->op = EcOpArithmeticLocal;
        return;
    }
    if (!end || end->count != 0 || !isPush(push))
        return;
    switch (end->op) {
    case EcOpArithmetic:
        push->op = EcOpArithmeticConstant;
        break;
    case EcOpCompare:
        push->op = EcOpCompareConstant;
        break;
    case EcOpCompareJump:
        push->op = EcOpCompareConstantJump;
        if (EcInstruction *load = at(2); load && load->op == EcOpLoadField)
            load->op = EcOpFieldCompareJump;
        else if (load && load->op == EcOpLoadLocal)
            load->op = EcOpLocalCompareJump;
        break;
    default:
        break;
    }
}

// A variable's "x = y op z;" and a local's "x = x + c;" or "x = x - c;", once the
// store pops the value.
void EcCodeGenerator::shortcutIncrement()
{
    auto &code = m_code.instructions;
    const int last = int(code.size()) - 1;
    if (m_traced || last - 1 < m_region)
        return;
    EcInstruction &operation = code[size_t(last - 1)];
    if (operation.op == EcOpArithmetic && code[size_t(last)].op == EcOpStoreVariable && code[size_t(last)].aux == 1)
        operation.op = EcOpArithmeticStore;
    if (last - 3 < m_region)
        return;
    EcInstruction &load = code[size_t(last - 3)];
    const EcInstruction &push = code[size_t(last - 2)];
    const EcInstruction &arithmetic = code[size_t(last - 1)];
    const EcInstruction &store = code[size_t(last)];
    if (load.op == EcOpLoadLocal && push.op == EcOpArithmeticConstant && arithmetic.op == EcOpArithmeticStore
        && (arithmetic.aux == EcKindAdd || arithmetic.aux == EcKindSub) && arithmetic.count == 0
        && store.op == EcOpStoreVariable && store.aux == 1 && store.a == load.a)
        load.op = EcOpIncrementLocal;
}

void EcCodeGenerator::flushCounts()
{
    if (!m_pending.empty())
        put(EcOpCount, nullptr);
}

int EcCodeGenerator::label()
{
    flushCounts();
    m_fusable = -1;
    m_region = int(m_code.instructions.size());
    return m_region;
}

void EcCodeGenerator::patch(int at, int target)
{
    m_code.instructions[size_t(at)].a = target;
}

EcInstruction *EcCodeGenerator::fusable(EcOp op)
{
    if (m_traced || !m_pending.empty() || m_fusable < 0 || m_fusable != int(m_code.instructions.size()) - 1)
        return nullptr;
    EcInstruction &last = m_code.instructions[size_t(m_fusable)];
    return last.op == op ? &last : nullptr;
}

// --- nodes ------------------------------------------------------------------------

// The child a node evaluates first, when the node is one whose other operands
// come after it: such chains (long sums, nested assignments, prefix operators)
// are walked here without recursion.
const EcNode *EcCodeGenerator::spineChild(const EcNode *node, bool *isSpine) const
{
    *isSpine = false;
    const EcNode *first = nullptr;
    switch (node->kind) {
    case EcKindAssign:
        first = node->c;
        break;
    case EcKindNegate:
    case EcKindNot:
    case EcKindRvalue:
    case EcKindReturn:
    case EcKindExpression:
        first = node->a;
        break;
    default:
        if (!isBinaryOperator(node->kind))
            return nullptr;
        first = node->a;
        break;
    }
    if (!first || first->next)
        return nullptr;
    *isSpine = true;
    return first;
}

void EcCodeGenerator::emitNode(const EcNode *node)
{
    if (!node)
        return;
    if (ecNativeStackLow())
        throw NativeStackLow();
    std::vector<const EcNode *> spine;
    for (const EcNode *item = node; item;) {
        beginNode(item);
        spine.push_back(item);
        bool isSpine = false;
        item = spineChild(item, &isSpine);
    }
    for (size_t i = spine.size(); i-- > 0;) {
        emitRest(spine[i], i + 1 < spine.size());
        endNode(spine[i]);
    }
}

void EcCodeGenerator::emitList(const EcNode *list)
{
    for (const EcNode *item = list; item; item = item->next)
        emitNode(item);
}

void EcCodeGenerator::emitRest(const EcNode *node, bool firstDone)
{
    switch (node->kind) {
    case EcKindAssign: {
        if (!firstDone)
            emitNode(node->c);
        emitNode(node->a);
        if (EcInstruction *address = fusable(EcOpAddress)) {
            address->op = EcOpStoreVariable;
            address->b = m_program.definitions[size_t(address->a)]->slot;
            address->node = m_program.nodeIndex(node);
        } else if (EcInstruction *field = fusable(EcOpFieldAddress)) {
            field->op = EcOpStoreField;
            field->node = m_program.nodeIndex(node);
        } else {
            put(EcOpAssign, node);
        }
        return;
    }
    case EcKindNegate:
    case EcKindNot:
        if (!firstDone)
            emitList(node->a);
        put(node->kind == EcKindNegate ? EcOpNegate : EcOpNot, node);
        return;
    case EcKindRvalue:
        if (!firstDone)
            emitList(node->a);
        if (EcInstruction *address = fusable(EcOpAddress)) {
            const EcDefinition *definition = m_program.definitions[size_t(address->a)];
            address->op = (definition->flags & EcDefGlobal) ? EcOpLoadGlobal : EcOpLoadLocal;
            address->b = definition->slot;
            address->node = m_program.nodeIndex(node);
        } else if (EcInstruction *field = fusable(EcOpFieldAddress)) {
            field->op = EcOpLoadField;
            field->b = m_program.definitions[size_t(field->a)]->fieldNumber;
            field->node = m_program.nodeIndex(node);
        } else {
            put(EcOpFetch, node);
        }
        return;
    case EcKindReturn:
        if (!firstDone)
            emitList(node->a);
        put(EcOpReturn, node);
        return;
    case EcKindExpression:
        if (!firstDone)
            emitList(node->a);
        if (EcInstruction *store = fusable(EcOpStoreVariable)) {
            store->aux = 1;
            shortcutIncrement();
        }
        else if (EcInstruction *field = fusable(EcOpStoreField))
            field->aux = 1;
        else
            put(EcOpPop, node);
        return;
    case EcKindConst:
        put(EcOpPushInteger, node, m_program.integerIndex(node->value.integer));
        return;
    case EcKindFloat:
        put(EcOpPushReal, node, m_program.realIndex(node->value.real));
        return;
    case EcKindString:
        put(EcOpPushText, node, m_program.textIndex(node->value.text));
        return;
    case EcKindVariable:
        emitVariable(node);
        return;
    case EcKindGroupElement:
        emitList(node->a);
        put(EcOpGroupElement, node, m_program.definitionIndex(node->value.definition));
        return;
    case EcKindFieldWithKeys:
        emitList(node->a);
        put(EcOpFieldWithKeys, node, m_program.definitionIndex(node->value.definition));
        return;
    case EcKindCurrentKey:
        put(EcOpPushKey, node);
        return;
    case EcKindCurrentPlate:
        put(EcOpPushPlate, node);
        return;
    case EcKindCurrentVisit:
        put(EcOpPushVisit, node);
        return;
    case EcKindCurrentField:
        put(EcOpPushField, node);
        return;
    case EcBuiltinGetLevel:
        put(EcOpPushLevel, node);
        return;
    case EcKindFieldByNumber:
        emitList(node->a);
        put(EcOpFieldByNumber, node);
        return;
    case EcKindFieldAtKeys:
        emitList(node->a);
        put(EcOpFieldAtKeys, node);
        return;
    case EcKindModuleSelector:
        emitSelector(node);
        return;
    case EcKindWhile:
        emitWhile(node);
        return;
    case EcKindDeclarations:
        for (const EcDefinition *def = node->value.definitions; def; def = def->declarationLink)
            put(EcOpPushBlank, nullptr, 0, quint8(def->valueType));
        for (const EcDefinition *def = node->value.definitions; def; def = def->declarationLink)
            emitList(def->body);
        return;
    case EcKindIf:
        emitIf(node);
        return;
    case EcKindBreak:
    case EcKindContinue:
        emitLeave(node, node->kind == EcKindBreak);
        return;
    case EcKindExit:
        put(EcOpStop, node, 0, quint8(EcExited));
        return;
    case EcKindCall:
        emitCall(node);
        return;
    case EcKindNull:
    case EcKindFree:
        put(EcOpUnknownNode, node);
        return;
    default:
        break;
    }
    if (!isBinaryOperator(node->kind)) {
        emitBuiltin(node);
        return;
    }
    if (!firstDone)
        emitNode(node->a);
    emitNode(node->c);
    const bool compares = node->kind >= EcKindGt && node->kind <= EcKindNe;
    const bool logical = node->kind == EcKindAnd || node->kind == EcKindOr;
    const EcOp op = node->kind == EcKindPower ? EcOpPower
                    : compares                ? EcOpCompare
                    : logical                 ? EcOpLogical
                                              : EcOpArithmetic;
    put(op, node, 0, quint8(node->kind));
}

void EcCodeGenerator::emitVariable(const EcNode *node)
{
    const EcDefinition *definition = node->value.definition;
    const int index = m_program.definitionIndex(definition);
    if (!isStudyField(definition)) {
        put(EcOpAddress, node, index);
        return;
    }
    const EcNode *selector = node->a;
    if (!m_traced && selector && !selector->next && selector->kind == EcKindModuleSelector
        && selector->value.selector == EcAnyModule) {
        // a selector that names no module only counts
        beginNode(selector);
        put(EcOpFieldAddress, node, index);
        return;
    }
    emitList(selector);
    put(EcOpResolveField, node, index);
}

// A module selector pushes the module's name, its instance and the selector's mode.
void EcCodeGenerator::emitSelector(const EcNode *selector)
{
    const int mode = int(selector->value.selector);
    switch (mode) {
    case EcFirstModule:
        emitList(selector->a);
        put(EcOpPushInteger, nullptr, m_program.integerIndex(0));
        break;
    case EcSpecificModule:
        emitList(selector->a);
        put(EcOpTopToInteger, selector);
        break;
    case EcCurrentModule:
        put(EcOpPushModule, selector);
        break;
    default:
        put(EcOpPushText, nullptr, m_program.textIndex(""));
        put(EcOpPushInteger, nullptr, m_program.integerIndex(0));
        break;
    }
    put(EcOpPushInteger, nullptr, m_program.integerIndex(mode));
}

void EcCodeGenerator::emitWhile(const EcNode *node)
{
    if (m_traced) {
        put(EcOpDepth, nullptr, 1);
        ++m_depth;
        put(EcOpTraceText, node, 0, EcTraceBeginLoop);
    }
    const int condition = label();
    emitNode(node->a);
    const int leave = jumpIfFalse(node);
    m_loops.push_back({{}, condition, m_openNodes, m_depth});
    emitList(node->c);
    put(EcOpJump, nullptr, condition);
    const Loop loop = m_loops.back();
    m_loops.pop_back();
    const int end = label();
    patch(leave, end);
    for (int at : loop.breaks)
        patch(at, end);
    if (m_traced) {
        put(EcOpDepth, nullptr, -1);
        --m_depth;
        put(EcOpTraceText, node, 0, EcTraceEndLoop);
    }
}

// The jump taken when the condition on top is false; a comparison just made
// becomes the jump itself. Returns the instruction whose target is to be set.
int EcCodeGenerator::jumpIfFalse(const EcNode *node)
{
    if (EcInstruction *compare = fusable(EcOpCompare)) {
        compare->op = EcOpCompareJump;
        shortcut();
        return m_fusable;
    }
    return put(EcOpJumpIfFalse, node);
}

void EcCodeGenerator::emitIf(const EcNode *node)
{
    emitNode(node->a);
    const int toElse = jumpIfFalse(node);
    auto branch = [&](const EcNode *list, EcTraceText text) {
        if (m_traced) {
            put(EcOpTraceText, node, 0, text);
            put(EcOpDepth, nullptr, 1);
            ++m_depth;
        }
        emitList(list);
        if (m_traced) {
            put(EcOpDepth, nullptr, -1);
            --m_depth;
        }
    };
    branch(node->b, EcTraceIf);
    if (!node->c && !m_traced) {
        patch(toElse, label());
        return;
    }
    const int toEnd = put(EcOpJump, nullptr);
    patch(toElse, label());
    branch(node->c, EcTraceElse);
    patch(toEnd, label());
}

// "break" and "continue" leave the nodes they stand in for a jump; outside a
// loop they end the run with their status, as the tree walk would.
void EcCodeGenerator::emitLeave(const EcNode *node, bool isBreak)
{
    if (m_loops.empty()) {
        put(EcOpStop, node, 0, quint8(isBreak ? EcBroke : EcContinued));
        return;
    }
    Loop &loop = m_loops.back();
    if (m_traced) {
        put(EcOpUnwind, node, m_openNodes - loop.openNodes);
        if (m_depth != loop.depth)
            put(EcOpDepth, nullptr, loop.depth - m_depth);
    }
    if (isBreak)
        loop.breaks.push_back(put(EcOpJump, node));
    else
        put(EcOpJump, node, loop.condition);
}

void EcCodeGenerator::emitCall(const EcNode *node)
{
    put(EcOpCallPrepare, node);
    for (const EcNode *argument = node->a; argument; argument = argument->next)
        emitNode(argument);
    const int function = m_program.functionIndex(node->value.definition);
    put(EcOpCall, node, function);
}

void EcCodeGenerator::emitBuiltin(const EcNode *node)
{
    if (ecIsFileBuiltin(node->kind)) {
        put(EcOpRefuseFiles, node);
        return;
    }
    int count = 0;
    for (const EcNode *argument = node->a; argument; argument = argument->next) {
        emitNode(argument);
        ++count;
    }
    put(EcOpBuiltin, node, count, quint8(node->kind));
}
