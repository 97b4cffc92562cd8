#include "workbook/excelexporter.h"

#include "workbook/xlsxwriter.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

QString shortenSheetName(const QString &name)
{
    if (name.toUtf8().size() <= 30)
        return name;
    QString shortened = name;
    const int size = int(shortened.size());
    for (int i : {size - 4, size - 5, size - 6}) {
        if (i >= 0)
            shortened[i] = QLatin1Char('.');
    }
    while (shortened.toUtf8().size() > 30 && shortened.size() >= 7)
        shortened.remove(shortened.size() - 7, 1);
    return shortened;
}

ExcelExporter::ExcelExporter(XlsxWriter *writer) : m_writer(writer) {}

ExcelExporter::~ExcelExporter() = default;

void ExcelExporter::addMerge(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    merges.append(MergeRange{firstColumn + 1, firstRow + 1, lastColumn + 1, lastRow + 1});
}

void ExcelExporter::addStyleRange(int firstColumn, int firstRow, int lastColumn, int lastRow, int style)
{
    styleRanges.append(StyleRange{firstColumn, firstRow, lastColumn, lastRow, style});
}

void ExcelExporter::reset()
{
    merges.clear();
    links.clear();
    styleRanges.clear();
    widthOverrides.reset();
    headerRows = 1;
}

void ExcelExporter::setFonts(const QString &styleText)
{
    auto readFont = [&](int from, QString *family, int *size) {
        const int p = styleText.indexOf(QLatin1String("family:"), from);
        if (p < 0)
            return -1;
        const int d = styleText.indexOf(QLatin1Char(';'), p + 7);
        if (d < 0)
            return -1;
        *family = styleText.mid(p + 7, d - p - 7).simplified();
        const int e = styleText.indexOf(QLatin1Char(';'), d + 1);
        if (e < 0)
            return -1;
        bool ok = false;
        const uint value = styleText.mid(d + 6, e - d - 6).toUInt(&ok, 10);
        *size = ok ? int(value) : 0;
        return e;
    };
    const int e = readFont(0, &m_headerFontFamily, &m_headerFontSize);
    if (e >= 0)
        readFont(e, &m_bodyFontFamily, &m_bodyFontSize);
}

void ExcelExporter::computeColumnWidths(const QList<QStringList> &rows)
{
    const int rowCount = int(rows.size());
    const int columns = rows.isEmpty() ? 0 : int(rows.first().size());
    m_columnWidths = QList<int>(columns, 0);
    auto pass = [&](const QString &family, int pointSize, int from, int to) {
        const QFont font(family, pointSize);
        const QFontMetrics metrics(font);
        const int base = int(std::ceil(pointSize / 10.0));
        for (int r = from; r < to; ++r) {
            const QStringList &row = rows.at(r);
            for (int c = 0; c < columns && c < row.size(); ++c) {
                const QString &text = row.at(c);
                int advance = 0;
                if (text.contains(QLatin1Char('\n'))) {
                    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                        advance = std::max(advance, metrics.horizontalAdvance(line));
                } else {
                    advance = metrics.horizontalAdvance(text);
                }
                const int width = base + int(std::ceil(advance / 6.0));
                m_columnWidths[c] = std::max(m_columnWidths[c], width);
            }
        }
    };
    const int headerEnd = std::min(int(headerRows), rowCount);
    pass(m_headerFontFamily, m_headerFontSize, 0, headerEnd);
    pass(m_bodyFontFamily, m_bodyFontSize, int(headerRows) < rowCount ? int(headerRows) : rowCount, rowCount);
}

int ExcelExporter::exportWorkbook(const QList<QStringList> &rows, const QString &sheetName, bool printTitles,
                                  const QVariantList &textColumns, const CellColours &colours)
{
    if (!m_writer)
        return -1;
    const quint32 sheet = m_writer->AddSheet(shortenSheetName(sheetName).toUtf8());
    const int rowCount = int(rows.size());
    const int columns = rows.isEmpty() ? 0 : int(rows.first().size());

    QList<bool> textFlags(columns, false);
    for (int c = 0; c < columns && c < textColumns.size(); ++c)
        textFlags[c] = textColumns.at(c).toBool();

    m_writer->FreezeRows(qint32(headerRows), sheet);
    if (printTitles)
        m_writer->PrintTitleRows(qint32(headerRows), sheet);

    computeColumnWidths(rows);
    for (int c = 0; c < columns; ++c) {
        int width;
        if (widthOverrides && widthOverrides->contains(c))
            width = widthOverrides->value(c);
        else
            width = std::clamp(m_columnWidths.at(c), 1, 60);
        m_writer->ColWidth(quint32(c + 1), quint32(c + 1), double(width), sheet);
    }

    QList<QList<int>> grid(rowCount);
    for (int r = 0; r < rowCount; ++r)
        grid[r] = QList<int>(columns, quint32(r) < headerRows ? 1 : 2);
    for (int k = 0; k < colours.rows.size(); ++k) {
        const qint64 r = qint64(headerRows) + k;
        if (r >= rowCount)
            break; // more colour entries than body rows
        const QVariantList keys = colours.rows.at(k).toList();
        for (int c = 0; c < columns && c < keys.size(); ++c) {
            const QString key = keys.at(c).toString();
            auto found = colours.keyStyles.constFind(key);
            if (found != colours.keyStyles.constEnd())
                grid[int(r)][c] = found.value();
        }
    }
    for (const StyleRange &range : styleRanges) {
        for (int r = std::max(range.firstRow, 0); r <= range.lastRow && r < rowCount; ++r) {
            for (int c = std::max(range.firstColumn, 0); c <= range.lastColumn && c < columns; ++c)
                grid[r][c] = range.style;
        }
    }

    for (int r = 0; r < rowCount; ++r) {
        const QStringList &row = rows.at(r);
        if (row.size() < columns)
            return -1;
        for (int c = 0; c < columns; ++c) {
            const QString &text = row.at(c);
            const quint32 style = quint32(grid[r][c]);
            bool isInt = false;
            text.toInt(&isInt, 10);
            if (textFlags[c] || !isInt) {
                m_writer->AddString(text.toUtf8(), style, sheet);
            } else {
                const QByteArray bytes = text.toUtf8();
                m_writer->AddNumber(bytes, bytes, style, sheet);
            }
        }
        m_writer->NewRow(sheet);
    }
    for (const MergeRange &m : merges)
        m_writer->MergeCell(quint32(m.firstColumn), quint32(m.firstRow), quint32(m.lastColumn), quint32(m.lastRow), sheet);
    for (const SheetLink &link : links) {
        if (quint32(link.targetSheet) <= sheet)
            m_writer->Hyperlink(quint32(link.column), quint32(link.row), quint32(link.targetSheet), sheet);
    }
    return int(sheet);
}

int ExcelExporter::exportModel(const QAbstractItemModel *model, const QString &sheetName, bool skipLastRow)
{
    const int modelRows = model->rowCount();
    const int rowCount = modelRows + 1 - (skipLastRow ? 1 : 0);
    const int columns = model->columnCount();
    headerRows = 1;
    QList<QStringList> rows;
    rows.reserve(std::max(rowCount, 0));
    for (int k = 0; k < rowCount; ++k) {
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            row << (k == 0 ? model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()
                           : model->data(model->index(k - 1, c), Qt::DisplayRole).toString());
        }
        rows << row;
    }
    return exportWorkbook(rows, sheetName, false, {}, {});
}
