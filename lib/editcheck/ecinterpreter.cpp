#include "editcheck/ecinterpreter.h"

#include "base/ecdate.h"
#include "editcheck/ecbridge.h"
#include "editcheck/eccodegenerator.h"
#include "editcheck/eccompiler.h"
#include "editcheck/ecmessages.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecparser.h"
#include "editcheck/ecschema.h"
#include "editcheck/ecsymbol.h"

#include <cstdio>

namespace {

// The bridge of interpreters without one: every service refuses.
EcBridge &refusingBridge()
{
    static EcBridge refusing;
    return refusing;
}

// The interpreter that runs the globals set-up of compiles, when one is installed.
EcInterpreter *installed = nullptr;

bool nameCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '@' || c == '_';
}

// Parses "(1, -2.5, \"x\")"; returns 0 or the status 1 or 2.
int parseArguments(const QByteArray &text, QList<QByteArray> *out)
{
    if (text.isEmpty() || text == "(")
        return 0;
    if (text[0] != '(')
        return EcBadReference;
    const int n = int(text.size());
    bool begun = false, afterComma = false;
    QByteArray current;
    enum { None, Number, NumberBlanks, String } state = None;
    bool dot = false;
    for (int i = 1; i < n; ++i) {
        const char c = text[i];
        if (state == String) {
            if (c == '\\' && i + 1 < n)
                current += text[++i];
            else if (c == '"')
                state = NumberBlanks; // nothing but separators may follow
            else
                current += c;
            continue;
        }
        if (c == ',' || c == ')') {
            if (!begun) {
                if (c == ')' && !afterComma && out->isEmpty())
                    return 0;
                return EcBadReference;
            }
            if (out->size() >= 31 && c == ',')
                return EcBadReference;
            out->append(current);
            current = {};
            begun = false;
            dot = false;
            state = None;
            if (c == ')')
                return 0;
            afterComma = true;
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (state == Number)
                state = NumberBlanks;
            continue;
        }
        if (c == '"') {
            if (begun)
                return EcBadReference;
            begun = true;
            state = String;
            continue;
        }
        if (c == '-' && state == None && !begun) {
            begun = true;
            state = Number;
            current += c;
            continue;
        }
        if ((c >= '0' && c <= '9') || c == '.') {
            if (state == NumberBlanks || (begun && state != Number))
                return EcBadReference;
            if (c == '.') {
                if (dot)
                    return EcConversionError;
                dot = true;
            }
            begun = true;
            state = Number;
            current += c;
            continue;
        }
        return EcBadReference;
    }
    return begun || afterComma || state == String ? EcBadReference : 0;
}

} // namespace

EcInterpreter::EcInterpreter(EcBridge *bridge)
    : m_bridge(bridge ? bridge : &refusingBridge())
    , m_stack(kEcStackSize)
{
}

EcInterpreter::~EcInterpreter()
{
    resetStack();
    for (RecordValue &value : m_values)
        ecClear(value.value);
    if (installed == this) {
        installed = nullptr;
        ecSetInterpreterHooks(EcInterpreterHooks());
    }
}

void EcInterpreter::setBridge(EcBridge *bridge)
{
    m_bridge = bridge ? bridge : &refusingBridge();
}

void EcInterpreter::install()
{
    installed = this;
    EcInterpreterHooks hooks;
    hooks.evaluateGlobals = [this](EcNode *globals) { return setUpGlobals(globals); };
    hooks.traceLevel = [this] { return m_context.traceLevel; };
    ecSetInterpreterHooks(hooks);
}

int EcInterpreter::compileStudy(const EcSchemaSource &study, const QByteArray &tokens)
{
    install();
    ecReleaseAll();
    enterStudySchema(study);
    ecResetMessageCounts();
    if (tokens.isEmpty()) {
        ecError("Study without edit check defined.");
        return ecErrorCount();
    }
    compileEditChecks(tokens);
    useCurrentProgram();
    return ecErrorCount();
}

// --- programs and globals ------------------------------------------------------

void EcInterpreter::resetStack()
{
    for (int i = 0; i < m_sp; ++i)
        ecClear(m_stack[size_t(i)]);
    m_sp = m_fp = m_globals = 0;
}

