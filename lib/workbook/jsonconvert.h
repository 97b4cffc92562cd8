#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Study;

class QIODevice;
class QTextStream;
class XlsxWriter;

// Converts a JSON report document (context, column names and descriptions, hidden trailing
// fields, rows of "|"-separated fields) into "|"-separated text, CSV, or one worksheet of
// an xlsx workbook. Failures leave their reason in errorString; nothing is thrown.
class JsonConvert : public QObject
{
    Q_OBJECT

public:
    explicit JsonConvert(QObject *parent = nullptr);
    ~JsonConvert() override;

    void setStream(QTextStream *stream);
    void setFlags(bool header, bool useDescriptions);
    void close();

    bool readDocument(const QByteArray &json, QJsonArray &results);
    QString rowText(const QJsonArray &results, int i) const;
    QStringList rowFields(const QJsonArray &results, int i) const;
    QStringList splitHeader(const QString &text) const;

    virtual void writeText(const QJsonArray &results);
    virtual bool convertToText(const QByteArray &json);
    virtual void writeCsv(const QJsonArray &results);
    virtual bool convertToCsv(const QByteArray &json);
    virtual void writeXlsx(const QJsonArray &results);
    virtual bool convertToXlsx(const QByteArray &json);

    bool convertFile(const QString &inputPath, const QString &outputPath, bool header, bool useDescriptions);

    // Expands user-property tags in descriptions through the study's tag descriptions;
    // the study is held weakly.
    void setStudy(Study *study);
    // Expands a user-property tag to its description; setStudy fills it.
    std::function<QString(const QString &)> propTagDescription;
    QTextStream *out = nullptr;
    QString errorString;
    bool header = false;
    bool useDescriptions = false;
    int hiddenLimit = -1;
    QString reportName;
    QStringList names;
    QStringList descriptions;
    QString outputPath;
    std::unique_ptr<QIODevice> device;
    bool ownsStream = false;
    std::unique_ptr<XlsxWriter> writer;
    QMap<QString, int> sheetNames;
    int sheetCounter = 1;

    // The style-spec text of the xlsx form: cell (0), header (1), link (2).
    static const char DefaultStyleSpec[];

protected:
    const QStringList &headerList() const { return useDescriptions ? descriptions : names; }
};

// Cleans a report name into a sheet name: characters sheet names cannot hold become blanks.
QString cleanSheetName(const QString &name);
// The payload of a file envelope {"format", "data"}; Base64-decoded for format "xlsx".
QByteArray decodeFileEnvelope(const QByteArray &bytes, QString &error);
// Decodes an envelope onto a device; returns the error, empty on success.
QString writeFileEnvelope(const QByteArray &bytes, QIODevice *device);
