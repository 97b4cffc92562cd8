#include "editcheck/ecsymbol.h"

#include "editcheck/ecmessages.h"

#include <cstdlib>
#include <cstring>

namespace {

EcSymbol *buckets[kEcSymbolBuckets];
EcPlateRow plateRows[kEcPlateRows];
quint64 generation = 0;

void freeDefinitionRecord(EcDefinition *def)
{
    ++generation;
    char *texts[] = {def->format, def->legal, def->description, def->alias, def->help,
                     def->prompt, def->instruction, def->units, def->comment, def->constantValue,
                     def->skipCondition, def->access, def->moduleName, def->moduleDescription};
    for (char *text : texts)
        std::free(text);
    if (def->codes) {
        for (int i = 0; i < def->codes->count; ++i) {
            std::free(def->codes->codes[i].value);
            std::free(def->codes->codes[i].label);
            std::free(def->codes->codes[i].text);
        }
        std::free(def->codes);
    }
    std::free(def);
}

} // namespace

char *ecDuplicate(const char *text)
{
    if (!text)
        return nullptr;
    char *copy = strdup(text);
    if (!copy)
        ecOutOfMemory();
    return copy;
}

unsigned ecSymbolHash(const char *name)
{
    quint32 h = 0;
    for (const char *p = name; *p; ++p) {
        const qint32 c = static_cast<signed char>(*p);
        h = h * 16 + quint32(c);
        const quint32 g = h & 0xF0000000u;
        if (g != 0)
            h = h ^ (g >> 24) ^ g;
    }
    return h % kEcSymbolBuckets;
}

EcSymbol *lookupSymbol(const char *name, unsigned symbolFlags, bool enter)
{
    EcSymbol **link = &buckets[ecSymbolHash(name)];
    for (; *link; link = &(*link)->bucketLink) {
        if (std::strcmp((*link)->name, name) == 0)
            return *link;
    }
    if (!enter)
        return nullptr;
    auto *symbol = static_cast<EcSymbol *>(std::calloc(1, sizeof(EcSymbol)));
    if (!symbol)
        ecOutOfMemory();
    symbol->name = ecDuplicate(name);
    symbol->flags = symbolFlags;
    *link = symbol;
    ++generation;
    return symbol;
}

EcDefinition *newDefinition(EcSymbol *symbol, unsigned flags, bool inFront)
{
    auto *def = static_cast<EcDefinition *>(std::calloc(1, sizeof(EcDefinition)));
    if (!def)
        ecOutOfMemory();
    def->symbol = symbol;
    def->references = 1;
    def->flags = flags;
    ++generation;
    if (inFront) {
        def->next = symbol->definitions;
        symbol->definitions = def;
    } else {
        EcDefinition **link = &symbol->definitions;
        while (*link)
            link = &(*link)->next;
        *link = def;
    }
    return def;
}

void releaseDefinition(EcDefinition *definition)
{
    if (!definition)
        return;
    if (--definition->references <= 0)
        freeDefinitionRecord(definition);
}

void unlinkDefinition(EcDefinition *definition)
{
    if (!definition->symbol)
        return;
    ++generation;
    for (EcDefinition **link = &definition->symbol->definitions; *link; link = &(*link)->next) {
        if (*link == definition) {
            *link = definition->next;
            break;
        }
    }
    definition->next = nullptr;
}

void releaseDefinitions(EcDefinition *list)
{
    while (list) {
        EcDefinition *following = list->declarationLink;
        unlinkDefinition(list);
        releaseDefinition(list);
        list = following;
    }
}

EcDefinition *fieldDefinition(int plate, int fieldIndex)
{
    if (plate < 1 || plate > 501 || fieldIndex < 0)
        return nullptr;
    const EcPlateRow &row = plateRows[plate];
    if (fieldIndex >= row.slotCount || !row.fields)
        return nullptr;
    return row.fields[fieldIndex];
}

EcSymbol *ecSymbolBucket(int bucket)
{
    return (bucket >= 0 && bucket < kEcSymbolBuckets) ? buckets[bucket] : nullptr;
}

EcPlateRow &ecPlateRow(int plate)
{
    static EcPlateRow outside;
    if (plate < 0 || plate >= kEcPlateRows) {
        outside = EcPlateRow();
        return outside;
    }
    return plateRows[plate];
}

quint64 ecSymbolGeneration()
{
    return generation;
}

void ecClearSymbolTable()
{
    ++generation;
    for (EcSymbol *&head : buckets) {
        while (head) {
            EcSymbol *symbol = head;
            head = symbol->bucketLink;
            for (EcDefinition *def = symbol->definitions; def;) {
                EcDefinition *following = def->next;
                freeDefinitionRecord(def);
                def = following;
            }
            std::free(symbol->name);
            std::free(symbol);
        }
    }
    for (EcPlateRow &row : plateRows) {
        std::free(row.description);
        std::free(row.fields);
        row = EcPlateRow();
    }
}
