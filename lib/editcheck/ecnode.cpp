#include "editcheck/ecnode.h"

#include "editcheck/ecmessages.h"
#include "editcheck/ecsymbol.h"
#include "editcheck/ectokenstream.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kBlockSize = 1024;
EcNode *freeList = nullptr;
int freeCount = 0;
int freeNodeFreedCount = 0;
quint64 lastSerial = 0;

void growPool()
{
    // Aligned so that each node's leading fields stay within one cache line.
    auto *block = static_cast<EcNode *>(std::aligned_alloc(alignof(EcNode), kBlockSize * sizeof(EcNode)));
    if (!block) {
        ecError("out of memory in newnode()");
        std::exit(2);
    }
    std::memset(static_cast<void *>(block), 0, kBlockSize * sizeof(EcNode));
    for (int i = kBlockSize - 1; i >= 0; --i) {
        block[i].kind = EcKindFree;
        block[i].next = freeList;
        freeList = &block[i];
    }
    freeCount += kBlockSize;
}

const char *const typeNames[] = {"VOID", "INT", "CHOICE", "CHECK", "STRING",
                                 "DATE", "VAS", "TIME", "UNKNOWN", "EDIT"};

// Result types by child A (row) and child C (column), VOID to TIME.
const int plusTable[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 0, 5, 1, 7},
    {0, 1, 1, 1, 0, 5, 1, 7},
    {0, 1, 1, 1, 0, 5, 1, 7},
    {0, 0, 0, 0, 4, 0, 0, 0},
    {0, 5, 5, 5, 0, 0, 5, 0},
    {0, 1, 1, 1, 0, 5, 1, 7},
    {0, 7, 7, 7, 0, 0, 7, 7},
};
const int minusTable[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 0, 5, 1, 7},
    {0, 1, 1, 1, 0, 5, 1, 7},
    {0, 1, 1, 1, 0, 5, 1, 7},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 5, 5, 5, 0, 1, 5, 0},
    {0, 1, 1, 1, 0, 5, 1, 7},
    {0, 7, 7, 7, 0, 0, 7, 1},
};
const int timesTable[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 0, 0, 1, 7},
    {0, 1, 1, 1, 0, 0, 1, 7},
    {0, 1, 1, 1, 0, 0, 1, 7},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 0, 0, 1, 7},
    {0, 7, 7, 7, 0, 0, 7, 0},
};

void releaseNode(EcNode *node)
{
    switch (node->kind) {
    case EcKindString:
        std::free(node->value.text);
        break;
    case EcKindVariable:
    case EcKindGroupElement:
    case EcKindFieldWithKeys:
        releaseDefinition(node->value.definition);
        break;
    case EcKindDeclarations:
        for (EcDefinition *def = node->value.definitions; def;) {
            EcDefinition *following = def->declarationLink;
            freeTree(def->body);
            def->body = nullptr;
            releaseDefinition(def);
            def = following;
        }
        break;
    default:
        break;
    }
    std::memset(static_cast<void *>(node), 0, sizeof(EcNode));
    node->kind = EcKindFree;
    node->next = freeList;
    freeList = node;
    ++freeCount;
}

// --- printing ---------------------------------------------------------------

constexpr int kLineStates = 128;
int lineStates[kLineStates];

