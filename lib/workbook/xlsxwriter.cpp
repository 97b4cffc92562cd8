#include "workbook/xlsxwriter.h"

#include "workbook/datevalue.h"
#include "workbook/parserexception.h"
#include "workbook/xlsx_internal_error.h"
#include "workbook/xlsxtext.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

const char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char MainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char OfficeRelsNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char PackageRelsNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char ContentTypesNs[] = "http://schemas.openxmlformats.org/package/2006/content-types";
const char ProductVersion[] = "5.11.2";

enum Part { SharedStrings, Workbook, ContentTypes, Styles, Core, Custom, Rels, WorkbookRels };

struct PartFile
{
    const char *name;
    const char *directory;
};

const PartFile partFiles[8] = {
    {"sharedStrings.xml", "xl/"}, {"workbook.xml", "xl/"},  {"[Content_Types].xml", ""}, {"styles.xml", "xl/"},
    {"core.xml", "docProps/"},    {"custom.xml", "docProps/"}, {".rels", "_rels/"},       {"workbook.xml.rels", "xl/_rels/"},
};

QByteArray &publisherText()
{
    static QByteArray publisher = "Quorvane client suite";
    return publisher;
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first n bytes, moved back to a character boundary.
QByteArray headBytes(const QByteArray &text, int n)
{
    while (n > 0 && n < text.size() && isContinuationByte(text[n]))
        --n;
    return text.left(n);
}

// The last n bytes, moved forward to a character boundary.
QByteArray tailBytes(const QByteArray &text, int n)
{
    int from = text.size() - n;
    while (from < text.size() && from > 0 && isContinuationByte(text[from]))
        ++from;
    return text.mid(from);
}

QByteArray escapeName(const QByteArray &name)
{
    QByteArray out = name;
    out.replace("&", "&amp;").replace("<", "&lt;").replace("\"", "&quot;");
    return out;
}

// A sheet name inside a quoted reference doubles its apostrophes.
QByteArray quotedReferenceName(const QByteArray &escapedName)
{
    QByteArray out = escapedName;
    return out.replace("'", "''");
}

QByteArray reducedNumberFormat(const QByteArray &format)
{
    if (format.isEmpty() || format == "0")
        return format;
    const int point = format.indexOf('.');
    // The common forms "0" and "0.00..." come from a table, without a new text per cell.
    static const std::array<QByteArray, 32> plain = [] {
        std::array<QByteArray, 32> forms;
        forms[0] = "0";
        for (int n = 1; n < 32; ++n)
            forms[size_t(n)] = "0." + QByteArray(n, '0');
        return forms;
    }();
    if (point < 0)
        return plain[0];
    const int decimals = format.size() - point - 1;
    if (decimals < 32 && format.indexOf('.', point + 1) < 0)
        return decimals == 0 ? QByteArray("0.") : plain[size_t(decimals)];
    QByteArray reduced = "0" + format.mid(point);
    for (char &c : reduced) {
        if (c != '.')
            c = '0';
    }
    return reduced;
}

bool hasDigit(const QByteArray &text)
{
    for (char c : text) {
        if (c >= '0' && c <= '9')
            return true;
    }
    return false;
}

} // namespace

void XlsxWriter::setPublisher(const QByteArray &publisher)
{
    publisherText() = publisher;
}

XlsxWriter::XlsxWriter(const QByteArray &path, QTextStream &styleSpec)
{
    try {
        m_styles = std::make_unique<XlsxStyles>(styleSpec);
    } catch (const ParserException &e) {
        throw ParserException(e.what());
    }
    CheckFileName(path);
    MakeTree();
    OpenPackageParts();
    WritePartHeaders();
}

XlsxWriter::~XlsxWriter()
{
    try {
        Close();
    } catch (...) {
        // Nothing may leave a destructor; callers that care call Close themselves.
    }
}

template<typename Operation>
auto XlsxWriter::guarded(Operation operation) -> decltype(operation())
{
    checkOpen();
    try {
        return operation();
    } catch (const XLSX_internal_error &e) {
        tearDown();
        throw std::runtime_error(e.what());
    }
}

