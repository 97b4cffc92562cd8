#pragma once

#include <QString>
#include <QtGlobal>

// Lists of ranges of unsigned 64-bit numbers in the text form of key selections:
// numbers separated by ",", ranges written with "-" or "~", "*" for all
// subjects. A list is a chain of separately allocated nodes; the empty list is a
// null first node. Operations that sort or merge exchange node contents and
// never move or release the first node, so the caller's pointer stays valid.

struct NumberRange
{
    NumberRange *next = nullptr;
    quint64 low = 0;
    quint64 high = 0;
};

using NumberRangeList = NumberRange *;

// The largest subject id (48 bits); "*" stands for 0 to this.
constexpr quint64 kNumberRangeFullHigh = Q_UINT64_C(0xFFFFFFFFFFFF);

// Appends the ranges of text behind head (whose link the caller set to null).
// 0 on success, 1 on a syntax error or a number above the largest subject id;
// ranges read before the error stay appended for the caller to release.
int parseNumberRangeList(NumberRange *head, const char *text);
QString numberRangeListToString(const NumberRange *first);
// Values covered, at most 2147483647; with normalize set the list is normalised first.
qint32 numberRangeListCount(NumberRange *first, bool normalize);
int numberRangeListContains(const NumberRange *first, quint64 value);
void sortNumberRangeList(NumberRange *first);
void normalizeNumberRangeList(NumberRange *first);
// New normalised lists; null when empty. The inputs stay unchanged.
NumberRange *intersectNumberRangeLists(const NumberRange *a, const NumberRange *b);
NumberRange *uniteNumberRangeLists(const NumberRange *a, const NumberRange *b);
void freeNumberRangeList(NumberRange *first);
