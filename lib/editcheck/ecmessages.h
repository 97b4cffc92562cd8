#pragma once

#include <QString>

// Counting error and warning reporters of the edit-check compiler and interpreter.
// Hosts (the interactive host, the batch run-time) receive every message through
// a sink; with no sink registered the message goes to standard error.

class EcMessageSink
{
public:
    virtual ~EcMessageSink() = default;
    virtual void ecErrorMessage(const QString &text) = 0;
    virtual void ecWarningMessage(const QString &text) = 0;
};

void ecAddMessageSink(EcMessageSink *sink);
void ecRemoveMessageSink(EcMessageSink *sink);

void ecError(const char *format, ...) __attribute__((format(printf, 1, 2)));
void ecWarning(const char *format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void ecOutOfMemory();

int ecErrorCount();
int ecWarningCount();
void ecResetMessageCounts();

// A double written the same way whatever the process locale: fixed with six
// decimals, like the C locale's "%f".
QByteArray ecFormatFixed(double value);

// The number a text begins with, read in the C form whatever the process locale
// (as the C library's strtod reads it there); 0 when the text begins with none.
double ecLeadingNumber(const char *text);
