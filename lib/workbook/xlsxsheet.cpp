#include "workbook/xlsxsheet.h"

#include "workbook/xlsx_internal_error.h"
#include "workbook/xlsxtext.h"

namespace {
const char MainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char RelationshipsNamespace[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
} // namespace

QByteArray ColumnLetters(quint32 column)
{
    QByteArray letters;
    quint64 c = column;
    while (c > 0) {
        const quint64 rem = (c - 1) % 26;
        letters.prepend(char('A' + rem));
        c = (c - 1) / 26;
    }
    return letters;
}

XlsxSheet::XlsxSheet(const QByteArray &name, const QByteArray &path, const QByteArray &partName)
    : m_name(name), m_stream(path), m_path(path), m_partName(partName)
{
    if (!m_stream.open(false))
        cannotOpen();
    m_stream.write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"");
    m_stream.write(MainNamespace);
    m_stream.write("\" xmlns:r=\"");
    m_stream.write(RelationshipsNamespace);
    m_stream.write("\">\n");
    m_stream.suspend();
}

void XlsxSheet::cannotOpen() const
{
    throw XLSX_internal_error(("Sheet " + m_name + " cannot open filestream: " + m_path).toStdString());
}

void XlsxSheet::Reopen()
{
    if (!m_stream.isOpen() && !m_stream.open(true))
        cannotOpen();
}

void XlsxSheet::Suspend()
{
    m_stream.suspend();
}