void EcInterpreter::adoptProgram(std::shared_ptr<const EcProgram> program)
{
    resetStack();
    m_program = std::move(program);
    m_otherRecord.valid = false;
    m_queryCache.valid = false;
    m_lineIndex = LineIndex();
    m_decodedLine = QByteArray();
    for (const EcValue &global : m_program->globals)
        ecCopy(m_stack[size_t(m_sp++)], global);
    m_globals = m_fp = m_sp;
}

bool EcInterpreter::useCurrentProgram()
{
    if (m_program && m_program->compile == ecCompileSerial())
        return true;
    adoptProgram(EcProgram::current());
    return false;
}

// Runs the initialisations of a compile's globals, whose values then start
// every interpreter's runs of that compile. The instruction form is made here,
// while the initialisations' trees still exist.
int EcInterpreter::setUpGlobals(EcNode *globals)
{
    std::shared_ptr<EcProgram> program = EcProgram::fromSymbolTable();
    const bool traced = m_context.traceLevel >= 2;
    EcCodeGenerator generator(*program, traced ? program->traced : program->fast, traced);
    const int entry = generator.compileGlobals(globals);
    for (EcValue &value : program->globals)
        ecClear(value);
    program->globals.clear();
    resetStack();
    m_program = program;
    m_instructions = m_depth = 0;
    m_inGlobals = true;
    if (m_context.traceLevel >= 9)
        trace(nullptr, "### GLOBALS SETUP ###");
    const int status = execute(entry, traced);
    m_inGlobals = false;
    m_globals = m_fp = m_sp;
    // The values every interpreter starts from; their texts belong to the program.
    for (int i = 0; i < m_sp; ++i) {
        EcValue value = m_stack[size_t(i)];
        if (ecHoldsText(value))
            value.text = value.text->size == 0 ? ecEmptyText() : ecConstantText(value.text->data, value.text->size);
        program->globals.push_back(value);
    }
    EcProgram::setCurrent(program);
    return status;
}

void EcInterpreter::clearAboveGlobals()
{
    while (m_sp > m_globals)
        ecClear(m_stack[size_t(--m_sp)]);
}

int EcInterpreter::stackPointer()
{
    useCurrentProgram();
    return m_sp;
}

int EcInterpreter::globalsCount()
{
    useCurrentProgram();
    return m_globals;
}

bool EcInterpreter::editExists(const QByteArray &name)
{
    useCurrentProgram();
    return m_program->edits.contains(name);
}

void ecReleaseAll()
{
    EcProgram::setCurrent(nullptr);
    releaseEditChecks();
}

// --- runs -------------------------------------------------------------------------

int EcInterpreter::runCallList(const QByteArray &calls)
{
    const int n = int(calls.size());
    int i = 0;
    while (i < n) {
        while (i < n && !nameCharacter(calls[i]))
            ++i;
        const int start = i;
        while (i < n && nameCharacter(calls[i]))
            ++i;
        if (i == start)
            continue;
        const int nameEnd = i;
        if (i < n && calls[i] == '(') {
            bool inString = false;
            for (; i < n; ++i) {
                const char c = calls[i];
                if (inString && c == '\\') {
                    ++i;
                    continue;
                }
                if (c == '"')
                    inString = !inString;
                else if (c == ')' && !inString) {
                    ++i;
                    break;
                }
            }
        }
        const QByteArray call = calls.mid(start, i - start);
        if (call.size() > 16383) {
            report(nullptr, "Edit check %s has a bad argument list", calls.mid(start, nameEnd - start).constData());
            return EcBadReference;
        }
        m_otherRecord.valid = false;
        m_queryCache.valid = false;
        const int status = runEdit(call);
        if (status != 0 && status != EcReturned)
            return status;
    }
    return 0;
}

// Reads a call's name and arguments against the checks compiled last.
void EcInterpreter::prepare(const EcCall &call)
{
    const QByteArray &text = call.m_text;
    call.m_compile = m_program->compile;
    call.m_cut = 0;
    while (call.m_cut < text.size() && nameCharacter(text[call.m_cut]))
        ++call.m_cut;
    const QByteArray name = call.m_cut == text.size() ? text : text.left(call.m_cut);
    call.m_function = m_program->edits.value(name, -1);
    call.m_arguments.clear();
    call.m_status = call.m_cut < text.size() ? parseArguments(text.mid(call.m_cut), &call.m_arguments) : 0;
}

