#pragma once

#include "workbook/sharedstringtable.h"
#include "workbook/xlsxsheet.h"
#include "workbook/xlsxstream.h"
#include "workbook/xlsxstyles.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QTextStream>
#include <array>
#include <memory>
#include <set>
#include <vector>

// Streaming writer of one xlsx workbook. Cells go straight to worksheet files in a private
// work folder; Close completes the package and zips it into the target file.
//
// Construction raises ParserException for a faulty style-spec text and a runtime error for a
// bad target path; Close raises XLSX_internal_error when the workbook could not be written
// (no target file is left then). A failing sheet, row or cell operation removes the work
// folder and raises a runtime error with the message: the workbook is lost.
// All texts are UTF-8 byte strings.
class XlsxWriter
{
public:
    XlsxWriter(const QByteArray &path, QTextStream &styleSpec);
    ~XlsxWriter();

    // The most characters a spreadsheet cell holds; longer texts are cut with a warning.
    static constexpr qsizetype MaxCellCharacters = 32767;

    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    void Unprotect() { m_protection = -1; }
    quint32 AddSheet(QByteArray name);
    void FreezeRows(qint32 rows, quint32 sheet);
    void ColWidth(quint32 first, quint32 last, double width, quint32 sheet);
    void PrintTitleRows(qint32 rows, quint32 sheet);
    void AddString(const QByteArray &text, quint32 style, quint32 sheet);
    void AddNumber(const QByteArray &value, QByteArray format, quint32 style, quint32 sheet);
    // A number given as a value: written in the shortest C form that reads back as the
    // same double; NaN and infinities become texts with a warning.
    void AddNumber(double value, QByteArray format, quint32 style, quint32 sheet);
    void AddDate(const QByteArray &value, QByteArray format, quint32 style, quint32 sheet, qint32 pivotYear,
                 qint32 imputation);
    void NewRow(quint32 sheet);
    void MergeCell(quint32 firstColumn, quint32 firstRow, quint32 lastColumn, quint32 lastRow, quint32 sheet);
    void Hyperlink(quint32 column, quint32 row, quint32 targetSheet, quint32 sheet);
    void AddHeader(const QByteArray &text, const QByteArray &section);
    void AddFooter(const QByteArray &text, const QByteArray &section);
    void Close();

    // Notes on corrected input (renamed sheets, cells written as text, texts cut to the
    // most a cell holds).
    QByteArray warnings() const { return m_log; }
    // The target file, with ".xlsx" added where the path lacked it.
    QByteArray targetPath() const;

    // Publisher named in the workbook's custom properties.
    static void setPublisher(const QByteArray &publisher);

private:
    struct Sheet
    {
        std::vector<std::unique_ptr<XlsxSheet>> parts;
        // The parts' names as registered, before escaping; the first is the sheet's own.
        std::vector<QByteArray> partNames;
    };

    template<typename Operation>
    auto guarded(Operation operation) -> decltype(operation());
    void tearDown();
    void checkOpen() const;
    void checkSheet(quint32 sheet) const;
    quint32 checkStyle(quint32 style);
    void makeCurrent(XlsxSheet *part);
    XlsxSheet *lastPart(quint32 sheet);
    quint32 addSheet(QByteArray name);
    QByteArray shortened(const QByteArray &name);
    QByteArray unique(const QByteArray &name);
    void registerName(const QByteArray &name);
    void addStringCell(const QByteArray &text, quint32 style, quint32 sheet);
    void writeTextCell(const QByteArray &text, quint32 xf, quint32 sheet);
    void openContinuation(quint32 sheet);
    void mergeCell(quint32 c1, quint32 r1, quint32 c2, quint32 r2, quint32 sheet);

    void CheckFileName(const QByteArray &path);
    void MakeTree();
    void OpenPackageParts();
    void WritePartHeaders();
    void FinishPackageParts();
    void ZipPackage();
    void RemoveTree();

    std::unique_ptr<XlsxStyles> m_styles;
    QByteArray m_outputPath;
    QByteArray m_workDir;
    std::unique_ptr<QTemporaryDir> m_tree;
    bool m_closed = false;
    qint32 m_protection = 0;
    XlsxSheet *m_current = nullptr;
    std::vector<Sheet> m_sheets;
    SharedStringTable m_sharedStrings;
    std::set<QByteArray> m_namesInUse;
    quint64 m_partCount = 0;
    std::array<std::unique_ptr<XlsxStream>, 8> m_parts;
    QByteArray m_log;
};
