#pragma once

#include <QString>

// One test of a conditional map ("IF" or "AND" line): a field at a visit and
// plate compared with a value. Built empty; the conditional-map reader fills it.
struct ConditionTest
{
    ConditionTest() = default;

    QString line;
    QString visit;
    QString value;
    // The operator as written ("<=", "!", ...); empty when the line has none.
    QString opText;
    // Characters that can form an operator.
    QString operatorChars = QStringLiteral("<=!~>");
    int plate = 0;
    int fieldIndex = 0;
    // 0 "<", 1 "<=", 2 "=", 3 ">=", 4 ">", 5 "!=", 6 "~", 7 "!~", 8 missing,
    // 9 not missing; -1 until recognised.
    int op = -1;
    bool valid = false;
};

using ConditionTerm = ConditionTest;
