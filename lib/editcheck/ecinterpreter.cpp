#include "editcheck/ecinterpreter.h"

#include "base/clock.h"
#include "base/ecdate.h"
#include "editcheck/ecbridge.h"
#include "editcheck/eccompiler.h"
#include "editcheck/ecmatch.h"
#include "editcheck/ecmessages.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecparser.h"
#include "editcheck/ecschema.h"
#include "editcheck/ecsymbol.h"

#include <QHash>
#include <QTime>

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace {

enum Kind { KVoid = 0, KInt = 1, KFloat = 2, KString = 3, KAddress = 4, KMissing = 5, KBool = 6 };

const char *const kindNames[] = {"void", "integer", "floating point", "string", "variable address",
                                 "missing value", "TRUE/FALSE"};

struct Entry
{
    int kind = KVoid;
    int type = EcVoid;
    qint64 i = 0; // integer, or an address's subject key
    double f = 0;
    QByteArray text;    // string, or a missing value's code
    bool coded = false; // missing value: carries a code (possibly empty: no record)
    int visit = 0;
    EcDefinition *def = nullptr;

    Entry() = default;
    Entry(const Entry &other) = default;
    // Most entries hold no text; copying them must not cost a call into the text's assignment.
    Entry &operator=(const Entry &other)
    {
        kind = other.kind;
        type = other.type;
        i = other.i;
        f = other.f;
        if (!text.isNull() || !other.text.isNull())
            text = other.text;
        coded = other.coded;
        visit = other.visit;
        def = other.def;
        return *this;
    }
};

Entry stack[kEcStackSize];
int sp = 0;
int fp = 0;
int globals = 0;
int instructions = 0;
int depth = 0;
int nesting = 0; // evaluation recursion, bounds the native stack
bool inGlobals = false;
bool running = false;
EcRunContext context;

// Record and query caches of other records, cleared before each call.
struct RecordCache
{
    bool valid = false;
    qint64 key = 0;
    int visit = 0, plate = 0;
    QByteArray line;
} recordCache;

struct QueryCache
{
    bool valid = false;
    qint64 key = 0;
    int visit = 0, plate = 0, position = 0, kind = 0;
    QByteArray line;
} queryCache;

constexpr int kMaxNesting = 6000;
constexpr int kCallLimit = 974;

const char *nodeName(const EcNode *node)
{
    return node && node->name ? node->name : "";
}

void vreport(int messageKind, const EcNode *node, const char *format, va_list args, bool isTrace)
{
    char body[16384];
    std::vsnprintf(body, sizeof body, format, args); // longer texts are cut at the buffer
    QByteArray line;
    if (node && isTrace)
        line = " [" + QByteArray::number(node->line).rightJustified(5, ' ') + "]:" + QByteArray(depth * 2, ' ');
    else if (node)
        line = "In '" + QByteArray(node->source ? node->source : "") + "', line " + QByteArray::number(node->line)
               + " (" + nodeName(node) + "): ";
    line += body;
    line.truncate(isTrace ? 16383 : 8191);
    ecBridge()->message(messageKind, line);
}

void report(const EcNode *node, const char *format, ...) __attribute__((format(printf, 2, 3)));
void report(const EcNode *node, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vreport(EcMessageError, node, format, args, false);
    va_end(args);
}

void trace(const EcNode *node, const char *format, ...) __attribute__((format(printf, 2, 3)));
void trace(const EcNode *node, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vreport(EcMessageTrace, node, format, args, true);
    va_end(args);
}

const char *studyDateFormat()
{
    const char *format = ecDateFormat();
    return format ? format : "YY/MM/DD";
}

// --- stack ----------------------------------------------------------------------------

const EcNode *currentNode = nullptr;

// Every push is checked: a full stack ends the run with status 4.
bool room(int count = 1)
{
    if (sp + count > kEcStackSize) {
        report(currentNode, "Interpreter Stack overflow");
        return false;
    }
    return true;
}

#define PUSH_CHECK()                                                                                               \
    do {                                                                                                           \
        if (!room())                                                                                               \
            return EcInterpreterError;                                                                             \
    } while (0)

Entry &top(int below = 0)
{
    return stack[sp - 1 - below];
}

void clearEntry(Entry &e)
{
    e.kind = KVoid;
    if (!e.text.isNull())
        e.text.clear();
    e.coded = false;
    e.def = nullptr;
}

void pop(int count)
{
    while (count-- > 0) {
        if (sp <= globals) {
            report(nullptr, "Interpreter Error: unable to pop stack");
            return;
        }
        clearEntry(stack[--sp]);
    }
}

void setInt(Entry &e, qint64 value, int type = EcInt)
{
    clearEntry(e);
    e.kind = KInt;
    e.i = value;
    e.type = type;
}

void setFloat(Entry &e, double value, int type = EcInt)
{
    clearEntry(e);
    e.kind = KFloat;
    e.f = value;
    e.type = type;
}

void setString(Entry &e, const QByteArray &text, int type = EcStringType)
{
    const QByteArray copy = text; // text may be e.text itself
    clearEntry(e);
    e.kind = KString;
    e.text = copy.isNull() ? QByteArray("") : copy;
    e.type = type;
}

void setBlank(Entry &e, int type)
{
    clearEntry(e);
    e.kind = KMissing;
    e.type = type;
}

void setCoded(Entry &e, const QByteArray &code, int type)
{
    const QByteArray copy = code;
    clearEntry(e);
    e.kind = KMissing;
    e.coded = true;
    e.text = copy.isNull() ? QByteArray("") : copy;
    e.type = type;
}

int pushInt(qint64 value, int type = EcInt)
{
    PUSH_CHECK();
    setInt(stack[sp++], value, type);
    return 0;
}

int pushFloat(double value, int type = EcInt)
{
    PUSH_CHECK();
    setFloat(stack[sp++], value, type);
    return 0;
}

int pushString(const QByteArray &text, int type = EcStringType)
{
    PUSH_CHECK();
    setString(stack[sp++], text, type);
    return 0;
}

int pushBlank(int type)
{
    PUSH_CHECK();
    setBlank(stack[sp++], type);
    return 0;
}

int pushCoded(const QByteArray &code, int type)
{
    PUSH_CHECK();
    setCoded(stack[sp++], code, type);
    return 0;
}

int pushAddress(qint64 key, int visit, EcDefinition *def)
{
    PUSH_CHECK();
    Entry &e = stack[sp++];
    clearEntry(e);
    e.kind = KAddress;
    e.i = key;
    e.visit = visit;
    e.def = def;
    e.type = def ? def->valueType : EcVoid;
    return 0;
}

// --- numbers, independent of the process locale ----------------------------------------

QByteArray formatInteger(qint64 value)
{
    return QByteArray::number(value);
}

QByteArray formatReal(double value)
{
    return ecFormatFixed(value);
}

// The decimal floating number at the start of text (blanks and a sign allowed); 0 when none.
double readReal(const QByteArray &text)
{
    const char *p = text.constData();
    const char *end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    double value = 0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0;
    return negative ? -value : value;
}

// The decimal integer prefix; false when it does not fit 64 bits.
bool readInteger(const QByteArray &text, qint64 *out)
{
    const char *p = text.constData();
    const char *end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    qint64 value = 0;
    const auto result = std::from_chars(p, end, value, 10);
    if (result.ec == std::errc::result_out_of_range)
        return false;
    *out = result.ec == std::errc() ? value : 0;
    return true;
}

// Truncates toward zero into 64 bits; false when out of range (never a wrap).
bool realToInteger(double value, qint64 *out)
{
    if (std::isnan(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
        return false;
    *out = qint64(value);
    return true;
}

int convertError(int from, int to)
{
    report(currentNode, "Unable to convert from %s to %s", kindNames[from], kindNames[to]);
    return EcConversionError;
}

int convert(Entry &e, int target)
{
    if (e.kind == target)
        return 0;
    switch (target) {
    case KInt:
        if (e.kind == KFloat) {
            qint64 value;
            if (!realToInteger(e.f, &value))
                return convertError(e.kind, target);
            e.kind = KInt;
            e.i = value;
            return 0;
        }
        if (e.kind == KString) {
            qint64 value;
            if (!readInteger(e.text, &value))
                return convertError(e.kind, target);
            e.kind = KInt;
            e.i = value;
            e.text.clear();
            return 0;
        }
        if (e.kind == KBool) {
            e.kind = KInt;
            return 0;
        }
        break;
    case KFloat:
        if (e.kind == KInt || e.kind == KBool) {
            e.f = double(e.i);
            e.kind = KFloat;
            return 0;
        }
        if (e.kind == KString) {
            e.f = readReal(e.text);
            e.kind = KFloat;
            e.text.clear();
            return 0;
        }
        break;
    case KString:
        if (e.kind == KInt || e.kind == KBool) {
            e.text = formatInteger(e.i);
            e.kind = KString;
            return 0;
        }
        if (e.kind == KFloat) {
            e.text = formatReal(e.f);
            e.kind = KString;
            return 0;
        }
        if (e.kind == KMissing) {
            e.text = e.coded ? QByteArray("*") : QByteArray("");
            e.coded = false;
            e.kind = KString;
            return 0;
        }
        break;
    case KBool: {
        bool truth = false;
        if (e.kind == KInt)
            truth = e.i != 0;
        else if (e.kind == KFloat)
            truth = !std::isnan(e.f) && std::trunc(e.f) != 0;
        else if (e.kind == KString)
            truth = !e.text.isEmpty();
        else if (e.kind == KMissing)
            truth = false;
        else
            break;
        if (!e.text.isNull())
            e.text.clear();
        e.coded = false;
        e.kind = KInt;
        e.i = truth ? 1 : 0;
        return 0;
    }
    default:
        break;
    }
    return convertError(e.kind, target);
}

// --- dates ---------------------------------------------------------------------------------

bool missingCodeOf(const QByteArray &text, QByteArray *label = nullptr)
{
    QByteArray ignored;
    return ecBridge()->missingCode(text, label ? label : &ignored);
}

int pushDate(const QByteArray &text, const QByteArray &format, int pivot, int flags)
{
    const int day = ecParseDate(text, format, pivot, flags);
    return day < 0 ? pushCoded("", EcDate) : pushInt(day, EcDate);
}

int pushTime(const QByteArray &text, const QByteArray &format)
{
    const int seconds = ecParseTime(text, format);
    return seconds < 0 ? pushCoded("", EcTime) : pushInt(seconds, EcTime);
}

// Text on top to a date (or time): codes stay missing values, empty is blank.
int textToDateOrTime(int type)
{
    int status = convert(top(), KString);
    if (status)
        return status;
    const QByteArray text = top().text;
    pop(1);
    if (text.isEmpty())
        return pushBlank(type);
    if (missingCodeOf(text))
        return pushCoded(text, type);
    return type == EcDate ? pushDate(text, studyDateFormat(), 1940, 0) : pushTime(text, QByteArray());
}

// Converts entry index (absolute) to a date or time in place.
int convertAt(int index, int type)
{
    // move it to the top, convert, move back
    Entry saved = stack[index];
    if (!room())
        return EcInterpreterError;
    stack[sp++] = saved;
    const int status = textToDateOrTime(type);
    if (status)
        return status;
    stack[index] = top();
    pop(1);
    return 0;
}

void makePrintable(Entry &e)
{
    if (e.type == EcDate) {
        const QByteArray text = e.kind == KInt ? ecFormatDate(int(e.i), studyDateFormat()) : QByteArray("?\?/?\?/??");
        setString(e, text);
    } else if (e.type == EcTime) {
        const QByteArray text = e.kind == KInt ? ecFormatTime(int(e.i), QByteArray()) : QByteArray("*");
        setString(e, text);
    }
}

// --- evaluation --------------------------------------------------------------------------

int evaluate(EcNode *node);
int evaluateNode(EcNode *node);
int variableReference(EcNode *node);
int fetch(EcNode *node);

bool countInstruction(EcNode *node)
{
    if (++instructions > kEcInstructionLimit) {
        report(node, "Instruction count limit exceeded");
        return false;
    }
    currentNode = node;
    return true;
}

// Most operands are a constant, a variable or a variable's value. They are
// evaluated here without the general walk's recursion, but counted, nested
// and made the current node exactly as the walk does; anything else, and every
// run with per-node tracing, takes the walk.
int evaluateOperand(EcNode *node)
{
    if (!node || node->next || context.traceLevel > 8 || nesting + 2 > kMaxNesting)
        return evaluate(node);
    switch (node->kind) {
    case EcKindConst:
        if (!countInstruction(node))
            return EcInstructionLimit;
        return pushInt(node->value.integer);
    case EcKindVariable: {
        if (!countInstruction(node))
            return EcInstructionLimit;
        ++nesting;
        const int status = variableReference(node);
        --nesting;
        return status;
    }
    case EcKindRvalue: {
        EcNode *variable = node->a;
        if (!variable || variable->kind != EcKindVariable || variable->next)
            return evaluate(node);
        if (!countInstruction(node) || !countInstruction(variable))
            return EcInstructionLimit;
        nesting += 2;
        const int status = variableReference(variable);
        nesting -= 2;
        return status ? status : fetch(node);
    }
    default:
        return evaluate(node);
    }
}

int evaluateOne(EcNode *node)
{
    if (!node)
        return 0;
    EcNode *next = node->next;
    node->next = nullptr;
    const int status = evaluateOperand(node);
    node->next = next;
    return status;
}

int arithmetic(EcNode *node)
{
    int status = evaluateOperand(node->a);
    if (!status)
        status = evaluateOperand(node->c);
    if (status)
        return status;
    Entry &l = top(1);
    Entry &r = top(0);
    const int kind = node->kind;
    if (l.kind == KString && r.kind == KString) {
        if (kind != EcKindAdd) {
            report(node, "Bad string operation");
            return EcConversionError;
        }
        l.text = l.text + r.text;
        l.type = EcStringType;
        pop(1);
        return 0;
    }
    if (l.kind == KMissing && !l.coded && r.kind == KString) {
        setString(l, r.text);
        pop(1);
        return 0;
    }
    if (l.kind == KString && r.kind == KMissing && !r.coded) {
        l.type = EcStringType;
        pop(1);
        return 0;
    }
    if (l.kind == KMissing || r.kind == KMissing) {
        setBlank(l, EcInt);
        pop(1);
        return 0;
    }
    const int resultType = ecResultType(kind, l.type, r.type);
    const bool real = l.kind == KFloat || r.kind == KFloat;
    if ((status = convert(l, real ? KFloat : KInt)) || (status = convert(r, real ? KFloat : KInt)))
        return status;
    if (real && kind == EcKindMod) {
        qint64 a, b;
        if (!realToInteger(l.f, &a))
            return convertError(KFloat, KInt);
        if (!realToInteger(r.f, &b))
            return convertError(KFloat, KInt);
        if (b == 0) {
            report(node, "modulus by zero");
            return EcDivisionByZero;
        }
        setInt(l, b == -1 ? 0 : a % b);
    } else if (real) {
        double a = l.f, b = r.f, result = 0;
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
        setFloat(l, result);
    } else {
        const quint64 a = quint64(l.i), b = quint64(r.i);
        qint64 result = 0;
        switch (kind) {
        case EcKindAdd: result = qint64(a + b); break;
        case EcKindSub: result = qint64(a - b); break;
        case EcKindMul: result = qint64(a * b); break;
        case EcKindDiv:
        case EcKindMod:
            if (r.i == 0) {
                report(node, kind == EcKindDiv ? "division by zero" : "modulus by zero");
                return EcDivisionByZero;
            }
            if (r.i == -1) // the smallest integer divided by -1 must not trap
                result = kind == EcKindDiv ? qint64(0 - a) : 0;
            else
                result = kind == EcKindDiv ? l.i / r.i : l.i % r.i;
            break;
        default: break;
        }
        setInt(l, result);
    }
    pop(1);
    if (resultType == EcVoid) {
        report(node, "incompatible types for '%s' operator", nodeName(node));
        return EcConversionError;
    }
    l.type = resultType;
    return 0;
}

int power(EcNode *node)
{
    int status = evaluateOperand(node->a);
    if (!status)
        status = evaluateOperand(node->c);
    if (status)
        return status;
    Entry &l = top(1);
    Entry &r = top(0);
    if (l.kind == KMissing || r.kind == KMissing) {
        setBlank(l, EcInt);
        pop(1);
        return 0;
    }
    if ((status = convert(l, KFloat)) || (status = convert(r, KFloat)))
        return status;
    const double result = std::pow(l.f, r.f);
    pop(1);
    if (std::isnan(result) || std::isinf(result)) {
        setBlank(top(), EcInt);
    } else if (result == std::trunc(result) && result > -2147483648.0 && result < 2147483648.0) {
        setInt(top(), qint64(result));
    } else {
        setFloat(top(), result);
    }
    return 0;
}

int comparison(EcNode *node)
{
    int status = evaluateOperand(node->a);
    if (!status)
        status = evaluateOperand(node->c);
    if (status)
        return status;
    const int kind = node->kind;
    for (int type : {EcDate, EcTime}) {
        if (top(1).kind == KInt && top(1).type == type && top(0).kind == KString) {
            if ((status = textToDateOrTime(type)))
                return status;
        } else if (top(1).kind == KString && top(0).kind == KInt && top(0).type == type) {
            if ((status = convertAt(sp - 2, type)))
                return status;
        }
    }
    Entry &l = top(1);
    Entry &r = top(0);
    int order = 0;
    bool unordered = false;
    if (l.kind == KString && r.kind == KString) {
        const int c = std::strcmp(l.text.constData(), r.text.constData());
        order = c < 0 ? -1 : c > 0 ? 1 : 0;
    } else if (l.kind == KMissing && r.kind == KMissing) {
        order = 0;
    } else if (l.kind == KMissing || r.kind == KMissing) {
        setInt(l, kind == EcKindNe ? 1 : 0);
        pop(1);
        return 0;
    } else {
        const bool real = l.kind == KFloat || r.kind == KFloat;
        if ((status = convert(l, real ? KFloat : KInt)) || (status = convert(r, real ? KFloat : KInt)))
            return status;
        if (real) {
            unordered = std::isnan(l.f) || std::isnan(r.f);
            order = l.f < r.f ? -1 : l.f > r.f ? 1 : 0;
        } else {
            order = l.i < r.i ? -1 : l.i > r.i ? 1 : 0;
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
    setInt(l, result ? 1 : 0);
    pop(1);
    return 0;
}

int logical(EcNode *node)
{
    int status = evaluateOperand(node->a);
    if (!status)
        status = evaluateOperand(node->c);
    if (status)
        return status;
    const int type = top(1).type;
    if ((status = convert(top(1), KBool)) || (status = convert(top(0), KBool)))
        return status;
    const bool result = node->kind == EcKindAnd ? (top(1).i && top(0).i) : (top(1).i || top(0).i);
    setInt(top(1), result ? 1 : 0, type);
    pop(1);
    return 0;
}

// --- variables and fields ---------------------------------------------------------------

// A date or time field without its own format uses the study's.
QByteArray fieldFormat(const EcDefinition *def)
{
    if (def->format && *def->format)
        return def->format;
    return def->valueType == EcTime ? QByteArray() : QByteArray(studyDateFormat());
}

bool isStudyField(const EcDefinition *def)
{
    return def && (def->flags & EcDefStudyField);
}

Entry &variableSlot(const EcDefinition *def)
{
    return (def->flags & EcDefGlobal) ? stack[def->slot] : stack[fp + def->slot];
}

bool slotValid(const EcDefinition *def)
{
    const int index = (def->flags & EcDefGlobal) ? def->slot : fp + def->slot;
    return index >= 0 && index < sp;
}

bool onCurrentRecord(qint64 key, int visit, int plate)
{
    return key == context.subjectKey && visit == context.visit && plate == context.plate && !context.record.isEmpty();
}

const QByteArray &recordLineFor(qint64 key, int visit, int plate)
{
    if (onCurrentRecord(key, visit, plate))
        return context.record;
    if (recordCache.valid && recordCache.key == key && recordCache.visit == visit && recordCache.plate == plate)
        return recordCache.line;
    recordCache.valid = true;
    recordCache.key = key;
    recordCache.visit = visit;
    recordCache.plate = plate;
    recordCache.line = ecBridge()->recordLine(key, visit, plate);
    return recordCache.line;
}

QByteArray queryLineFor(qint64 key, int visit, int plate, int position, int kind)
{
    if (onCurrentRecord(key, visit, plate))
        return ecBridge()->currentQueryLine(key, visit, plate, position, kind);
    if (queryCache.valid && queryCache.key == key && queryCache.visit == visit && queryCache.plate == plate
        && queryCache.position == position && queryCache.kind == kind)
        return queryCache.line;
    queryCache = {true, key, visit, plate, position, kind, ecBridge()->queryLine(key, visit, plate, position, kind)};
    return queryCache.line;
}

// The text at a position of a "|"-separated line; false when the line is shorter.
bool partAt(const QByteArray &line, int position, QByteArray *out)
{
    if (position < 0)
        return false;
    int start = 0;
    for (int i = 0; i < position; ++i) {
        const int bar = line.indexOf('|', start);
        if (bar < 0)
            return false;
        start = bar + 1;
    }
    const int end = line.indexOf('|', start);
    *out = line.mid(start, end < 0 ? -1 : end - start);
    return true;
}

int recordStatus(const QByteArray &line)
{
    if (line.isEmpty())
        return 2;
    if (line.startsWith("3|0"))
        return 3;
    QByteArray part;
    if (line.startsWith('0') && partAt(line, 1, &part) && part.toLongLong() > 0 && partAt(line, 2, &part)
        && part == "0000/0000000")
        return 1;
    return 0;
}

// Where each part of the record line last fetched from starts, so a fetch does not scan
// the line. The index keeps a reference to its line: a line sharing that data has the
// same text, and a store into it detaches it first, which makes the index stale.
struct LineIndex
{
    QByteArray line;
    std::vector<int> starts; // start of each part, then one past the line's end + 1
    int status = 2;
    bool valid = false;
} lineIndex;

const LineIndex &indexedLine(const QByteArray &line)
{
    if (lineIndex.valid && line.constData() == lineIndex.line.constData() && line.size() == lineIndex.line.size())
        return lineIndex;
    lineIndex.line = line;
    lineIndex.starts.clear();
    lineIndex.starts.push_back(0);
    const char *data = line.constData();
    const int n = int(line.size());
    for (int i = 0; i < n; ++i)
        if (data[i] == '|')
            lineIndex.starts.push_back(i + 1);
    lineIndex.starts.push_back(n + 1);
    lineIndex.status = recordStatus(line);
    lineIndex.valid = true;
    return lineIndex;
}

// out keeps its storage from fetch to fetch unless a value taken from it still shares it.
bool indexedPartAt(const LineIndex &index, int position, QByteArray *out)
{
    if (position < 0 || position + 1 >= int(index.starts.size()))
        return false;
    const int start = index.starts[size_t(position)];
    const int length = index.starts[size_t(position) + 1] - 1 - start;
    out->resize(length);
    if (length > 0)
        std::memcpy(out->data(), index.line.constData() + start, size_t(length));
    return true;
}

EcDefinition *findOnPlate(EcDefinition *def, int plate, int mode, const QByteArray &module, int instance)
{
    for (EcDefinition *d = def->symbol->definitions; d; d = d->next) {
        if (!(d->flags & EcDefStudyField) || d->plate != plate)
            continue;
        if (mode == EcAnyModule)
            return d;
        const QByteArray name = d->moduleName ? QByteArray(d->moduleName) : QByteArray();
        if (name != module)
            continue;
        if (mode == EcFirstModule || d->moduleInstance == instance)
            return d;
    }
    return nullptr;
}

int notFound(EcNode *node, EcDefinition *def, int mode, const QByteArray &module, int instance, int plate)
{
    const char *name = def->symbol->name;
    switch (mode) {
    case EcFirstModule:
        report(node, "variable '%s.%s' does not exist on plate %d", module.constData(), name, plate);
        break;
    case EcSpecificModule:
        report(node, "variable '%s[%d].%s' does not exist on plate %d", module.constData(), instance, name, plate);
        break;
    case EcCurrentModule:
        report(node, "variable '.%s' does not exist in current module", name);
        break;
    default:
        report(node, "variable '%s' does not exist on plate %d", name, plate);
    }
    return EcBadReference;
}

// Pops the three entries of a module selector.
int popSelector(QByteArray *module, int *instance, int *mode)
{
    int status;
    if ((status = convert(top(0), KInt)) || (status = convert(top(1), KInt)) || (status = convert(top(2), KString)))
        return status;
    *mode = int(top(0).i);
    *instance = int(top(1).i);
    *module = top(2).text;
    pop(3);
    return 0;
}

int moduleSelector(EcNode *node)
{
    const int mode = int(node->value.selector);
    int status = 0;
    switch (mode) {
    case EcFirstModule:
        if ((status = evaluate(node->a)) || (status = pushInt(0)))
            return status;
        break;
    case EcSpecificModule:
        if ((status = evaluate(node->a)))
            return status;
        if ((status = convert(top(), KInt)))
            return status;
        break;
    case EcCurrentModule:
        if ((status = pushString(context.moduleName)) || (status = pushInt(context.moduleInstance)))
            return status;
        break;
    default:
        if ((status = pushString("")) || (status = pushInt(0)))
            return status;
    }
    return pushInt(mode);
}

// A selector that names no module pushes nothing worth popping again: it is
// counted as evaluated, and everything that could make its evaluation fail or
// trace (stack room, nesting, trace level) sends it the long way.
bool plainSelector(const EcNode *selector)
{
    return selector && !selector->next && selector->kind == EcKindModuleSelector
           && selector->value.selector == EcAnyModule && context.traceLevel <= 8 && sp + 3 <= kEcStackSize
           && nesting < kMaxNesting;
}

int variableReference(EcNode *node)
{
    EcDefinition *def = node->value.definition;
    if (!isStudyField(def))
        return pushAddress(context.subjectKey, context.visit, def);
    if (plainSelector(node->a)) {
        if (++instructions > kEcInstructionLimit) {
            report(node->a, "Instruction count limit exceeded");
            return EcInstructionLimit;
        }
        currentNode = node->a;
        return pushAddress(context.subjectKey, context.visit, def);
    }
    int status = evaluate(node->a);
    if (status)
        return status;
    QByteArray module;
    int instance = 0, mode = 0;
    if ((status = popSelector(&module, &instance, &mode)))
        return status;
    EcDefinition *found = def;
    if (mode != EcAnyModule) {
        found = findOnPlate(def, context.plate, mode, module, instance);
        if (!found)
            return notFound(node, def, mode, module, instance, context.plate);
    }
    return pushAddress(context.subjectKey, context.visit, found);
}

int fieldWithKeys(EcNode *node)
{
    int status = evaluate(node->a); // key, visit, plate, selector
    if (status)
        return status;
    QByteArray module;
    int instance = 0, mode = 0;
    if ((status = popSelector(&module, &instance, &mode)))
        return status;
    for (int i = 0; i < 3; ++i)
        if ((status = convert(top(i), KInt)))
            return status;
    const qint64 key = top(2).i;
    const int visit = int(top(1).i);
    const int plate = int(top(0).i);
    pop(3);
    EcDefinition *found = findOnPlate(node->value.definition, plate, mode, module, instance);
    if (!found)
        return notFound(node, node->value.definition, mode, module, instance, plate);
    return pushAddress(key, visit, found);
}

EcDefinition *fieldByPosition(int plate, int position)
{
    if (plate < 0 || plate >= kEcPlateRows)
        return nullptr;
    const EcPlateRow &row = ecPlateRow(plate);
    if (!row.fields || position < 0 || position >= row.slotCount)
        return nullptr;
    return row.fields[position];
}

int fieldByNumber(EcNode *node)
{
    int status = evaluate(node->a);
    if (status || (status = convert(top(), KInt)))
        return status;
    const qint64 number = top().i;
    pop(1);
    EcDefinition *def = number > 0 && number <= INT_MAX ? fieldByPosition(context.plate, int(number - 1)) : nullptr;
    if (!def) {
        report(node, "Field %lld does not exist on plate %d", (long long)number, context.plate);
        return EcBadReference;
    }
    return pushAddress(context.subjectKey, context.visit, def);
}

int fieldAtKeys(EcNode *node)
{
    int status = evaluate(node->a);
    if (status)
        return status;
    for (int i = 0; i < 4; ++i)
        if ((status = convert(top(i), KInt)))
            return status;
    const qint64 key = top(3).i;
    const int visit = int(top(2).i), plate = int(top(1).i);
    const qint64 number = top(0).i;
    pop(4);
    EcDefinition *def = number > 0 && number <= INT_MAX ? fieldByPosition(plate, int(number - 1)) : nullptr;
    if (!def) {
        report(node, "Field %lld does not exist on plate %d", (long long)number, plate);
        return EcBadReference;
    }
    return pushAddress(key, visit, def);
}

int groupElement(EcNode *node)
{
    int status = evaluate(node->a);
    if (status || (status = convert(top(), KInt)))
        return status;
    EcDefinition *group = node->value.definition;
    const qint64 index = top().i;
    if (index < 1 || index > group->argumentCount) {
        report(node, "Bad index of %lld into group '%s'", (long long)index, group->symbol->name);
        return EcBadReference;
    }
    const int at = fp + group->slot + int(index) - 1;
    if (at < 0 || at >= sp - 1) {
        report(node, "Interpreter error: Wrong data type on stack");
        return EcInterpreterError;
    }
    top() = stack[at];
    return 0;
}

int wrongType(EcNode *node, const Entry &e)
{
    report(node, "Interpreter error: Wrong data type %d on stack", e.kind);
    return EcInterpreterError;
}

// Replaces the address on top by the value it refers to.
int fetch(EcNode *node)
{
    const Entry &address = top();
    if (address.kind != KAddress)
        return wrongType(node, address);
    EcDefinition *def = address.def;
    if (!isStudyField(def)) {
        if (!slotValid(def)) {
            report(node, "Interpreter error: Wrong data type on stack");
            return EcInterpreterError;
        }
        top() = variableSlot(def);
        return 0;
    }
    const qint64 key = address.i;
    const int visit = address.visit;
    pop(1);
    const LineIndex &line = indexedLine(recordLineFor(key, visit, def->plate));
    const int type = def->valueType;
    const char *name = def->symbol->name;
    if (line.status == 1 || line.status == 2)
        return pushCoded("", type);
    static QByteArray text;
    if (!indexedPartAt(line, def->fieldNumber, &text))
        return pushBlank(type);
    if (text.isEmpty()) {
        if (context.traceLevel >= 4)
            trace(node, "fetch DB field '%s' = BLANK", name);
        return type == EcStringType ? pushString("") : pushBlank(type);
    }
    if (missingCodeOf(text)) {
        if (context.traceLevel >= 4)
            trace(node, "fetch DB field '%s' = MISSING", name);
        return pushCoded(text, type);
    }
    if (context.traceLevel >= 4)
        trace(node, "fetch DB field '%s' = '%s'", name, text.constData());
    switch (def->fieldType) {
    case EcChoice:
    case EcCheck: {
        qint64 value = 0;
        if (!readInteger(text, &value))
            return convertError(KString, KInt);
        return value == def->blankCode ? pushBlank(type) : pushInt(value, type);
    }
    case EcStringType:
        return pushString(text, type);
    case EcDate:
        return pushDate(text, fieldFormat(def), def->yearCutoff, def->dateRounding);
    case EcTime:
        return pushTime(text, fieldFormat(def));
    case EcInt:
    case EcVas:
        if (text.contains('.'))
            return pushFloat(readReal(text), type);
        {
            qint64 value = 0;
            if (!readInteger(text, &value))
                return convertError(KString, KInt);
            return pushInt(value, type);
        }
    default:
        report(node, "rvalue of database type %d not implemented yet", def->fieldType);
        return EcInterpreterError;
    }
}

void dateAdjust(Entry &value, int targetType, int *status)
{
    *status = 0;
    if (targetType == EcStringType && (value.type == EcDate || value.type == EcTime))
        makePrintable(value);
    else if ((targetType == EcTime || targetType == EcDate) && value.kind == KString)
        *status = textToDateOrTime(targetType); // value is on top
}

QByteArray cleanText(const QByteArray &text)
{
    QByteArray out = text;
    for (char &c : out)
        if (c == '|' || (static_cast<unsigned char>(c) < 32))
            c = ' ';
    return out;
}

QByteArray cutCodePoints(const QByteArray &text, int limit)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == limit)
                return text.left(i);
            ++count;
        }
    }
    return text;
}

int storeField(EcNode *node, const Entry &address)
{
    EcDefinition *def = address.def;
    const char *name = def->symbol->name;
    if (context.modeFlags & EcModeViewOnly) {
        report(node, "unable to store to field '%s' while in view-only mode", name);
        return EcViewOnly;
    }
    if (inGlobals || !onCurrentRecord(address.i, address.visit, def->plate)
        || def->fieldNumber < context.firstStorableField || (def->flags & EcDefPseudoPlateField)) {
        report(node, "unable to store to field '%s'", name);
        return EcInterpreterError;
    }
    const QByteArray line = context.record;
    int start = 0;
    for (int i = 0; i < def->fieldNumber; ++i) {
        const int bar = line.indexOf('|', start);
        if (bar < 0)
            return EcBadReference;
        start = bar + 1;
    }
    const Entry &value = top();
    QByteArray text;
    switch (value.kind) {
    case KInt:
        if (value.type == EcDate)
            text = ecFormatDate(int(value.i), fieldFormat(def));
        else if (value.type == EcTime)
            text = ecFormatTime(int(value.i), fieldFormat(def));
        else
            text = formatInteger(value.i);
        break;
    case KFloat:
        text = formatReal(value.f);
        break;
    case KString:
        text = cleanText(value.text);
        break;
    case KMissing:
        if (def->fieldType == EcChoice || def->fieldType == EcCheck)
            text = formatInteger(def->blankCode);
        else if (value.coded)
            text = value.text.isEmpty() ? QByteArray("*") : value.text;
        break;
    default:
        report(node, "Bad stack type %d", value.kind);
        return EcBadReference;
    }
    const int end = line.indexOf('|', start);
    QByteArray updated = line.left(start) + text;
    if (end >= 0)
        updated += line.mid(end);
    if (updated.size() > kEcRecordLimit) {
        report(node, "unable to store to field '%s': the record would exceed %d bytes", name, kEcRecordLimit);
        return EcInterpreterError;
    }
    context.record = updated;
    if (context.traceLevel >= 3)
        trace(node, "set DB field %s = '%s'\n", name, text.constData());
    context.recordChanged = true;
    ecBridge()->fieldStored(def->fieldNumber);
    return 0;
}

int assign(EcNode *node)
{
    int status = evaluateOperand(node->c);
    if (status || (status = evaluateOperand(node->a)))
        return status;
    const Entry address = top();
    if (address.kind != KAddress)
        return wrongType(node, address);
    pop(1);
    EcDefinition *def = address.def;
    const int targetType = def->valueType;
    if ((status = [&] {
            int s = 0;
            dateAdjust(top(), targetType, &s);
            return s;
        }()))
        return status;
    if (isStudyField(def))
        return storeField(node, address);
    if (!slotValid(def)) {
        report(node, "Interpreter error: Wrong data type on stack");
        return EcInterpreterError;
    }
    Entry value = top();
    if (value.kind == KString && targetType != EcStringType) {
        if (value.text.contains('.')) {
            setFloat(value, readReal(value.text));
        } else {
            qint64 n = 0;
            if (!readInteger(value.text, &n))
                return convertError(KString, KInt);
            setInt(value, n);
        }
    } else if (targetType == EcStringType && value.kind != KString && value.kind != KMissing) {
        if ((status = convert(value, KString)))
            return status;
    }
    value.type = def->valueType;
    variableSlot(def) = value;
    return 0;
}

// --- built-ins -------------------------------------------------------------------------------

int evaluateArguments(EcNode *node, int *count)
{
    *count = 0;
    for (EcNode *arg = node->a; arg; arg = arg->next) {
        const int status = evaluateOne(arg);
        if (status)
            return status;
        ++*count;
    }
    return 0;
}

// Argument i of n (0 first) once all n are on the stack.
Entry &arg(int n, int i)
{
    return stack[sp - n + i];
}

int argInt(int n, int i, qint64 *out)
{
    const int status = convert(arg(n, i), KInt);
    if (!status)
        *out = arg(n, i).i;
    return status;
}

int argText(int n, int i, QByteArray *out)
{
    const int status = convert(arg(n, i), KString);
    if (!status)
        *out = arg(n, i).text;
    return status;
}

QByteArray joinItem(const Entry &e, bool *add)
{
    *add = true;
    switch (e.kind) {
    case KInt:
    case KBool:
        return formatInteger(e.i);
    case KFloat:
        return formatReal(e.f);
    case KString:
        return e.text;
    case KAddress: {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "[%lld,%d,%d,%u]", (long long)e.i, e.def ? e.def->plate : 0, e.visit,
                      e.def ? e.def->flags : 0u);
        return buffer;
    }
    case KMissing:
        if (e.coded)
            return "*";
        break;
    default:
        break;
    }
    *add = false;
    return {};
}