int EcInterpreter::runEdit(const QByteArray &call)
{
    return runEdit(EcCall(call));
}

int EcInterpreter::runEdit(const EcCall &call)
{
    // A host service called from a built-in must not start another run on the one stack.
    if (m_running || m_inGlobals) {
        report(nullptr, "Edit check %s cannot run while another edit check runs", call.text().left(64).constData());
        return EcInterpreterError;
    }
    useCurrentProgram();
    if (call.m_compile != m_program->compile)
        prepare(call);
    if (call.m_function < 0) {
        report(nullptr, "Edit Check '%s' does not exist", call.text().left(call.m_cut).constData());
        return EcNoSuchEdit;
    }
    struct Running
    {
        bool &flag;
        explicit Running(bool &f)
            : flag(f)
        {
            flag = true;
        }
        ~Running() { flag = false; }
    } guard(m_running);
    return runFunction(m_program->functions[size_t(call.m_function)], call);
}

int EcInterpreter::runFunction(const EcFunction &function, const EcCall &call)
{
    const QByteArray &text = call.text();
    if (m_context.traceLevel >= 1)
        trace(nullptr, "starting '%s'", text.constData());
    m_depth = 0;
    m_instructions = 0;
    unwindToGlobals();
    m_bridge->autoReason(1);
    int status = call.m_status;
    if (status) {
        report(nullptr, "Edit check %s has a bad argument list", text.left(call.m_cut).constData());
        return status;
    }
    const int count = int(call.m_arguments.size());
    for (int k = count - 1; k >= 0 && !status; --k) {
        const int type = k < function.parameterCount && size_t(k) < function.parameterTypes.size()
                             ? function.parameterTypes[size_t(k)]
                             : -1;
        status = pushArgument(call.m_arguments[k], type);
    }
    if (!status) {
        m_fp = m_sp;
        if (count != function.parameterCount) {
            report(nullptr, "Edit check %s has wrong number of arguments", text.left(call.m_cut).constData());
            status = EcConversionError;
        } else {
            const bool traced = m_context.traceLevel >= 2;
            status = execute(traced ? function.tracedEntry : function.entry, traced);
        }
    }
    unwindToGlobals();
    if (m_context.traceLevel >= 1)
        trace(nullptr, "finished '%s'", text.constData());
    return status;
}

int EcInterpreter::pushArgument(const QByteArray &text, int type)
{
    // Quoted or not, an argument takes its parameter's type: a date can only be written quoted.
    if (type == EcStringType || type == -1)
        return pushBytes(text);
    if (type == EcDate)
        return pushDate(text, dateFormat(), 1940, 0);
    if (type == EcTime)
        return pushTime(text, QByteArray());
    if (text.contains('.'))
        return pushReal(ecReadReal(text.constData(), text.size()), type);
    return pushInteger(ecReadInteger(text.constData(), text.size()), type);
}

// --- reports and trace ------------------------------------------------------------

void EcInterpreter::vreport(int messageKind, const EcNode *node, int line, const char *format, va_list args,
                            bool isTrace)
{
    char body[16384];
    std::vsnprintf(body, sizeof body, format, args); // longer texts are cut at the buffer
    QByteArray text;
    if (node && isTrace)
        text = " [" + QByteArray::number(line).rightJustified(5, ' ') + "]:" + QByteArray(m_depth * 2, ' ');
    else if (node)
        text = "In '" + QByteArray(node->source ? node->source : "") + "', line " + QByteArray::number(line) + " ("
               + (node->name ? node->name : "") + "): ";
    text += body;
    text.truncate(isTrace ? 16383 : 8191);
    m_bridge->message(messageKind, text);
}

void EcInterpreter::report(const EcNode *node, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vreport(EcMessageError, node, node ? node->line : 0, format, args, false);
    va_end(args);
}

void EcInterpreter::trace(const EcNode *node, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vreport(EcMessageTrace, node, node ? node->line : 0, format, args, true);
    va_end(args);
}

