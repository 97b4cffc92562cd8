#include "openpyxlreader.h"

#include "testdata.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace OpenpyxlReader {

static QString python()
{
    // Debian's interpreter carries python3-openpyxl; a python3 earlier on PATH may not.
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

QJsonObject read(const QString &path, QString *error, bool bigSheets)
{
    QProcess process;
    QStringList arguments{TestData::sourcePath(QStringLiteral("tests/workbook/xlsx_dump.py")), path};
    if (bigSheets)
        arguments << QStringLiteral("--big");
    process.start(python(), arguments);
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QString::fromUtf8(process.readAllStandardError()) + process.errorString();
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(process.readAllStandardOutput(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return {};
    }
    return doc.object();
}

QJsonObject cell(const QJsonObject &book, int sheet, int row, int column)
{
    const QJsonArray rows = book.value(QStringLiteral("sheets")).toArray().at(sheet).toObject().value(QStringLiteral("rows")).toArray();
    return rows.at(row).toArray().at(column).toObject();
}

} // namespace OpenpyxlReader
