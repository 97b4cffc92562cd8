#pragma once

#include "audit/auditbase.h"

#include <QString>

// The audit trail of records with its workbook: every line on an "All History" sheet and,
// as asked, the data, query and reason lines on sheets of their own.
class AuditData : public AuditBase
{
    Q_OBJECT

public:
    enum SheetBits { DataSheet = 0x1, QuerySheet = 0x2, ReasonSheet = 0x4 };

    explicit AuditData(QObject *parent = nullptr);

    // Writes the workbook: sheets a mask of SheetBits, hiddenColumns a mask of display
    // columns left out; a non-empty style text is kept for later workbooks. Returns the
    // error text, empty on success.
    QString saveAsExcel(const QString &path, int sheets, int hiddenColumns, const QString &styleText,
                        bool showAlias);
};