void EcInterpreter::traceAtLine(const EcNode *node, int line, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vreport(EcMessageTrace, node, line, format, args, true);
    va_end(args);
}

// --- the stack ----------------------------------------------------------------------

// Every push is checked: a full stack ends the run with status 4.
bool EcInterpreter::room(int count)
{
    if (m_sp + count > kEcStackSize) {
        report(currentNode(), "Interpreter Stack overflow");
        return false;
    }
    return true;
}

void EcInterpreter::pop(int count)
{
    while (count-- > 0) {
        if (m_sp <= m_globals) {
            report(nullptr, "Interpreter Error: unable to pop stack");
            return;
        }
        ecClear(m_stack[size_t(--m_sp)]);
    }
}

int EcInterpreter::pushInteger(qint64 value, int type)
{
    if (!room())
        return EcInterpreterError;
    ecSetInteger(m_stack[size_t(m_sp++)], value, type);
    return 0;
}

int EcInterpreter::pushReal(double value, int type)
{
    if (!room())
        return EcInterpreterError;
    ecSetReal(m_stack[size_t(m_sp++)], value, type);
    return 0;
}

// Takes over the text's reference, also when the push fails.
int EcInterpreter::pushText(EcText *text, int type)
{
    if (!room()) {
        ecRelease(text);
        return EcInterpreterError;
    }
    ecSetText(m_stack[size_t(m_sp++)], text, type);
    return 0;
}

int EcInterpreter::pushBytes(const QByteArray &bytes, int type)
{
    return pushText(bytes.isEmpty() ? ecEmptyText() : ecNewText(bytes), type);
}

int EcInterpreter::pushBlank(int type)
{
    if (!room())
        return EcInterpreterError;
    ecSetBlank(m_stack[size_t(m_sp++)], type);
    return 0;
}

int EcInterpreter::pushCoded(EcText *code, int type)
{
    if (!room()) {
        ecRelease(code);
        return EcInterpreterError;
    }
    ecSetCoded(m_stack[size_t(m_sp++)], code, type);
    return 0;
}

int EcInterpreter::pushAddress(qint64 key, int visit, const EcDefinition *definition)
{
    if (!room())
        return EcInterpreterError;
    EcValue &e = m_stack[size_t(m_sp++)];
    ecClear(e);
    e.kind = EcKindAddress;
    e.integer = key;
    e.visit = visit;
    e.definition = definition;
    e.type = quint8(definition ? definition->valueType : EcVoid);
    return 0;
}

int EcInterpreter::pushValue(const EcValue &value)
{
    if (!room())
        return EcInterpreterError;
    ecCopy(m_stack[size_t(m_sp++)], value);
    return 0;
}

// --- conversions ----------------------------------------------------------------------

int EcInterpreter::convertError(int from, int to)
{
    report(currentNode(), "Unable to convert from %s to %s", ecValueKindName(from), ecValueKindName(to));
    return EcConversionError;
}

int EcInterpreter::convert(EcValue &e, int target)
{
    if (e.kind == target)
        return 0;
    switch (target) {
    case EcKindInteger:
        if (e.kind == EcKindReal) {
            e.kind = EcKindInteger;
            e.integer = ecRealToInteger(e.real);
            return 0;
        }
        if (e.kind == EcKindText) {
            const qint64 value = ecReadInteger(e.text->data, e.text->size);
            ecRelease(e.text);
            e.kind = EcKindInteger;
            e.integer = value;
            return 0;
        }
        if (e.kind == EcKindTruth) {
            e.kind = EcKindInteger;
            return 0;
        }
        break;
    case EcKindReal:
        if (e.kind == EcKindInteger || e.kind == EcKindTruth) {
            e.real = double(e.integer);
            e.kind = EcKindReal;
            return 0;
        }
        if (e.kind == EcKindText) {
            const double value = ecReadReal(e.text->data, e.text->size);
            ecRelease(e.text);
            e.kind = EcKindReal;
            e.real = value;
            return 0;
        }
        break;
    case EcKindText:
        if (e.kind == EcKindInteger || e.kind == EcKindTruth) {
            e.text = ecNewText(QByteArray::number(e.integer));
            e.kind = EcKindText;
            return 0;
        }
        if (e.kind == EcKindReal) {
            e.text = ecNewText(ecFormatFixed(e.real));
            e.kind = EcKindText;
            return 0;
        }
        if (e.kind == EcKindMissing) {
            EcText *text = e.coded ? ecNewText("*", 1) : ecEmptyText();
            ecClear(e);
            e.kind = EcKindText;
            e.text = text;
            return 0;
        }
        break;
    case EcKindTruth: {
        bool truth = false;
        if (e.kind == EcKindInteger)
            truth = e.integer != 0;
        else if (e.kind == EcKindReal)
            truth = ecRealToInteger(e.real) != 0;
        else if (e.kind == EcKindText)
            truth = e.text->size != 0;
        else if (e.kind == EcKindMissing)
            truth = false;
        else
            break;
        ecClear(e);
        e.kind = EcKindInteger;
        e.integer = truth ? 1 : 0;
        return 0;
    }
    default:
        break;
    }
    return convertError(e.kind, target);
}

