#pragma once

#include <QJsonObject>
#include <QString>

// Reads a workbook with openpyxl (through tests/workbook/xlsx_dump.py) so that what the
// writer produced is judged by an independent reader. Returns an empty object on failure,
// with the reader's complaint in error.
namespace OpenpyxlReader {

QJsonObject read(const QString &path, QString *error, bool bigSheets = false);

// Cell (row, column), both from 0, of a sheet from read().
QJsonObject cell(const QJsonObject &book, int sheet, int row, int column);

} // namespace OpenpyxlReader
