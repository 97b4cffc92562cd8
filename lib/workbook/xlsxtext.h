#pragma once

// Byte-string helpers of the workbook writer: locale-free number tests and text functions.

#include <QByteArray>
#include <QList>

bool IsNumber(const QByteArray &text);
bool EqualsNoCase(const QByteArray &a, const QByteArray &b);
bool IsTrueWord(const QByteArray &text);
bool IsBooleanWord(const QByteArray &text);
bool IsPositiveWhole(const QByteArray &text);
bool IsWholeNumber(const QByteArray &text);
int DecimalValue(const QByteArray &text);
QByteArray IntToText(int value);
// A real number in the C form whatever the process locale: with a fixed number of
// decimals, or with at most that many significant digits and no trailing zeros (like "%g").
QByteArray FixedToText(double value, int decimals);
QByteArray SignificantToText(double value, int digits);
QByteArray ToLower(const QByteArray &text);
void RemoveChars(QByteArray &text, const QByteArray &set);
QByteArray TrimSpaces(const QByteArray &text);
void EscapeSlashes(QByteArray &text);
QList<QByteArray> SplitAt(const QByteArray &text, char separator);

// The longest head of a UTF-8 text that holds at most maxUnits UTF-16 code units (the
// measure of spreadsheet programs' cell limit), cut between whole characters.
QByteArray LeftUtf16Units(const QByteArray &utf8, qsizetype maxUnits);

// Cell text for the shared-string part: characters XML cannot hold become _xHHHH_
// (a literal _xHHHH_ gets its underscore escaped so it reads back unchanged), then
// < > & " ' are written as entities.
QByteArray EscapeCellText(const QByteArray &text);
// The escaping in two steps, for writers that escape straight into their output: the
// first byte from p on that may need a replacement (end when none does), and the
// replacement of the character at p (at most 16 bytes into out) with the number of
// bytes of text it stands for.
const char *FindCellTextSpecial(const char *p, const char *end);
int CellTextReplacement(const char *p, const char *end, char *out, int *consumed);

// A finite double in the shortest C form that reads back as the same value (whole
// numbers below 2^53 without exponent), written to out (at least 32 bytes); its length,
// or 0 for NaN and infinities.
int RealToShortestText(double value, char *out);

// Appends the decimal digits of an unsigned number.
void AppendNumber(QByteArray &out, quint64 value);
