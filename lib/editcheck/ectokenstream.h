#pragma once

#include <QByteArray>
#include <QtGlobal>

struct EcSymbol;

// Parser tokens returned by the token reader. Character tokens are their
// character code (1 to 255); the valued tokens and every keyword and built-in
// have identities of their own: keyword code N of the stream is EcTokKeyword + N.
enum EcToken {
    EcTokEnd = 0,
    EcTokStringConst = 300,
    EcTokIntConst = 301,
    EcTokFloatConst = 302,
    EcTokIdentifier = 303,
    EcTokKeyword = 1000
};

// Stream codes of the keywords the parser names directly.
enum EcStreamCode {
    EcCodeNewline = 1,
    EcCodeLine = 2,
    EcCodeSource = 3,
    EcCodeString = 4,
    EcCodeLe = 5,
    EcCodeGe = 6,
    EcCodeNe = 7,
    EcCodeEq = 8,
    EcCodeAnd = 9,
    EcCodeOr = 10,
    EcCodeWhile = 11,
    EcCodeContinue = 12,
    EcCodeBreak = 13,
    EcCodeReturn = 14,
    EcCodeIf = 15,
    EcCodeElse = 16,
    EcCodeExit = 17,
    EcCodeFormat = 18,
    EcCodeGroup = 19,
    EcCodeInt32 = 76,
    EcCodeFloat = 77,
    EcCodeIdentifier = 78,
    EcCodeCharacter = 79,
    EcCodeDirection = 94,
    EcCodeInt8 = 97,
    EcCodeDateParse = 119,
    EcCodeDateFormat = 120,
    EcCodeInt64 = 154,
    EcCodeLast = 312
};

constexpr int ecKeywordToken(int code)
{
    return EcTokKeyword + code;
}

union EcTokenValue {
    qint64 integer;
    double real;
    char *text; // string constant, owned by whoever takes the token
    EcSymbol *symbol;
};

struct EcSourcePosition
{
    int line = 0;
    const char *source = "<>";
};

void tokenStreamReset(const char *data, int length);
int tokenStreamNext();
EcTokenValue &tokenStreamValue();

// Line and source name given to new syntax-tree nodes: those of the last token read.
EcSourcePosition &ecNodePosition();
int tokenStreamLine();
const char *tokenStreamSource();
// Line and source of the reader back to the start of a process (for tests).
void tokenStreamResetPosition();

// Spelling of a keyword code as the syntax-error messages show it; nullptr for
// codes without one (the valued tokens and the three built-ins known only by code).
const char *ecKeywordSpelling(int code);
