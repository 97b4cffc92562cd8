#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QAbstractItemModel;
class XlsxWriter;

// A range merged after a sheet's cells are written; 1-based sheet coordinates.
struct MergeRange
{
    int firstColumn;
    int firstRow;
    int lastColumn;
    int lastRow;
};

// A cell (1-based) that links to cell A1 of another sheet of the workbook.
struct SheetLink
{
    int row;
    int column;
    int targetSheet;
};

// A rectangle of table cells (0-based, ends included; row 0 is the first header row) given one style.
struct StyleRange
{
    int firstColumn;
    int firstRow;
    int lastColumn;
    int lastRow;
    int style;
};

// Colour keys of the body rows (one list of keys per row, one key per column) and the
// style number of each key.
struct CellColours
{
    QVariantList rows;
    QMap<QString, int> keyStyles;
};

// Writes tables of cell texts as sheets of an open workbook: header rows, column widths
// measured from the texts, a style per cell, merges and links to other sheets.
// Styles: header rows 1, other rows 2, unless colour keys or style ranges say otherwise.
class ExcelExporter
{
public:
    explicit ExcelExporter(XlsxWriter *writer);
    virtual ~ExcelExporter();

    // Adds one sheet and returns its number, or -1 (no writer, or a row shorter than the first).
    int exportWorkbook(const QList<QStringList> &rows, const QString &sheetName, bool printTitles,
                       const QVariantList &textColumns, const CellColours &colours);
    virtual int exportModel(const QAbstractItemModel *model, const QString &sheetName, bool skipLastRow);

    void addMerge(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void addStyleRange(int firstColumn, int firstRow, int lastColumn, int lastRow, int style);
    void reset();
    void setFonts(const QString &styleText);
    void computeColumnWidths(const QList<QStringList> &rows);

    QList<MergeRange> merges;
    QList<SheetLink> links;
    QList<StyleRange> styleRanges;
    std::optional<QHash<qint32, qint32>> widthOverrides;
    quint32 headerRows = 1;

    const QList<int> &columnWidths() const { return m_columnWidths; }
    QString headerFontFamily() const { return m_headerFontFamily; }
    QString bodyFontFamily() const { return m_bodyFontFamily; }
    int headerFontSize() const { return m_headerFontSize; }
    int bodyFontSize() const { return m_bodyFontSize; }

private:
    XlsxWriter *m_writer;
    QList<int> m_columnWidths;
    QString m_headerFontFamily = QStringLiteral("Times");
    QString m_bodyFontFamily = QStringLiteral("Times");
    int m_headerFontSize = 12;
    int m_bodyFontSize = 12;
};

// Shortens a sheet name to at most 30 UTF-8 bytes: its head, "..." and its last three characters.
QString shortenSheetName(const QString &name);
