#pragma once

#include <QString>

// The workbook cell kind of a metadata variable's value: 1 (number) or 0 (text); the
// date members are numbers only when written as day numbers.
int variableCellKind(const QString &name, bool datesAsNumbers);
