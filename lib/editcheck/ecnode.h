#pragma once

#include <QByteArray>
#include <QtGlobal>

struct EcDefinition;

// Value types of the edit-check language, in nodes and definitions.
enum EcValueType {
    EcVoid = 0,
    EcInt = 1,
    EcChoice = 2,
    EcCheck = 3,
    EcStringType = 4,
    EcDate = 5,
    EcVas = 6,
    EcTime = 7,
    EcUnknown = 8,
    EcEdit = 9
};

const char *ecValueTypeName(int type);

// Node kinds; the built-in kinds are listed with their node names in ecparser.cpp.
enum EcNodeKind {
    EcKindFree = -1,
    EcKindNull = 0,
    EcKindAssign = 1,
    EcKindGt = 2,
    EcKindGe = 3,
    EcKindLt = 4,
    EcKindLe = 5,
    EcKindEq = 6,
    EcKindNe = 7,
    EcKindAdd = 8,
    EcKindSub = 9,
    EcKindMul = 10,
    EcKindDiv = 11,
    EcKindMod = 12,
    EcKindAnd = 13,
    EcKindOr = 14,
    EcKindNegate = 15,
    EcKindNot = 16,
    EcKindPower = 21,
    EcKindConst = 50,
    EcKindFloat = 51,
    EcKindString = 52,
    EcKindVariable = 60,
    EcKindGroupElement = 61,
    EcKindFieldWithKeys = 62,
    EcKindCurrentKey = 63,
    EcKindCurrentPlate = 64,
    EcKindCurrentVisit = 65,
    EcKindCurrentField = 73,
    EcKindFieldByNumber = 74,
    EcKindRead = 90,
    EcKindWhile = 100,
    EcKindDeclarations = 101,
    EcKindRvalue = 102,
    EcKindIf = 103,
    EcKindBreak = 104,
    EcKindContinue = 105,
    EcKindReturn = 108,
    EcKindExit = 109,
    EcKindCall = 110,
    EcKindMessage = 111,
    EcKindWarning = 112,
    EcKindError = 113,
    EcKindPrintable = 114,
    EcKindExpression = 115,
    EcKindFieldAtKeys = 125,
    EcKindModuleSelector = 153
};

// Module selector codes (value of a kind 153 node).
enum EcModuleSelector {
    EcAnyModule = 0,
    EcFirstModule = 1,
    EcSpecificModule = 2,
    EcCurrentModule = 3
};

enum EcNodeFlag : unsigned {
    EcStoragePlace = 1u
};

// One node of a syntax tree. Nodes come from a process-wide pool and return to it.
// What the interpreter reads for every node (kind, links, value) comes first,
// within one cache line; the rest is for the parser and messages.
struct alignas(64) EcNode
{
    int kind;
    int type;
    EcNode *next;     // next node of the list this node belongs to
    EcNode *a;
    EcNode *b;
    EcNode *c;
    union {
        qint64 integer;
        double real;
        char *text; // owned (kind 52)
        EcDefinition *definition;
        EcDefinition *definitions;
        qint64 selector;
    } value;
    unsigned flags;
    int count;
    const char *name; // fixed text or the referred symbol's name; never owned
    EcNode *tail;     // last node of the list that begins here
    const char *source; // shared source name of the token stream
    int line;
    int endLine;
    quint64 serial; // tells a node apart from a later use of the same pool slot
};

EcNode *newNode(int kind, const char *name);
void freeTree(EcNode *node);
// Prints the list of trees on standard output, or appends to out when given.
void printTree(int depth, EcNode *node, QByteArray *out = nullptr);
int operatorResultType(EcNode *node);
// The operator's result type for two operand types; EcVoid (0) when none, without a message.
int ecResultType(int kind, int left, int right);
bool containsAssignment(const EcNode *node);

int ecFreeNodeCount();
// How often freeTree met a node that was already free (a fault of its caller).
int ecFreedFreeNodeCount();

// Appends the list beginning at item to the list beginning at list; returns the list.
EcNode *ecAppendList(EcNode *list, EcNode *item);
// Puts item (a single node) in front of list; returns the new list.
EcNode *ecPrependList(EcNode *list, EcNode *item);
int ecListLength(const EcNode *list);
