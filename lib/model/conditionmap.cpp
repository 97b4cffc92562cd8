#include "model/conditionmap.h"

#include "model/condition.h"
#include "model/conditionresult.h"
#include "records/conditiontest.h"

#include <QTextStream>

Condition::~Condition()
{
    qDeleteAll(tests);
    qDeleteAll(results);
}

ConditionMap::~ConditionMap()
{
    qDeleteAll(conditions);
}

void ConditionMap::clear()
{
    qDeleteAll(conditions);
    conditions.clear();
    strayLines.clear();
    droppedResultLines.clear();
}

bool ConditionMap::parseTest(ConditionTest &test, const QString &line)
{
    const QStringList fields = line.split(QLatin1Char('|'));
    if (fields.size() < 5)
        return false;
    test.line = line;
    test.visit = fields.at(1).trimmed();
    test.plate = fields.at(2).toInt();
    test.fieldIndex = fields.at(3).toInt() - 1;
    const QString condition = fields.at(4).trimmed();
    if (test.plate <= 0 || test.fieldIndex < 0 || condition.isEmpty())
        return false;

    QString op;
    QString value;
    if (condition.size() == 1) {
        if (test.operatorChars.contains(condition.at(0)))
            op = condition;
        else
            value = condition;
    } else if (test.operatorChars.contains(condition.at(0))) {
        const int length = test.operatorChars.contains(condition.at(1)) ? 2 : 1;
        op = condition.left(length);
        value = condition.mid(length);
    } else {
        value = condition;
    }
    test.opText = op;

    const QLatin1String blank("blank");
    const QLatin1String missing("missing");
    if (op.isEmpty()) {
        if (value == missing) {
            test.op = 8;
            value.clear();
        } else {
            test.op = 2;
            if (value == blank)
                value.clear();
        }
    } else if (op == QLatin1String("!")) {
        if (value == missing) {
            test.op = 9;
            value.clear();
        } else {
            test.op = 5;
            if (value == blank)
                value.clear();
        }
    } else if (op == QLatin1String("!=")) {
        test.op = 5;
    } else if (op == QLatin1String("!~")) {
        test.op = 7;
    } else if (op == QLatin1String("=")) {
        test.op = 2;
    } else if (op == QLatin1String("<")) {
        test.op = 0;
    } else if (op == QLatin1String("<=")) {
        test.op = 1;
    } else if (op == QLatin1String(">")) {
        test.op = 4;
    } else if (op == QLatin1String(">=")) {
        test.op = 3;
    } else if (op == QLatin1String("~")) {
        test.op = 6;
    } else {
        test.op = -1;
    }
    test.value = value;
    test.valid = true;
    return true;
}

namespace {

int signKind(QChar sign)
{
    switch (sign.unicode()) {
    case '~':
        return 1;
    case '+':
        return 2;
    case '-':
        return 3;
    default:
        return 0;
    }
}

} // namespace

bool ConditionMap::parseResult(ConditionResult &result, int kind, const QString &line)
{
    result.line = line;
    if (kind == Terminations) {
        if (line == QLatin1String("A"))
            result.resultKind = 4;
        else if (line == QLatin1String("E"))
            result.resultKind = 5;
        result.valid = result.resultKind != 0;
        return result.valid;
    }
    const QStringList fields = line.split(QLatin1Char('|'));
    if (fields.size() != 2)
        return false;
    const QString sign = fields.at(0).trimmed();
    if (kind == Plates) {
        if (sign.isEmpty())
            return false;
        result.resultKind = signKind(sign.at(0));
        result.items = sign.mid(1).trimmed();
        result.visits = fields.at(1).trimmed();
    } else {
        if (sign.size() != 1)
            return false;
        result.resultKind = signKind(sign.at(0));
        result.items = fields.at(1).trimmed();
    }
    result.valid = result.resultKind != 0;
    return result.valid;
}

void ConditionMap::addTest(Condition *condition, const QString &line)
{
    auto *test = new ConditionTest;
    const bool parsed = parseTest(*test, line);
    if (!parsed || !test->valid || test->op < 0 || test->plate <= 0 || test->fieldIndex < 0)
        condition->badTestLines.append(line);
    condition->tests.append(test);
}

void ConditionMap::read(int mapKind, QTextStream &stream)
{
    kind = mapKind;
    QString pendingDescription;
    Condition *open = nullptr;
    int numbered = 0;
    QString raw;
    while (stream.readLineInto(&raw)) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            const QString text = line.mid(1).trimmed();
            pendingDescription = pendingDescription.isEmpty() ? text : pendingDescription + QLatin1Char(' ') + text;
        } else if (line.startsWith(QLatin1String("IF|"))) {
            open = new Condition;
            open->number = ++numbered;
            open->description = pendingDescription;
            pendingDescription.clear();
            conditions.append(open);
            addTest(open, line);
        } else if (line.startsWith(QLatin1String("AND|"))) {
            if (open)
                addTest(open, line);
            else
                strayLines.append(QStringLiteral("'%1' without IF statement").arg(line));
        } else if (open) {
            auto *result = new ConditionResult;
            if (!parseResult(*result, kind, line))
                open->badResultLines.append(line);
            open->results.append(result);
        } else {
            strayLines.append(line);
        }
    }
    dropUnusableConditions();
}

void ConditionMap::dropUnusableConditions()
{
    for (int i = int(conditions.size()) - 1; i >= 0; --i) {
        Condition *condition = conditions.at(i);
        if (condition->badTestLines.isEmpty() && condition->badResultLines.isEmpty() && !condition->tests.isEmpty()
            && !condition->results.isEmpty())
            continue;
        strayLines.append(condition->badTestLines);
        droppedResultLines.append(condition->badResultLines);
        conditions.removeAt(i);
        delete condition;
    }
}
