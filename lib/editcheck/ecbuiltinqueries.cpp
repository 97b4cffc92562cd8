// Query and reason built-ins of the edit-check interpreter: the record under
// check's through the host, other records' through their query and reason lines.
#include "editcheck/ecinterpreter.h"

#include "editcheck/ecbridge.h"
#include "editcheck/ecbuiltin.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecrecordtext.h"
#include "editcheck/ecsymbol.h"

#include <QList>
#include <QPair>

int EcInterpreter::viewOnly(const EcNode *node, const char *message)
{
    if (!(m_context.modeFlags & EcModeViewOnly))
        return 0;
    report(node, "%s", message);
    return EcViewOnly;
}

int EcInterpreter::queryBuiltin(const EcNode *node, int kind, int count)
{
    int status = 0;
    FieldArgument f;
    EcBridge *bridge = m_bridge;
    switch (kind) {
    case EcBuiltinAddQuery: {
        if ((status = viewOnly(node, "unable to add query while in view-only mode")))
            return status;
        if ((status = fieldArgument(node, argument(count, 0), &f)))
            return status;
        if (!f.field || !f.current) {
            report(node, "unable to add query to variable '%s'", f.definition->symbol->name);
            return EcBadReference;
        }
        qint64 problem, usage, refax, extra;
        QByteArray text, note;
        if ((status = argumentInteger(count, 1, &problem)) || (status = argumentText(count, 2, &text))
            || (status = argumentInteger(count, 3, &usage)) || (status = argumentInteger(count, 4, &refax))
            || (status = argumentText(count, 5, &note)) || (status = argumentInteger(count, 6, &extra)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        text = ecCutCodePoints(ecCleanText(text), 500);
        note = ecCutCodePoints(ecCleanText(note), 500);
        const int s = bridge->queryStatus(f.position, int(problem));
        int result = 0;
        if (s == 0 || s == 7)
            result = bridge->addQuery(f.position, int(problem), text, int(usage), int(refax), note, int(extra));
        pop(count);
        return pushInteger(result);
    }
    case EcBuiltinReplyQuery: {
        if ((status = viewOnly(node, "unable to reply query while in view-only mode")))
            return status;
        if ((status = fieldArgument(node, argument(count, 0), &f)))
            return status;
        if (!f.field || !f.current) {
            report(node, "unable to reply query to variable '%s'", f.definition->symbol->name);
            return EcBadReference;
        }
        qint64 problem, extra;
        QByteArray text;
        if ((status = argumentInteger(count, 1, &problem)) || (status = argumentText(count, 2, &text))
            || (status = argumentInteger(count, 3, &extra)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        text = ecCutCodePoints(ecCleanText(text), 500);
        int result = 0;
        if (bridge->queryStatus(f.position, int(problem)) != 0)
            result = bridge->replyQuery(f.position, int(problem), text, int(extra));
        pop(count);
        return pushInteger(result);
    }
    case EcBuiltinEditQuery: { // field, (number, value) pairs, extra
        if ((status = viewOnly(node, "unable to edit query while in view-only mode")))
            return status;
        if ((status = fieldArgument(node, argument(count, 0), &f)))
            return status;
        if (!f.field || !f.current) {
            report(node, "unable to edit query on variable '%s'", f.definition->symbol->name);
            return EcBadReference;
        }
        QList<QPair<int, QByteArray>> items;
        int problem = 0;
        for (int i = 1; i + 1 < count; i += 2) {
            qint64 number;
            QByteArray value;
            if ((status = argumentInteger(count, i, &number)) || (status = argumentText(count, i + 1, &value)))
                return status;
            if (number == 16 || number == 17)
                value = ecCutCodePoints(value, 500);
            else if (number == 13)
                value = ecCutCodePoints(value, 150);
            if (number == 14)
                problem = int(ecReadInteger(value.constData(), value.size()));
            items.append({int(number), value});
        }
        items.append({-1, QByteArray()});
        qint64 extra;
        if ((status = argumentInteger(count, count - 1, &extra)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        int result = 0;
        if (bridge->queryStatus(f.position, problem) != 0)
            result = bridge->editQuery(f.position, items, int(extra));
        pop(count);
        return pushInteger(result);
    }
    case EcBuiltinAddMissedPageQuery:
    case EcBuiltinDeleteMissedPageQuery:
    case EcBuiltinAnyMissedPageQuery: {
        qint64 key, visit, plate;
        if ((status = argumentInteger(count, 0, &key)) || (status = argumentInteger(count, 1, &visit))
            || (status = argumentInteger(count, 2, &plate)))
            return status;
        int result = 0;
        if (kind == EcBuiltinAnyMissedPageQuery) {
            result = bridge->anyMissedPageQuery(key, int(visit), int(plate));
        } else {
            if ((status = viewOnly(node, kind == EcBuiltinAddMissedPageQuery ? "unable to add query while in view-only mode"
                                                    : "unable to delete query while in view-only mode")))
                return status;
            if (refusedInGlobals(node))
                return EcInterpreterError;
            if (kind == EcBuiltinAddMissedPageQuery) {
                QByteArray text, note;
                qint64 usage, refax;
                if ((status = argumentText(count, 3, &text)) || (status = argumentInteger(count, 4, &usage))
                    || (status = argumentInteger(count, 5, &refax)) || (status = argumentText(count, 6, &note)))
                    return status;
                if (bridge->recordAllowed(key, int(visit), int(plate)))
                    result = bridge->addMissedPageQuery(key, int(visit), int(plate), ecCleanText(text), int(usage),
                                                        int(refax), ecCleanText(note));
            } else if (bridge->recordAllowed(key, int(visit), int(plate))) {
                result = bridge->deleteMissedPageQuery(key, int(visit), int(plate));
            }
        }
        pop(count);
        return pushInteger(result);
    }
    case EcBuiltinAnyQuery:
    case EcBuiltinResolvedQuery:
    case EcBuiltinUnresolvedQuery: {
        if ((status = fieldArgument(node, argument(count, 0), &f)))
            return status;
        qint64 extra = 0;
        if (count > 1 && (status = argumentInteger(count, 1, &extra)))
            return status;
        int s = 0;
        if (f.field) {
            if (f.position < 2) {
                report(node, "Field '%s' invalid for QC operations", f.definition->symbol->name);
                return EcBadReference;
            }
            if (f.current) {
                s = bridge->queryStatus(f.position, int(extra));
            } else {
                const QByteArray line = queryLineFor(f.key, f.visit, f.plate, f.position, int(extra));
                if (!line.isEmpty())
                    s = line[0] == '0' ? 6 : (line[0] >= '1' && line[0] <= '9') ? line[0] - '0' : 0;
            }
        }
        int result = 0;
        if (kind == EcBuiltinAnyQuery)
            result = s == 7 ? 0 : s;
        else if (kind == EcBuiltinResolvedQuery)
            result = (s >= 3 && s <= 5) ? s : 0;
        else
            result = (s == 1 || s == 2 || s == 6) ? s : 0;
        pop(count);
        return pushInteger(result);
    }
    case EcBuiltinAnyQuery2: {
        if ((status = fieldArgument(node, argument(count, 0), &f)))
            return status;
        QByteArray text;
        if (f.field) {
            if (f.position < 2) {
                report(node, "Field '%s' invalid for QC operations", f.definition->symbol->name);
                return EcBadReference;
            }
            text = f.current ? bridge->queryInfo(f.position)
                             : bridge->queryInfoOther(f.key, f.visit, f.plate, f.position, 0);
        }
        pop(count);
        return pushBytes(text);
    }
    case EcBuiltinQueryInfo:
    case EcBuiltinQueryInfo2: {
        if ((status = fieldArgument(node, argument(count, 0), &f, false)))
            return status;
        qint64 number, extra = 0;
        if ((status = argumentInteger(count, 1, &number)))
            return status;
        if (count > 2 && (status = argumentInteger(count, 2, &extra)))
            return status;
        QByteArray text;
        if (f.field) {
            if (kind == EcBuiltinQueryInfo)
                ecPartAt(queryLineFor(f.key, f.visit, f.plate, f.position, int(extra)), int(number), &text);
            else
                text = bridge->queryInfoOther(f.key, f.visit, f.plate, f.position, int(number));
        }
        pop(count);
        return pushBytes(text);
    }
    default:
        break;
    }
    return EcInterpreterError;
}

int EcInterpreter::reasonBuiltin(const EcNode *node, int kind, int count)
{
    int status = 0;
    FieldArgument f;
    EcBridge *bridge = m_bridge;
    switch (kind) {
    case EcBuiltinAutoReason: {
        qint64 on = 0;
        if ((status = argumentInteger(count, 0, &on)))
            return status;
        bridge->autoReason(int(on));
        pop(count);
        return 0;
    }
    case EcBuiltinAddReason: {
        if ((status = viewOnly(node, "unable to add reason while in view-only mode")))
            return status;
        if ((status = fieldArgument(node, argument(count, 0), &f)))
            return status;
        if (!f.field || !f.current) {
            report(node, "unable to add reason to variable '%s'", f.definition->symbol->name);
            return EcBadReference;
        }
        QByteArray text;
        qint64 extra;
        if ((status = argumentText(count, 1, &text)) || (status = argumentInteger(count, 2, &extra)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        const QByteArray result = bridge->addReason(f.position, ecCutCodePoints(ecCleanText(text), 500), int(extra));
        pop(count);
        return pushBytes(result);
    }
    case EcBuiltinAnyReason: {
        if ((status = fieldArgument(node, argument(count, 0), &f)))
            return status;
        int result = 0;
        if (f.field) {
            if (f.position < 2) {
                report(node, "Field '%s' invalid for reason operations", f.definition->symbol->name);
                return EcBadReference;
            }
            result = bridge->anyReason(f.key, f.visit, f.plate, f.position);
        }
        pop(count);
        return pushInteger(result);
    }
    case EcBuiltinReasonInfo: {
        if ((status = fieldArgument(node, argument(count, 0), &f, false)))
            return status;
        qint64 number;
        if ((status = argumentInteger(count, 1, &number)))
            return status;
        QByteArray text;
        if (f.field)
            ecPartAt(bridge->reasonLine(f.key, f.visit, f.plate, f.position), int(number), &text);
        pop(count);
        return pushBytes(text);
    }
    default:
        return EcInterpreterError;
    }
}

