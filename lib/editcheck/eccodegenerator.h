#pragma once

#include "editcheck/ecprogram.h"

#include <vector>

struct EcDefinition;
struct EcNode;

// Compiles syntax trees into one code form of a program. Every node's
// evaluation is counted exactly where the tree walk of the language counts it
// (before the node's operands), so the instruction limit, the messages' places
// and the trace stay those the language defines. The fast form fuses a variable
// or field read or write with its address into one instruction; the traced form
// keeps one instruction per node and marks each node's start and end.
class EcCodeGenerator
{
public:
    EcCodeGenerator(EcProgram &program, EcCodeForm &code, bool traced);

    // A function's or edit's body; returns its first instruction.
    int compileBody(const EcDefinition *definition, bool isEdit);
    // The globals set-up: the declarations node, then the end.
    int compileGlobals(const EcNode *globals);

private:
    struct Loop
    {
        std::vector<int> breaks;
        int condition;
        int openNodes; // nodes open when the body starts (traced form)
        int depth;     // trace depth offset when the body starts (traced form)
    };

    void emitNode(const EcNode *node);
    void emitList(const EcNode *list);
    void emitRest(const EcNode *node, bool firstDone);
    void emitVariable(const EcNode *node);
    void emitSelector(const EcNode *selector);
    void emitWhile(const EcNode *node);
    void emitIf(const EcNode *node);
    int jumpIfFalse(const EcNode *node);
    void emitLeave(const EcNode *node, bool isBreak);
    void emitCall(const EcNode *node);
    void emitBuiltin(const EcNode *node);

    const EcNode *spineChild(const EcNode *node, bool *isSpine) const;
    void beginNode(const EcNode *node);
    void endNode(const EcNode *node);
    int put(EcOp op, const EcNode *node, qint32 a = 0, quint8 aux = 0);
    // A jump target: counts still pending go into an instruction of their own first.
    int label();
    void patch(int at, int target);
    void flushCounts();
    void shortcut();
    void shortcutIncrement();
    // The last instruction when the next one may be fused with it.
    EcInstruction *fusable(EcOp op);
    bool fusesFetch(EcInstruction *address, const EcNode *node, EcOp into);

    EcProgram &m_program;
    EcCodeForm &m_code;
    bool m_traced;
    std::vector<qint32> m_pending;
    int m_fusable = -1;
    int m_region = 0; // the first instruction after the last jump target
    std::vector<Loop> m_loops;
    int m_openNodes = 0;
    int m_depth = 0;
};
