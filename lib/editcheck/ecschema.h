#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the edit-check compiler needs to know of a study: its module names and,
// plate by plate, the fields with their record-line positions and attributes.
// The study model provides it through an EcSchemaSource; enterStudySchema puts
// it into the symbol table and the plate field table before every compile.

struct EcSchemaCode
{
    QString value;
    QString label;
    QString text;
};

struct EcSchemaField
{
    QString name;
    int position = 0;          // place in the plate's record line, counted from 0
    int valueType = 1;         // EcValueType: INT, STRING, DATE or TIME
    int fieldType = 1;         // CHOICE or CHECK for such fields, else the value type
    bool required = false;
    bool essential = false;
    QString format, legal, description, alias, help, prompt, instruction, units, comment,
        constantValue, skipCondition;
    int skipTo = 0;
    QString access = QStringLiteral("normal");
    int blankCode = 0;
    int yearCutoff = 0;
    int dateRounding = 0;
    QList<EcSchemaCode> codes;
    QString moduleName, moduleDescription;
    int moduleInstance = 0;
};

struct EcSchemaPlate
{
    int number = 0; // 1 to 501
    QString description;
    int sqlCoding = 1;
    QList<EcSchemaField> fields; // the plate's own fields; the status and system fields are added
};

class EcSchemaSource
{
public:
    virtual ~EcSchemaSource() = default;
    virtual QStringList moduleNames() const = 0;
    virtual QList<EcSchemaPlate> plates() const = 0;
};

// Empties the symbol table and the plate field table and enters the study:
// module names, every plate's fields, and the reason and query pseudo-plates.
void enterStudySchema(const EcSchemaSource &study);
