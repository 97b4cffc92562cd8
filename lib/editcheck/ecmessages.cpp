#include "editcheck/ecmessages.h"

#include <QByteArray>
#include <QList>

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <stdlib.h>

namespace {

QList<EcMessageSink *> &sinks()
{
    static QList<EcMessageSink *> list;
    return list;
}

int errorCount = 0;
int warningCount = 0;

// Formats without a size limit; the formats used here carry no locale-dependent
// conversions (floating values are formatted by ecFormatFixed first).
QByteArray formatMessage(const char *format, va_list args)
{
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0)
        return QByteArray(format);
    if (needed < int(sizeof small))
        return QByteArray(small, needed);
    QByteArray big(needed + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, args);
    big.chop(1);
    return big;
}

void deliver(bool isError, const QByteArray &text)
{
    if (sinks().isEmpty()) {
        std::fprintf(stderr, isError ? "Error: %s\n" : "Warning: %s\n", text.constData());
        return;
    }
    const QString message = QString::fromUtf8(text);
    for (EcMessageSink *sink : sinks()) {
        if (isError)
            sink->ecErrorMessage(message);
        else
            sink->ecWarningMessage(message);
    }
}

} // namespace

void ecAddMessageSink(EcMessageSink *sink)
{
    if (sink && !sinks().contains(sink))
        sinks().append(sink);
}

void ecRemoveMessageSink(EcMessageSink *sink)
{
    sinks().removeAll(sink);
}

void ecError(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QByteArray text = formatMessage(format, args);
    va_end(args);
    ++errorCount;
    deliver(true, text);
}

void ecWarning(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QByteArray text = formatMessage(format, args);
    va_end(args);
    ++warningCount;
    deliver(false, text);
}

void ecOutOfMemory()
{
    ecError("out of memory - program terminated");
    std::exit(2);
}

int ecErrorCount()
{
    return errorCount;
}

int ecWarningCount()
{
    return warningCount;
}

void ecResetMessageCounts()
{
    errorCount = 0;
    warningCount = 0;
}

QByteArray ecFormatFixed(double value)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return QByteArray("nan");
    return QByteArray(buffer, int(result.ptr - buffer));
}

double ecLeadingNumber(const char *text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return text ? strtod_l(text, nullptr, cLocale) : 0.0;
}