void XlsxWriter::tearDown()
{
    m_closed = true;
    m_current = nullptr;
    m_sheets.clear();
    for (auto &part : m_parts)
        part.reset();
    RemoveTree();
}

void XlsxWriter::checkOpen() const
{
    if (m_closed)
        throw std::runtime_error("The workbook is already closed");
}

void XlsxWriter::checkSheet(quint32 sheet) const
{
    if (sheet >= m_sheets.size())
        throw XLSX_internal_error("Sheet number " + std::to_string(sheet) + " is invalid");
}

quint32 XlsxWriter::checkStyle(quint32 style)
{
    if (style > m_styles->MaxStyleNumber()) {
        m_log += "Warning: invalid styleNumber " + QByteArray::number(style)
                 + " was swapped out with the user default style.\n";
        return 0;
    }
    return style;
}

void XlsxWriter::makeCurrent(XlsxSheet *part)
{
    if (part == m_current)
        return;
    if (m_current)
        m_current->Suspend();
    m_current = part;
    part->Reopen();
}

XlsxSheet *XlsxWriter::lastPart(quint32 sheet)
{
    return m_sheets[sheet].parts.back().get();
}

QByteArray XlsxWriter::targetPath() const
{
    if (m_outputPath.size() >= 5 && m_outputPath.right(5).toLower() == ".xlsx")
        return m_outputPath;
    return m_outputPath + ".xlsx";
}

// ---- sheets -------------------------------------------------------------------------

quint32 XlsxWriter::AddSheet(QByteArray name)
{
    return guarded([&] { return addSheet(name); });
}

QByteArray XlsxWriter::shortened(const QByteArray &name)
{
    if (name.size() <= 31)
        return name;
    m_log += "Warning: Sheet name " + name + " is too long (more than 31 characters). ";
    const QByteArray result = headBytes(name, 25) + "..." + tailBytes(name, 3);
    m_log += "Sheet renamed to: " + result + "\n";
    return result;
}

// Spreadsheet programs hold sheet names equal when they differ only in letter case
// ("Data" and "data"); such a pair makes a workbook they refuse or repair.
static QByteArray nameKey(const QByteArray &name)
{
    return QString::fromUtf8(name).toCaseFolded().toUtf8();
}

QByteArray XlsxWriter::unique(const QByteArray &name)
{
    if (m_namesInUse.count(nameKey(name)) == 0)
        return name;
    const QByteArray base = name.size() > 29 ? headBytes(name, 25) + "..." + tailBytes(name, 1) : name;
    for (quint64 n = 1;; ++n) {
        const QByteArray candidate = base + "_" + QByteArray::number(n);
        if (m_namesInUse.count(nameKey(candidate)) == 0)
            return shortened(candidate);
    }
}

void XlsxWriter::registerName(const QByteArray &name)
{
    if (!m_namesInUse.insert(nameKey(name)).second)
        throw XLSX_internal_error("Duplicated sheet name: " + name.toStdString());
}