int EcInterpreter::argumentInteger(int count, int i, qint64 *out)
{
    const int status = convert(argument(count, i), EcKindInteger);
    if (!status)
        *out = argument(count, i).integer;
    return status;
}

int EcInterpreter::argumentText(int count, int i, QByteArray *out)
{
    const int status = convert(argument(count, i), EcKindText);
    if (!status)
        *out = ecBytes(argument(count, i).text);
    return status;
}

QByteArray EcInterpreter::dateFormat() const
{
    return m_program && !m_program->dateFormat.isNull() ? m_program->dateFormat : QByteArray("YY/MM/DD");
}

// A date or time field without its own format uses the study's.
QByteArray EcInterpreter::fieldFormat(const EcDefinition *def) const
{
    if (def->format && *def->format)
        return def->format;
    return def->valueType == EcTime ? QByteArray() : dateFormat();
}

bool EcInterpreter::isMissingCode(const QByteArray &text, QByteArray *label)
{
    QByteArray ignored;
    return m_bridge->missingCode(text, label ? label : &ignored);
}

int EcInterpreter::pushDate(const QByteArray &text, const QByteArray &format, int pivot, int flags)
{
    const int day = ecParseDate(text, format, pivot, flags);
    return day < 0 ? pushCoded(ecEmptyText(), EcDate) : pushInteger(day, EcDate);
}

int EcInterpreter::pushTime(const QByteArray &text, const QByteArray &format)
{
    const int seconds = ecParseTime(text, format);
    return seconds < 0 ? pushCoded(ecEmptyText(), EcTime) : pushInteger(seconds, EcTime);
}

// Text on top to a date (or time): codes stay missing values, empty is blank.
int EcInterpreter::textToDateOrTime(int type)
{
    const int status = convert(top(), EcKindText);
    if (status)
        return status;
    const QByteArray text = ecBytes(top().text);
    pop(1);
    if (text.isEmpty())
        return pushBlank(type);
    if (isMissingCode(text))
        return pushCoded(ecNewText(text), type);
    return type == EcDate ? pushDate(text, dateFormat(), 1940, 0) : pushTime(text, QByteArray());
}

// Converts the entry at an index to a date or time in place.
int EcInterpreter::convertAt(int index, int type)
{
    if (!room())
        return EcInterpreterError;
    ecCopy(m_stack[size_t(m_sp++)], m_stack[size_t(index)]);
    const int status = textToDateOrTime(type);
    if (status)
        return status;
    ecCopy(m_stack[size_t(index)], top());
    pop(1);
    return 0;
}

void EcInterpreter::makePrintable(EcValue &e)
{
    if (e.type == EcDate) {
        const QByteArray text =
            e.kind == EcKindInteger ? ecFormatDate(int(e.integer), dateFormat()) : QByteArray("?\?/?\?/??");
        ecSetText(e, ecNewText(text), EcStringType);
    } else if (e.type == EcTime) {
        const QByteArray text = e.kind == EcKindInteger ? ecFormatTime(int(e.integer), QByteArray()) : QByteArray("*");
        ecSetText(e, ecNewText(text), EcStringType);
    }
}

int EcInterpreter::wrongType(const EcNode *node, const EcValue &value)
{
    report(node, "Interpreter error: Wrong data type %d on stack", value.kind);
    return EcInterpreterError;
}