bool refusedInGlobals(EcNode *node)
{
    if (!inGlobals)
        return false;
    report(node, "'%s' may not be used while global variables are initialised", nodeName(node));
    return true;
}

bool badProgramName(const QByteArray &name)
{
    if (name.isEmpty())
        return true;
    for (char c : name)
        if (std::strchr("/ |`$;&*<>\n\r\v\a\f", c) && c != '\0')
            return true;
    return false;
}

bool badParameters(const QByteArray &text)
{
    bool inDouble = false;
    bool inSingle = false;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool escaped = i > 0 && text[i - 1] == '\\';
        if (c == '$' || c == '`') {
            if (!escaped)
                return true;
            // an escaped "$(" or backquote still reaches a shell that unescapes it
            if (c == '`' || (i + 1 < text.size() && text[i + 1] == '('))
                return true;
        }
        if (c == '"' && !escaped && !inSingle)
            inDouble = !inDouble;
        else if (c == '\'' && !inDouble)
            inSingle = !inSingle;
        else if (!inDouble && std::strchr("|;&*<>", c))
            return true;
    }
    return inDouble || inSingle;
}

int execute(EcNode *node, int count)
{
    // items: the program on top, the arguments below it
    int status = convert(top(), KString);
    if (status)
        return status;
    const QByteArray program = top().text;
    if (badProgramName(program)) {
        ecBridge()->message(EcMessageError, "Error: Invalid program name");
        return EcInterpreterError;
    }
    QByteArray arguments;
    for (int i = 1; i < count; ++i) {
        bool add = false;
        const QByteArray item = joinItem(top(i), &add);
        if (!add)
            continue;
        if (!arguments.isEmpty())
            arguments += ' ';
        arguments += item;
    }
    for (char &c : arguments)
        if (c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\a')
            c = ' ';
    if (badParameters(arguments)) {
        ecBridge()->message(EcMessageError, "Error: Invalid parameters");
        return EcInterpreterError;
    }
    if (refusedInGlobals(node))
        return EcInterpreterError;
    const QByteArray output = ecBridge()->execute(program, arguments);
    pop(count);
    return pushString(output);
}

int messageBuiltin(EcNode *node)
{
    int count = 0;
    int status = evaluateArguments(node, &count);
    if (status)
        return status;
    if (node->kind == 123)
        return execute(node, count);
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        bool add = false;
        const QByteArray item = joinItem(top(i), &add);
        if (add)
            text += item;
    }
    pop(count);
    switch (node->kind) {
    case 140:
        if (context.traceLevel >= 1)
            ecBridge()->message(EcMessageTrace, text);
        return 0;
    case 77:
        return pushInt(2);
    case 87:
        return pushString("");
    default:
        ecBridge()->message(node->kind, text);
        return 0;
    }
}

