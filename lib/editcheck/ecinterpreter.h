#pragma once

#include "editcheck/eccall.h"
#include "editcheck/ecprogram.h"
#include "editcheck/ecvalue.h"

#include <QByteArray>
#include <QHash>
#include <QtGlobal>

#include <cstdarg>
#include <memory>
#include <vector>

class EcBridge;
class EcSchemaSource;
struct EcDefinition;
struct EcNode;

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

// The edit-check interpreter: runs a study's compiled edits from their
// instruction form over a value stack of its own. Each host (the interactive
// host, a batch run, a test) has its own interpreter with its own run context,
// stack and globals; the compiled checks are shared. An interpreter runs one
// edit at a time on the thread that uses it; a host service called from a
// built-in cannot start another run on it.
class EcInterpreter
{
public:
    // Without a bridge every outside service refuses and messages go to standard error.
    explicit EcInterpreter(EcBridge *bridge = nullptr);
    ~EcInterpreter();
    EcInterpreter(const EcInterpreter &) = delete;
    EcInterpreter &operator=(const EcInterpreter &) = delete;

    void setBridge(EcBridge *bridge);
    EcBridge *bridge() const { return m_bridge; }
    EcRunContext &context() { return m_context; }

    // Releases what was compiled before, enters the study and compiles the token
    // stream; the globals set-up runs in this interpreter. Returns the number of
    // compile errors (0: the checks are usable).
    int compileStudy(const EcSchemaSource &study, const QByteArray &tokens);
    // Makes compiles started directly through the compiler run their globals
    // set-up in this interpreter (until another one is installed or it is destroyed).
    void install();

    // Runs "edit", "edit(1, \"x\")" ... in order; returns the first status that
    // is neither 0 nor 5, else 0.
    int runCallList(const QByteArray &calls);
    // Runs one call (name with optional argument text).
    int runEdit(const QByteArray &call);
    // The same for a call the host keeps: what is read of it is kept with it.
    int runEdit(const EcCall &call);
    bool editExists(const QByteArray &name);

    // Stack pointer and globals count, for tests and diagnostics.
    int stackPointer();
    int globalsCount();
    // True while this interpreter runs a compile's global initialisers.
    bool inGlobalsSetup() const { return m_inGlobals; }

private:
    struct Frame
    {
        const EcInstruction *returnTo;
        int framePointer;
        int resultSlot;
        int callNode;
        int depth;
        int openNodes;
    };
    struct OpenNode
    {
        int node;
        int depth;
    };
    // Another record's line, with where each of its parts starts.
    struct OtherRecord
    {
        bool valid = false;
        qint64 key = 0;
        int visit = 0, plate = 0;
        QByteArray line;
    };
    struct QueryCache
    {
        bool valid = false;
        qint64 key = 0;
        int visit = 0, plate = 0, position = 0, kind = 0;
        QByteArray line;
    };
    struct LineIndex
    {
        QByteArray line;
        std::vector<int> starts; // start of each part, then one past the line's end + 1
        int status = 2;
        bool valid = false;
    };
    // The current record's values, decoded at their first read.
    struct RecordValue
    {
        const EcDefinition *definition = nullptr;
        EcValue value;
    };
    // Arguments of a built-in, once all are on the stack.
    struct FieldArgument
    {
        const EcDefinition *definition = nullptr;
        qint64 key = 0;
        int visit = 0;
        int plate = 0;
        int position = 0;
        bool field = false;
        bool current = false;
    };
    using Builtin = int (EcInterpreter::*)(const EcNode *node, int kind, int count);
    // ecinterpreter.cpp: runs, programs, globals.
    bool useCurrentProgram();
    void adoptProgram(std::shared_ptr<const EcProgram> program);
    int setUpGlobals(EcNode *globals);
    void prepare(const EcCall &call);
    int runFunction(const EcFunction &function, const EcCall &call);
    int pushArgument(const QByteArray &text, int type);
    // Pops everything above the globals.
    void unwindToGlobals()
    {
        if (m_sp > m_globals)
            clearAboveGlobals();
        m_fp = m_globals;
    }
    void clearAboveGlobals();
    void resetStack();

    // ecexecute.cpp: the instruction loop and operators.
    int execute(int entry, bool traced);
    int step(const EcInstruction *instruction, const EcInstruction *&next, bool traced);
    int countExceeded(const EcInstruction *instruction);
    const EcNode *currentNode() const;
    const EcNode *nodeAt(int index) const { return index >= 0 ? m_program->nodes[size_t(index)] : nullptr; }
    const EcDefinition *definitionAt(int index) const { return m_program->definitions[size_t(index)]; }
    int arithmetic(const EcNode *node, int kind);
    int power();
    int comparison(int kind);
    int logical(int kind);
    int negate(const EcNode *node);
    int assign(const EcNode *node, const EcDefinition *definition, const EcValue &address);
    int storeVariable(const EcNode *node, const EcDefinition *definition);
    int call(const EcInstruction *instruction, const EcInstruction *&next, bool traced);
    int returnFromCall(const EcInstruction *&next, bool traced);
    void traceNodeEnd(int node, int depth);
    void traceUnwind(size_t down);
    void dumpStack();

