#pragma once

#include <QByteArray>

#include <functional>

struct EcDefinition;
struct EcNode;

// The compile entry of the edit-check language: token stream in, syntax trees
// and globals in the symbol table out. Success is read from ecErrorCount().

// Services of the interpreter that the compiler uses. The interpreter installs
// them; without them the globals' initialisations are not run and no trace is printed.
struct EcInterpreterHooks
{
    // Resets the interpreter's registers and runs the "globals" node; returns its status.
    std::function<int(EcNode *globals)> evaluateGlobals;
    // The trace level of the run context (0: no trace).
    std::function<int()> traceLevel;
};

void ecSetInterpreterHooks(const EcInterpreterHooks &hooks);

int compileEditChecks(const char *data, qsizetype length);
int compileEditChecks(const QByteArray &tokens);
void checkDefinitions();
void setUpGlobals(EcDefinition *globals);

int ecGlobalsCount();

// Changes with every compile and every release, so that what was made of one
// compile's trees is known not to belong to the next.
quint64 ecCompileSerial();

// Frees the syntax trees of every function and edit, every definition that is
// not a study field, the globals and the declared date format. The interpreter
// calls it from its release; compiling again after it starts from scratch.
void releaseEditChecks();
