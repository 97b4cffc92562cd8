#pragma once

#include <QPointer>
#include <QString>

class FieldData;

// One requested export column: a field by number, name or alias, a quoted literal, a
// metadata variable or a property of a field, with the modifiers that format its value.
// Concatenated columns are a group record in the column list and the parts in their group.
struct ColumnSpec
{
    bool byName = false;
    QString title;
    QString text;
    QString literal;
    QString deferred; // a whole field-number list that names NF, expanded per job
    int fieldIndex = -1;
    int pieceIndex = -1;
    int pieceWidth = 0;
    bool piecesByChars = false;
    bool piecesByWords = false;
    int subStart = -1;
    int subLength = 0;
    bool dateCalendar = false;
    bool dateJulian = false;
    bool dateAsStored = false;
    bool decode = false;
    bool decodeSubLabel = false;
    int plate = -1;
    int width = 15;
    bool variable = false;
    QString variableName;
    QString propertyField;
    int group = -1;
    QPointer<FieldData> column;
};
