#pragma once

#include "workbook/xlsxstream.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <map>
#include <set>
#include <tuple>
#include <utility>

// The A1-style letters of a column counted from 1 (1 is A, 27 is AA).
QByteArray ColumnLetters(quint32 column);

// One worksheet part of a workbook, streamed to its file in the writer's work folder.
// Rows and cells go straight to the file; only merges, links and column widths stay in memory.
class XlsxSheet
{
public:
    using ColumnWidth = std::tuple<quint32, quint32, double>;
    static constexpr qint32 MaxRows = 1048576;

    // name is already XML-escaped.
    XlsxSheet(const QByteArray &name, const QByteArray &path, const QByteArray &partName);

    void Reopen();
    void Suspend();
    void FreezeRows(qint32 rows);
    void ColWidth(quint32 first, quint32 last, double width);
    void NewRow();
    bool IsFull() const { return m_rowCount >= MaxRows; }
    void NumberCell(const QByteArray &value, quint32 xf);
    void NumberCell(const char *value, qsizetype size, quint32 xf);
    void StringCell(quint32 index, quint32 xf);
    // The A1 reference of the cell the next NumberCell or StringCell writes.
    QByteArray NextCellReference() const;
    void AddMerge(quint32 c1, quint32 r1, quint32 c2, quint32 r2);
    void AddHyperlink(quint32 column, quint32 row, const QByteArray &target);
    void AddHeader(const QByteArray &text, const QByteArray &section);
    void AddFooter(const QByteArray &text, const QByteArray &section);
    void SetProtection(qint32 value) { m_protection = value; }
    void SetPrintTitleRows(qint32 rows) { m_printTitleRows = rows; }
    qint32 PrintTitleRows() const { return m_printTitleRows; }
    QByteArray Name() const { return m_name; }
    QByteArray PartName() const { return m_partName; }
    // The part's compressed file, complete after Finish().
    const XlsxStream &Stream() const { return m_stream; }
    const std::set<ColumnWidth> &ColumnWidths() const { return m_columnWidths; }
    void Finish();

private:
    [[noreturn]] void cannotOpen() const;
    void startData();
    void writeHeaderFooter(const char *element, const std::map<QByteArray, QByteArray> &sections);

    QByteArray m_name;
    qint32 m_rowCount = 0;
    quint32 m_cellsInRow = 0;
    qint32 m_protection = 0;
    XlsxStream m_stream;
    QByteArray m_path;
    QByteArray m_partName;
    bool m_rowOpen = false;
    bool m_dataStarted = false;
    bool m_columnsOpen = false;
    bool m_frozen = false;
    std::map<QByteArray, QByteArray> m_header;
    std::map<QByteArray, QByteArray> m_footer;
    QSet<std::pair<QByteArray, QByteArray>> m_merges;
    QSet<std::pair<QByteArray, QByteArray>> m_hyperlinks;
    std::set<ColumnWidth> m_columnWidths;
    qint32 m_printTitleRows = 0;
};
