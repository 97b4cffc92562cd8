#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QKeyEvent;
class QObject;

// Shared checks, filters, splitters and quoting of texts. The vertical bar
// separates the fields of every record line the programs write, so typed and
// pasted text never takes one unless the receiving widget's boolean property
// "ZT_allow_pipe" is true.

// Report option text before a report command gets it: replaces the control
// characters in text itself, then refuses unquoted "|;&*<>" and unescaped "$"
// and "`" with a message.
bool checkShellText(QString &text, QString &message);
// BEL, FF, LF, CR and VT each replaced by one space.
QString replaceControlChars(const QString &text);
// The calls of an edit-check call list ("name(args)"), in order.
QStringList splitEditCheckCalls(const QString &text);
// True when every character is printable ASCII (and, as asked, no "|" and no
// control character); beeps on false.
bool isAcceptableText(const QString &text, bool pipeForbidden, bool controlCharsForbidden);
bool rejectPipeText(const QString &text, bool pipeForbidden);
// For the application's key filter: false swallows the key (a "|" typed or pasted).
bool filterPastedPipe(QKeyEvent *event, bool pipeForbidden);
bool widgetAllowsPipe(const QObject *object);
void setAllowPipe(QObject *object, bool allow);

QString csvQuote(const QString &text);
QStringList splitCsvLine(const QString &line);
// Words of an argument text; single-quoted words may hold blanks.
QStringList splitQuotedWords(const QString &text);

QString htmlEscape(const QString &text);
bool looksLikeHtml(const QString &text);

// A field's constant value against its format mask ("s", "S", "n", "." and
// regular-expression characters); unanchored.
bool matchesFieldFormat(const QString &value, const QString &mask);
bool isValidDateFormat(const QString &format);
// False when a run of digits has more than mostDigits digits or a value outside lowest..highest.
bool numbersWithinRange(const QString &text, qint64 lowest, qint64 highest, int mostDigits);
