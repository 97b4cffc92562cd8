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

// Appends the decimal digits of an unsigned number.
void AppendNumber(QByteArray &out, quint64 value);
