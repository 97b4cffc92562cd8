#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

class IdRangeList;

// Constants that belong to one window or export of the browse client: captions,
// scripts run in its web pages, placeholder texts, the batch report style
// block, the marker image of the visual-analogue-scale widgets and the
// settings columns of the styled workbook export.

namespace ClientConstants {

// Reports tab: tooltips of the dock window controls (translated in the context "ReportForm").
QString reportCloseCaption();
QString reportDockCaption();
QString reportFloatCaption();
QString reportNewViewCaption();
QString reportDockedViewCaption();
inline constexpr char kWorkbookProbeScript[] = "typeof window.getExcelWorkbook === 'function'";
inline constexpr char kWorkbookRequestScript[] = "if (window.getExcelWorkbook) {window.getExcelWorkbook();}";
inline constexpr char kPrintEndScript[] = "if (window.onZTBrowsePrintEnd) window.onZTBrowsePrintEnd();";
inline constexpr char kHtmlViewKind[] = "html";
inline constexpr char kTextViewKind[] = "text";
inline constexpr char kReportKeySeparator[] = "#";

// Submit PDF dialog buttons (context "SubmitForm").
QString submitCaption();
QString continueCaption();
QString doneCaption();

// Import field mapping placeholders, written into mapping cells and recognised again.
inline constexpr char kNotApplicable[] = "-Not Applicable-";
inline constexpr char kMapRequired[] = "-Map Required-";

// Shown by the login window while caps lock is on (context "QObject").
QString capsLockWarning();

// Run in the single sign-on page after each load: "logoutsession", a JSON text
// with "id_token" (and "state", "nonce"), "Error: " and the error
// description, or nothing.
extern const char kSsoResultScript[];

// The font family of printed form pages; the page printer replaces it by a
// preferred family the system has.
QString printFontFamily();
void setPrintFontFamily(const QString &family);

// The marker of the visual-analogue-scale widgets: a 16 by 32 XPM of 36 lines
// whose outline ("#") and fill ("+") colours the widgets set before drawing.
inline constexpr int kVasMarkerLines = 36;
extern const char *const kVasMarkerXpm[kVasMarkerLines];
// The program's writable copy of the marker lines.
QList<QByteArray> &vasMarkerXpmCopy();
// Rewrites the outline and fill colours of the copy ("#rrggbb" each).
void setVasMarkerColours(const QColor &outline, const QColor &fill);
QImage vasMarkerImage();

// Settings of the styled workbook export: table and columns in their numbered order.
inline constexpr char kExportExcelTable[] = "EXPORTEXCEL";
inline constexpr int kExportExcelColumnCount = 25;
extern const char *const kExportExcelColumns[kExportExcelColumnCount];

// Button icons of the Excel style widget, ":/win" followed by "/textbold.png" and the like.
inline constexpr char kStyleIconFolder[] = ":/win";

// Registers the images the program carries (":/win/...", ":/mac/...", ":/ztbrowse64.png" ...);
// called once at start-up.
void registerEmbeddedImages();

// The style block of batch log reports, from "  <STYLE>" to "  </STYLE>".
QString batchReportStyleBlock();

// The subject ids shown by the record change-history model and view; empty at start.
IdRangeList &recordLogIdRanges();

} // namespace ClientConstants
