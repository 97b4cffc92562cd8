#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct Condition;
struct ConditionResult;
struct ConditionTest;
class QTextStream;

// One of the study's four conditional maps (0 cycles, 1 visits, 2 plates,
// 3 terminations): conditions on entered data and what they make required,
// optional or excluded. Owns its conditions.
class ConditionMap
{
public:
    enum Kind { Cycles = 0, Visits = 1, Plates = 2, Terminations = 3 };

    ConditionMap() = default;
    ~ConditionMap();
    ConditionMap(const ConditionMap &) = delete;
    ConditionMap &operator=(const ConditionMap &) = delete;

    // Reads a map file of that kind; conditions are appended to those held.
    void read(int kind, QTextStream &stream);
    // Forgets the conditions and the lines of earlier reads.
    void clear();

    // Fills a test from an "IF" or "AND" line; false when the line does not parse.
    static bool parseTest(ConditionTest &test, const QString &line);
    // Fills a result line of the given map kind; false when it is not recognised.
    static bool parseResult(ConditionResult &result, int kind, const QString &line);

    QList<Condition *> conditions;
    int kind = 0;
    QStringList strayLines;
    QStringList droppedResultLines;
    // Set by the study once the map's file has been read.
    bool loaded = false;

private:
    void addTest(Condition *condition, const QString &line);
    void dropUnusableConditions();
};

// The name the record helpers use for the same map.
using ConditionalMap = ConditionMap;
