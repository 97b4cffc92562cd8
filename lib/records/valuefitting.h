#pragma once

#include <QString>

// The rules that fit a value text to a field's definition before it goes into
// an editor: the sign, fixed digits, width and decimal places of numbers, the
// parts of time-like values and the precision of scale values. They need no
// widget; the field widgets put the result into their editor and judge what the
// editor kept.

// What fitting changed or refused; the field widgets word each one.
enum class FitWarning {
    None,
    InvalidNumber,     // not a number
    NumberFormat,      // breaks the format's sign or fixed digits
    TooLarge,          // does not fit the field
    Truncated,         // the end was cut
    DecimalsDropped,   // non-zero decimals beyond the allowed places were cut
    CharactersRemoved, // the editor kept something else
    ModifiedToFit,     // zeros or format parts were added
    TimeFormat,        // a time-like value breaks its format
    InvalidVas,        // a scale value that is no number
    InvalidCheck,      // not one of a check box's codes
    InvalidChoice      // not one of a choice field's codes
};

struct FittedValue
{
    QString text;                           // what goes into the editor
    FitWarning warning = FitWarning::None;  // the last warning set
    QString format;                         // the format a warning quotes
    bool emptied = false;                   // a rule emptied the value
    bool unprocessed = false;               // taken as it is: the editor's read-back decides
    bool noReadBack = false;                // the value is final (subject IDs)
};

// A text in the case of a field's mapping: 1 upper case, 2 lower case, else unchanged.
QString mapCase(const QString &text, uint mapping);

// True for an empty format or, after an optional leading "s" or "S", one of
// digits, "n" and at most one ".".
bool isPlainNumberFormat(const QString &format);

// A Number value for a field with the format, store width and absolute field
// number (6 is the subject ID); plainFormat tells whether the field's format is
// plain.
FittedValue fitNumberValue(const QString &value, const QString &format, int storeWidth, int absoluteNumber,
                           bool plainFormat);

// A time-like value split at ":" against a format whose digits are "n".
FittedValue fitTimeValue(const QString &value, const QString &format);

// A scale value cut to the precision (decimal places).
FittedValue fitVasValue(const QString &value, int precision);

// "hh", "mm" and "ss" of a time format as "nn" (case-sensitive).
QString timeFormatAsNumber(const QString &format);