int codePoints(const QByteArray &text)
{
    int count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

QByteArray substring(const QByteArray &text, qint64 start, qint64 count)
{
    const qint64 length = codePoints(text);
    const qint64 b = start <= 0 ? 1 : start;
    if (length < b || count <= 0)
        return "";
    const qint64 n = length < b + count ? length - b + 1 : count;
    int from = -1, to = int(text.size()), seen = 0;
    for (int i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++seen;
            if (seen == b)
                from = i;
            if (seen == b + n) {
                to = i;
                break;
            }
        }
    }
    return from < 0 ? QByteArray("") : text.mid(from, to - from);
}

int dateParts(EcNode *node)
{
    int status = evaluate(node->a);
    if (status)
        return status;
    const Entry address = top();
    if (address.kind != KAddress)
        return wrongType(node, address);
    EcDefinition *def = address.def;
    int day = -1;
    int fallbackMonth = -1;
    bool partial = false;
    if (!isStudyField(def)) {
        if (slotValid(def)) {
            const Entry &v = variableSlot(def);
            if (v.type == EcStringType && v.kind == KString && v.text.size() == qsizetype(std::strlen(studyDateFormat())))
                day = ecParseDate(v.text, studyDateFormat(), 1940, 0);
            else if (v.type == EcDate && v.kind == KInt)
                day = int(v.i);
        }
    } else if (def->valueType == EcDate) {
        const QByteArray line = recordLineFor(address.i, address.visit, def->plate);
        QByteArray text;
        const QByteArray format = fieldFormat(def);
        if (partAt(line, def->fieldNumber, &text) && text.size() == format.size()) {
            day = ecParseDate(text, format, def->yearCutoff, def->dateRounding);
            if (day < 0 && (def->dateRounding & 3) == 0) {
                const int end = ecParseDate(text, format, def->yearCutoff, EcImputeEnd);
                if (end >= 0) {
                    partial = true;
                    day = end;
                    const int start = ecParseDate(text, format, def->yearCutoff, EcImputeStart);
                    int y1, m1, d1, y2, m2, d2;
                    ecDateOfDayNumber(end, &y1, &m1, &d1);
                    ecDateOfDayNumber(start, &y2, &m2, &d2);
                    fallbackMonth = m1 == m2 ? m1 : 0;
                }
            }
        }
    }
    pop(1);
    if (day < 1721058 || day > 5373483)
        return pushInt(-1);
    int y, m, d;
    ecDateOfDayNumber(day, &y, &m, &d);
    if (partial)
        return pushInt(node->kind == 180 ? y : node->kind == 181 ? fallbackMonth : 0);
    return pushInt(node->kind == 180 ? y : node->kind == 181 ? m : d);
}