    // Reports and trace lines.
    void report(const EcNode *node, const char *format, ...) __attribute__((format(printf, 3, 4)));
    void trace(const EcNode *node, const char *format, ...) __attribute__((format(printf, 3, 4)));
    void traceAtLine(const EcNode *node, int line, const char *format, ...) __attribute__((format(printf, 4, 5)));
    void vreport(int messageKind, const EcNode *node, int line, const char *format, va_list args, bool isTrace);

    // The stack.
    bool room(int count = 1);
    EcValue &top(int below = 0) { return m_stack[size_t(m_sp - 1 - below)]; }
    EcValue &argument(int count, int i) { return m_stack[size_t(m_sp - count + i)]; }
    void pop(int count);
    int pushInteger(qint64 value, int type = 1);
    int pushReal(double value, int type = 1);
    int pushText(EcText *text, int type = 4);
    int pushBytes(const QByteArray &bytes, int type = 4);
    int pushBlank(int type);
    int pushCoded(EcText *code, int type);
    int pushAddress(qint64 key, int visit, const EcDefinition *definition);
    int pushValue(const EcValue &value);

    // Conversions.
    int convert(EcValue &value, int target);
    int convertError(int from, int to);
    int argumentInteger(int count, int i, qint64 *out);
    int argumentText(int count, int i, QByteArray *out);
    int textToDateOrTime(int type);
    int convertAt(int index, int type);
    void makePrintable(EcValue &value);
    int pushDate(const QByteArray &text, const QByteArray &format, int pivot, int flags);
    int pushTime(const QByteArray &text, const QByteArray &format);
    bool isMissingCode(const QByteArray &text, QByteArray *label = nullptr);
    QByteArray dateFormat() const;
    QByteArray fieldFormat(const EcDefinition *definition) const;
    int wrongType(const EcNode *node, const EcValue &value);

    // ecbuiltinrecords.cpp: variables, fields, stores and the record built-ins.
    EcValue &variableSlot(const EcDefinition *definition);
    bool slotValid(const EcDefinition *definition) const;
    bool onCurrentRecord(qint64 key, int visit, int plate) const;
    const QByteArray &recordLineFor(qint64 key, int visit, int plate);
    QByteArray queryLineFor(qint64 key, int visit, int plate, int position, int kind);
    const LineIndex &indexedLine(const QByteArray &line);
    int popSelector(QByteArray *module, int *instance, int *mode);
    int resolveField(const EcNode *node, const EcDefinition *definition);
    int fieldWithKeys(const EcNode *node, const EcDefinition *definition);
    int fieldByNumber(const EcNode *node);
    int fieldAtKeys(const EcNode *node);
    int groupElement(const EcNode *node, const EcDefinition *group);
    int fetch(const EcNode *node, bool traced);
    int fetchCurrentField(const EcNode *node, const EcDefinition *definition);
    int decodeField(const EcNode *node, const EcDefinition *definition, const char *text, int size, bool traced);
    int storeField(const EcNode *node, const EcValue &address);
    int fieldArgument(const EcNode *node, const EcValue &value, FieldArgument *out, bool withNumber = true);
    int recordBuiltin(const EcNode *node, int kind, int count);

    // ecbuiltintexts.cpp: texts, numbers, missing values and messages.
    int textBuiltin(const EcNode *node, int kind, int count);
    int messageBuiltin(const EcNode *node, int kind, int count);
    int execute(const EcNode *node, int count);
    bool refusedInGlobals(const EcNode *node);

    // ecbuiltindates.cpp: dates and times.
    int dateBuiltin(const EcNode *node, int kind, int count);
    int dateParts(const EcNode *node, int kind);

    // ecbuiltinqueries.cpp: queries and reasons.
    int queryBuiltin(const EcNode *node, int kind, int count);
    int reasonBuiltin(const EcNode *node, int kind, int count);
    int viewOnly(const EcNode *node, const char *message);

    // ecbuiltininfo.cpp: information and the host's other services.
    int infoBuiltin(const EcNode *node, int kind, int count);
    int variableInfo(const EcNode *node, int count);

    int builtin(const EcNode *node, int kind, int count);
    static Builtin builtinOf(int kind);

    EcBridge *m_bridge = nullptr;
    EcRunContext m_context;
    std::shared_ptr<const EcProgram> m_program;
    std::vector<EcValue> m_stack;
    int m_sp = 0;
    int m_fp = 0;
    int m_globals = 0;
    int m_instructions = 0;
    int m_depth = 0;
    const EcInstruction *m_lastCounted = nullptr;
    const EcCodeForm *m_code = nullptr;
    std::vector<Frame> m_frames;
    std::vector<int> m_callSlots; // result slots of calls whose arguments are being evaluated
    std::vector<OpenNode> m_open;
    bool m_running = false;
    bool m_inGlobals = false;

    OtherRecord m_otherRecord;
    QueryCache m_queryCache;
    LineIndex m_lineIndex;
    // The current record's line as last decoded, and its values by position.
    QByteArray m_decodedLine;
    std::vector<int> m_starts;
    std::vector<RecordValue> m_values;
    int m_recordStatus = 2;
    QByteArray m_fetched; // the last field text read, reused from read to read
};

// Drops the compiled checks of the process: the instruction form, the syntax
// trees and every definition that is not a study field. Interpreters drop their
// globals at their next use.
void ecReleaseAll();