void putText(QByteArray *out, const QByteArray &text)
{
    if (out)
        out->append(text);
    else
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

void setState(int depth, int state)
{
    if (depth >= 0 && depth < kLineStates)
        lineStates[depth] = state;
}

const char *stateText(int depth)
{
    static const char *const texts[] = {"+---", "|   ", "    "};
    const int state = (depth >= 0 && depth < kLineStates) ? lineStates[depth] : 2;
    return texts[state];
}

bool printedAsUnknown(int kind)
{
    if (kind < 0 || kind > 191)
        return true;
    return (kind >= 22 && kind <= 49) || (kind >= 53 && kind <= 59) || kind == 72 || kind == 120
           || kind == 139 || kind == 146 || (kind >= 154 && kind <= 159) || (kind >= 163 && kind <= 189);
}

QByteArray formatted(const char *format, ...) __attribute__((format(printf, 1, 2)));
QByteArray formatted(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    char buffer[1024];
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    QByteArray text;
    if (needed >= int(sizeof buffer)) {
        text.resize(needed + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.chop(1);
    } else if (needed > 0) {
        text = QByteArray(buffer, needed);
    }
    va_end(args);
    return text;
}

const char *orEmpty(const char *text)
{
    return text ? text : "";
}

} // namespace

const char *ecValueTypeName(int type)
{
    return (type >= 0 && type <= 9) ? typeNames[type] : "?";
}

EcNode *newNode(int kind, const char *name)
{
    if (!freeList)
        growPool();
    EcNode *node = freeList;
    freeList = node->next;
    --freeCount;
    std::memset(static_cast<void *>(node), 0, sizeof(EcNode));
    node->kind = kind;
    node->name = name;
    node->tail = node;
    node->type = EcVoid;
    node->line = ecNodePosition().line;
    node->endLine = ecNodePosition().line;
    node->source = ecNodePosition().source;
    node->serial = ++lastSerial;
    return node;
}

void freeTree(EcNode *node)
{
    // Walks with an explicit stack so that very deep trees cannot exhaust the call stack.
    std::vector<EcNode *> lists;
    if (node)
        lists.push_back(node);
    while (!lists.empty()) {
        EcNode *item = lists.back();
        lists.pop_back();
        while (item) {
            EcNode *following = item->next;
            if (item->kind == EcKindFree) {
                // Its next link is the free list's: report it and stop walking this list,
                // so it never enters the free list a second time.
                std::fputs("freeing FREE node!\n", stdout);
                ++freeNodeFreedCount;
                break;
            }
            if (item->a)
                lists.push_back(item->a);
            if (item->b)
                lists.push_back(item->b);
            if (item->c)
                lists.push_back(item->c);
            releaseNode(item);
            item = following;
        }
    }
}

void printTree(int depth, EcNode *node, QByteArray *out)
{
    // Lists still to print, the next one last; an explicit stack, so that very
    // deep trees cannot exhaust the call stack.
    struct Pending
    {
        EcNode *list;
        int depth;
    };
    std::vector<Pending> pending{{node, depth}};
    while (!pending.empty()) {
        const Pending current = pending.back();
        pending.pop_back();
        EcNode *item = current.list;
        const int at = current.depth;
        if (!item)
            continue;
        if (item->next)
            pending.push_back({item->next, at});
        setState(at, item->next ? 1 : 2);
        QByteArray line;
        for (int column = 0; column < at; ++column)
            line.append(stateText(column));
        const char *source = orEmpty(item->source);
        const char *name = orEmpty(item->name);
        if (item->kind == EcKindNull) {
            putText(out, line + formatted("NULL '%s' (%s:%d)\n", name, source, item->line));
        } else if (item->kind == EcKindConst) {
            putText(out, line + formatted("%s=%lld (%s:%d)\n", name, (long long)item->value.integer, source, item->line));
        } else if (item->kind == EcKindFloat) {
            putText(out, line + formatted("%s=%s (%s:%d)\n", name, ecFormatFixed(item->value.real).constData(), source, item->line));
        } else if (item->kind == EcKindString) {
            putText(out, line + formatted("%s='%s' (%s:%d)\n", name, orEmpty(item->value.text), source, item->line));
        } else if (item->kind == EcKindDeclarations) {
            putText(out, line + formatted("%s (%s:%d)\n", name, source, item->line));
            std::vector<Pending> bodies;
            for (EcDefinition *def = item->value.definitions; def; def = def->declarationLink)
                bodies.push_back({def->body, at + 1});
            pending.insert(pending.end(), bodies.rbegin(), bodies.rend());
        } else if (printedAsUnknown(item->kind)) {
            putText(out, line + formatted("unknown type %d '%s' (%s:%d)\n", item->kind, name, source, item->line));
        } else {
            if (item->kind == EcKindModuleSelector)
                putText(out, line + formatted("'%s' code=%lld (%s:%d)\n", name, (long long)item->value.selector, source, item->line));
            else
                putText(out, line + formatted("'%s' (type=%s) (%s:%d)\n", name, ecValueTypeName(item->type), source, item->line));
            setState(at + 1, 1);
            setState(at + 2, 1);
            // children print B, then C, then A
            pending.push_back({item->a, at + 1});
            pending.push_back({item->c, at + 2});
            pending.push_back({item->b, at + 3});
        }
    }
}

int ecResultType(int kind, int left, int right)
{
    if (left == EcUnknown || right == EcUnknown)
        return EcUnknown;
    const int (*table)[8] = kind == EcKindAdd ? plusTable
                            : kind == EcKindSub ? minusTable
                            : (kind == EcKindMul || kind == EcKindDiv || kind == EcKindMod || kind == EcKindPower)
                                ? timesTable
                                : nullptr;
    if (!table || left < 0 || left >= 8 || right < 0 || right >= 8)
        return EcVoid;
    return table[left][right];
}

int operatorResultType(EcNode *node)
{
    const int left = node->a ? node->a->type : EcVoid;
    const int right = node->c ? node->c->type : EcVoid;
    if (left == EcUnknown || right == EcUnknown)
        return EcUnknown;
    const int (*table)[8] = nullptr;
    switch (node->kind) {
    case EcKindAdd:
        table = plusTable;
        break;
    case EcKindSub:
        table = minusTable;
        break;
    case EcKindMul:
    case EcKindDiv:
    case EcKindMod:
    case EcKindPower:
        table = timesTable;
        break;
    default:
        ecError("no result table for '%s' operator", orEmpty(node->name));
        ecError("incompatible types for '%s' operator", orEmpty(node->name));
        return EcVoid;
    }
    const int result = (left >= 0 && left < 8 && right >= 0 && right < 8) ? table[left][right] : 0;
    if (result == 0) {
        ecError("incompatible types for '%s' operator", orEmpty(node->name));
        return EcVoid;
    }
    return result;
}

bool containsAssignment(const EcNode *node)
{
    std::vector<const EcNode *> pending;
    if (node)
        pending.push_back(node);
    while (!pending.empty()) {
        const EcNode *item = pending.back();
        pending.pop_back();
        if (item->kind == EcKindRead)
            continue;
        if (item->kind == EcKindAssign)
            return true;
        if (item->a)
            pending.push_back(item->a);
        if (item->c)
            pending.push_back(item->c);
    }
    return false;
}

int ecFreeNodeCount()
{
    return freeCount;
}

int ecFreedFreeNodeCount()
{
    return freeNodeFreedCount;
}

EcNode *ecAppendList(EcNode *list, EcNode *item)
{
    if (!list)
        return item;
    if (!item)
        return list;
    list->tail->next = item;
    list->tail = item->tail;
    return list;
}

EcNode *ecPrependList(EcNode *list, EcNode *item)
{
    if (!item)
        return list;
    item->next = list;
    item->tail = list ? list->tail : item;
    return item;
}

int ecListLength(const EcNode *list)
{
    int length = 0;
    for (; list; list = list->next)
        ++length;
    return length;
}