quint32 XlsxWriter::addSheet(QByteArray name)
{
    if (name.isEmpty())
        throw XLSX_internal_error("Sheet name cannot be empty");
    static const QByteArray notAllowed = "/\\?*:[]";
    bool invalid = false;
    for (char c : notAllowed)
        invalid = invalid || name.contains(c);
    if (invalid) {
        m_log += "Warning: Sheet name " + name + " is invalid (contains one of  " + notAllowed + "). ";
        RemoveChars(name, notAllowed);
        m_log += "Renamed sheet to " + name + "\n";
        // Nothing left of the name: the format has no sheet without one.
        if (name.isEmpty())
            throw XLSX_internal_error("Sheet name cannot be empty");
    }
    // Control characters have no place in a sheet name; they read as blanks.
    for (char &c : name) {
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    name = unique(shortened(name));
    registerName(name);
    const QByteArray escaped = escapeName(name);
    const QByteArray fileName = "sheet" + QByteArray::number(quint64(m_sheets.size()) + 1) + ".xml";
    Sheet sheet;
    sheet.parts.push_back(std::make_unique<XlsxSheet>(escaped, m_workDir + "/xl/worksheets/" + fileName, fileName));
    sheet.partNames.push_back(name);
    m_sheets.push_back(std::move(sheet));
    ++m_partCount;
    return quint32(m_sheets.size() - 1);
}

void XlsxWriter::FreezeRows(qint32 rows, quint32 sheet)
{
    guarded([&] {
        checkSheet(sheet);
        XlsxSheet *first = m_sheets[sheet].parts.front().get();
        makeCurrent(first);
        if (rows != 0)
            first->FreezeRows(rows);
    });
}

void XlsxWriter::ColWidth(quint32 first, quint32 last, double width, quint32 sheet)
{
    guarded([&] {
        checkSheet(sheet);
        if (first > last)
            throw XLSX_internal_error("ColWidth: First column cannot be larger than last column");
        XlsxSheet *part = m_sheets[sheet].parts.front().get();
        makeCurrent(part);
        part->ColWidth(first, last, width);
    });
}

void XlsxWriter::PrintTitleRows(qint32 rows, quint32 sheet)
{
    if (rows == 0)
        return;
    guarded([&] {
        checkSheet(sheet);
        m_sheets[sheet].parts.front()->SetPrintTitleRows(rows);
    });
}

// ---- cells --------------------------------------------------------------------------

void XlsxWriter::writeTextCell(const QByteArray &text, quint32 xf, quint32 sheet)
{
    // Spreadsheet programs refuse or repair a workbook with a longer cell text; the cut is
    // never silent.
    const QByteArray kept = LeftUtf16Units(text, MaxCellCharacters);
    if (kept.size() < text.size())
        m_log += "Warning: the text of cell " + m_current->NextCellReference() + " in sheet "
                 + m_sheets[sheet].partNames.back() + " is longer than "
                 + QByteArray::number(MaxCellCharacters) + " characters. Cut to "
                 + QByteArray::number(MaxCellCharacters) + " characters.\n";
    bool isNew = false;
    const quint32 index = m_sharedStrings.indexOf(kept, &isNew);
    if (isNew) {
        XlsxStream &sst = *m_parts[SharedStrings];
        sst.write("<si><t>");
        sst.writeEscaped(kept.constData(), kept.size());
        sst.write("</t></si>\n");
    }
    m_current->StringCell(index, xf);
}

void XlsxWriter::addStringCell(const QByteArray &text, quint32 style, quint32 sheet)
{
    checkSheet(sheet);
    style = checkStyle(style);
    makeCurrent(lastPart(sheet));
    writeTextCell(text, m_styles->PlainXf(style), sheet);
}

void XlsxWriter::AddString(const QByteArray &text, quint32 style, quint32 sheet)
{
    guarded([&] { addStringCell(text, style, sheet); });
}

void XlsxWriter::AddNumber(const QByteArray &value, QByteArray format, quint32 style, quint32 sheet)
{
    guarded([&] {
        if (value.size() >= 16) {
            addStringCell(value, style, sheet);
            return;
        }
        checkSheet(sheet);
        style = checkStyle(style);
        makeCurrent(lastPart(sheet));
        QByteArray reduced = reducedNumberFormat(format);
        // A sign or a point alone passes the number test but is no number a reader accepts.
        if (IsNumber(value) && (value.isEmpty() || hasDigit(value))) {
            m_current->NumberCell(value, reduced.isEmpty() ? 0 : m_styles->XfFor(reduced, style));
            return;
        }
        m_log += "Warning: \"" + value + "\" is not a number. Inserted as string.\n";
        writeTextCell(value, m_styles->XfFor(reduced, style), sheet);
    });
}

void XlsxWriter::AddNumber(double value, QByteArray format, quint32 style, quint32 sheet)
{
    guarded([&] {
        checkSheet(sheet);
        style = checkStyle(style);
        makeCurrent(lastPart(sheet));
        QByteArray reduced = reducedNumberFormat(format);
        const quint32 xf = reduced.isEmpty() ? 0 : m_styles->XfFor(reduced, style);
        char text[32];
        const int size = RealToShortestText(value, text);
        if (size == 0) {
            m_log += "Warning: a value that is not a finite number was inserted as string.\n";
            writeTextCell(std::isnan(value) ? QByteArray("NaN") : value > 0 ? QByteArray("INF") : QByteArray("-INF"), xf,
                          sheet);
            return;
        }
        m_current->NumberCell(text, size, xf);
    });
}

void XlsxWriter::AddDate(const QByteArray &value, QByteArray format, quint32 style, quint32 sheet,
                         qint32 pivotYear, qint32 imputation)
{
    guarded([&] {
        checkSheet(sheet);
        style = checkStyle(style);
        makeCurrent(lastPart(sheet));
        QByteArray escapedFormat = EscapeCellText(format);
        const DateValue date(value, escapedFormat, pivotYear, imputation);
        const quint32 xf = m_styles->XfFor(escapedFormat, style);
        if (date.IsValid()) {
            m_current->NumberCell(date.SerialText(), xf);
            return;
        }
        if (!value.isEmpty())
            m_log += "Warning: \"" + value + "\" is not a date. Inserted as string.\n";
        writeTextCell(value, xf, sheet);
    });
}

void XlsxWriter::openContinuation(quint32 sheet)
{
    Sheet &s = m_sheets[sheet];
    const QByteArray name = unique(s.partNames.front());
    registerName(name);
    const QByteArray fileName = "sheet" + QByteArray::number(quint64(sheet) + 1) + "_"
                                + QByteArray::number(quint64(s.parts.size())) + ".xml";
    s.parts.push_back(std::make_unique<XlsxSheet>(escapeName(name), m_workDir + "/xl/worksheets/" + fileName, fileName));
    s.partNames.push_back(name);
    ++m_partCount;
    XlsxSheet *part = s.parts.back().get();
    makeCurrent(part);
    for (const auto &[first, last, width] : s.parts.front()->ColumnWidths())
        part->ColWidth(first, last, width);
}

void XlsxWriter::NewRow(quint32 sheet)
{
    guarded([&] {
        checkSheet(sheet);
        XlsxSheet *part = lastPart(sheet);
        if (part->IsFull()) {
            openContinuation(sheet);
            return;
        }
        makeCurrent(part);
        part->NewRow();
    });
}

// ---- ranges -------------------------------------------------------------------------

void XlsxWriter::mergeCell(quint32 c1, quint32 r1, quint32 c2, quint32 r2, quint32 sheet)
{
    const quint32 rows = XlsxSheet::MaxRows;
    const quint32 firstPart = (r1 - 1) / rows;
    const quint32 lastPart = (r2 - 1) / rows;
    if (firstPart == lastPart) {
        XlsxSheet *part = m_sheets[sheet].parts.at(firstPart).get();
        makeCurrent(part);
        part->AddMerge(c1, (r1 - 1) % rows + 1, c2, (r2 - 1) % rows + 1);
        return;
    }
    const quint32 partEnd = (firstPart + 1) * rows;
    mergeCell(c1, r1, c2, partEnd, sheet);
    mergeCell(c1, partEnd + 1, c2, r2, sheet);
}

void XlsxWriter::MergeCell(quint32 firstColumn, quint32 firstRow, quint32 lastColumn, quint32 lastRow, quint32 sheet)
{
    guarded([&] {
        if (firstColumn == 0 || firstRow == 0 || lastColumn == 0 || lastRow == 0)
            throw XLSX_internal_error("MergeCell: column and row index cannot be 0");
        checkSheet(sheet);
        if (firstRow > lastRow)
            std::swap(firstRow, lastRow);
        mergeCell(firstColumn, firstRow, lastColumn, lastRow, sheet);
    });
}

void XlsxWriter::Hyperlink(quint32 column, quint32 row, quint32 targetSheet, quint32 sheet)
{
    guarded([&] {
        if (column == 0 || row == 0)
            throw XLSX_internal_error("Hyperlink: Reference row and column cannot be 0");
        checkSheet(sheet);
        checkSheet(targetSheet);
        const quint32 rows = XlsxSheet::MaxRows;
        XlsxSheet *part = m_sheets[sheet].parts.at((row - 1) / rows).get();
        makeCurrent(part);
        part->AddHyperlink(column, (row - 1) % rows + 1,
                           quotedReferenceName(m_sheets[targetSheet].parts.front()->Name()));
    });
}

void XlsxWriter::AddHeader(const QByteArray &text, const QByteArray &section)
{
    checkOpen();
    for (Sheet &sheet : m_sheets) {
        for (auto &part : sheet.parts)
            part->AddHeader(text, section);
    }
}

void XlsxWriter::AddFooter(const QByteArray &text, const QByteArray &section)
{
    checkOpen();
    for (Sheet &sheet : m_sheets) {
        for (auto &part : sheet.parts)
            part->AddFooter(text, section);
    }
}

// ---- closing ------------------------------------------------------------------------

void XlsxWriter::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    try {
        if (m_partCount == 0)
            addSheet("sheet1");
        FinishPackageParts();
        for (Sheet &sheet : m_sheets) {
            for (auto &part : sheet.parts) {
                part->SetProtection(m_protection);
                part->Finish();
            }
        }
        m_current = nullptr;
        for (auto &part : m_parts)
            part->close();
        ZipPackage();
    } catch (...) {
        m_current = nullptr;
        m_sheets.clear();
        for (auto &part : m_parts)
            part.reset();
        RemoveTree();
        m_styles.reset();
        throw;
    }
    RemoveTree();
    m_sheets.clear();
    for (auto &part : m_parts)
        part.reset();
    m_styles.reset();
}

