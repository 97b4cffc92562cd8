#pragma once

#include <cstdio>

#include <QString>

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

// The data language of the open study; "default" until one is chosen.
QString currentLanguage();
void setCurrentLanguage(const QString &name);
// The local time zone's offset from UTC as the login reply gives it ("UTC+01:00").
QString localUtcOffsetText();
void setLocalUtcOffsetText(const QString &text);
// The local date and time as "yyyy-MM-dd HH:mm:ss", with the time zone followed
// by a space and the local UTC offset text.
QString timestampText(bool withTimeZone);
