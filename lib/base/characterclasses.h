#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// Unicode character classes (as Unicode 6.0 assigned them) and UTF-8 text
// functions by character, used by the edit-check string built-ins and the
// subject alias rules. A character of a UTF-8 text is a byte outside
// 0x80..0xBF together with the continuation bytes that follow it; zero-terminated
// texts end at their first zero byte.

enum class CharacterClass : quint32 {
    None = 0,
    UpperCaseLetter = 1,
    LowerCaseLetter = 2,
    Punctuation = 3,
    WhiteSpace = 4,
    Number = 5,
    Symbol = 6,
};

struct CharacterClassRow
{
    quint32 codePoint;
    quint32 characterClass;
    quint32 caseCounterpart;
};

// The constant table, ascending by code point.
const CharacterClassRow *characterClassTable();
int characterClassTableSize();

// The class of a code point; a negative value (a byte of 0x80 or above read as
// a signed char) has none.
CharacterClass characterClassOf(qint32 codePoint);

bool isLetterOrNumber(qint32 codePoint);
bool isPunctuationOrSymbol(qint32 codePoint);
bool isWhiteSpaceChar(qint32 codePoint);
// The lower-case counterpart of an upper-case letter; any other code point unchanged.
qint32 toLowerChar(qint32 codePoint);

int utf8Length(const char *text);
// Cuts the text in place after limit characters; a limit of 0 or less empties it.
void truncateUtf8(char *text, int limit);
// Whole characters from start (0-based) for length characters; negative values count as 0.
QByteArray utf8Substring(const char *text, int start, int length);
// The code points of the text followed by one 0 element. Decoding stops at the
// first sequence whose continuation bytes are missing; the rest stays 0.
std::vector<quint32> decodeUtf8(const char *text);
// The same for a text of a known size that need not be zero-terminated; never
// reads beyond size bytes.
std::vector<quint32> decodeUtf8(const char *text, qsizetype size);
