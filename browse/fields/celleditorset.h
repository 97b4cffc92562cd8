#pragma once

#include <QString>

class FieldData;
class QWidget;
class ZTcomboCell;
class ZTlineCell;
class ZTtextCell;
class ZTvasCell;

// The editor of one field value inside a table cell, as an item delegate of a
// record list or an import table keeps it for the cell being edited. The cell
// editors follow the field's rules ("|" is refused, signature and constant
// fields cannot be typed into, codes show their labels) but take part in no
// focus chain and fire no edit checks.
struct CellEditorSet
{
    // Puts a value text into the editor made (signals blocked); false when
    // there is none of that type.
    bool setValue(int type, const QString &text);
    void setOptions(int bits) { options = bits; }

    // The widget type of the editor made (as the field widgets count them), -1 for none.
    int widgetType = -1;
    FieldData *data = nullptr;
    ZTcomboCell *comboCell = nullptr;
    ZTlineCell *lineCell = nullptr;
    ZTtextCell *textCell = nullptr;
    ZTvasCell *vasCell = nullptr;
    bool readOnly = false;
    // Bit 0x200000 sizes a multi-line cell to its text.
    int options = 0;
};

// Makes the editor for the value and returns it, or null (no value, a
// missing-value code, or a widget type without a cell editor).
QWidget *createCellEditor(CellEditorSet &set, QWidget *parent, int widgetType, FieldData *data);

// A cell's colours for a field colour state: the state's colour as its
// background (white for the plain state), light grey highlight.
void applyCellColors(QWidget *cell, int state);

// Whether the value's field takes no typing: a signature or a constant field.
bool isFixedCellValue(const FieldData *data);
