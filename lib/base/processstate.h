#pragma once

#include <cstdio>

#include <QRect>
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

// Server version tests. A version text is "major.minor[...]"; missing or
// non-numeric parts count as 0 and an empty text counts as older than all.
// The versions compare in order, major first: 4.20 is older than 5.4.
bool isVersionBelow(const QString &version, int major, int minor);
bool isVersionBelow5_3(QString version);
bool isVersionBelow5_4(QString version);
bool isVersionBelow5_5(QString version);
bool isVersionBelow5_6(QString version);
bool isVersionBelow5_7(QString version);
// An empty argument means the server version text learnt at login.
bool isServerVersionBelow5_9(QString version);

bool isWebMode();
void setWebMode(bool on);
bool isRoamMode();
void setRoamMode(bool on);
bool clinicalQcPreference();
void setClinicalQcPreference(bool on);
bool currentViewKind();
void setCurrentViewKind(bool on);

QString sessionTitle();
void setSessionTitle(const QString &title);
// The data language; "default" until one is chosen.
QString currentLanguage();
void setCurrentLanguage(const QString &language);
QString serverVersion();
void setServerVersion(const QString &version);
// The local time zone's offset from UTC as the login reply gives it ("UTC+01:00").
QString localUtcOffsetText();
void setLocalUtcOffsetText(const QString &text);

// Window-layout values shared by several windows.
QRect auditWindowRect(int *state = nullptr);
void setAuditWindowRect(const QRect &rect, int state);
QString auditWindowRectText();
void setAuditWindowRectText(const QString &text);
int auditShow();
void setAuditShow(int value);
int auditState();
void setAuditState(int value);
int docPanelMode();
bool isDocPanelModeOne();
void setDocPanelMode(int mode);
QRect docPanelRect();
void setDocPanelRect(const QRect &rect);
QString docPanelRectText();
void setDocPanelRectText(const QString &text);
int reviewSplit();
void setReviewSplit(int split);

// The local date and time as "yyyy-MM-dd HH:mm:ss", with the time zone followed
// by a space and the local UTC offset text.
QString timestampText(bool withTimeZone);
bool inRange1To3(uint value);
bool inRange4To6(uint value);
