#pragma once

#include <QString>

// How one exported value becomes a workbook cell: a text, a number with the text its
// number format is derived from, or a date in a field's format.
struct CellFormat
{
    enum Kind { Text = 0, Number = 1, Date = 2 };

    int kind = Text;
    QString format;
    int pivotYear = 0;
    int dateRounding = 0;
};
