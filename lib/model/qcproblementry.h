#pragma once

#include <QString>

// One query category: its code, label, auto-resolve code and list order.
struct QCProblemEntry
{
    qint32 code = 0;
    QString label;
    qint32 autoResolve = 0;
    qint32 sortCode = 0;
};
