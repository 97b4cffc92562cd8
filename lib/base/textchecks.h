#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

// Shared checks, splitters and quoting of texts. Checks of text as it is typed
// into a widget are in widgets/typedtextchecks.h.

// Report option text before a report command gets it: replaces the control
// characters in text itself, then refuses unquoted "|;&*<>" and unescaped "$"
// and "`" with a message.
bool checkShellText(QString &text, QString &message);
// BEL, FF, LF, CR and VT each replaced by one space.
QString replaceControlChars(const QString &text);
// The calls of an edit-check call list ("name(args)"), in order.
QStringList splitEditCheckCalls(const QString &text);
// A CSV value: quoted when it holds a quote (doubled), a line end or a comma, or begins
// or ends with white space.
QString csvQuote(const QString &text);
// The same value appended to out.
void appendCsvQuoted(QString &out, QStringView text);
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