// The field argument of query and reason built-ins: an address of a study field.
struct FieldArgument
{
    EcDefinition *def = nullptr;
    qint64 key = 0;
    int visit = 0;
    int plate = 0;
    int position = 0;
    bool field = false;
    bool current = false;
};

int fieldArgument(EcNode *node, const Entry &e, FieldArgument *out, bool withNumber = true)
{
    if (e.kind != KAddress) {
        if (withNumber)
            return wrongType(node, e);
        report(node, "Interpreter error: Wrong data type on stack");
        return EcInterpreterError;
    }
    out->def = e.def;
    out->key = e.i;
    out->visit = e.visit;
    out->field = isStudyField(e.def);
    if (out->field) {
        out->plate = e.def->plate;
        out->position = e.def->fieldNumber;
        out->current = onCurrentRecord(out->key, out->visit, out->plate);
    }
    return 0;
}

int viewOnly(EcNode *node, const char *message)
{
    if (!(context.modeFlags & EcModeViewOnly))
        return 0;
    report(node, "%s", message);
    return EcViewOnly;
}

int queryBuiltin(EcNode *node, int count)
{
    int status = 0;
    FieldArgument f;
    const int kind = node->kind;
    EcBridge *bridge = ecBridge();
    auto fieldText = [&](int i) { return cleanText(arg(count, i).text); };
    switch (kind) {
    case 71: { // ztaddqc
        if ((status = viewOnly(node, "unable to add query while in view-only mode")))
            return status;
        if ((status = fieldArgument(node, arg(count, 0), &f)))
            return status;
        if (!f.field || !f.current) {
            report(node, "unable to add query to variable '%s'", f.def->symbol->name);
            return EcBadReference;
        }
        qint64 problem, usage, refax, extra;
        QByteArray text, note;
        if ((status = argInt(count, 1, &problem)) || (status = argText(count, 2, &text))
            || (status = argInt(count, 3, &usage)) || (status = argInt(count, 4, &refax))
            || (status = argText(count, 5, &note)) || (status = argInt(count, 6, &extra)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        text = cutCodePoints(cleanText(text), 500);
        note = cutCodePoints(cleanText(note), 500);
        const int s = bridge->queryStatus(f.position, int(problem));
        int result = 0;
        if (s == 0 || s == 7)
            result = bridge->addQuery(f.position, int(problem), text, int(usage), int(refax), note, int(extra));
        pop(count);
        return pushInt(result);
    }
    case 170: { // ztreplyqc
        if ((status = viewOnly(node, "unable to reply query while in view-only mode")))
            return status;
        if ((status = fieldArgument(node, arg(count, 0), &f)))
            return status;
        if (!f.field || !f.current) {
            report(node, "unable to reply query to variable '%s'", f.def->symbol->name);
            return EcBadReference;
        }
        qint64 problem, extra;
        QByteArray text;
        if ((status = argInt(count, 1, &problem)) || (status = argText(count, 2, &text))
            || (status = argInt(count, 3, &extra)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        text = cutCodePoints(cleanText(text), 500);
        int result = 0;
        if (bridge->queryStatus(f.position, int(problem)) != 0)
            result = bridge->replyQuery(f.position, int(problem), text, int(extra));
        pop(count);
        return pushInt(result);
    }
    case 118: { // zteditqc: field, (number, value) pairs, extra
        if ((status = viewOnly(node, "unable to edit query while in view-only mode")))
            return status;
        if ((status = fieldArgument(node, arg(count, 0), &f)))
            return status;
        if (!f.field || !f.current) {
            report(node, "unable to edit query on variable '%s'", f.def->symbol->name);
            return EcBadReference;
        }
        QList<QPair<int, QByteArray>> items;
        int problem = 0;
        for (int i = 1; i + 1 < count; i += 2) {
            qint64 number;
            QByteArray value;
            if ((status = argInt(count, i, &number)) || (status = argText(count, i + 1, &value)))
                return status;
            if (number == 16 || number == 17)
                value = cutCodePoints(value, 500);
            else if (number == 13)
                value = cutCodePoints(value, 150);
            if (number == 14) {
                qint64 p = 0;
                readInteger(value, &p);
                problem = int(p);
            }
            items.append({int(number), value});
        }
        items.append({-1, QByteArray()});
        qint64 extra;
        if ((status = argInt(count, count - 1, &extra)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        int result = 0;
        if (bridge->queryStatus(f.position, problem) != 0)
            result = bridge->editQuery(f.position, items, int(extra));
        pop(count);
        return pushInt(result);
    }
    case 76:
    case 86:
    case 96: { // missed-page queries
        qint64 key, visit, plate;
        if ((status = argInt(count, 0, &key)) || (status = argInt(count, 1, &visit))
            || (status = argInt(count, 2, &plate)))
            return status;
        int result = 0;
        if (kind == 96) {
            result = bridge->anyMissedPageQuery(key, int(visit), int(plate));
        } else {
            if ((status = viewOnly(node, kind == 76 ? "unable to add query while in view-only mode"
                                                    : "unable to delete query while in view-only mode")))
                return status;
            if (refusedInGlobals(node))
                return EcInterpreterError;
            if (kind == 76) {
                QByteArray text, note;
                qint64 usage, refax;
                if ((status = argText(count, 3, &text)) || (status = argInt(count, 4, &usage))
                    || (status = argInt(count, 5, &refax)) || (status = argText(count, 6, &note)))
                    return status;
                if (bridge->recordAllowed(key, int(visit), int(plate)))
                    result = bridge->addMissedPageQuery(key, int(visit), int(plate), cleanText(text), int(usage),
                                                        int(refax), cleanText(note));
            } else if (bridge->recordAllowed(key, int(visit), int(plate))) {
                result = bridge->deleteMissedPageQuery(key, int(visit), int(plate));
            }
        }
        pop(count);
        return pushInt(result);
    }
    case 67:
    case 68:
    case 69: { // ztanyqc, ztresqc, ztunresqc
        if ((status = fieldArgument(node, arg(count, 0), &f)))
            return status;
        qint64 extra = 0;
        if (count > 1 && (status = argInt(count, 1, &extra)))
            return status;
        int s = 0;
        if (f.field) {
            if (f.position < 2) {
                report(node, "Field '%s' invalid for QC operations", f.def->symbol->name);
                return EcBadReference;
            }
            if (f.current) {
                s = bridge->queryStatus(f.position, int(extra));
            } else {
                const QByteArray line = queryLineFor(f.key, f.visit, f.plate, f.position, int(extra));
                if (!line.isEmpty())
                    s = line[0] == '0' ? 6 : (line[0] >= '1' && line[0] <= '9') ? line[0] - '0' : 0;
            }
        }
        int result = 0;
        if (kind == 67)
            result = s == 7 ? 0 : s;
        else if (kind == 68)
            result = (s >= 3 && s <= 5) ? s : 0;
        else
            result = (s == 1 || s == 2 || s == 6) ? s : 0;
        pop(count);
        return pushInt(result);
    }
    case 160: { // ztanyqc2
        if ((status = fieldArgument(node, arg(count, 0), &f)))
            return status;
        QByteArray text;
        if (f.field) {
            if (f.position < 2) {
                report(node, "Field '%s' invalid for QC operations", f.def->symbol->name);
                return EcBadReference;
            }
            text = f.current ? bridge->queryInfo(f.position)
                             : bridge->queryInfoOther(f.key, f.visit, f.plate, f.position, 0);
        }
        pop(count);
        return pushString(text);
    }
    case 95:
    case 161: { // ztqcinfo, ztqcinfo2
        if ((status = fieldArgument(node, arg(count, 0), &f, false)))
            return status;
        qint64 number, extra = 0;
        if ((status = argInt(count, 1, &number)))
            return status;
        if (count > 2 && (status = argInt(count, 2, &extra)))
            return status;
        QByteArray text;
        if (f.field) {
            if (kind == 95)
                partAt(queryLineFor(f.key, f.visit, f.plate, f.position, int(extra)), int(number), &text);
            else
                text = bridge->queryInfoOther(f.key, f.visit, f.plate, f.position, int(number));
        }
        pop(count);
        return pushString(text);
    }
    default:
        break;
    }
    (void)fieldText;
    return EcInterpreterError;
}

int reasonBuiltin(EcNode *node, int count)
{
    int status = 0;
    FieldArgument f;
    EcBridge *bridge = ecBridge();
    switch (node->kind) {
    case 117: { // ztaddreason
        if ((status = viewOnly(node, "unable to add reason while in view-only mode")))
            return status;
        if ((status = fieldArgument(node, arg(count, 0), &f)))
            return status;
        if (!f.field || !f.current) {
            report(node, "unable to add reason to variable '%s'", f.def->symbol->name);
            return EcBadReference;
        }
        QByteArray text;
        qint64 extra;
        if ((status = argText(count, 1, &text)) || (status = argInt(count, 2, &extra)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        const QByteArray result = bridge->addReason(f.position, cutCodePoints(cleanText(text), 500), int(extra));
        pop(count);
        return pushString(result);
    }
    case 121: { // ztanyreason
        if ((status = fieldArgument(node, arg(count, 0), &f)))
            return status;
        int result = 0;
        if (f.field) {
            if (f.position < 2) {
                report(node, "Field '%s' invalid for reason operations", f.def->symbol->name);
                return EcBadReference;
            }
            result = bridge->anyReason(f.key, f.visit, f.plate, f.position);
        }
        pop(count);
        return pushInt(result);
    }
    case 122: { // ztreasoninfo
        if ((status = fieldArgument(node, arg(count, 0), &f, false)))
            return status;
        qint64 number;
        if ((status = argInt(count, 1, &number)))
            return status;
        QByteArray text;
        if (f.field)
            partAt(bridge->reasonLine(f.key, f.visit, f.plate, f.position), int(number), &text);
        pop(count);
        return pushString(text);
    }
    default:
        return EcInterpreterError;
    }
}

int builtin(EcNode *node)
{
    const int kind = node->kind;
    if (kind >= 89 && kind <= 93) {
        // no host allows file built-ins, so they are refused before their arguments run
        report(node, "File operations not supported");
        return EcInterpreterError;
    }
    if (kind == 111 || kind == 112 || kind == 113 || kind == 134 || kind == 152 || kind == 140 || kind == 77
        || kind == 87 || kind == 123)
        return messageBuiltin(node);
    if (kind == 180 || kind == 181 || kind == 182)
        return dateParts(node);

    int count = 0;
    int status = evaluateArguments(node, &count);
    if (status)
        return status;
    EcBridge *bridge = ecBridge();
    qint64 a = 0, b = 0, c = 0, d = 0, e = 0;
    QByteArray s1, s2, s3, s4;
    FieldArgument f;
    switch (kind) {
    case 114: // make printable
        makePrintable(top());
        return 0;
    case 17:
    case 18: {
        const Entry &v = top();
        const bool emptyText = v.kind == KString && v.text.isEmpty();
        const bool result = kind == 17 ? (v.kind == KMissing || emptyText) : ((v.kind == KMissing && !v.coded) || emptyText);
        pop(1);
        return pushInt(result ? 1 : 0);
    }
    case 19:
    case 20: {
        const Entry &v = top();
        QByteArray text;
        if (v.kind == KMissing && v.coded) {
            text = v.text;
            QByteArray label;
            if (kind == 19 && missingCodeOf(v.text, &label))
                text = label;
        }
        pop(1);
        return pushString(text);
    }
    case 70: { // int
        if ((status = convert(top(), KInt)))
            return status;
        top().type = EcInt;
        return 0;
    }
    case 94: { // sqrt
        if ((status = convert(top(), KFloat)))
            return status;
        const float root = float(std::sqrt(top().f));
        pop(1);
        if (std::isfinite(root) && root == std::trunc(root) && std::fabs(root) < 9.0e18f)
            return pushInt(qint64(root));
        return pushFloat(double(root));
    }
    case 78: // ztlength
        if ((status = argText(count, 0, &s1)))
            return status;
        pop(count);
        return pushInt(codePoints(s1));
    case 80: // ztsubstr
        if ((status = argText(count, 0, &s1)) || (status = argInt(count, 1, &a)) || (status = argInt(count, 2, &b)))
            return status;
        pop(count);
        return pushString(substring(s1, a, b));
    case 83: { // ztgetfield
        if ((status = argText(count, 0, &s1)) || (status = argInt(count, 1, &a)) || (status = argText(count, 2, &s2)))
            return status;
        const char delimiter = s2.isEmpty() ? '|' : s2[0];
        const QList<QByteArray> parts = s1.split(delimiter);
        const qint64 n = a < 1 ? 1 : a;
        pop(count);
        return pushString(n <= parts.size() ? parts[int(n - 1)] : QByteArray(""));
    }
    case 81:
        return pushInt(ecToday(), EcDate);
    case 138: {
        const QTime now = Clock::currentTime();
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", now.hour(), now.minute(), now.second());
        return pushString(buffer);
    }
    case 131: { // datetostr
        const Entry v = arg(count, 0);
        if ((status = argText(count, 1, &s1)))
            return status;
        pop(count);
        if (v.type == EcDate && v.kind == KInt)
            return pushString(ecFormatDate(int(v.i), s1));
        return pushString("*");
    }
    case 132: // strtodate
        if ((status = argText(count, 0, &s1)) || (status = argText(count, 1, &s2)) || (status = argInt(count, 2, &a))
            || (status = argInt(count, 3, &b)))
            return status;
        pop(count);
        return pushDate(s1, s2, int(a), int(b));
    case 146: {
        static const char *const names[] = {"UNKNOWN", "PLATE_ENTER", "PLATE_EXIT", "FIELD_ENTER",
                                            "FIELD_EXIT", "OPEN_BINDER", "OPEN_STUDY"};
        const int t = context.triggerKind;
        return pushString(t >= 0 && t <= 6 ? names[t] : "unknown");
    }
    case 75:
        return pushInt(context.level);
    case 71:
    case 170:
    case 118:
    case 76:
    case 86:
    case 96:
    case 67:
    case 68:
    case 69:
    case 160:
    case 95:
    case 161:
        return queryBuiltin(node, count);
    case 117:
    case 121:
    case 122:
        return reasonBuiltin(node, count);
    case 129:
        if ((status = argInt(count, 0, &a)))
            return status;
        bridge->autoReason(int(a));
        pop(count);
        return 0;
    case 99:
    case 98:
    case 97: {
        if ((status = argInt(count, 0, &a)) || (status = argInt(count, 1, &b)) || (status = argInt(count, 2, &c)))
            return status;
        pop(count);
        if (kind == 99)
            return pushInt(recordStatus(bridge->recordLine(a, int(b), int(c))));
        const QByteArray line = recordLineFor(a, int(b), int(c));
        QByteArray part;
        const bool missed = recordStatus(line) == 1;
        if (kind == 98) {
            qint64 code = 0;
            if (missed && partAt(line, 7, &part))
                readInteger(part, &code);
            return pushInt(code);
        }
        if (missed)
            partAt(line, 8, &part);
        return pushString(part);
    }
    case 106: // ztillegal
        if ((status = fieldArgument(node, arg(count, 0), &f)) || (status = argInt(count, 1, &a)))
            return status;
        if (f.field)
            bridge->illegal(f.position, int(a));
        pop(count);
        return 0;
    case 116: { // ztlegal
        if ((status = fieldArgument(node, arg(count, 0), &f)))
            return status;
        int result = 1;
        if (f.field) {
            QByteArray text;
            result = partAt(recordLineFor(f.key, f.visit, f.plate), f.position, &text)
                         ? bridge->legal(f.plate, f.position, text)
                         : 0;
        }
        pop(count);
        return pushInt(result);
    }
    case 128: // ztaccess
        if ((status = fieldArgument(node, arg(count, 0), &f)) || (status = argInt(count, 1, &a)))
            return status;
        if (f.field && f.current)
            bridge->setAccess(f.position, int(a));
        pop(count);
        return 0;
    case 162: {
        if ((status = fieldArgument(node, arg(count, 0), &f)))
            return status;
        const QByteArray text = f.field && f.current ? bridge->accessInfo(f.position) : QByteArray("");
        pop(count);
        return pushString(text);
    }
    case 107:
    case 126: {
        if ((status = fieldArgument(node, arg(count, 0), &f)))
            return status;
        pop(count);
        if (!f.field)
            return 0;
        if (kind == 107) {
            bridge->moveTo(f.position);
            return 0;
        }
        return bridge->stay(f.position) == 1 ? EcExited : 0;
    }
    case 133:
        if ((status = argInt(count, 0, &a)) || (status = argText(count, 1, &s1)) || (status = argText(count, 2, &s2)))
            return status;
        bridge->need(int(a), s1, s2);
        pop(count);
        return 0;
    case 84: { // ztvarinfo, ztvarname
        if ((status = fieldArgument(node, arg(count, 0), &f)) || (status = argInt(count, 1, &a)))
            return status;
        if ((status = argText(count, 2, &s1)))
            return status;
        EcDefinition *def = f.def;
        auto text = [](const char *t) { return QByteArray(t ? t : ""); };
        QByteArray result;
        switch (a) {
        case 0: result = def->symbol->name; break;
        case 1: {
            static const char *const words[] = {"void", "number", "choice", "check", "string", "date", "vas", "time"};
            const int t = def->fieldType;
            result = t >= 1 && t <= 7 ? words[t] : "void";
            break;
        }
        case 2: result = text(def->format); break;
        case 3:
            if (f.field && f.current)
                partAt(context.entryRecord, f.position, &result);
            break;
        case 4: result = text(def->legal); break;
        case 5:
        case 44: {
            // the code text: digits a code, empty the first code, anything else none
            bool digits = !s1.isEmpty();
            for (char ch : s1)
                digits = digits && ch >= '0' && ch <= '9';
            const qint64 code = s1.isEmpty() ? -2 : digits ? s1.toLongLong() : -1;
            const EcCodeTable *table = def->codes;
            for (int k = 0; table && k < table->count; ++k) {
                const EcCode &entry = table->codes[k];
                if (code != -2 && (!entry.value || QByteArray(entry.value).toLongLong() != code
                                   || QByteArray(entry.value).isEmpty()))
                    continue;
                if (f.field)
                    result = bridge->fieldProperty(f.plate, f.position, a == 5 ? 5 : 6,
                                                   entry.value ? QByteArray(entry.value).toInt() : -1);
                if (result.isEmpty())
                    result = text(a == 5 ? entry.label : entry.text);
                break;
            }
            break;
        }
        case 6: result = formatInteger(def->fieldNumber + 1); break;
        case 7:
            if (f.field)
                partAt(recordLineFor(f.key, f.visit, f.plate), f.position, &result);
            break;
        case 8: result = text(def->description); break;
        case 9: result = text(def->alias); break;
        case 10: result = (def->flags & EcDefRequired) ? "Y" : "N"; break;
        case 11: result = text(def->help); break;
        case 12: result = (def->flags & EcDefEssential) ? "Y" : "N"; break;
        case 13: result = text(def->prompt); break;
        case 14: result = text(def->units); break;
        case 15: result = text(def->comment); break;
        case 17: result = formatInteger(def->moduleInstance); break;
        case 18: result = text(def->moduleName); break;
        case 19: result = text(def->moduleDescription); break;
        case 40: result = text(def->instruction); break;
        case 41: result = text(def->constantValue); break;
        case 42: result = text(def->skipCondition); break;
        case 43: result = formatInteger(def->skipTo); break;
        case 16: result = f.field ? bridge->accessInfo(f.position) : QByteArray(); break;
        default:
            if (a >= 20 && a <= 39 && f.field)
                result = bridge->fieldProperty(f.plate, f.position, int(a - 8), -1);
            else if (a > 44)
                result = "?";
        }
        if (f.field) {
            static const int properties[][2] = {{8, 0}, {11, 7}, {13, 2}, {14, 3}, {15, 4}, {19, 11}, {40, 8}};
            for (const auto &p : properties) {
                if (p[0] == a) {
                    const QByteArray host = bridge->fieldProperty(f.plate, f.position, p[1], -1);
                    if (!host.isEmpty())
                        result = host;
                }
            }
        }
        pop(count);
        return pushString(result);
    }
    case 120: { // ztplateinfo
        if ((status = argInt(count, 0, &a)) || (status = argInt(count, 1, &b)))
            return status;
        if (a < 1 || a > 511 || !ecPlateRow(int(a)).fields) {
            report(node, "Invalid plate number %lld specified", (long long)a);
            return EcBadReference;
        }
        const EcPlateRow &row = ecPlateRow(int(a));
        QByteArray result;
        if (b == 0) {
            result = bridge->plateProperty(int(a), 1);
            if (result.isEmpty())
                result = row.description ? row.description : "";
        } else if (b == 1) {
            result = formatInteger(row.slotCount);
        } else if (b == 2) {
            result = formatInteger(row.sqlCoding);
        } else if (b >= 3 && b <= 22) {
            result = bridge->plateProperty(int(a), int(b - 1));
        }
        pop(count);
        return pushString(result);
    }
    case 66: // ztlookup
        if ((status = argText(count, 0, &s1)) || (status = argText(count, 1, &s2)) || (status = argText(count, 2, &s3))
            || (status = argInt(count, 3, &a)))
            return status;
        pop(count);
        return pushString(bridge->lookup(s1, s2, s3, int(a)));
    case 88: // ztask
        if ((status = argText(count, 0, &s1)) || (status = argInt(count, 1, &a)) || (status = argText(count, 2, &s2))
            || (status = argText(count, 3, &s3)) || (status = argInt(count, 4, &b)) || (status = argInt(count, 5, &c)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        pop(count);
        return pushInt(bridge->ask(s1, int(a), s2, s3, int(b), int(c)));
    case 142: // ztcapture
        if ((status = argText(count, 0, &s1)) || (status = argText(count, 1, &s2)) || (status = argText(count, 2, &s3))
            || (status = argInt(count, 3, &a)) || (status = argInt(count, 4, &b)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        pop(count);
        return pushString(bridge->capture(s1, s2, s3, int(a), int(b)));
    case 151: // ztmail
        if ((status = argText(count, 0, &s1)) || (status = argText(count, 1, &s2)) || (status = argText(count, 2, &s3))
            || (status = argText(count, 3, &s4)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        pop(count);
        return pushInt(bridge->mail(s1, s2, s3, s4));
    case 150: { // ztmetastatus
        QList<QByteArray> texts;
        for (int i = 0; i < count; ++i) {
            QByteArray t;
            if ((status = argText(count, i, &t)))
                return status;
            texts.append(t);
        }
        if (refusedInGlobals(node))
            return EcInterpreterError;
        pop(count);
        return pushInt(bridge->metaStatus(texts));
    }
    case 130: { // zttrigger
        if ((status = argInt(count, 0, &a)) || (status = argInt(count, 1, &b)) || (status = argInt(count, 2, &c))
            || (status = argInt(count, 3, &d)) || (status = argInt(count, 4, &e)) || (status = argText(count, 5, &s1)))
            return status;
        qint64 extra;
        if ((status = argInt(count, 6, &extra)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        int result = 0;
        if (d <= 3 && e <= 7)
            result = bridge->trigger(a, int(b), int(c), int(d), int(e), s1, int(extra));
        pop(count);
        return pushInt(result);
    }
    case 127:
        if ((status = argInt(count, 0, &a)) || (status = argInt(count, 1, &b)))
            return status;
        // Taking a sequence number uses it up on the server.
        if (refusedInGlobals(node))
            return EcInterpreterError;
        pop(count);
        return pushString(bridge->getSeq(a, int(b)));
    case 124:
        if ((status = argInt(count, 0, &a)) || (status = argInt(count, 1, &b)) || (status = argInt(count, 2, &c)))
            return status;
        pop(count);
        return pushString(bridge->role(a, int(b), int(c)));
    case 141:
        if ((status = argInt(count, 0, &a)) || (status = argInt(count, 1, &b)) || (status = argInt(count, 2, &c))
            || (status = argInt(count, 3, &d)))
            return status;
        pop(count);
        return pushString(bridge->task(int(a), int(b), int(c), int(d)));
    case 145:
        if ((status = argInt(count, 0, &a)))
            return status;
        pop(count);
        return pushInt(bridge->center(a));
    case 190:
        if ((status = argInt(count, 0, &a)))
            return status;
        pop(count);
        return pushString(bridge->idToAlias(a));
    case 191:
        if ((status = argText(count, 0, &s1)))
            return status;
        pop(count);
        return pushInt(bridge->aliasToId(s1));
    case 85:
        if ((status = argText(count, 0, &s1)))
            return status;
        pop(count);
        return pushInt(bridge->tool(s1));
    case 143:
    case 173:
        if ((status = argText(count, 0, &s1)))
            return status;
        pop(count);
        return pushString(kind == 143 ? bridge->prefInfo(s1) : bridge->userInfo(s1));
    case 163:
        if ((status = argInt(count, 0, &a)) || (status = argInt(count, 1, &b)))
            return status;
        pop(count);
        return pushString(bridge->siteInfo(a, int(b)));
    case 164:
        if ((status = argInt(count, 0, &a)) || (status = argText(count, 1, &s1)))
            return status;
        pop(count);
        return pushString(bridge->protocol(a, s1));
    case 165:
        if ((status = argInt(count, 0, &a)) || (status = argInt(count, 1, &b)) || (status = argInt(count, 2, &c)))
            return status;
        pop(count);
        return pushString(bridge->visitInfo(a, int(b), int(c)));
    case 166:
        if ((status = argInt(count, 0, &a)) || (status = argInt(count, 1, &b)) || (status = argInt(count, 2, &c))
            || (status = argText(count, 3, &s1)) || (status = argInt(count, 4, &d)))
            return status;
        pop(count);
        return pushString(bridge->imageInfo(a, int(b), int(c), s1, int(d)));
    case 167:
        if ((status = argInt(count, 0, &a)))
            return status;
        pop(count);
        return pushString(bridge->studyInfo(int(a)));
    case 168:
        if ((status = argInt(count, 0, &a)) || (status = argInt(count, 1, &b)) || (status = argInt(count, 2, &c))
            || (status = argInt(count, 3, &d)))
            return status;
        pop(count);
        return pushString(bridge->pageInfo(a, int(b), int(c), int(d)));
    case 169: {
        if ((status = fieldArgument(node, arg(count, 0), &f)) || (status = argInt(count, 1, &a)))
            return status;
        const QByteArray text = f.def ? bridge->moduleInfo(f.field ? f.plate : 0, f.position, int(a)) : QByteArray("?");
        pop(count);
        return pushString(text);
    }
    case 135:
        if ((status = argText(count, 0, &s1)) || (status = argText(count, 1, &s2)) || (status = argInt(count, 2, &a)))
            return status;
        bridge->pref(s1, s2, int(a));
        pop(count);
        return 0;
    case 144:
    case 147: {
        if ((status = argText(count, 0, &s1)) || (status = argInt(count, 1, &a)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        const int answer = bridge->password(s1, int(a));
        pop(count);
        return pushInt(kind == 144 ? (answer == 1 ? 1 : 0) : answer);
    }
    case 148:
    case 149:
        if ((status = argText(count, 0, &s1)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        kind == 148 ? bridge->closeStudy(s1) : bridge->logout(s1);
        pop(count);
        return pushInt(0);
    case 136:
    case 137:
    case 79: {
        QByteArray text = kind == 136 ? bridge->mode() : kind == 137 ? bridge->view() : bridge->whoAmI();
        return pushString(text.isEmpty() ? QByteArray("unknown") : text);
    }
    case 119:
        return pushInt(bridge->direction());
    case 82: { // ztmatch
        if ((status = argText(count, 0, &s1)) || (status = argText(count, 1, &s2)) || (status = argText(count, 2, &s3)))
            return status;
        pop(count);
        return pushInt(ecMatch(s1, s2, s3));
    }
    default:
        break;
    }
    std::printf("UNKNOWN NODE %d '%s' (line %d)\n", node->kind, nodeName(node), node->line);
    return EcInterpreterError;
}

// --- statements -------------------------------------------------------------------------

int declarations(EcNode *node)
{
    int status = 0;
    for (EcDefinition *def = node->value.definitions; def; def = def->declarationLink)
        if ((status = pushBlank(def->valueType)))
            return status;
    for (EcDefinition *def = node->value.definitions; def; def = def->declarationLink)
        if (def->body && (status = evaluate(def->body)))
            return status;
    return 0;
}

int callFunction(EcNode *node)
{
    if (sp > kCallLimit) {
        report(node, "Interpreter Stack overflow");
        return EcInterpreterError;
    }
    int status = pushInt(0);
    if (status)
        return status;
    const int resultSlot = sp - 1;
    for (EcNode *a = node->a; a; a = a->next)
        if ((status = evaluateOne(a)))
            return status;
    const int savedFp = fp;
    fp = sp;
    EcDefinition *def = node->value.definition;
    if (context.traceLevel >= 2)
        trace(node, "calling function '%s'", nodeName(node));
    ++depth;
    status = def ? evaluate(def->body) : EcInterpreterError;
    --depth;
    if (status != EcReturned) {
        if (status == 0) {
            report(node, "Interpreter error: Wrong data type on stack");
            status = EcInterpreterError;
        }
        return status;
    }
    if (context.traceLevel >= 2)
        trace(node, "returned from '%s'", nodeName(node));
    stack[resultSlot] = top();
    pop(sp - resultSlot - 1);
    fp = savedFp;
    return 0;
}

int whileLoop(EcNode *node)
{
    ++depth;
    if (context.traceLevel >= 5)
        trace(node, "begin WHILE loop");
    int status = 0;
    for (;;) {
        if ((status = evaluateOperand(node->a)) || (status = convert(top(), KBool)))
            break;
        const bool go = top().i != 0;
        pop(1);
        if (!go)
            break;
        status = evaluate(node->c);
        if (status == 0 || status == EcContinued) {
            status = 0;
            continue;
        }
        if (status == EcBroke)
            status = 0;
        break;
    }
    --depth;
    return status;
}

int ifStatement(EcNode *node)
{
    int status = evaluateOperand(node->a);
    if (status || (status = convert(top(), KBool)))
        return status;
    const bool chosen = top().i != 0;
    pop(1);
    if (context.traceLevel >= 5)
        trace(node, chosen ? "in IF statement" : "in ELSE statement");
    ++depth;
    status = evaluate(chosen ? node->b : node->c);
    --depth;
    return status;
}

int evaluateNode(EcNode *node)
{
    currentNode = node;
    switch (node->kind) {
    case EcKindAssign:
        return assign(node);
    case EcKindGt:
    case EcKindGe:
    case EcKindLt:
    case EcKindLe:
    case EcKindEq:
    case EcKindNe:
        return comparison(node);
    case EcKindAdd:
    case EcKindSub:
    case EcKindMul:
    case EcKindDiv:
    case EcKindMod:
        return arithmetic(node);
    case EcKindAnd:
    case EcKindOr:
        return logical(node);
    case EcKindNegate: {
        int status = evaluate(node->a);
        if (status)
            return status;
        Entry &v = top();
        if (v.kind == KInt)
            v.i = qint64(0 - quint64(v.i));
        else if (v.kind == KFloat)
            v.f = -v.f;
        else if (v.kind != KMissing) {
            report(node, "Interpreter Error: Bad type %d in unary operation", v.kind);
            return EcConversionError;
        }
        return 0;
    }
    case EcKindNot: {
        int status = evaluate(node->a);
        if (status || (status = convert(top(), KBool)))
            return status;
        top().i = top().i ? 0 : 1;
        return 0;
    }
    case EcKindPower:
        return power(node);
    case EcKindConst:
        return pushInt(node->value.integer);
    case EcKindFloat:
        return pushFloat(node->value.real);
    case EcKindString:
        return pushString(node->value.text ? QByteArray(node->value.text) : QByteArray(""));
    case EcKindVariable:
        return variableReference(node);
    case EcKindGroupElement:
        return groupElement(node);
    case EcKindFieldWithKeys:
        return fieldWithKeys(node);
    case EcKindCurrentKey:
        return pushInt(context.subjectKey);
    case EcKindCurrentPlate:
        return pushInt(context.plate);
    case EcKindCurrentVisit:
        return pushInt(context.visit);
    case EcKindCurrentField:
        return pushInt(context.field + 1);
    case EcKindFieldByNumber:
        return fieldByNumber(node);
    case EcKindFieldAtKeys:
        return fieldAtKeys(node);
    case EcKindRvalue: {
        const int status = evaluate(node->a);
        return status ? status : fetch(node);
    }
    case EcKindModuleSelector:
        return moduleSelector(node);
    case EcKindWhile:
        return whileLoop(node);
    case EcKindDeclarations:
        return declarations(node);
    case EcKindIf:
        return ifStatement(node);
    case EcKindBreak:
        return EcBroke;
    case EcKindContinue:
        return EcContinued;
    case EcKindReturn: {
        const int status = evaluate(node->a);
        return status ? status : EcReturned;
    }
    case EcKindExit:
        return EcExited;
    case EcKindCall:
        return callFunction(node);
    case EcKindExpression: {
        const int status = evaluate(node->a);
        if (status)
            return status;
        pop(1);
        return 0;
    }
    case 75:
        return pushInt(context.level);
    case EcKindNull:
    case EcKindFree:
        std::printf("UNKNOWN NODE %d '%s' (line %d)\n", node->kind, nodeName(node), node->line);
        return EcInterpreterError;
    default:
        return builtin(node);
    }
}

void dumpStack()
{
    static const char *const kindWords[] = {"???????", "int    ", "float  ", "string ",
                                            "addr   ", "missing", "bool   "};
    static const char *const typeWords[] = {"void  ", "number", "choice", "check ", "string ",
                                            "date  ", "vas   ", "time  ", "edit  "};
    for (int index = 0; index < sp; ++index) {
        if (index == globals)
            trace(nullptr, "        ----------end of globals----------");
        const Entry &e = stack[index];
        if (e.kind < 0 || e.kind > KBool) {
            std::printf("ERROR\n");
            continue;
        }
        const char *typeWord = e.type >= 0 && e.type <= 8 ? typeWords[e.type] : "void  ";
        QByteArray value;
        switch (e.kind) {
        case KInt:
        case KBool:
            value = formatInteger(e.i);
            break;
        case KFloat:
            value = formatReal(e.f);
            break;
        case KString:
            value = QByteArray::number(quintptr(e.text.constData()) & 0xffffffffu, 16).toUpper() + " '" + e.text + "'";
            break;
        case KAddress:
            if (e.def) {
                const char *name = e.def->symbol ? e.def->symbol->name : "";
                value = formatInteger(e.i) + "," + QByteArray::number(e.def->plate) + "," + QByteArray::number(e.visit)
                        + "," + QByteArray::number(e.def->flags) + " (";
                if (e.def->moduleName && *e.def->moduleName)
                    value += QByteArray(e.def->moduleName) + "[" + QByteArray::number(e.def->moduleInstance) + "]." + name;
                else
                    value += name;
                value += ")";
            }
            break;
        case KMissing:
            value = QByteArray::number(quintptr(e.text.constData()) & 0xffffffffu, 16).toUpper() + " '"
                    + (e.coded ? e.text : QByteArray("BLANK")) + "'";
            break;
        default:
            break;
        }
        trace(nullptr, "         stack %3d:%s:%s:%s", index, kindWords[e.kind], typeWord, value.constData());
    }
}

int evaluate(EcNode *node)
{
    if (++nesting > kMaxNesting) {
        --nesting;
        report(node, "Interpreter Stack overflow");
        return EcInterpreterError;
    }
    int status = 0;
    for (; node; node = node->next) {
        if (++instructions > kEcInstructionLimit) {
            report(node, "Instruction count limit exceeded");
            status = EcInstructionLimit;
            break;
        }
        status = evaluateNode(node);
        if (context.traceLevel > 8) {
            trace(node, "  opcode '%s' (line=%d), sp=%d, fp=%d\n", nodeName(node), node->line, sp, fp);
            dumpStack();
        }
        if (status)
            break;
    }
    --nesting;
    return status;
}

// --- runs -----------------------------------------------------------------------------------

bool nameCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '@' || c == '_';
}

struct ParsedArgument
{
    bool isString = false;
    QByteArray text;
};

// Parses "(1, -2.5, \"x\")"; returns 0 or the status 1 or 2.
int parseArguments(const QByteArray &text, QList<ParsedArgument> *out)
{
    if (text.isEmpty() || text == "(")
        return 0;
    if (text[0] != '(')
        return EcBadReference;
    int i = 1;
    const int n = int(text.size());
    bool begun = false, afterComma = false;
    ParsedArgument current;
    enum { None, Number, NumberBlanks, String } state = None;
    bool dot = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (state == String) {
            if (c == '\\' && i + 1 < n) {
                current.text += text[++i];
            } else if (c == '"') {
                state = NumberBlanks; // nothing but separators may follow
                current.isString = true;
            } else {
                current.text += c;
            }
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
            current.text += c;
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
            current.text += c;
            continue;
        }
        return EcBadReference;
    }
    return begun || afterComma || state == String ? EcBadReference : 0;
}

int pushArgument(const ParsedArgument &a, int type)
{
    if (a.isString || type == EcStringType || type == -1)
        return pushString(a.text);
    if (type == EcDate)
        return pushDate(a.text, studyDateFormat(), 1940, 0);
    if (type == EcTime)
        return pushTime(a.text, QByteArray());
    if (a.text.contains('.'))
        return pushFloat(readReal(a.text), type);
    qint64 value = 0;
    if (!readInteger(a.text, &value))
        return convertError(KString, KInt);
    return pushInt(value, type);
}

// Edits found before, while the symbol table has not changed since.
struct EditCache
{
    quint64 generation = 0;
    bool valid = false;
    QHash<QByteArray, EcDefinition *> edits;
} editCache;

EcDefinition *editDefinition(const QByteArray &name)
{
    const quint64 generation = ecSymbolGeneration();
    if (!editCache.valid || editCache.generation != generation) {
        editCache.edits.clear();
        editCache.generation = generation;
        editCache.valid = true;
    }
    const auto cached = editCache.edits.constFind(name);
    if (cached != editCache.edits.constEnd())
        return cached.value();
    EcSymbol *symbol = lookupSymbol(name.constData(), 0, false);
    if (!symbol)
        return nullptr;
    for (EcDefinition *def = symbol->definitions; def; def = def->next) {
        if ((def->flags & EcDefEdit) && (def->flags & EcDefDefined)) {
            editCache.edits.insert(name, def);
            return def;
        }
    }
    return nullptr;
}

// The edit a call text names, kept for texts the host hands in again and again.
// A slot holds a reference to its text: while it does, no other text can take
// that storage, and a change to the text detaches it, so the same storage
// means the same text.
struct PreparedCall
{
    QByteArray text;
    quint64 generation = 0;
    EcDefinition *def = nullptr;
    int cut = 0;
};
constexpr int kPreparedCallSlots = 4096;
PreparedCall preparedCalls[kPreparedCallSlots];

bool sameCallText(QByteArray &kept, const QByteArray &call);

// Two slots a text may sit in; the one that holds it, else the one to fill.
PreparedCall *preparedCallSlot(const QByteArray &call)
{
    // Only read: texts over borrowed storage (no allocation of their own) are not kept.
    const auto &data = const_cast<QByteArray &>(call).data_ptr();
    if (!data.isMutable())
        return nullptr;
    const quint64 mixed = (quint64(quintptr(call.constData())) >> 3) * 0x9E3779B97F4A7C15ull;
    const int first = int(mixed >> 52) % kPreparedCallSlots;
    PreparedCall *slot = &preparedCalls[first];
    PreparedCall *other = &preparedCalls[(first + 1) % kPreparedCallSlots];
    if (sameCallText(slot->text, call))
        return slot;
    if (sameCallText(other->text, call) || (!slot->text.isNull() && other->text.isNull()))
        return other;
    return slot;
}

bool sameCallText(QByteArray &kept, const QByteArray &call)
{
    return kept.data_ptr().isSharedWith(const_cast<QByteArray &>(call).data_ptr())
           && kept.constData() == call.constData() && kept.size() == call.size();
}

void unwindToGlobals()
{
    while (sp > globals)
        clearEntry(stack[--sp]);
    fp = globals;
}

int evaluateGlobalsHook(EcNode *node)
{
    for (int i = 0; i < sp; ++i)
        clearEntry(stack[i]);
    sp = fp = globals = 0;
    instructions = depth = nesting = 0;
    inGlobals = true;
    if (context.traceLevel >= 9)
        trace(nullptr, "### GLOBALS SETUP ###");
    const int status = evaluate(node);
    inGlobals = false;
    globals = sp;
    fp = sp;
    return status;
}

int traceLevelHook()
{
    return context.traceLevel;
}

} // namespace

EcRunContext &ecRunContext()
{
    return context;
}

void ecInstallInterpreter()
{
    EcInterpreterHooks hooks;
    hooks.evaluateGlobals = evaluateGlobalsHook;
    hooks.traceLevel = traceLevelHook;
    ecSetInterpreterHooks(hooks);
}

int ecCompileStudy(const EcSchemaSource &study, const QByteArray &tokens)
{
    ecInstallInterpreter();
    ecReleaseAll();
    enterStudySchema(study);
    ecResetMessageCounts();
    if (tokens.isEmpty()) {
        ecError("Study without edit check defined.");
        return ecErrorCount();
    }
    compileEditChecks(tokens);
    return ecErrorCount();
}

int ecRunEdit(const QByteArray &call)
{
    // A host service called from a built-in must not start another run on the one stack.
    if (running || inGlobals) {
        report(nullptr, "Edit check %s cannot run while another edit check runs", call.left(64).constData());
        return EcInterpreterError;
    }
    struct Running
    {
        Running() { running = true; }
        ~Running() { running = false; }
    } guard;
    int cut = 0;
    EcDefinition *def = nullptr;
    PreparedCall *prepared = preparedCallSlot(call);
    const quint64 generation = ecSymbolGeneration();
    if (prepared && prepared->def && prepared->generation == generation && sameCallText(prepared->text, call)) {
        cut = prepared->cut;
        def = prepared->def;
    } else {
        while (cut < call.size() && nameCharacter(call[cut]))
            ++cut;
        const QByteArray name = cut == call.size() ? call : call.left(cut);
        def = editDefinition(name);
        if (!def) {
            report(nullptr, "Edit Check '%s' does not exist", name.constData());
            return EcNoSuchEdit;
        }
        if (prepared)
            *prepared = {call, generation, def, cut};
    }
    if (context.traceLevel >= 1)
        trace(nullptr, "starting '%s'", call.constData());
    depth = 0;
    instructions = 0;
    nesting = 0;
    unwindToGlobals();
    ecBridge()->autoReason(1);
    QList<ParsedArgument> arguments;
    int status = cut < call.size() ? parseArguments(call.mid(cut), &arguments) : 0;
    if (status) {
        report(nullptr, "Edit check %s has a bad argument list", call.left(cut).constData());
        return status;
    }
    for (int k = int(arguments.size()) - 1; k >= 0 && !status; --k) {
        const int type = k < def->argumentCount && k < kEcMaxParameterTypes ? def->parameterTypes[k] : -1;
        status = pushArgument(arguments[k], type);
    }
    if (!status) {
        fp = sp;
        if (arguments.size() != def->argumentCount) {
            report(nullptr, "Edit check %s has wrong number of arguments", call.left(cut).constData());
            status = EcConversionError;
        } else {
            status = evaluate(def->body);
        }
    }
    unwindToGlobals();
    if (context.traceLevel >= 1)
        trace(nullptr, "finished '%s'", call.constData());
    return status;
}

int ecRunCallList(const QByteArray &calls)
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
        recordCache.valid = false;
        queryCache.valid = false;
        const int status = ecRunEdit(call);
        if (status != 0 && status != EcReturned)
            return status;
    }
    return 0;
}

bool ecEditExists(const QByteArray &name)
{
    return editDefinition(name) != nullptr;
}

void ecReleaseAll()
{
    for (int i = 0; i < sp; ++i)
        clearEntry(stack[i]);
    sp = fp = globals = 0;
    recordCache.valid = false;
    queryCache.valid = false;
    lineIndex = LineIndex();
    releaseEditChecks();
    if (context.traceLevel > 0)
        std::printf("\n\nNode memory freed: %d nodes available.\n", ecFreeNodeCount());
}

int ecStackPointer()
{
    return sp;
}

int ecInterpreterGlobalsCount()
{
    return globals;
}

bool ecInGlobalsSetup()
{
    return inGlobals;
}
