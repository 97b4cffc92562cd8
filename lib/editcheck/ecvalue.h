#pragma once

#include <QByteArray>
#include <QtGlobal>

struct EcDefinition;

// An immutable text of the edit-check language. Texts made while edit checks
// run are shared by a reference count of their run (one thread); the texts of
// the compiled program are never counted, so runs on several threads can share
// them.
struct EcText
{
    int references; // negative: a constant of the compiled program
    int size;
    char data[1];   // size bytes and a NUL
};

// A new text with one reference.
EcText *ecNewText(const char *data, qsizetype size);
inline EcText *ecNewText(const QByteArray &bytes)
{
    return ecNewText(bytes.constData(), bytes.size());
}
// A text that is never counted nor freed while the process lives (compiled constants).
EcText *ecConstantText(const char *data, qsizetype size);
void ecFreeConstantText(EcText *text);
// The constant empty text.
EcText *ecEmptyText();

inline void ecRetain(EcText *text)
{
    if (text->references >= 0)
        ++text->references;
}

void ecFreeText(EcText *text);

inline void ecRelease(EcText *text)
{
    if (text->references >= 0 && --text->references == 0)
        ecFreeText(text);
}

inline QByteArray ecBytes(const EcText *text)
{
    return QByteArray(text->data, text->size);
}

// Value kinds of stack entries; the names are those of the language's messages.
enum EcValueKind : quint8 {
    EcKindVoidValue = 0,
    EcKindInteger = 1,
    EcKindReal = 2,
    EcKindText = 3,
    EcKindAddress = 4,
    EcKindMissing = 5,
    EcKindTruth = 6
};

const char *ecValueKindName(int kind);

// One entry of the value stack: a plain slot. An entry of kind text, or a
// missing value with a code, holds one reference to its text; the interpreter
// copies and drops entries through the functions below.
struct EcValue
{
    quint8 kind = EcKindVoidValue;
    quint8 type = 0;     // EcValueType
    bool coded = false;  // missing value: carries a code (possibly empty: the record is absent)
    qint32 visit = 0;    // variable address: visit
    union {
        qint64 integer;  // integers, dates, times; a variable address's subject key
        double real;
        EcText *text;    // text, or a missing value's code
    };
    const EcDefinition *definition = nullptr; // variable address
    EcValue()
        : integer(0)
    {
    }
};

inline bool ecHoldsText(const EcValue &value)
{
    return value.kind == EcKindText || (value.kind == EcKindMissing && value.coded);
}

inline void ecClear(EcValue &value)
{
    if (ecHoldsText(value))
        ecRelease(value.text);
    value.kind = EcKindVoidValue;
    value.coded = false;
}

inline void ecCopy(EcValue &to, const EcValue &from)
{
    if (&to == &from)
        return;
    if (ecHoldsText(from))
        ecRetain(from.text);
    if (ecHoldsText(to))
        ecRelease(to.text);
    to = from;
}

inline void ecSetInteger(EcValue &value, qint64 number, int type)
{
    ecClear(value);
    value.kind = EcKindInteger;
    value.integer = number;
    value.type = quint8(type);
}

inline void ecSetReal(EcValue &value, double number, int type)
{
    ecClear(value);
    value.kind = EcKindReal;
    value.real = number;
    value.type = quint8(type);
}

// Takes over the reference of text.
inline void ecSetText(EcValue &value, EcText *text, int type)
{
    ecClear(value);
    value.kind = EcKindText;
    value.text = text;
    value.type = quint8(type);
}

inline void ecSetBlank(EcValue &value, int type)
{
    ecClear(value);
    value.kind = EcKindMissing;
    value.type = quint8(type);
}

// Takes over the reference of code.
inline void ecSetCoded(EcValue &value, EcText *code, int type)
{
    ecClear(value);
    value.kind = EcKindMissing;
    value.coded = true;
    value.text = code;
    value.type = quint8(type);
}

// Numbers read and written the same way whatever the process locale.

// The decimal integer prefix (blanks and a sign allowed; no digits give 0). A
// prefix beyond 64 bits gives the nearest 64-bit integer, as the C library's
// strtoll does.
qint64 ecReadInteger(const char *text, qsizetype size);
// The decimal floating number at the start of the text (blanks and a sign
// allowed); 0 when there is none.
double ecReadReal(const char *text, qsizetype size);
// Floating numbers become integers truncated toward zero to 32 bits; values
// outside that range give the smallest 32-bit integer (as the conversion of the
// checks' original machines does), and the result is widened to 64 bits.
qint64 ecRealToInteger(double value);
