#pragma once

#include <QString>

class Field;
class FieldData;
class Plate;
class Study;

// The pieces the plate and module layouts build their columns from.
namespace ExportColumn {

// A column record with its position in both number members.
FieldData *make(int type, int number, const QString &name, const QString &alias, const QString &title,
                Study *study, Plate *plate);
// The export type of a study field: a number field whose format holds ":" is a text,
// a time is 9; a visual analogue scale is a number when vasIsNumber is set.
int typeOfField(const Field *field, bool vasIsNumber, int otherType);
// A column for a study field, named by its expanded name and alias.
FieldData *forField(Field *field, int type, int number, Study *study, Plate *plate);

} // namespace ExportColumn