// ---- package ------------------------------------------------------------------------

void XlsxWriter::CheckFileName(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    const QByteArray fileName = slash < 0 ? path : path.mid(slash + 1);
    if (fileName.size() > 249)
        throw std::runtime_error("File name too long, must be 249 characters or less");
    if (path.contains('\\'))
        throw std::runtime_error("Name cannot contain backslash (\\)");
    if (slash >= 0) {
        const QByteArray parent = slash == 0 ? QByteArray("/") : path.left(slash);
        const QFileInfo info(QDir(QString::fromUtf8(parent)).absolutePath());
        if (!info.isDir() || !info.isWritable())
            throw XLSX_internal_error("Unable to open parent directory: " + parent.toStdString());
    }
    m_outputPath = path;
}

void XlsxWriter::MakeTree()
{
    // A private folder of its own: two writers never share one, and nobody else can read it.
    m_tree = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/xlsx-XXXXXX"));
    if (!m_tree->isValid()) {
        const QByteArray path = QDir::tempPath().toUtf8();
        m_log += path + "\n";
        throw XLSX_internal_error("Unable to create path: " + path.toStdString());
    }
    m_workDir = m_tree->path().toUtf8();
    for (const char *sub : {"/_rels", "/xl", "/xl/_rels", "/xl/worksheets", "/xl/theme", "/docProps"}) {
        const QByteArray path = m_workDir + sub;
        if (!QDir().mkpath(QString::fromUtf8(path))) {
            m_log += path + "\n";
            throw XLSX_internal_error("Unable to create path: " + path.toStdString());
        }
    }
    m_log += m_workDir + " created.\n" + m_workDir + "/_rels created.\n";
}

