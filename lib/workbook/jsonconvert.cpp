#include "workbook/jsonconvert.h"

#include "model/study.h"

#include <QPointer>

#include "base/textchecks.h"
#include "records/sharedconstants.h"
#include "workbook/excelexporter.h"
#include "workbook/parserexception.h"
#include "workbook/xlsxwriter.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cmath>
#include <stdexcept>

JsonConvert::JsonConvert(QObject *parent) : QObject(parent) {}

JsonConvert::~JsonConvert()
{
    if (writer) {
        try {
            writer->Close();
        } catch (...) {
            // A destructor reports nothing; convertToXlsx has closed the workbook already.
        }
        writer.reset();
    }
    close();
}

void JsonConvert::setStream(QTextStream *stream)
{
    close();
    out = stream;
}

void JsonConvert::setFlags(bool withHeader, bool withDescriptions)
{
    header = withHeader;
    useDescriptions = withDescriptions;
}

void JsonConvert::close()
{
    if (ownsStream)
        delete out;
    out = nullptr;
    ownsStream = false;
    if (device) {
        device->close();
        device.reset();
    }
}

bool JsonConvert::readDocument(const QByteArray &json, QJsonArray &results)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        errorString = tr("error in input file: code=%1, offset=%2, error=%3.")
                          .arg(int(parseError.error))
                          .arg(parseError.offset)
                          .arg(parseError.errorString());
        return false;
    }
    if (doc.isEmpty() || doc.isNull() || !doc.isObject()) {
        errorString = tr("invalid json document.");
        return false;
    }
    const QJsonObject root = doc.object();
    if (root.isEmpty())
        return true;
    if (root.contains(QLatin1String("hiddenFields"))) {
        for (const QJsonValue &v : root.value(QLatin1String("hiddenFields")).toArray()) {
            const double d = v.toDouble();
            const int field = v.isDouble() && d == std::floor(d) ? int(d) : 0;
            if (field > hiddenLimit) {
                hiddenLimit = field;
                break;
            }
        }
        if (hiddenLimit > 0)
            --hiddenLimit;
    }
    reportName = root.value(QLatin1String("context")).toObject().value(QLatin1String("reportName")).toString();
    const QString namesText = root.value(QLatin1String("names")).toString();
    if (!namesText.isEmpty())
        names = splitHeader(namesText);
    const QString descriptionsText = root.value(QLatin1String("descriptions")).toString();
    descriptions = descriptionsText.isEmpty() ? names : splitHeader(descriptionsText);
    if (propTagDescription && useDescriptions) {
        for (QString &d : descriptions) {
            const int colon = d.indexOf(QLatin1Char(':'));
            const QString prefix = colon < 0 ? QString() : d.left(colon);
            const QString tag = colon < 0 ? d : d.mid(colon + 1);
            const QString expanded = propTagDescription(tag);
            if (expanded != tag)
                d = prefix.isEmpty() ? expanded : prefix + QLatin1Char(':') + expanded;
        }
    }
    if (root.contains(QLatin1String("results")))
        results = root.value(QLatin1String("results")).toArray();
    return true;
}

QString JsonConvert::rowText(const QJsonArray &results, int i) const
{
    if (i < 0 || i >= results.size())
        return {};
    QString text = results.at(i).toString();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1String("\\n"), QLatin1String(" "));
    if (hiddenLimit > 0)
        text = text.section(QLatin1Char('|'), 0, hiddenLimit);
    return text;
}

QStringList JsonConvert::rowFields(const QJsonArray &results, int i) const
{
    const QString text = rowText(results, i);
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('|'));
}

QStringList JsonConvert::splitHeader(const QString &text) const
{
    if (text.isEmpty())
        return {};
    QString t = text;
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (hiddenLimit > 0)
        t = t.section(QLatin1Char('|'), 0, hiddenLimit);
    return t.split(QLatin1Char('|'));
}

void JsonConvert::writeText(const QJsonArray &results)
{
    if (header && !headerList().isEmpty())
        *out << headerList().join(QLatin1Char('|')) << "\r\n";
    for (int i = 0; i < results.size(); ++i)
        *out << rowText(results, i) << "\r\n";
    out->flush();
}

void JsonConvert::writeCsv(const QJsonArray &results)
{
    if (header && !headerList().isEmpty()) {
        for (const QString &h : headerList())
            *out << csvQuote(h) << ',';
        *out << "\r\n";
    }
    for (int i = 0; i < results.size(); ++i) {
        for (const QString &field : rowFields(results, i))
            *out << csvQuote(field) << ',';
        *out << "\r\n";
    }
    out->flush();
}

bool JsonConvert::convertRows(const QByteArray &json, void (JsonConvert::*write)(const QJsonArray &))
{
    QJsonArray results;
    if (!readDocument(json, results) || !out)
        return false;
    (this->*write)(results);
    close();
    return true;
}

bool JsonConvert::convertToText(const QByteArray &json)
{
    return convertRows(json, &JsonConvert::writeText);
}

bool JsonConvert::convertToCsv(const QByteArray &json)
{
    return convertRows(json, &JsonConvert::writeCsv);
}

