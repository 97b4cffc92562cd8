// Built-ins of the edit-check interpreter on texts, numbers and missing values,
// and the message built-ins.
#include "editcheck/ecinterpreter.h"

#include "editcheck/ecbridge.h"
#include "editcheck/ecbuiltin.h"
#include "editcheck/ecmatch.h"
#include "editcheck/ecmessages.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecrecordtext.h"
#include "editcheck/ecsymbol.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

QByteArray substring(const QByteArray &text, qint64 start, qint64 count)
{
    const qint64 length = ecCodePoints(text);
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

// A message item as the message built-ins join it; false when it adds nothing.
bool joinItem(const EcValue &e, QByteArray *out)
{
    switch (e.kind) {
    case EcKindInteger:
    case EcKindTruth:
        *out = QByteArray::number(e.integer);
        return true;
    case EcKindReal:
        *out = ecFormatFixed(e.real);
        return true;
    case EcKindText:
        *out = ecBytes(e.text);
        return true;
    case EcKindAddress: {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "[%lld,%d,%d,%u]", (long long)e.integer,
                      e.definition ? e.definition->plate : 0, e.visit, e.definition ? e.definition->flags : 0u);
        *out = buffer;
        return true;
    }
    case EcKindMissing:
        if (e.coded) {
            *out = "*";
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool badProgramName(const QByteArray &name)
{
    if (name.isEmpty())
        return true;
    for (char c : name) {
        if (std::strchr("/ |`$;&*<>\n\r\v\a\f", c) && c != '\0')
            return true;
    }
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

} // namespace

bool EcInterpreter::refusedInGlobals(const EcNode *node)
{
    if (!m_inGlobals)
        return false;
    report(node, "'%s' may not be used while global variables are initialised", node->name ? node->name : "");
    return true;
}

int EcInterpreter::textBuiltin(const EcNode *, int kind, int count)
{
    int status = 0;
    qint64 a = 0, b = 0;
    QByteArray s1, s2, s3;
    switch (kind) {
    case EcBuiltinPrintable:
        makePrintable(top());
        return 0;
    case EcBuiltinMissing:
    case EcBuiltinBlank: {
        const EcValue &v = top();
        const bool emptyText = v.kind == EcKindText && v.text->size == 0;
        const bool result = kind == EcBuiltinMissing ? (v.kind == EcKindMissing || emptyText)
                                                     : ((v.kind == EcKindMissing && !v.coded) || emptyText);
        pop(1);
        return pushInteger(result ? 1 : 0);
    }
    case EcBuiltinMissingValue:
    case EcBuiltinMissingCode: {
        const EcValue &v = top();
        QByteArray text;
        if (v.kind == EcKindMissing && v.coded) {
            text = ecBytes(v.text);
            QByteArray label;
            if (kind == EcBuiltinMissingValue && isMissingCode(text, &label))
                text = label;
        }
        pop(1);
        return pushBytes(text);
    }
    case EcBuiltinInteger:
        if ((status = convert(top(), EcKindInteger)))
            return status;
        top().type = EcInt;
        return 0;
    case EcBuiltinSquareRoot: {
        if ((status = convert(top(), EcKindReal)))
            return status;
        const float root = float(std::sqrt(top().real));
        pop(1);
        if (std::isfinite(root) && root == std::trunc(root) && std::fabs(root) < 9.0e18f)
            return pushInteger(qint64(root));
        return pushReal(double(root));
    }
    case EcBuiltinLength:
        if ((status = argumentText(count, 0, &s1)))
            return status;
        pop(count);
        return pushInteger(ecCodePoints(s1));
    case EcBuiltinSubstring:
        if ((status = argumentText(count, 0, &s1)) || (status = argumentInteger(count, 1, &a))
            || (status = argumentInteger(count, 2, &b)))
            return status;
        pop(count);
        return pushBytes(substring(s1, a, b));
    case EcBuiltinGetField: {
        if ((status = argumentText(count, 0, &s1)) || (status = argumentInteger(count, 1, &a))
            || (status = argumentText(count, 2, &s2)))
            return status;
        const char delimiter = s2.isEmpty() ? '|' : s2[0];
        const QList<QByteArray> parts = s1.split(delimiter);
        const qint64 n = a < 1 ? 1 : a;
        pop(count);
        return pushBytes(n <= parts.size() ? parts[int(n - 1)] : QByteArray(""));
    }
    case EcBuiltinMatch:
        if ((status = argumentText(count, 0, &s1)) || (status = argumentText(count, 1, &s2))
            || (status = argumentText(count, 2, &s3)))
            return status;
        pop(count);
        return pushInteger(ecMatch(s1, s2, s3));
    default:
        return EcInterpreterError;
    }
}

// Items are on the stack from the last (deepest) to the first (on top).
int EcInterpreter::messageBuiltin(const EcNode *node, int kind, int count)
{
    if (kind == EcBuiltinExecute)
        return execute(node, count);
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        QByteArray item;
        if (joinItem(top(i), &item))
            text += item;
    }
    pop(count);
    switch (kind) {
    case EcBuiltinDebug:
        if (m_context.traceLevel >= 1)
            m_bridge->message(EcMessageTrace, text);
        return 0;
    case EcBuiltinSystem:
        return pushInteger(2);
    case EcBuiltinRun:
        return pushText(ecEmptyText());
    default:
        m_bridge->message(kind, text);
        return 0;
    }
}

int EcInterpreter::execute(const EcNode *node, int count)
{
    // items: the program on top, the arguments below it
    const int status = convert(top(), EcKindText);
    if (status)
        return status;
    const QByteArray program = ecBytes(top().text);
    if (badProgramName(program)) {
        m_bridge->message(EcMessageError, "Error: Invalid program name");
        return EcInterpreterError;
    }
    QByteArray arguments;
    for (int i = 1; i < count; ++i) {
        QByteArray item;
        if (!joinItem(top(i), &item))
            continue;
        if (!arguments.isEmpty())
            arguments += ' ';
        arguments += item;
    }
    for (char &c : arguments) {
        if (c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\a')
            c = ' ';
    }
    if (badParameters(arguments)) {
        m_bridge->message(EcMessageError, "Error: Invalid parameters");
        return EcInterpreterError;
    }
    if (refusedInGlobals(node))
        return EcInterpreterError;
    const QByteArray output = m_bridge->execute(program, arguments);
    pop(count);
    return pushBytes(output);
}
