#include "editcheck/ecprogram.h"

#include "editcheck/eccodegenerator.h"
#include "editcheck/eccompiler.h"
#include "editcheck/ecparser.h"
#include "editcheck/ecsymbol.h"

#include <cstring>
#include <mutex>

namespace {

std::mutex currentLock;
std::shared_ptr<const EcProgram> currentProgram;

} // namespace

EcProgram::~EcProgram()
{
    for (EcText *text : texts)
        ecFreeConstantText(text);
    for (EcValue &value : globals)
        ecClear(value);
}

std::shared_ptr<const EcProgram> EcProgram::current()
{
    std::lock_guard<std::mutex> lock(currentLock);
    if (!currentProgram || currentProgram->compile != ecCompileSerial())
        currentProgram = fromSymbolTable();
    return currentProgram;
}

void EcProgram::setCurrent(std::shared_ptr<const EcProgram> program)
{
    std::lock_guard<std::mutex> lock(currentLock);
    currentProgram = std::move(program);
}

std::shared_ptr<EcProgram> EcProgram::fromSymbolTable()
{
    auto program = std::make_shared<EcProgram>();
    program->compile = ecCompileSerial();
    if (const char *format = ecDateFormat())
        program->dateFormat = format;
    // Every callable name has its function, also one called but never defined:
    // calls are resolved before any body is compiled.
    for (int bucket = 0; bucket < kEcSymbolBuckets; ++bucket) {
        for (EcSymbol *symbol = ecSymbolBucket(bucket); symbol; symbol = symbol->bucketLink) {
            for (EcDefinition *def = symbol->definitions; def; def = def->next) {
                if (!(def->flags & EcDefCallable))
                    continue;
                EcFunction function;
                function.definition = def;
                function.name = symbol->name;
                function.parameterCount = def->argumentCount;
                for (int k = 0; k < def->argumentCount && k < kEcMaxParameterTypes; ++k)
                    function.parameterTypes.push_back(def->parameterTypes[k]);
                function.isEdit = (def->flags & EcDefEdit) && (def->flags & EcDefDefined);
                program->functionOfDefinition.insert(def, int(program->functions.size()));
                if (function.isEdit && !program->edits.contains(function.name))
                    program->edits.insert(function.name, int(program->functions.size()));
                program->functions.push_back(function);
            }
        }
    }
    EcCodeGenerator fast(*program, program->fast, false);
    EcCodeGenerator traced(*program, program->traced, true);
    for (EcFunction &function : program->functions) {
        function.entry = fast.compileBody(function.definition, function.isEdit);
        function.tracedEntry = traced.compileBody(function.definition, function.isEdit);
    }
    for (const EcDefinition *def = ecGlobalsList(); def; def = def->declarationLink) {
        EcValue blank;
        blank.kind = EcKindMissing;
        blank.type = quint8(def->valueType);
        program->globals.push_back(blank);
    }
    return program;
}

int EcProgram::nodeIndex(const EcNode *node)
{
    const auto found = m_nodeIndex.constFind(node);
    if (found != m_nodeIndex.constEnd())
        return found.value();
    nodes.push_back(node);
    m_nodeIndex.insert(node, int(nodes.size()) - 1);
    return int(nodes.size()) - 1;
}

int EcProgram::definitionIndex(const EcDefinition *definition)
{
    const auto found = m_definitionIndex.constFind(definition);
    if (found != m_definitionIndex.constEnd())
        return found.value();
    definitions.push_back(definition);
    m_definitionIndex.insert(definition, int(definitions.size()) - 1);
    return int(definitions.size()) - 1;
}

int EcProgram::integerIndex(qint64 value)
{
    const auto found = m_integerIndex.constFind(value);
    if (found != m_integerIndex.constEnd())
        return found.value();
    integers.push_back(value);
    m_integerIndex.insert(value, int(integers.size()) - 1);
    return int(integers.size()) - 1;
}

int EcProgram::realIndex(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    const auto found = m_realIndex.constFind(bits);
    if (found != m_realIndex.constEnd())
        return found.value();
    reals.push_back(value);
    m_realIndex.insert(bits, int(reals.size()) - 1);
    return int(reals.size()) - 1;
}

int EcProgram::textIndex(const char *text)
{
    const QByteArray bytes(text ? text : "");
    const auto found = m_textIndex.constFind(bytes);
    if (found != m_textIndex.constEnd())
        return found.value();
    texts.push_back(bytes.isEmpty() ? ecEmptyText() : ecConstantText(bytes.constData(), bytes.size()));
    m_textIndex.insert(bytes, int(texts.size()) - 1);
    return int(texts.size()) - 1;
}