void XlsxWriter::OpenPackageParts()
{
    for (int i = 0; i < 8; ++i) {
        const QByteArray path = m_workDir + "/" + partFiles[i].directory + partFiles[i].name;
        m_parts[size_t(i)] = std::make_unique<XlsxStream>(path);
        if (!m_parts[size_t(i)]->open(false))
            throw XLSX_internal_error("Unable to open " + path.toStdString());
    }
}

void XlsxWriter::WritePartHeaders()
{
    XlsxStream &core = *m_parts[Core];
    core.write(Declaration);
    core.write("<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
               "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n");
    core.write("<dc:description>Generated with Quorvane ");
    core.write(ProductVersion);
    core.write("</dc:description>\n</cp:coreProperties>\n");

    XlsxStream &custom = *m_parts[Custom];
    custom.write(Declaration);
    custom.write("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
                 "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
                 "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" name=\"Publisher\"><vt:lpwstr>");
    custom.write(EscapeCellText(publisherText()));
    custom.write("</vt:lpwstr></property></Properties>\n");

    XlsxStream &styles = *m_parts[Styles];
    styles.write(Declaration);
    styles.write("<styleSheet xmlns=\"");
    styles.write(MainNs);
    styles.write("\">\n<numFmts>\n");

    XlsxStream &workbookRels = *m_parts[WorkbookRels];
    workbookRels.write(Declaration);
    workbookRels.write("<Relationships xmlns=\"");
    workbookRels.write(PackageRelsNs);
    workbookRels.write("\">\n");

    XlsxStream &rels = *m_parts[Rels];
    rels.write(Declaration);
    rels.write("<Relationships xmlns=\"");
    rels.write(PackageRelsNs);
    rels.write("\">\n"
               "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "officeDocument\" Target=\"xl/workbook.xml\"/>\n"
               "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/"
               "metadata/core-properties\" Target=\"docProps/core.xml\"/>\n"
               "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "custom-properties\" Target=\"docProps/custom.xml\"/>\n"
               "</Relationships>\n");

    XlsxStream &workbook = *m_parts[Workbook];
    workbook.write(Declaration);
    workbook.write("<workbook xmlns=\"");
    workbook.write(MainNs);
    workbook.write("\" xmlns:r=\"");
    workbook.write(OfficeRelsNs);
    workbook.write("\">\n<sheets>\n");

    XlsxStream &sst = *m_parts[SharedStrings];
    sst.write(Declaration);
    sst.write("<sst xmlns=\"");
    sst.write(MainNs);
    sst.write("\">\n");

    XlsxStream &types = *m_parts[ContentTypes];
    types.write(Declaration);
    types.write("<Types xmlns=\"");
    types.write(ContentTypesNs);
    types.write("\">\n"
                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
                "<Override PartName=\"/xl/workbook.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>\n"
                "<Override PartName=\"/xl/sharedStrings.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>\n"
                "<Override PartName=\"/docProps/core.xml\" "
                "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>\n"
                "<Override PartName=\"/docProps/custom.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.custom-properties+xml\"/>\n");

    m_styles->SetStream(&styles);
}

