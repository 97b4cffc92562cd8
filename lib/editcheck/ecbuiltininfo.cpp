// Information built-ins of the edit-check interpreter, and those the host
// answers: lookups, questions, mail, programs, triggers, sequences, the user,
// the study, its sites, visits, pages, plates, modules and fields.
#include "editcheck/ecinterpreter.h"

#include "editcheck/ecbridge.h"
#include "editcheck/ecbuiltin.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecrecordtext.h"
#include "editcheck/ecsymbol.h"

#include <QList>

int EcInterpreter::infoBuiltin(const EcNode *node, int kind, int count)
{
    int status = 0;
    qint64 a = 0, b = 0, c = 0, d = 0, e = 0;
    QByteArray s1, s2, s3, s4;
    FieldArgument f;
    switch (kind) {
    case EcBuiltinEntryPoint: {
        static const char *const names[] = {"UNKNOWN", "PLATE_ENTER", "PLATE_EXIT", "FIELD_ENTER",
                                            "FIELD_EXIT", "OPEN_BINDER", "OPEN_STUDY"};
        const int t = m_context.triggerKind;
        return pushBytes(t >= 0 && t <= 6 ? names[t] : "unknown");
    }
    case EcBuiltinVariableInfo:
        return variableInfo(node, count);
    case EcBuiltinPlateInfo: {
        if ((status = argumentInteger(count, 0, &a)) || (status = argumentInteger(count, 1, &b)))
            return status;
        if (a < 1 || a > 511 || !ecPlateRow(int(a)).fields) {
            report(node, "Invalid plate number %lld specified", (long long)a);
            return EcBadReference;
        }
        const EcPlateRow &row = ecPlateRow(int(a));
        QByteArray result;
        if (b == 0) {
            result = m_bridge->plateProperty(int(a), 1);
            if (result.isEmpty())
                result = row.description ? row.description : "";
        } else if (b == 1) {
            result = QByteArray::number(row.slotCount);
        } else if (b == 2) {
            result = QByteArray::number(row.sqlCoding);
        } else if (b >= 3 && b <= 22) {
            result = m_bridge->plateProperty(int(a), int(b - 1));
        }
        pop(count);
        return pushBytes(result);
    }
    case EcBuiltinLookup:
        if ((status = argumentText(count, 0, &s1)) || (status = argumentText(count, 1, &s2)) || (status = argumentText(count, 2, &s3))
            || (status = argumentInteger(count, 3, &a)))
            return status;
        pop(count);
        return pushBytes(m_bridge->lookup(s1, s2, s3, int(a)));
    case EcBuiltinAsk:
        if ((status = argumentText(count, 0, &s1)) || (status = argumentInteger(count, 1, &a)) || (status = argumentText(count, 2, &s2))
            || (status = argumentText(count, 3, &s3)) || (status = argumentInteger(count, 4, &b)) || (status = argumentInteger(count, 5, &c)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        pop(count);
        return pushInteger(m_bridge->ask(s1, int(a), s2, s3, int(b), int(c)));
    case EcBuiltinCapture:
        if ((status = argumentText(count, 0, &s1)) || (status = argumentText(count, 1, &s2)) || (status = argumentText(count, 2, &s3))
            || (status = argumentInteger(count, 3, &a)) || (status = argumentInteger(count, 4, &b)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        pop(count);
        return pushBytes(m_bridge->capture(s1, s2, s3, int(a), int(b)));
    case EcBuiltinMail:
        if ((status = argumentText(count, 0, &s1)) || (status = argumentText(count, 1, &s2)) || (status = argumentText(count, 2, &s3))
            || (status = argumentText(count, 3, &s4)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        pop(count);
        return pushInteger(m_bridge->mail(s1, s2, s3, s4));
    case EcBuiltinMetaStatus: {
        QList<QByteArray> texts;
        for (int i = 0; i < count; ++i) {
            QByteArray t;
            if ((status = argumentText(count, i, &t)))
                return status;
            texts.append(t);
        }
        if (refusedInGlobals(node))
            return EcInterpreterError;
        pop(count);
        return pushInteger(m_bridge->metaStatus(texts));
    }
    case EcBuiltinTrigger: {
        if ((status = argumentInteger(count, 0, &a)) || (status = argumentInteger(count, 1, &b)) || (status = argumentInteger(count, 2, &c))
            || (status = argumentInteger(count, 3, &d)) || (status = argumentInteger(count, 4, &e)) || (status = argumentText(count, 5, &s1)))
            return status;
        qint64 extra;
        if ((status = argumentInteger(count, 6, &extra)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        int result = 0;
        if (d <= 3 && e <= 7)
            result = m_bridge->trigger(a, int(b), int(c), int(d), int(e), s1, int(extra));
        pop(count);
        return pushInteger(result);
    }
    case EcBuiltinGetSequence:
        if ((status = argumentInteger(count, 0, &a)) || (status = argumentInteger(count, 1, &b)))
            return status;
        // Taking a sequence number uses it up on the server.
        if (refusedInGlobals(node))
            return EcInterpreterError;
        pop(count);
        return pushBytes(m_bridge->getSeq(a, int(b)));
    case EcBuiltinRole:
        if ((status = argumentInteger(count, 0, &a)) || (status = argumentInteger(count, 1, &b)) || (status = argumentInteger(count, 2, &c)))
            return status;
        pop(count);
        return pushBytes(m_bridge->role(a, int(b), int(c)));
    case EcBuiltinTask:
        if ((status = argumentInteger(count, 0, &a)) || (status = argumentInteger(count, 1, &b)) || (status = argumentInteger(count, 2, &c))
            || (status = argumentInteger(count, 3, &d)))
            return status;
        pop(count);
        return pushBytes(m_bridge->task(int(a), int(b), int(c), int(d)));
    case EcBuiltinCenter:
        if ((status = argumentInteger(count, 0, &a)))
            return status;
        pop(count);
        return pushInteger(m_bridge->center(a));
    case EcBuiltinIdToAlias:
        if ((status = argumentInteger(count, 0, &a)))
            return status;
        pop(count);
        return pushBytes(m_bridge->idToAlias(a));
    case EcBuiltinAliasToId:
        if ((status = argumentText(count, 0, &s1)))
            return status;
        pop(count);
        return pushInteger(m_bridge->aliasToId(s1));
    case EcBuiltinTool:
        if ((status = argumentText(count, 0, &s1)))
            return status;
        pop(count);
        return pushInteger(m_bridge->tool(s1));
    case EcBuiltinPrefInfo:
    case EcBuiltinUserInfo:
        if ((status = argumentText(count, 0, &s1)))
            return status;
        pop(count);
        return pushBytes(kind == EcBuiltinPrefInfo ? m_bridge->prefInfo(s1) : m_bridge->userInfo(s1));
    case EcBuiltinSiteInfo:
        if ((status = argumentInteger(count, 0, &a)) || (status = argumentInteger(count, 1, &b)))
            return status;
        pop(count);
        return pushBytes(m_bridge->siteInfo(a, int(b)));
    case EcBuiltinProtocol:
        if ((status = argumentInteger(count, 0, &a)) || (status = argumentText(count, 1, &s1)))
            return status;
        pop(count);
        return pushBytes(m_bridge->protocol(a, s1));
    case EcBuiltinVisitInfo:
        if ((status = argumentInteger(count, 0, &a)) || (status = argumentInteger(count, 1, &b)) || (status = argumentInteger(count, 2, &c)))
            return status;
        pop(count);
        return pushBytes(m_bridge->visitInfo(a, int(b), int(c)));
    case EcBuiltinImageInfo:
        if ((status = argumentInteger(count, 0, &a)) || (status = argumentInteger(count, 1, &b)) || (status = argumentInteger(count, 2, &c))
            || (status = argumentText(count, 3, &s1)) || (status = argumentInteger(count, 4, &d)))
            return status;
        pop(count);
        return pushBytes(m_bridge->imageInfo(a, int(b), int(c), s1, int(d)));
    case EcBuiltinStudyInfo:
        if ((status = argumentInteger(count, 0, &a)))
            return status;
        pop(count);
        return pushBytes(m_bridge->studyInfo(int(a)));
    case EcBuiltinPageInfo:
        if ((status = argumentInteger(count, 0, &a)) || (status = argumentInteger(count, 1, &b)) || (status = argumentInteger(count, 2, &c))
            || (status = argumentInteger(count, 3, &d)))
            return status;
        pop(count);
        return pushBytes(m_bridge->pageInfo(a, int(b), int(c), int(d)));
    case EcBuiltinModuleInfo: {
        if ((status = fieldArgument(node, argument(count, 0), &f)) || (status = argumentInteger(count, 1, &a)))
            return status;
        const QByteArray text = f.definition ? m_bridge->moduleInfo(f.field ? f.plate : 0, f.position, int(a)) : QByteArray("?");
        pop(count);
        return pushBytes(text);
    }
    case EcBuiltinPref:
        if ((status = argumentText(count, 0, &s1)) || (status = argumentText(count, 1, &s2)) || (status = argumentInteger(count, 2, &a)))
            return status;
        m_bridge->pref(s1, s2, int(a));
        pop(count);
        return 0;
    case EcBuiltinPassword:
    case EcBuiltinPasswordX: {
        if ((status = argumentText(count, 0, &s1)) || (status = argumentInteger(count, 1, &a)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        const int answer = m_bridge->password(s1, int(a));
        pop(count);
        return pushInteger(kind == EcBuiltinPassword ? (answer == 1 ? 1 : 0) : answer);
    }
    case EcBuiltinCloseStudy:
    case EcBuiltinLogout:
        if ((status = argumentText(count, 0, &s1)))
            return status;
        if (refusedInGlobals(node))
            return EcInterpreterError;
        kind == EcBuiltinCloseStudy ? m_bridge->closeStudy(s1) : m_bridge->logout(s1);
        pop(count);
        return pushInteger(0);
    case EcBuiltinMode:
    case EcBuiltinView:
    case EcBuiltinWhoAmI: {
        QByteArray text = kind == EcBuiltinMode ? m_bridge->mode() : kind == EcBuiltinView ? m_bridge->view() : m_bridge->whoAmI();
        return pushBytes(text.isEmpty() ? QByteArray("unknown") : text);
    }
    case EcBuiltinDirection:
        return pushInteger(m_bridge->direction());
    default:
        return EcInterpreterError;
    }
}

int EcInterpreter::variableInfo(const EcNode *node, int count)
{
    int status = 0;
    qint64 a = 0;
    QByteArray s1;
    FieldArgument f;

    if ((status = fieldArgument(node, argument(count, 0), &f)) || (status = argumentInteger(count, 1, &a)))
        return status;
    if ((status = argumentText(count, 2, &s1)))
        return status;
    const EcDefinition *def = f.definition;
    auto text = [](const char *t) { return QByteArray(t ? t : ""); };
    QByteArray result;
    switch (a) {
    case 0: result = def->symbol->name; break;
    case 1: {
        static const char *const words[] = {"void", "number", "choice", "check", "string", "date", "vas", "time"};
        const int t = def->fieldType;
        result = t >= 1 && t <= 7 ? words[t] : "void";
        break;
    }
    case 2: result = text(def->format); break;
    case 3:
        if (f.field && f.current)
            ecPartAt(m_context.entryRecord, f.position, &result);
        break;
    case 4: result = text(def->legal); break;
    case 5:
    case 44: {
        // the code text: digits a code, empty the first code, anything else none
        bool digits = !s1.isEmpty();
        for (char ch : s1)
            digits = digits && ch >= '0' && ch <= '9';
        const qint64 code = s1.isEmpty() ? -2 : digits ? s1.toLongLong() : -1;
        const EcCodeTable *table = def->codes;
        for (int k = 0; table && k < table->count; ++k) {
            const EcCode &entry = table->codes[k];
            if (code != -2 && (!entry.value || QByteArray(entry.value).toLongLong() != code
                               || QByteArray(entry.value).isEmpty()))
                continue;
            if (f.field)
                result = m_bridge->fieldProperty(f.plate, f.position, a == 5 ? 5 : 6,
                                               entry.value ? QByteArray(entry.value).toInt() : -1);
            if (result.isEmpty())
                result = text(a == 5 ? entry.label : entry.text);
            break;
        }
        break;
    }
    case 6: result = QByteArray::number(def->fieldNumber + 1); break;
    case 7:
        if (f.field)
            ecPartAt(recordLineFor(f.key, f.visit, f.plate), f.position, &result);
        break;
    case 8: result = text(def->description); break;
    case 9: result = text(def->alias); break;
    case 10: result = (def->flags & EcDefRequired) ? "Y" : "N"; break;
    case 11: result = text(def->help); break;
    case 12: result = (def->flags & EcDefEssential) ? "Y" : "N"; break;
    case 13: result = text(def->prompt); break;
    case 14: result = text(def->units); break;
    case 15: result = text(def->comment); break;
    case 17: result = QByteArray::number(def->moduleInstance); break;
    case 18: result = text(def->moduleName); break;
    case 19: result = text(def->moduleDescription); break;
    case 40: result = text(def->instruction); break;
    case 41: result = text(def->constantValue); break;
    case 42: result = text(def->skipCondition); break;
    case 43: result = QByteArray::number(def->skipTo); break;
    case 16: result = f.field ? m_bridge->accessInfo(f.position) : QByteArray(); break;
    default:
        if (a >= 20 && a <= 39 && f.field)
            result = m_bridge->fieldProperty(f.plate, f.position, int(a - 8), -1);
        else if (a > 44)
            result = "?";
    }
    if (f.field) {
        static const int properties[][2] = {{8, 0}, {11, 7}, {13, 2}, {14, 3}, {15, 4}, {19, 11}, {40, 8}};
        for (const auto &p : properties) {
            if (p[0] == a) {
                const QByteArray host = m_bridge->fieldProperty(f.plate, f.position, p[1], -1);
                if (!host.isEmpty())
                    result = host;
            }
        }
    }
    pop(count);
    return pushBytes(result);
}
