#pragma once

#include <QBrush>
#include <QChar>
#include <QHash>
#include <QString>

// Constants that several windows, exports and readers share. They exist before
// any window does and stay unchanged, except the style sheets of the audit
// trail, report data and batch result exports, which an export given a style
// text of its own replaces for the rest of the run.

namespace SharedConstants {

inline constexpr char kEmptyWebPage[] = "<HTML><BODY></BODY></HTML>";
// Sent in place of a selection field whose simplified text is empty.
inline constexpr char kAllMarker[] = "*";
inline constexpr char kLineBreak[] = "\r\n";
inline constexpr char kParagraphBreak[] = "\r\n\r\n";
// Header lines of lookup-table files (case-sensitive).
inline constexpr char kLookupNamePrefix[] = "#N:";
inline constexpr char kLookupLabelPrefix[] = "#L:";
inline constexpr char kLookupFormatPrefix[] = "#F:";

// Placeholders: %1 font family, %2 size, %3 font colour, %4 bold, %5 italics,
// %6 horizontal and %7 vertical alignment, %8 wrap, %9 name suffix, %10 fill.
inline constexpr char kCellStyleTemplate[] =
    "style cell_%9{font{family:%1;size:%2;color:%3;bold:%4;italics:%5;}fill{color:%10;}"
    "alignment{horizontal:%6;vertical:%7;wrap:%8;}}";

// Painted over field widgets, table cells and printed pages in the states that name it.
QBrush hatchBrush();

// Fill colours by colour letter, six hex digits without "#"; letters without an entry have no fill.
const QHash<QChar, QString> &reportFillColours();
const QHash<QChar, QString> &listFillColours();

} // namespace SharedConstants

enum class ExportStyleSheet {
    DataExport,   // the data export engine; read only
    AuditTrail,   // audit trail exports
    ReportData,   // report data exports
    JsonReport,   // the JSON report converter; read only
    BatchResult,  // batch result workbooks
};

// The built-in style sheet in the workbook style-spec language.
QString defaultStyleSheet(ExportStyleSheet kind);
// The sheet an export uses. A non-empty own text is used, and for the audit
// trail, report data and batch result kinds also kept for every later export.
QString exportStyleSheet(ExportStyleSheet kind, const QString &ownText = QString());
