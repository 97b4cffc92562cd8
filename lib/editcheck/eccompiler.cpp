#include "editcheck/eccompiler.h"

#include "editcheck/ecmessages.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecparser.h"
#include "editcheck/ecsymbol.h"
#include "editcheck/ectokenstream.h"

#include <QByteArray>

#include <atomic>
#include <climits>
#include <cstdio>

namespace {

EcInterpreterHooks hooks;
int globalsCount = 0;
std::atomic<quint64> compileSerial{0};

int traceLevel()
{
    return hooks.traceLevel ? hooks.traceLevel() : 0;
}

} // namespace

void ecSetInterpreterHooks(const EcInterpreterHooks &newHooks)
{
    hooks = newHooks;
}

int compileEditChecks(const char *data, qsizetype length)
{
    ++compileSerial;
    ecClearGlobalsList();
    if (length > INT_MAX) {
        // The reader counts in 32 bits; a longer stream would be read only in part.
        ecError("Token stream of %lld bytes is too large", (long long)length);
        return 0;
    }
    tokenStreamReset(data, int(length));
    parseEditChecks();
    checkDefinitions();
    setUpGlobals(ecGlobalsList());
    return 0;
}

int compileEditChecks(const QByteArray &tokens)
{
    return compileEditChecks(tokens.constData(), tokens.size());
}

void checkDefinitions()
{
    const int trace = traceLevel();
    for (int bucket = 0; bucket < kEcSymbolBuckets; ++bucket) {
        for (EcSymbol *symbol = ecSymbolBucket(bucket); symbol; symbol = symbol->bucketLink) {
            for (EcDefinition *def = symbol->definitions; def; def = def->next) {
                if (!(def->flags & EcDefCallable))
                    continue;
                if (def->flags & EcDefDefined) {
                    if (trace != 0) {
                        std::printf("\n%s:\n", symbol->name);
                        std::fflush(stdout);
                        printTree(0, def->body);
                    }
                } else {
                    ecError("'%s' not defined", symbol->name);
                }
            }
        }
    }
}

void setUpGlobals(EcDefinition *globals)
{
    globalsCount = 0;
    if (!globals)
        return;
    EcNode *node = newNode(EcKindDeclarations, "globals");
    node->value.definitions = globals;
    for (EcDefinition *def = globals; def; def = def->declarationLink) {
        ++def->references;
        def->flags |= EcDefGlobal;
        def->slot = globalsCount++;
    }
    if (hooks.evaluateGlobals)
        hooks.evaluateGlobals(node);
    freeTree(node);
}

int ecGlobalsCount()
{
    return globalsCount;
}

quint64 ecCompileSerial()
{
    return compileSerial.load(std::memory_order_acquire);
}

void releaseEditChecks()
{
    ++compileSerial;
    // First every tree, so each reference a tree holds is dropped while its
    // definition still exists; a declaration's own reference keeps every
    // definition that is still in the table alive through this.
    for (int bucket = 0; bucket < kEcSymbolBuckets; ++bucket) {
        for (EcSymbol *symbol = ecSymbolBucket(bucket); symbol; symbol = symbol->bucketLink) {
            for (EcDefinition *def = symbol->definitions; def; def = def->next) {
                if (!(def->flags & EcDefStudyField) && def->body) {
                    freeTree(def->body);
                    def->body = nullptr;
                }
            }
        }
    }
    // Then the definitions. Left-overs of a parse given up half-way may still be
    // counted by nodes that were never attached to anything; those are never read.
    for (int bucket = 0; bucket < kEcSymbolBuckets; ++bucket) {
        for (EcSymbol *symbol = ecSymbolBucket(bucket); symbol; symbol = symbol->bucketLink) {
            EcDefinition *def = symbol->definitions;
            while (def) {
                EcDefinition *following = def->next;
                if (!(def->flags & EcDefStudyField)) {
                    unlinkDefinition(def);
                    def->references = 1;
                    releaseDefinition(def);
                }
                def = following;
            }
        }
    }
    ecClearGlobalsList();
    ecClearDateFormat();
    globalsCount = 0;
}
