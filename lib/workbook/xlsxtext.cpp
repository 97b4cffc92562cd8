#include "workbook/xlsxtext.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isLiteralEscape(const char *p, const char *end)
{
    return end - p >= 7 && p[0] == '_' && p[1] == 'x' && isHex(p[2]) && isHex(p[3]) && isHex(p[4])
           && isHex(p[5]) && p[6] == '_';
}

bool isXmlForbidden(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

int hexEscape(char *out, unsigned code)
{
    static const char hex[] = "0123456789ABCDEF";
    const char buf[7] = {'_', 'x', hex[(code >> 12) & 15], hex[(code >> 8) & 15], hex[(code >> 4) & 15],
                         hex[code & 15], '_'};
    memcpy(out, buf, 7);
    return 7;
}

int copied(char *out, const char *text)
{
    const size_t n = strlen(text);
    memcpy(out, text, n);
    return int(n);
}

// The bytes that may need a replacement in cell text.
struct SpecialBytes
{
    bool special[256] = {};
    constexpr SpecialBytes()
    {
        for (int c = 0; c < 0x20; ++c)
            special[c] = true;
        const unsigned char markup[] = {'<', '>', '&', '"', '\'', '_', 0xEF};
        for (const unsigned char c : markup)
            special[c] = true;
    }
};
constexpr SpecialBytes specialBytes;

QByteArray realToText(double value, std::chars_format format, int precision)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return result.ec == std::errc() ? QByteArray(buffer, int(result.ptr - buffer)) : QByteArray();
}

} // namespace

bool IsNumber(const QByteArray &text)
{
    bool point = false;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c))
            continue;
        if ((c == '+' || c == '-') && i == 0)
            continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

bool EqualsNoCase(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool IsTrueWord(const QByteArray &text)
{
    return EqualsNoCase(text, "true");
}

bool IsBooleanWord(const QByteArray &text)
{
    return EqualsNoCase(text, "true") || EqualsNoCase(text, "false");
}

bool IsPositiveWhole(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    bool nonZero = false;
    for (char c : text) {
        if (!isDigit(c))
            return false;
        nonZero = nonZero || c != '0';
    }
    return nonZero;
}

bool IsWholeNumber(const QByteArray &text)
{
    for (char c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

int DecimalValue(const QByteArray &text)
{
    int value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return value;
}

QByteArray IntToText(int value)
{
    return QByteArray::number(value);
}

QByteArray FixedToText(double value, int decimals)
{
    return realToText(value, std::chars_format::fixed, decimals);
}

QByteArray SignificantToText(double value, int digits)
{
    return realToText(value, std::chars_format::general, digits);
}

QByteArray ToLower(const QByteArray &text)
{
    QByteArray out = text;
    for (char &c : out)
        c = lower(c);
    return out;
}

void RemoveChars(QByteArray &text, const QByteArray &set)
{
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        if (!set.contains(c))
            out.append(c);
    }
    text = out;
}

QByteArray TrimSpaces(const QByteArray &text)
{
    int first = 0, last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    return text.mid(first, last - first);
}

void EscapeSlashes(QByteArray &text)
{
    if (text.contains('/'))
        text.replace("/", "\\/");
}

QList<QByteArray> SplitAt(const QByteArray &text, char separator)
{
    return text.split(separator);
}

const char *FindCellTextSpecial(const char *p, const char *end)
{
    while (p < end && !specialBytes.special[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

int CellTextReplacement(const char *p, const char *end, char *out, int *consumed)
{
    const unsigned char c = static_cast<unsigned char>(*p);
    *consumed = 1;
    switch (c) {
    case '<': return copied(out, "&lt;");
    case '>': return copied(out, "&gt;");
    case '&': return copied(out, "&amp;");
    case '"': return copied(out, "&quot;");
    case '\'': return copied(out, "&apos;");
    case '_':
        // A literal _xHHHH_ gets its underscore escaped, so that it reads back unchanged.
        return isLiteralEscape(p, end) ? copied(out, "_x005F_") : copied(out, "_");
    case 0xEF:
        // U+FFFE and U+FFFF are not XML characters either.
        if (end - p >= 3 && static_cast<unsigned char>(p[1]) == 0xBF
            && (static_cast<unsigned char>(p[2]) == 0xBE || static_cast<unsigned char>(p[2]) == 0xBF)) {
            *consumed = 3;
            return hexEscape(out, static_cast<unsigned char>(p[2]) == 0xBE ? 0xFFFE : 0xFFFF);
        }
        out[0] = char(c);
        return 1;
    default:
        if (isXmlForbidden(c))
            return hexEscape(out, c);
        out[0] = char(c);
        return 1;
    }
}

QByteArray LeftUtf16Units(const QByteArray &utf8, qsizetype maxUnits)
{
    // Every character takes at least as many bytes as UTF-16 units.
    if (utf8.size() <= maxUnits)
        return utf8;
    qsizetype units = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80)
            continue;
        // Four-byte sequences lie outside the basic plane: a surrogate pair in UTF-16.
        units += c >= 0xF0 ? 2 : 1;
        if (units > maxUnits)
            return utf8.left(i);
    }
    return utf8;
}

QByteArray EscapeCellText(const QByteArray &text)
{
    const char *p = text.constData();
    const char *end = p + text.size();
    const char *q = FindCellTextSpecial(p, end);
    if (q == end)
        return text;
    QByteArray out;
    out.reserve(text.size() + 16);
    while (p < end) {
        q = FindCellTextSpecial(p, end);
        out.append(p, q - p);
        if (q == end)
            break;
        char replacement[16];
        int consumed = 1;
        out.append(replacement, CellTextReplacement(q, end, replacement, &consumed));
        p = q + consumed;
    }
    return out;
}

int RealToShortestText(double value, char *out)
{
    if (!std::isfinite(value))
        return 0;
    if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0) {
        const auto result = std::to_chars(out, out + 32, static_cast<qint64>(value));
        return int(result.ptr - out);
    }
    const auto result = std::to_chars(out, out + 32, value);
    return result.ec == std::errc() ? int(result.ptr - out) : 0;
}

void AppendNumber(QByteArray &out, quint64 value)
{
    char buf[24];
    int n = 0;
    do {
        buf[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    char rev[24];
    for (int i = 0; i < n; ++i)
        rev[i] = buf[n - 1 - i];
    out.append(rev, n);
}