void JsonConvert::writeXlsx(const QJsonArray &results)
{
    QString name;
    if (reportName.isEmpty()) {
        name = QStringLiteral("Sheet%1").arg(sheetCounter);
    } else {
        name = cleanSheetName(reportName);
        for (int n = 1; sheetNames.contains(name); ++n)
            name = cleanSheetName(QStringLiteral("%1_%2").arg(reportName).arg(n));
    }
    sheetNames.insert(name, sheetCounter);
    ++sheetCounter;
    const quint32 sheet = writer->AddSheet(name.toUtf8());
    writer->FreezeRows(1, sheet);
    const QStringList &headers = headerList();
    for (int i = 1; i <= headers.size(); ++i)
        writer->ColWidth(quint32(i), quint32(i), 20, sheet);
    for (const QString &text : headers)
        writer->AddString(text.toUtf8(), 1, sheet);
    for (int i = 0; i < results.size(); ++i) {
        writer->NewRow(sheet);
        for (const QString &field : rowFields(results, i)) {
            bool isNumber = false;
            field.toDouble(&isNumber);
            if (isNumber)
                writer->AddNumber(field.toUtf8(), "0", 0, sheet);
            else
                writer->AddString(field.toUtf8(), 0, sheet);
        }
    }
    writer->Close();
}

bool JsonConvert::convertToXlsx(const QByteArray &json)
{
    QJsonArray results;
    if (!readDocument(json, results))
        return false;
    if (!writer) {
        // Styles cell (0), header (1) and link (2), in that order.
        QString spec = defaultStyleSheet(ExportStyleSheet::JsonReport);
        QTextStream stream(&spec);
        try {
            writer = std::make_unique<XlsxWriter>(outputPath.toUtf8(), stream);
            writer->Unprotect();
        } catch (const std::runtime_error &e) {
            errorString = QString::fromUtf8(e.what());
        } catch (...) {
            errorString = QStringLiteral("Internal error: unable to save as Excel.");
        }
    }
    if (!errorString.isEmpty())
        return false;
    // A workbook that could not be written is a failure, never a missing file reported as saved.
    try {
        writeXlsx(results);
    } catch (const std::runtime_error &e) {
        errorString = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

bool JsonConvert::convertFile(const QString &inputPath, const QString &outPath, bool withHeader, bool withDescriptions)
{
    header = withHeader;
    useDescriptions = withHeader && withDescriptions;
    hiddenLimit = -1;
    outputPath = outPath;
    if (inputPath.isEmpty()) {
        errorString = tr("input file not specified");
        return false;
    }
    if (outPath.isEmpty()) {
        errorString = tr("output file not specified");
        return false;
    }
    const bool isText = outPath.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive);
    const bool isCsv = outPath.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    if (!isText && !isCsv) {
        errorString = tr("invalid output file type");
        return false;
    }
    QFile output(outPath);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        errorString = tr("unable to open output file.");
        return false;
    }
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly)) {
        errorString = tr("unable to read input file.");
        output.close();
        return false;
    }
    const QByteArray json = input.readAll();
    input.close();
    QJsonArray results;
    if (!readDocument(json, results)) {
        output.close();
        return false;
    }
    QTextStream stream(&output);
    out = &stream;
    if (isText)
        writeText(results);
    else
        writeCsv(results);
    stream.flush();
    out = nullptr;
    output.close();
    if (output.error() != QFileDevice::NoError) {
        errorString = tr("unable to write output file.");
        return false;
    }
    return true;
}

QString cleanSheetName(const QString &name)
{
    QString cleaned = name;
    for (QChar c : QStringLiteral("[&/\\\"`'*?%|#:]"))
        cleaned.replace(c, QLatin1Char(' '));
    return shortenSheetName(cleaned.simplified());
}

QByteArray decodeFileEnvelope(const QByteArray &bytes, QString &error)
{
    error.clear();
    if (bytes.isEmpty())
        return {};
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || doc.isEmpty() || doc.isNull() || !doc.isObject()) {
        error = QStringLiteral("JSON object parse error");
        return {};
    }
    const QJsonObject envelope = doc.object();
    if (!envelope.contains(QLatin1String("format")) || !envelope.contains(QLatin1String("data"))) {
        error = QStringLiteral("Invalid JSON document");
        return {};
    }
    const QByteArray data = envelope.value(QLatin1String("data")).toString().toUtf8();
    if (envelope.value(QLatin1String("format")).toString() == QLatin1String("xlsx"))
        return QByteArray::fromBase64(data);
    return data;
}

QString writeFileEnvelope(const QByteArray &bytes, QIODevice *device)
{
    QString error;
    const QByteArray payload = decodeFileEnvelope(bytes, error);
    if (error.isEmpty() && device && device->write(payload) != payload.size())
        error = device->errorString();
    return error;
}

void JsonConvert::setStudy(Study *study)
{
    const QPointer<Study> guarded(study);
    propTagDescription = [guarded](const QString &tag) {
        return guarded ? guarded->getPropTagDescription(tag) : tag;
    };
}

#include "moc_jsonconvert.cpp"
