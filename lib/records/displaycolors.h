#pragma once

#include <QColor>

// The colours the field widgets paint display states 2 to 5 with, shared by the
// whole process. The views that know the user's display settings set the flags.
struct DisplayColors
{
    // 1: the field widgets use the colours below; 0: their own darker ones.
    quint8 useTable = 0;
    // Set by the page canvas when the page image has colour.
    quint8 colourImage = 0;
    QColor colors[7] = {QColor(225, 225, 0),   QColor(255, 153, 0), QColor(255, 0, 0),  QColor(102, 204, 255),
                        QColor(0, 204, 0),     QColor(204, 255, 204), QColor(234, 234, 225)};
    // 0 with useTable 0, else 1 or 2 (field backgrounds near-white).
    int scheme = 0;
};

// The process-wide record, built on first use.
DisplayColors &displayColors();
