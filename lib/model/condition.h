#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct ConditionResult;
struct ConditionTest;

// One condition of a conditional map: its tests ("IF" and "AND" lines) and the
// results that apply when they hold. Owns its tests and results.
struct Condition
{
    Condition() = default;
    ~Condition();
    Condition(const Condition &) = delete;
    Condition &operator=(const Condition &) = delete;

    // 1 for the first "IF" line of the file; dropped conditions count too.
    int number = 0;
    QString description;
    QStringList badTestLines;
    QStringList badResultLines;
    QList<ConditionTest *> tests;
    QList<ConditionResult *> results;
    // Kept by the code that evaluates the condition against records.
    QHash<QString, QHash<QString, QString>> cache;
};
