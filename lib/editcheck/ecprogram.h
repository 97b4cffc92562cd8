#pragma once

#include "editcheck/ecvalue.h"

#include <QByteArray>
#include <QHash>

#include <memory>
#include <vector>

struct EcDefinition;
struct EcNode;

// Operations of the instruction form. Each instruction is evaluated in place
// of one or more nodes of the syntax tree; the tree stays for messages and trace.
enum EcOp : quint8 {
    EcOpCount,            // only counts node evaluations
    EcOpPushInteger,      // a: integer constant
    EcOpPushReal,         // a: real constant
    EcOpPushText,         // a: text constant
    EcOpPushBlank,        // aux: type
    EcOpPushKey,
    EcOpPushPlate,
    EcOpPushVisit,
    EcOpPushField,        // current field's number
    EcOpPushLevel,
    EcOpPushModule,       // current module's name and instance
    EcOpTopToInteger,     // converts the top entry to an integer
    EcOpAddress,          // a: definition; a variable's address
    EcOpFieldAddress,     // a: definition; a study field of the current record, no module named
    EcOpResolveField,     // a: definition; pops a module selector, pushes the field's address
    EcOpFieldWithKeys,    // a: definition; pops key, visit, plate and a module selector
    EcOpFieldByNumber,
    EcOpFieldAtKeys,
    EcOpGroupElement,     // a: group definition
    EcOpFetch,            // the address on top becomes its value
    EcOpLoadLocal,        // a: definition, b: its slot; fetch of a local or parameter
    EcOpLoadGlobal,       // a: definition, b: its slot
    EcOpLoadField,        // a: definition, b: its record position; fetch of a study field of the current record
    EcOpAssign,           // the address on top takes the value below it
    EcOpStoreVariable,    // a: definition, b: its slot; aux 1: the value is popped afterwards
    EcOpStoreField,       // a: definition; aux 1: the value is popped afterwards
    EcOpArithmetic,       // aux: node kind
    EcOpCompare,          // aux: node kind
    EcOpCompareJump,      // aux: node kind; a: target when the comparison is false
    EcOpLogical,          // aux: node kind
    EcOpNegate,
    EcOpNot,
    EcOpPower,
    EcOpPop,
    EcOpJump,             // a: target
    EcOpJumpIfFalse,      // a: target; pops the truth value
    EcOpCallPrepare,
    EcOpCall,             // a: function
    EcOpReturn,
    EcOpEndBody,          // the end of a function body without "return"
    EcOpEnd,              // the end of an edit's body
    EcOpStop,             // aux: status (break, continue or exit outside a loop, or exit)
    EcOpBuiltin,          // aux: built-in kind; a: number of arguments
    EcOpRefuseFiles,
    EcOpUnknownNode,
    EcOpStackExhausted,   // the compile of this body ran out of native stack
    // Shortcuts of the fast form: each stands for the instructions that follow
    // it as written, and runs them as one when its values allow, else it runs
    // as the instruction it replaced (named first) and the others follow.
    EcOpArithmeticConstant,  // PushInteger, Arithmetic
    EcOpCompareConstant,     // PushInteger, Compare
    EcOpCompareConstantJump, // PushInteger, CompareJump
    EcOpIncrementLocal,      // LoadLocal, PushInteger, Arithmetic (+ or -), StoreVariable of the same local, popped
    EcOpFieldCompareJump,    // LoadField, PushInteger, CompareJump
    EcOpArithmeticStore,     // Arithmetic, StoreVariable of a local or global, popped
    EcOpArithmeticLocal,     // LoadLocal, Arithmetic
    EcOpLocalCompareJump,    // LoadLocal, PushInteger, CompareJump
    // the traced form only
    EcOpEnter,            // a node begins
    EcOpExit,             // a node ends: its trace line at the highest level
    EcOpUnwind,           // a: nodes left by break or continue
    EcOpDepth,            // a: change of the trace depth
    EcOpTraceText         // aux: which text (begin loop, if, else, end loop)
};

enum EcTraceText : quint8 { EcTraceBeginLoop, EcTraceIf, EcTraceElse, EcTraceEndLoop };

struct EcInstruction
{
    quint8 op;
    quint8 aux;
    quint16 count; // node evaluations this instruction accounts for, counted before it runs
    qint32 a;
    qint32 b;
    qint32 node;   // the node whose messages the instruction gives
    qint32 counted; // where the counted nodes' list begins
};

// A function or edit in the instruction form.
struct EcFunction
{
    const EcDefinition *definition = nullptr;
    QByteArray name;
    int entry = 0;       // first instruction, in the fast form
    int tracedEntry = 0; // first instruction, in the traced form
    int parameterCount = 0;
    std::vector<int> parameterTypes;
    bool isEdit = false;
};

// One code form: the fast one, or the traced one run when the trace level is 2
// or more, with an instruction at every node's start and end.
struct EcCodeForm
{
    std::vector<EcInstruction> instructions;
    std::vector<qint32> countedNodes;
};

// A study's compiled edit checks in the instruction form: every function and
// edit compiled once, constants, variable slots and field positions resolved.
// Immutable once made, so runs on several threads can share it; it refers to
// the syntax trees and definitions of the symbol table, which live until the
// checks are released.
class EcProgram
{
public:
    ~EcProgram();

    // The program of the checks compiled last, made from the symbol table when
    // none was made for that compile; none after the checks are released.
    static std::shared_ptr<const EcProgram> current();
    // Made by the globals set-up of a compile, with the globals' values.
    static void setCurrent(std::shared_ptr<const EcProgram> program);
    // Makes the program of the symbol table; globals blank until set.
    static std::shared_ptr<EcProgram> fromSymbolTable();

    quint64 compile = 0; // the compile this program belongs to

    EcCodeForm fast;
    EcCodeForm traced;

    std::vector<qint64> integers;
    std::vector<double> reals;
    std::vector<EcText *> texts;
    std::vector<const EcNode *> nodes;
    std::vector<const EcDefinition *> definitions;
    std::vector<EcFunction> functions;
    QHash<QByteArray, int> edits;
    QHash<const EcDefinition *, int> functionOfDefinition;
    std::vector<EcValue> globals; // their values after the globals set-up
    QByteArray dateFormat;

    int functionIndex(const EcDefinition *definition) const { return functionOfDefinition.value(definition, -1); }
    int nodeIndex(const EcNode *node);
    int definitionIndex(const EcDefinition *definition);
    int integerIndex(qint64 value);
    int realIndex(double value);
    int textIndex(const char *text);

private:
    QHash<const EcNode *, int> m_nodeIndex;
    QHash<const EcDefinition *, int> m_definitionIndex;
    QHash<qint64, int> m_integerIndex;
    QHash<quint64, int> m_realIndex;
    QHash<QByteArray, int> m_textIndex;
};
