#pragma once

#include <QtGlobal>

struct EcNode;
struct EcSymbol;

enum EcSymbolFlag : unsigned {
    EcSymbolStudyField = 2u,
    EcSymbolModule = 512u
};

enum EcDefinitionFlag : unsigned {
    EcDefCallable = 1u,
    EcDefStudyField = 2u,
    EcDefDefined = 4u,
    EcDefEdit = 8u,
    EcDefGroup = 16u,
    EcDefRequired = 32u,
    EcDefGlobal = 64u,
    EcDefPseudoPlateField = 128u,
    EcDefEssential = 256u
};

constexpr int kEcMaxParameterTypes = 32;
constexpr int kEcMaxCodes = 100;
constexpr int kEcPlateRows = 512;
constexpr int kEcReasonPlate = 510;
constexpr int kEcQueryPlate = 511;

struct EcCode
{
    char *value;
    char *label;
    char *text;
};

struct EcCodeTable
{
    int count;
    EcCode codes[kEcMaxCodes];
};

// One declaration of a name: a study field, a variable, a parameter, a group,
// a function or an edit.
struct EcDefinition
{
    EcSymbol *symbol;
    EcDefinition *next; // the older definition of the same name that this one hides
    EcNode *body;
    int references;
    int valueType;
    int fieldType;
    unsigned flags;
    int plate;
    int fieldNumber;
    char *format;
    char *legal;
    char *description;
    char *alias;
    char *help;
    char *prompt;
    char *instruction;
    char *units;
    char *comment;
    char *constantValue;
    char *skipCondition;
    int skipTo;
    char *access;
    int blankCode;
    int slot;
    int argumentCount;
    int parameterTypes[kEcMaxParameterTypes];
    EcDefinition *declarationLink;
    int yearCutoff;
    int dateRounding;
    EcCodeTable *codes;
    char *moduleName;
    char *moduleDescription;
    int moduleInstance;
};

struct EcSymbol
{
    char *name;
    EcSymbol *bucketLink;
    EcDefinition *definitions; // innermost first
    unsigned flags;
};

constexpr int kEcSymbolBuckets = 31;

struct EcPlateRow
{
    int slotCount;
    char *description;
    int sqlCoding;
    EcDefinition **fields; // indexed by field slot
};

unsigned ecSymbolHash(const char *name);
EcSymbol *lookupSymbol(const char *name, unsigned symbolFlags, bool enter);
EcDefinition *newDefinition(EcSymbol *symbol, unsigned flags, bool inFront);
// Drops one reference; at zero the definition is freed with its texts.
void releaseDefinition(EcDefinition *definition);
// Removes each definition of a declaration list from its symbol and drops the
// declaration's reference.
void releaseDefinitions(EcDefinition *list);
// Takes the definition out of its symbol's list without dropping a reference.
void unlinkDefinition(EcDefinition *definition);
EcDefinition *fieldDefinition(int plate, int fieldIndex);

EcSymbol *ecSymbolBucket(int bucket);
EcPlateRow &ecPlateRow(int plate);
// Frees every symbol and definition and empties the plate field table. Syntax
// trees must have been released before.
void ecClearSymbolTable();
// Changes whenever a symbol or definition is made, unlinked or freed, so a
// look-up kept by a caller is known to be stale.
quint64 ecSymbolGeneration();
// Duplicates a text with malloc; none stays none. Ends the process without memory.
char *ecDuplicate(const char *text);
