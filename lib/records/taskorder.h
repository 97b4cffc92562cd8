#pragma once

#include <QList>

// Where a new number goes among numbers kept in the order of a list (the visit
// map's visit numbers, a visit's plates): numbers the list lacks go last, the
// first number of the list goes first, any other before the first kept number
// that the list lacks or that the list names at its place or later.
int orderedInsertPosition(const QList<int> &kept, int number, const QList<int> &order);