void XlsxWriter::FinishPackageParts()
{
    XlsxStream &workbook = *m_parts[Workbook];
    XlsxStream &types = *m_parts[ContentTypes];
    XlsxStream &workbookRels = *m_parts[WorkbookRels];
    quint64 j = 0;
    bool anyTitles = false;
    for (const Sheet &sheet : m_sheets) {
        for (const auto &part : sheet.parts) {
            ++j;
            const QByteArray id = QByteArray::number(j);
            workbookRels.write("<Relationship Id=\"rId" + id
                               + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                 "worksheet\" Target=\"worksheets/"
                               + part->PartName() + "\"/>\n");
            types.write("<Override PartName=\"/xl/worksheets/" + part->PartName()
                        + "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>\n");
            workbook.write("<sheet name=\"" + part->Name() + "\" sheetId=\"" + id + "\" r:id=\"rId" + id + "\"/>\n");
            anyTitles = anyTitles || part->PrintTitleRows() != 0;
        }
    }
    workbook.write("</sheets>");
    if (anyTitles) {
        workbook.write("<definedNames>");
        quint64 position = 0;
        for (const Sheet &sheet : m_sheets) {
            for (const auto &part : sheet.parts) {
                const qint32 n = part->PrintTitleRows();
                if (n >= 1 && n <= 9) {
                    workbook.write("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\""
                                   + QByteArray::number(position) + "\">'" + quotedReferenceName(part->Name()) + "'!$1:$"
                                   + QByteArray::number(n) + "</definedName>");
                }
                ++position;
            }
        }
        workbook.write("</definedNames>");
    }
    workbook.write("</workbook>\n");

    types.write("<Override PartName=\"/xl/styles.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>\n</Types>\n");
    const QByteArray p = QByteArray::number(m_partCount);
    workbookRels.write("<Relationship Id=\"rId" + QByteArray::number(m_partCount + 1)
                       + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
                         "Target=\"sharedStrings.xml\"/>\n"
                         "<Relationship Id=\"rId"
                       + QByteArray::number(m_partCount + 2)
                       + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                         "Target=\"styles.xml\"/>\n</Relationships>\n");
    m_parts[SharedStrings]->write("</sst>\n");
    m_styles->WriteBody();
}

