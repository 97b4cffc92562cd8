#pragma once

#include <QByteArray>
#include <QtGlobal>

class EcSchemaSource;

// The edit-check interpreter: runs the compiled edits over one value stack.
// Process-wide state of the one program thread; not re-entrant.

enum EcRunStatus {
    EcCompleted = 0,
    EcConversionError = 1,
    EcBadReference = 2,
    EcDivisionByZero = 3,
    EcInterpreterError = 4,
    EcReturned = 5,
    EcBroke = 6,
    EcInstructionLimit = 7,
    EcExited = 8,
    EcNoSuchEdit = 9,
    EcContinued = 10,
    EcViewOnly = 11
};

// Hosts treat these alike as a normal end of an edit.
inline bool ecNormalEnd(int status)
{
    return status == EcCompleted || status == EcExited;
}

enum EcTriggerKind {
    EcTriggerUnknown = 0,
    EcTriggerPlateEnter = 1,
    EcTriggerPlateExit = 2,
    EcTriggerFieldEnter = 3,
    EcTriggerFieldExit = 4,
    EcTriggerOpenBinder = 5,
    EcTriggerOpenStudy = 6
};

enum EcMessageKind {
    EcMessageInfo = 111,
    EcMessageWarning = 112,
    EcMessageError = 113,
    EcMessageHelp = 134,
    EcMessageTrace = 140,
    EcMessageDisplay = 152
};

enum EcModeFlag : unsigned {
    EcModeFilesAllowed = 1u,
    EcModeViewOnly = 8u
};

constexpr int kEcStackSize = 1024;
// The longest record line a store may produce (the line may not reach 16384 bytes).
constexpr int kEcRecordLimit = 16383;
constexpr int kEcInstructionLimit = 1000000;

// What the host sets before each run; the interpreter reads it and changes
// only record (by stores) and recordChanged.
struct EcRunContext
{
    qint64 subjectKey = 0;
    int visit = 0;
    int plate = 0;
    int field = 0;            // record-line position of the field that triggered the check
    int level = 0;
    int firstStorableField = 5;
    QByteArray record;        // the record being edited, "|"-separated; empty: none
    QByteArray entryRecord;   // the record as it was when opened
    bool recordChanged = false;
    int triggerKind = EcTriggerUnknown;
    unsigned modeFlags = 0;
    QByteArray moduleName;
    int moduleInstance = 0;
    int traceLevel = 0;
};

EcRunContext &ecRunContext();

// Installs the interpreter into the compiler (global initialisers), releases
// what was compiled before, enters the study and compiles the token stream.
// Returns the number of compile errors (0: the checks are usable).
int ecCompileStudy(const EcSchemaSource &study, const QByteArray &tokens);
// Makes the compiler run global initialisers through this interpreter.
void ecInstallInterpreter();

// Runs "edit", "edit(1, \"x\")" ... in order; returns the first status that is
// neither 0 nor 5, else 0.
int ecRunCallList(const QByteArray &calls);
// Runs one call (name with optional argument text).
int ecRunEdit(const QByteArray &call);
bool ecEditExists(const QByteArray &name);

// Drops the globals, the syntax trees and the definitions that are not study fields.
void ecReleaseAll();

// Stack pointer and globals count, for tests and diagnostics.
int ecStackPointer();
int ecInterpreterGlobalsCount();
// True while the compiler runs global initialisers.
bool ecInGlobalsSetup();
