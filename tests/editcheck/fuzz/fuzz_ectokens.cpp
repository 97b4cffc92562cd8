// Feeds arbitrary bytes to the edit-check compiler as a token stream, against a
// small study, and prints every compiled body.
#include "editcheck/eccompiler.h"
#include "editcheck/ecmessages.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecschema.h"
#include "editcheck/ecsymbol.h"

#include <cstddef>
#include <cstdlib>
#include <cstdint>

namespace {

class QuietSink : public EcMessageSink
{
public:
    void ecErrorMessage(const QString &) override {}
    void ecWarningMessage(const QString &) override {}
};

class FuzzStudy : public EcSchemaSource
{
public:
    QStringList moduleNames() const override { return {QStringLiteral("DEMOG"), QStringLiteral("VITALS")}; }
    QList<EcSchemaPlate> plates() const override
    {
        EcSchemaPlate plate;
        plate.number = 1;
        plate.description = QStringLiteral("Demographics");
        const char *names[] = {"AGE", "SEX", "BIRTHDT", "INITIALS", "SYSBP", "SYSBP"};
        const int types[] = {EcInt, EcInt, EcDate, EcStringType, EcInt, EcInt};
        for (int i = 0; i < 6; ++i) {
            EcSchemaField field;
            field.name = QString::fromLatin1(names[i]);
            field.position = 7 + i;
            field.valueType = types[i];
            field.fieldType = i == 1 ? EcChoice : types[i];
            field.moduleName = i < 4 ? QStringLiteral("DEMOG") : QStringLiteral("VITALS");
            field.moduleInstance = i < 5 ? 1 : 2;
            plate.fields.append(field);
        }
        return {plate};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QuietSink sink;
    static bool registered = false;
    if (!registered) {
        ecAddMessageSink(&sink);
        registered = true;
    }
    static const FuzzStudy study;
    enterStudySchema(study);
    ecResetMessageCounts();
    compileEditChecks(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray printed;
    for (int bucket = 0; bucket < kEcSymbolBuckets; ++bucket) {
        for (EcSymbol *symbol = ecSymbolBucket(bucket); symbol; symbol = symbol->bucketLink) {
            for (EcDefinition *def = symbol->definitions; def; def = def->next) {
                if ((def->flags & EcDefCallable) && def->body)
                    printTree(0, def->body, &printed);
            }
        }
    }
    enterStudySchema(study); // releases what the compile made
    if (ecFreedFreeNodeCount() != 0)
        std::abort(); // a node freed twice: the tree ownership is broken
    return 0;
}
