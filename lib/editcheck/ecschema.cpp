#include "editcheck/ecschema.h"

#include "editcheck/eccompiler.h"
#include "editcheck/ecmessages.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecsymbol.h"

#include <cstdlib>

namespace {

char *copy(const QString &text)
{
    return ecDuplicate(text.toUtf8().constData());
}

EcDefinition *enterField(const EcSchemaField &field, int plate, unsigned extraFlags)
{
    const QByteArray name = field.name.toUtf8();
    EcSymbol *symbol = lookupSymbol(name.constData(), EcSymbolStudyField, true);
    symbol->flags |= EcSymbolStudyField;
    unsigned flags = EcDefStudyField | extraFlags;
    if (field.required)
        flags |= EcDefRequired;
    if (field.essential)
        flags |= EcDefEssential;
    EcDefinition *def = newDefinition(symbol, flags, false);
    def->plate = plate;
    def->fieldNumber = field.position;
    def->valueType = field.valueType;
    def->fieldType = field.fieldType;
    def->format = copy(field.format);
    def->legal = copy(field.legal);
    def->description = copy(field.description);
    def->alias = copy(field.alias);
    def->help = copy(field.help);
    def->prompt = copy(field.prompt);
    def->instruction = copy(field.instruction);
    def->units = copy(field.units);
    def->comment = copy(field.comment);
    def->constantValue = copy(field.constantValue);
    def->skipCondition = copy(field.skipCondition);
    def->skipTo = field.skipTo;
    def->access = copy(field.access);
    def->blankCode = field.blankCode;
    def->yearCutoff = field.yearCutoff;
    def->dateRounding = field.dateRounding;
    if (!field.codes.isEmpty()) {
        auto *table = static_cast<EcCodeTable *>(std::calloc(1, sizeof(EcCodeTable)));
        if (!table)
            ecOutOfMemory();
        for (const EcSchemaCode &code : field.codes) {
            if (table->count >= kEcMaxCodes)
                break;
            EcCode &entry = table->codes[table->count++];
            entry.value = copy(code.value);
            entry.label = copy(code.label);
            entry.text = copy(code.text);
        }
        def->codes = table;
    }
    def->moduleName = copy(field.moduleName);
    def->moduleDescription = copy(field.moduleDescription);
    def->moduleInstance = field.moduleInstance;
    return def;
}

void fillRow(int plate, const QString &description, int sqlCoding, const QList<EcDefinition *> &defs, int slotCount)
{
    EcPlateRow &row = ecPlateRow(plate);
    row.slotCount = slotCount;
    row.description = copy(description);
    row.sqlCoding = sqlCoding;
    row.fields = static_cast<EcDefinition **>(std::calloc(size_t(qMax(slotCount, 1)), sizeof(EcDefinition *)));
    if (!row.fields)
        ecOutOfMemory();
    for (EcDefinition *def : defs) {
        if (def->fieldNumber >= 0 && def->fieldNumber < slotCount)
            row.fields[def->fieldNumber] = def;
    }
}

void enterPseudoPlate(int plate, const QString &description, const QStringList &names)
{
    QList<EcDefinition *> defs;
    for (int i = 0; i < names.size(); ++i) {
        EcSchemaField field;
        field.name = names.at(i);
        field.position = i;
        field.valueType = EcStringType;
        field.fieldType = EcStringType;
        field.required = true;
        defs.append(enterField(field, plate, EcDefPseudoPlateField));
    }
    fillRow(plate, description, 1, defs, int(names.size()));
}

} // namespace

void enterStudySchema(const EcSchemaSource &study)
{
    releaseEditChecks();
    ecClearSymbolTable();

    QStringList modules = {QStringLiteral("ZTSYSTEM"), QStringLiteral("ZTRSNPLTMOD"), QStringLiteral("ZTQCPLTMOD")};
    modules += study.moduleNames();
    for (const QString &module : modules) {
        EcSymbol *symbol = lookupSymbol(module.toUtf8().constData(), EcSymbolModule, true);
        symbol->flags |= EcSymbolModule;
    }

    for (const EcSchemaPlate &plate : study.plates()) {
        if (plate.number < 1 || plate.number > 501)
            continue;
        QList<EcDefinition *> defs;
        bool hasStatus = false;
        int last = 0;
        for (const EcSchemaField &field : plate.fields) {
            hasStatus = hasStatus || field.position == 0;
            last = qMax(last, field.position);
        }
        if (!hasStatus) {
            EcSchemaField status;
            status.name = QStringLiteral("ZTSTATUS");
            status.position = 0;
            status.valueType = EcInt;
            status.fieldType = EcChoice;
            status.moduleName = QStringLiteral("ZTSYSTEM");
            defs.append(enterField(status, plate.number, 0));
        }
        for (const EcSchemaField &field : plate.fields)
            defs.append(enterField(field, plate.number, 0));
        const char *const tail[] = {"ZTSCREEN", "ZTCREATE", "ZTMODIFY"};
        for (int i = 0; i < 3; ++i) {
            EcSchemaField system;
            system.name = QString::fromLatin1(tail[i]);
            system.position = last + 1 + i;
            system.valueType = i == 0 ? EcInt : EcStringType;
            system.fieldType = i == 0 ? EcChoice : EcStringType;
            system.moduleName = QStringLiteral("ZTSYSTEM");
            defs.append(enterField(system, plate.number, 0));
        }
        fillRow(plate.number, plate.description, plate.sqlCoding, defs, last + 4);
    }

    enterPseudoPlate(kEcReasonPlate, QStringLiteral("Data Change Reasons"),
                     {"ZTSTATUS", "ZTVALID", "ZTRASTER", "ZTSTUDY", "ZTPLATE", "ZTSEQ", "ZTPID", "ZTRSNFLD",
                      "ZTRSNCDE", "ZTRSNTXT", "ZTRSNCRT", "ZTRSNMDF"});
    enterPseudoPlate(kEcQueryPlate, QStringLiteral("Queries"),
                     {"ZTSTATUS", "ZTVALID", "ZTRASTER", "ZTSTUDY", "ZTPLATE", "ZTSEQ", "ZTPID", "ZTQCFLD",
                      "ZTQCCTR", "ZTQCRPT", "ZTQCPAGE", "ZTQCREPLY", "ZTQCNAME", "ZTQCVAL", "ZTQCPROB", "ZTQCRFAX",
                      "ZTQCQRY", "ZTQCNOTE", "ZTQCCRT", "ZTQCMDFY", "ZTQCRSLV", "ZTQCUSE"});
}