namespace {

// The parts in the work folder by absolute path: each file holds its part's deflate data.
using CompressedParts = QHash<QString, const XlsxStream *>;

bool addFileEntry(QuaZip &zip, const QFileInfo &file, const QString &name, const CompressedParts &parts)
{
    const XlsxStream *part = parts.value(file.absoluteFilePath());
    if (!part)
        return false; // nothing else belongs in the package
    QFile in(file.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Entries of 4 GiB and more need the zip64 extension; smaller ones stay in the
    // classic form that every spreadsheet program reads.
    zip.setZip64Enabled(part->size() >= 0xFFFFFFFFull || quint64(file.size()) >= 0xFFFFFFFFull);
    QuaZipNewInfo info(name, file.absoluteFilePath());
    info.uncompressedSize = ulong(part->size());
    QuaZipFile out(&zip);
    // The data is compressed already: it goes into the package as it is.
    if (!out.open(QIODevice::WriteOnly, info, nullptr, part->crc(), Z_DEFLATED, Z_DEFAULT_COMPRESSION, true))
        return false;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            return false;
    }
    out.close();
    return out.getZipError() == ZIP_OK;
}

// The layout of QuaZip's directory compression: each folder as a stored entry ending in "/",
// then its subfolders with their content, then its files, each group in name order
// (letter case ignored); hidden files such as ".rels" included.
bool addFolder(QuaZip &zip, const QDir &root, const QString &path, const CompressedParts &parts)
{
    const QDir dir(path);
    if (!dir.exists())
        return false;
    if (path != root.path()) {
        QuaZipFile entry(&zip);
        zip.setZip64Enabled(false);
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(root.relativeFilePath(path) + QLatin1Char('/'), path),
                        nullptr, 0, 0))
            return false;
        entry.close();
        if (entry.getZipError() != ZIP_OK)
            return false;
    }
    const QFileInfoList folders = dir.entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                    QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &folder : folders) {
        if (!addFolder(zip, root, folder.absoluteFilePath(), parts))
            return false;
    }
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        if (!addFileEntry(zip, file, root.relativeFilePath(file.absoluteFilePath()), parts))
            return false;
    }
    return true;
}

} // namespace

void XlsxWriter::ZipPackage()
{
    const QString target = QString::fromUtf8(targetPath());
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    auto failed = [&] {
        return XLSX_internal_error("Unable to write the workbook " + targetPath().toStdString());
    };
    if (!QDir().mkpath(folder))
        throw failed();
    // Every part must be there: a tree that lost one would zip into a workbook nobody can open.
    for (const auto &part : m_parts) {
        if (!QFileInfo::exists(QString::fromUtf8(part->path())))
            throw failed();
    }
    for (const Sheet &sheet : m_sheets) {
        for (const auto &part : sheet.parts) {
            if (!QFileInfo::exists(QString::fromUtf8(m_workDir + "/xl/worksheets/" + part->PartName())))
                throw failed();
        }
    }
    // The package is zipped next to the target and only then put in its place, so a
    // failure never leaves a truncated workbook or destroys an earlier one.
    QTemporaryFile zipFile(folder + QStringLiteral("/.xlsx-XXXXXX"));
    if (!zipFile.open())
        throw failed();
    CompressedParts parts;
    for (const auto &part : m_parts)
        parts.insert(QFileInfo(QString::fromUtf8(part->path())).absoluteFilePath(), part.get());
    for (const Sheet &sheet : m_sheets) {
        for (const auto &part : sheet.parts)
            parts.insert(QFileInfo(QString::fromUtf8(part->Stream().path())).absoluteFilePath(), &part->Stream());
    }
    {
        QuaZip zip(&zipFile);
        zip.setAutoClose(false);
        const QString work = QDir(QString::fromUtf8(m_workDir)).absolutePath();
        const bool written = zip.open(QuaZip::mdCreate) && addFolder(zip, QDir(work), work, parts);
        zip.close();
        if (!written || zip.getZipError() != ZIP_OK)
            throw failed();
    }
    if (!zipFile.flush())
        throw failed();
    zipFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(zipFile.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw failed();
    zipFile.setAutoRemove(false);
}

void XlsxWriter::RemoveTree()
{
    if (m_tree) {
        m_tree->remove();
        m_tree.reset();
    }
    m_workDir.clear();
}
