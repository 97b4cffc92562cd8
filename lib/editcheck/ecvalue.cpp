#include "editcheck/ecvalue.h"

#include "editcheck/ecmessages.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

EcText *allocateText(const char *data, qsizetype size, int references)
{
    auto *text = static_cast<EcText *>(std::malloc(sizeof(EcText) + size_t(size)));
    if (!text)
        ecOutOfMemory();
    text->references = references;
    text->size = int(size);
    if (size > 0)
        std::memcpy(text->data, data, size_t(size));
    text->data[size] = '\0';
    return text;
}

} // namespace

EcText *ecNewText(const char *data, qsizetype size)
{
    return allocateText(data, size, 1);
}

EcText *ecConstantText(const char *data, qsizetype size)
{
    return allocateText(data, size, -1);
}

void ecFreeConstantText(EcText *text)
{
    if (text && text != ecEmptyText())
        std::free(text);
}

EcText *ecEmptyText()
{
    static EcText *const empty = ecConstantText("", 0);
    return empty;
}

void ecFreeText(EcText *text)
{
    std::free(text);
}

const char *ecValueKindName(int kind)
{
    static const char *const names[] = {"void", "integer", "floating point", "string", "variable address",
                                        "missing value", "TRUE/FALSE"};
    return kind >= 0 && kind <= EcKindTruth ? names[kind] : "?";
}

qint64 ecReadInteger(const char *p, qsizetype size)
{
    const char *end = p + size;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    quint64 value = 0;
    bool overflow = false;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        const quint64 digit = quint64(*p - '0');
        if (value > (quint64(1) << 63) / 10 || value * 10 + digit > (quint64(1) << 63))
            overflow = true;
        else
            value = value * 10 + digit;
    }
    if (negative)
        return overflow ? std::numeric_limits<qint64>::min() : qint64(0 - value);
    if (overflow || value > quint64(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(value);
}

double ecReadReal(const char *p, qsizetype size)
{
    const char *end = p + size;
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

qint64 ecRealToInteger(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return std::numeric_limits<qint32>::min();
    return qint64(qint32(value));
}
