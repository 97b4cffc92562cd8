// Date and time built-ins of the edit-check interpreter.
#include "editcheck/ecinterpreter.h"

#include "base/clock.h"
#include "base/ecdate.h"
#include "editcheck/ecbuiltin.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecrecordtext.h"
#include "editcheck/ecsymbol.h"

#include <QTime>

#include <cstdio>
#include <cstring>

int EcInterpreter::dateBuiltin(const EcNode *node, int kind, int count)
{
    int status = 0;
    qint64 a = 0, b = 0;
    QByteArray s1, s2;
    switch (kind) {
    case EcBuiltinToday:
        return pushInteger(ecToday(), EcDate);
    case EcBuiltinTime: {
        const QTime now = Clock::currentTime();
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", now.hour(), now.minute(), now.second());
        return pushBytes(buffer);
    }
    case EcBuiltinDateToText: {
        const EcValue &v = argument(count, 0);
        const bool isDate = v.type == EcDate && v.kind == EcKindInteger;
        const qint64 day = v.integer;
        if ((status = argumentText(count, 1, &s1)))
            return status;
        pop(count);
        return pushBytes(isDate ? ecFormatDate(int(day), s1) : QByteArray("*"));
    }
    case EcBuiltinTextToDate:
        if ((status = argumentText(count, 0, &s1)) || (status = argumentText(count, 1, &s2))
            || (status = argumentInteger(count, 2, &a)) || (status = argumentInteger(count, 3, &b)))
            return status;
        pop(count);
        return pushDate(s1, s2, int(a), int(b));
    case EcBuiltinYear:
    case EcBuiltinMonth:
    case EcBuiltinDay:
        return dateParts(node, kind);
    default:
        return EcInterpreterError;
    }
}

// The year, month or day of a variable or a date field; -1 when it has none.
int EcInterpreter::dateParts(const EcNode *node, int kind)
{
    const EcValue address = top();
    if (address.kind != EcKindAddress)
        return wrongType(node, address);
    const EcDefinition *def = address.definition;
    int day = -1;
    int fallbackMonth = -1;
    bool partial = false;
    if (!(def->flags & EcDefStudyField)) {
        if (slotValid(def)) {
            const EcValue &v = variableSlot(def);
            const QByteArray format = dateFormat();
            if (v.type == EcStringType && v.kind == EcKindText && v.text->size == format.size())
                day = ecParseDate(ecBytes(v.text), format, 1940, 0);
            else if (v.type == EcDate && v.kind == EcKindInteger)
                day = int(v.integer);
        }
    } else if (def->valueType == EcDate) {
        const QByteArray line = recordLineFor(address.integer, address.visit, def->plate);
        QByteArray text;
        const QByteArray format = fieldFormat(def);
        if (ecPartAt(line, def->fieldNumber, &text) && text.size() == format.size()) {
            day = ecParseDate(text, format, def->yearCutoff, def->dateRounding);
            if (day < 0 && (def->dateRounding & 3) == 0) {
                const int end = ecParseDate(text, format, def->yearCutoff, EcImputeEnd);
                if (end >= 0) {
                    partial = true;
                    day = end;
                    const int start = ecParseDate(text, format, def->yearCutoff, EcImputeStart);
                    int y1, m1, d1, y2, m2, d2;
                    ecDateOfDayNumber(end, &y1, &m1, &d1);
                    ecDateOfDayNumber(start, &y2, &m2, &d2);
                    fallbackMonth = m1 == m2 ? m1 : 0;
                }
            }
        }
    }
    pop(1);
    if (day < 1721058 || day > 5373483)
        return pushInteger(-1);
    int y, m, d;
    ecDateOfDayNumber(day, &y, &m, &d);
    if (partial)
        return pushInteger(kind == EcBuiltinYear ? y : kind == EcBuiltinMonth ? fallbackMonth : 0);
    return pushInteger(kind == EcBuiltinYear ? y : kind == EcBuiltinMonth ? m : d);
}
