#pragma once

#include "export/cellformat.h"

#include <QList>
#include <QString>
#include <QStringList>

// One row of a joined module export: a subject, visit and module instance with the
// values gathered for it from every join plate.
struct JoinedRow
{
    qint64 subject = 0;
    int visit = 0;
    int instance = 0;
    QStringList texts;
    QList<int> plates;
    QList<CellFormat> cells;

    void setText(int column, const QString &text);
    void setCell(int column, const CellFormat &cell);
};
