#include "base/characterclasses.h"

#include <algorithm>
#include <cstring>

namespace {

const CharacterClassRow kTable[] = {
#include "base/characterclasstable.inc"
};

constexpr int kTableSize = int(sizeof(kTable) / sizeof(kTable[0]));

const CharacterClassRow *findRow(qint32 codePoint)
{
    // Compared unsigned, so a negative value lies above every row.
    const quint32 key = quint32(codePoint);
    const CharacterClassRow *end = kTable + kTableSize;
    const CharacterClassRow *row = std::lower_bound(
        kTable, end, key, [](const CharacterClassRow &r, quint32 k) { return r.codePoint < k; });
    return (row != end && row->codePoint == key) ? row : nullptr;
}

bool isContinuationByte(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}

} // namespace

const CharacterClassRow *characterClassTable()
{
    return kTable;
}

int characterClassTableSize()
{
    return kTableSize;
}

CharacterClass characterClassOf(qint32 codePoint)
{
    const CharacterClassRow *row = findRow(codePoint);
    return row ? CharacterClass(row->characterClass) : CharacterClass::None;
}

bool isLetterOrNumber(qint32 codePoint)
{
    const CharacterClass c = characterClassOf(codePoint);
    return c == CharacterClass::UpperCaseLetter || c == CharacterClass::LowerCaseLetter
        || c == CharacterClass::Number;
}

bool isPunctuationOrSymbol(qint32 codePoint)
{
    const CharacterClass c = characterClassOf(codePoint);
    return c == CharacterClass::Punctuation || c == CharacterClass::Symbol;
}

bool isWhiteSpaceChar(qint32 codePoint)
{
    return characterClassOf(codePoint) == CharacterClass::WhiteSpace;
}

qint32 toLowerChar(qint32 codePoint)
{
    const CharacterClassRow *row = findRow(codePoint);
    if (row && row->characterClass == quint32(CharacterClass::UpperCaseLetter) && row->caseCounterpart != 0)
        return qint32(row->caseCounterpart);
    return codePoint;
}

int utf8Length(const char *text)
{
    if (!text)
        return 0;
    int count = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        if (!isContinuationByte(*p))
            ++count;
    }
    return count;
}

void truncateUtf8(char *text, int limit)
{
    if (!text || !*text)
        return;
    unsigned char *p = reinterpret_cast<unsigned char *>(text);
    int passed = 0;
    while (passed < limit && *p) {
        if (!isContinuationByte(*p))
            ++passed;
        ++p;
        while (*p && isContinuationByte(*p))
            ++p;
    }
    *p = 0;
}

QByteArray utf8Substring(const char *text, int start, int length)
{
    start = qMax(start, 0);
    length = qMax(length, 0);
    if (!text || length == 0)
        return QByteArray("");

    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    const unsigned char *begin = nullptr;
    int index = -1;
    for (; *p; ++p) {
        if (isContinuationByte(*p))
            continue;
        ++index;
        if (index == start)
            begin = p;
        if (qint64(index) == qint64(start) + length)
            break;
    }
    if (!begin)
        return QByteArray("");
    return QByteArray(reinterpret_cast<const char *>(begin), int(p - begin));
}

std::vector<quint32> decodeUtf8(const char *text)
{
    return decodeUtf8(text, text ? qsizetype(std::strlen(text)) : 0);
}

std::vector<quint32> decodeUtf8(const char *text, qsizetype size)
{
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    qsizetype end = 0;
    int characters = 0;
    for (; text && end < size && bytes[end]; ++end) {
        if (!isContinuationByte(bytes[end]))
            ++characters;
    }
    std::vector<quint32> codePoints(size_t(characters) + 1, 0);

    size_t out = 0;
    qsizetype i = 0;
    while (i < end) {
        const unsigned char lead = bytes[i++];
        if (isContinuationByte(lead))
            continue; // a stray continuation byte has no element of its own
        int following = 0;
        quint32 value = 0;
        if (lead < 0x80) {
            value = lead;
        } else if (lead < 0xE0) {
            following = 1;
            value = lead & 0x1F;
        } else if (lead < 0xF0) {
            following = 2;
            value = lead & 0x0F;
        } else if (lead < 0xF8) {
            following = 3;
            value = lead & 0x07;
        } else {
            value = 0xFFFD; // no sequence starts with 0xF8..0xFF
        }
        for (int k = 0; k < following; ++k) {
            if (i >= end || !isContinuationByte(bytes[i]))
                return codePoints;
            value = (value << 6) | (bytes[i++] & 0x3F);
        }
        codePoints[out++] = value;
    }
    return codePoints;
}
