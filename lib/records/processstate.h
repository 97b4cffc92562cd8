#pragma once

#include <cstdio>

// Process-wide start-up modes and the error log, set once by a program's
// start-up code and read everywhere.

// Console tools: a lost connection ends the program, dialogs are suppressed,
// certificate problems are handled as in an unattended run.
bool isConsoleMode();
void setConsoleMode(bool on);

// No windows or message boxes at all.
bool isHeadlessMode();
void setHeadlessMode(bool on);
bool isHeadlessBatchMode();
void setHeadlessBatchMode(bool on);

// The open error-log file (not owned), or null.
void setErrorLogFile(FILE *file);
FILE *errorLogFile();

// printf-style: writes a dated header and the message to the error log and
// flushes; writes nothing without a log file.
void logErrorMessage(const char *format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;