void XlsxSheet::FreezeRows(qint32 rows)
{
    if (m_dataStarted)
        throw XLSX_internal_error("Cannot freeze rows once data has already been entered or a row has been started");
    if (m_frozen)
        throw XLSX_internal_error("Cannot freeze rows more than once");
    if (m_columnsOpen)
        throw XLSX_internal_error("Cannot freeze rows once column widths have been specified.");
    m_frozen = true;
    m_stream.write("<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"");
    m_stream.writeNumber(quint32(rows));
    m_stream.write(".0\" topLeftCell=\"A");
    m_stream.writeNumber(quint64(quint32(rows)) + 1);
    m_stream.write("\" activePane=\"bottomLeft\" state=\"frozen\"/></sheetView></sheetViews>\n");
}

void XlsxSheet::ColWidth(quint32 first, quint32 last, double width)
{
    if (m_dataStarted)
        throw XLSX_internal_error("Cannot set column width after data entered");
    if (!m_columnsOpen) {
        m_stream.write("<cols>\n");
        m_columnsOpen = true;
    }
    m_stream.write("<col min=\"");
    m_stream.writeNumber(first);
    m_stream.write("\" max=\"");
    m_stream.writeNumber(last);
    m_stream.write("\" width=\"");
    m_stream.write(SignificantToText(width, 6));
    m_stream.write("\" customWidth=\"1\"/>\n");
    m_columnWidths.insert(ColumnWidth(first, last, width));
}

void XlsxSheet::startData()
{
    if (m_dataStarted)
        return;
    if (m_columnsOpen) {
        m_stream.write("</cols>\n");
        m_columnsOpen = false;
    }
    m_dataStarted = true;
    m_stream.write("<sheetData>");
    if (m_rowCount < MaxRows) {
        if (m_rowOpen)
            m_stream.write("</row>\n");
        m_stream.write("<row>\n");
        ++m_rowCount;
        m_rowOpen = true;
        m_cellsInRow = 0;
    }
}

void XlsxSheet::NewRow()
{
    if (m_rowCount >= MaxRows)
        return;
    if (m_rowOpen)
        m_stream.write("</row>\n");
    if (!m_dataStarted) {
        if (m_columnsOpen) {
            m_stream.write("</cols>\n");
            m_columnsOpen = false;
        }
        m_stream.write("<sheetData><row>\n</row>\n");
        m_dataStarted = true;
        ++m_rowCount;
    }
    m_stream.write("<row>\n");
    ++m_rowCount;
    m_rowOpen = true;
    m_cellsInRow = 0;
}

QByteArray XlsxSheet::NextCellReference() const
{
    // Before the data starts, the first cell opens row 1 itself.
    if (!m_dataStarted)
        return "A1";
    return ColumnLetters(m_cellsInRow + 1) + QByteArray::number(m_rowCount);
}

void XlsxSheet::NumberCell(const QByteArray &value, quint32 xf)
{
    NumberCell(value.constData(), value.size(), xf);
}

void XlsxSheet::NumberCell(const char *value, qsizetype size, quint32 xf)
{
    startData();
    m_stream.write("<c s=\"");
    m_stream.writeNumber(xf);
    m_stream.write("\"><v>");
    if (size > 0 && value[0] == '+')
        m_stream.write(value + 1, size - 1);
    else
        m_stream.write(value, size);
    m_stream.write("</v></c>\n");
    ++m_cellsInRow;
}

void XlsxSheet::StringCell(quint32 index, quint32 xf)
{
    startData();
    m_stream.write("<c t=\"s\" s=\"");
    m_stream.writeNumber(xf);
    m_stream.write("\"><v>");
    m_stream.writeNumber(index);
    m_stream.write("</v></c>\n");
    ++m_cellsInRow;
}

void XlsxSheet::AddMerge(quint32 c1, quint32 r1, quint32 c2, quint32 r2)
{
    m_merges.insert({ColumnLetters(c1) + QByteArray::number(r1), ColumnLetters(c2) + QByteArray::number(r2)});
}

void XlsxSheet::AddHyperlink(quint32 column, quint32 row, const QByteArray &target)
{
    m_hyperlinks.insert({ColumnLetters(column) + QByteArray::number(row), target});
}

void XlsxSheet::AddHeader(const QByteArray &text, const QByteArray &section)
{
    QByteArray &entry = m_header[section];
    if (!entry.isEmpty())
        entry.append('\n');
    entry.append(text);
}

void XlsxSheet::AddFooter(const QByteArray &text, const QByteArray &section)
{
    QByteArray &entry = m_footer[section];
    if (!entry.isEmpty())
        entry.append('\n');
    entry.append(text);
}

void XlsxSheet::writeHeaderFooter(const char *element, const std::map<QByteArray, QByteArray> &sections)
{
    m_stream.write("<");
    m_stream.write(element, qsizetype(strlen(element)));
    m_stream.write(">");
    for (const auto &[key, text] : sections) {
        m_stream.write("&amp;");
        if (key == "left")
            m_stream.write("L");
        else if (key == "center")
            m_stream.write("C");
        else if (key == "right")
            m_stream.write("R");
        m_stream.write(text);
    }
    m_stream.write("</");
    m_stream.write(element, qsizetype(strlen(element)));
    m_stream.write(">\n");
}

void XlsxSheet::Finish()
{
    Reopen();
    if (m_columnsOpen) {
        m_stream.write("</cols>\n");
        m_columnsOpen = false;
    }
    if (m_rowOpen) {
        m_stream.write("</row>\n");
        m_rowOpen = false;
    }
    if (!m_dataStarted)
        m_stream.write("<sheetData>\n");
    m_stream.write("</sheetData>\n");
    if (m_protection != -1) {
        m_stream.write("<sheetProtection password =\"");
        if (m_protection != 0)
            m_stream.write(QByteArray::number(quint32(m_protection), 16).toUpper());
        m_stream.write("\" sheet=\"1\" objects=\"1\" scenarios=\"1\" formatCells=\"0\" formatColumns=\"0\" "
                       "formatRows=\"0\" insertColumns=\"0\" insertRows=\"0\"/>\n");
    }
    if (!m_merges.isEmpty()) {
        m_stream.write("<mergeCells count=\"");
        m_stream.writeNumber(quint64(m_merges.size()));
        m_stream.write("\">\n");
        for (const auto &[first, last] : m_merges) {
            m_stream.write("<mergeCell ref=\"");
            m_stream.write(first);
            m_stream.write(":");
            m_stream.write(last);
            m_stream.write("\"/>\n");
        }
        m_stream.write("</mergeCells>\n");
    }
    if (!m_hyperlinks.isEmpty()) {
        m_stream.write("<hyperlinks>\n");
        for (const auto &[cell, target] : m_hyperlinks) {
            m_stream.write("<hyperlink ref=\"");
            m_stream.write(cell);
            m_stream.write("\" location=\"'");
            m_stream.write(target);
            m_stream.write("'!A1\" xmlns:x=\"");
            m_stream.write(MainNamespace);
            m_stream.write("\"/>\n");
        }
        m_stream.write("</hyperlinks>\n");
    }
    if (!m_header.empty() || !m_footer.empty()) {
        m_stream.write("<headerFooter>\n");
        if (!m_header.empty())
            writeHeaderFooter("oddHeader", m_header);
        if (!m_footer.empty())
            writeHeaderFooter("oddFooter", m_footer);
        m_stream.write("</headerFooter>\n");
    }
    m_stream.write("</worksheet>\n");
    m_stream.close();
}
