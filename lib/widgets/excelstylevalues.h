#pragma once

#include <QColor>
#include <QString>

// The settings of one style editor, as its owner stores them per user.
struct ExcelStyleValues
{
    int unset = 1; // non-zero while nothing was stored: loading such a record changes nothing
    QString font;
    QColor backgroundColor;
    QColor textColor;
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool wrap = false;
    QString horizontal; // "left", "center" or "right"
    QString vertical;   // "top", "center" or "bottom"
};
