#include "failingdevice.h"
#include "openpyxlreader.h"

#include "workbook/jsonconvert.h"
#include "model/study.h"

#include "testlocale.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

const char Report[] = "{\n"
    "  \"context\": {\"reportName\": \"Sites: A/B\"},\n"
    "  \"names\": \"id|name|amount|hidden1|hidden2\",\n"
    "  \"descriptions\": \"Subject|V1:AGE|NOTAG|h1|h2\",\n"
    "  \"hiddenFields\": [3, 5],\n"
    "  \"results\": [\"1|a\\nb|3.50|x|y\", \"2|two\\\\nwords|N/A|x|y\", \"3|\\\"quoted\\\", text||x|y\"]\n"
    "}";

} // namespace

class TestJsonConvert : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static QString convert(JsonConvert &converter, bool csv, bool header)
    {
        QString text;
        QTextStream stream(&text);
        converter.setStream(&stream);
        converter.setFlags(header, false);
        const bool ok = csv ? converter.convertToCsv(Report) : converter.convertToText(Report);
        return ok ? text : QStringLiteral("failed: ") + converter.errorString;
    }

private slots:
    void initTestCase() { applyTestLocale(); }
    void textAndCsv()
    {
        JsonConvert text;
        QCOMPARE(convert(text, false, true), QString("id|name|amount\r\n1|a b|3.50\r\n2|two words|N/A\r\n3|\"quoted\", text|\r\n"));
        QCOMPARE(text.hiddenLimit, 2);
        JsonConvert csv;
        QCOMPARE(convert(csv, true, false), QString("1,a b,3.50,\r\n2,two words,N/A,\r\n3,\"\"\"quoted\"\", text\",,\r\n"));
    }

    void hiddenFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("limit");
        QTest::newRow("3 and 5") << QByteArray("{\"hiddenFields\":[3,5]}") << 2;
        QTest::newRow("only 1") << QByteArray("{\"hiddenFields\":[1]}") << 0;
        QTest::newRow("empty") << QByteArray("{\"hiddenFields\":[]}") << -1;
        QTest::newRow("only 0") << QByteArray("{\"hiddenFields\":[0]}") << 0;
    }

    void hiddenFields()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, limit);
        JsonConvert converter;
        QJsonArray results;
        QVERIFY(converter.readDocument(json, results));
        QCOMPARE(converter.hiddenLimit, limit);
    }

    void badDocuments()
    {
        JsonConvert converter;
        QJsonArray results;
        QVERIFY(!converter.readDocument("{\"a\":", results));
        QVERIFY(converter.errorString.startsWith("error in input file: code="));
        QVERIFY(!converter.readDocument("[1,2]", results));
        QCOMPARE(converter.errorString, QString("invalid json document."));
        QVERIFY(converter.readDocument("{}", results));
    }

    void descriptionsExpandTags()
    {
        JsonConvert converter;
        converter.useDescriptions = true;
        converter.propTagDescription = [](const QString &tag) {
            return tag == "AGE" ? QStringLiteral("Age at entry") : tag == "Subject" ? QStringLiteral("Subject ID") : tag;
        };
        QJsonArray results;
        QVERIFY(converter.readDocument(Report, results));
        QCOMPARE(converter.descriptions, (QStringList{"Subject ID", "V1:Age at entry", "NOTAG"}));
    }

    void studyIsHeldWeakly()
    {
        JsonConvert converter;
        converter.useDescriptions = true;
        auto *study = new Study(nullptr);
        converter.setStudy(study);
        delete study;
        QJsonArray results;
        QVERIFY(converter.readDocument(Report, results));
        QCOMPARE(converter.descriptions, (QStringList{"Subject", "V1:AGE", "NOTAG"}));
    }

    void workbook()
    {
        const QString path = m_dir.filePath("report.xlsx");
        JsonConvert converter;
        converter.outputPath = path;
        QVERIFY2(converter.convertToXlsx(Report), qPrintable(converter.errorString));
        QString error;
        const QJsonObject book = OpenpyxlReader::read(path, &error);
        QVERIFY2(!book.isEmpty(), qPrintable(error));
        const QJsonObject sheet = book.value("sheets").toArray().at(0).toObject();
        QCOMPARE(sheet.value("title").toString(), QString("Sites A B"));
        QCOMPARE(sheet.value("freeze").toString(), QString("A2"));
        QCOMPARE(sheet.value("widths").toObject().value("C").toDouble(), 20.0);
        const QJsonObject head = OpenpyxlReader::cell(book, 0, 0, 1);
        QCOMPARE(head.value("v").toString(), QString("name"));
        QCOMPARE(head.value("fill").toObject().value("color").toString(), QString("FF687FA4"));
        QCOMPARE(head.value("font").toObject().value("color").toString(), QString("FFFFFFFF"));
        QCOMPARE(head.value("align").toObject().value("v").toString(), QString("center"));
        const QJsonObject amount = OpenpyxlReader::cell(book, 0, 1, 2);
        QCOMPARE(amount.value("t").toString(), QString("n"));
        QCOMPARE(amount.value("v").toDouble(), 3.5);
        QCOMPARE(amount.value("align").toObject().value("wrap").toBool(), true);
        QCOMPARE(OpenpyxlReader::cell(book, 0, 2, 2).value("v").toString(), QString("N/A"));
        QCOMPARE(OpenpyxlReader::cell(book, 0, 1, 1).value("v").toString(), QString("a b"));
    }

    void workbookThatCannotBeWrittenFails()
    {
        JsonConvert converter;
        converter.outputPath = m_dir.filePath("no/such/folder/report.xlsx");
        QVERIFY(!converter.convertToXlsx(Report));
        QCOMPARE(converter.errorString, QString("Unable to open parent directory: ") + m_dir.filePath("no/such/folder"));
        QVERIFY(!converter.convertToXlsx(Report)); // the message stays
    }

    void convertFile_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::newRow("upper-case dat") << "out.DAT" << "";
        QTest::newRow("csv") << "out.csv" << "";
        QTest::newRow("txt") << "out.txt" << "invalid output file type";
        QTest::newRow("no output") << "" << "output file not specified";
    }

    void convertFile()
    {
        QFETCH(QString, output);
        QFETCH(QString, error);
        const QString input = m_dir.filePath("in.json");
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Report);
        file.close();
        const QString outPath = output.isEmpty() ? output : m_dir.filePath(output);
        JsonConvert converter;
        QCOMPARE(converter.convertFile(input, outPath, true, true), error.isEmpty());
        QCOMPARE(converter.errorString, error);
        if (error.isEmpty()) {
            QFile result(outPath);
            QVERIFY(result.open(QIODevice::ReadOnly));
            QVERIFY(result.readAll().startsWith(output.endsWith("csv") ? "Subject,V1:AGE,NOTAG,\r\n" : "Subject|V1:AGE|NOTAG\r\n"));
        } else if (!output.isEmpty()) {
            QVERIFY(!QFile::exists(outPath));
        }
    }

    void sheetNames()
    {
        QCOMPARE(cleanSheetName("Sites: A/B"), QString("Sites A B"));
        QCOMPARE(cleanSheetName(" [x]  #1 "), QString("x 1"));
    }

    void fileEnvelopes()
    {
        QString error;
        QCOMPARE(decodeFileEnvelope("{\"format\":\"xlsx\",\"data\":\"UEsDBA==\"}", error), QByteArray("PK\x03\x04"));
        QVERIFY(error.isEmpty());
        QCOMPARE(decodeFileEnvelope("{\"format\":\"XLSX\",\"data\":\"UEsDBA==\"}", error), QByteArray("UEsDBA=="));
        QCOMPARE(decodeFileEnvelope("{\"format\":\"csv\",\"data\":\"a,b ä\"}", error), QByteArray("a,b ä"));
        QCOMPARE(decodeFileEnvelope("", error), QByteArray());
        QVERIFY(error.isEmpty());
        decodeFileEnvelope("not json", error);
        QCOMPARE(error, QString("JSON object parse error"));
        decodeFileEnvelope("{\"format\":\"csv\"}", error);
        QCOMPARE(error, QString("Invalid JSON document"));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QCOMPARE(writeFileEnvelope("{\"format\":\"txt\",\"data\":\"hello\"}", &buffer), QString());
        QCOMPARE(buffer.data(), QByteArray("hello"));
        // A full disk is an error, not a written file.
        FailingDevice full(1);
        full.open(QIODevice::WriteOnly);
        QCOMPARE(writeFileEnvelope("{\"format\":\"txt\",\"data\":\"hello\"}", &full),
                 QString("No space left on device"));
    }
};

QTEST_GUILESS_MAIN(TestJsonConvert)
#include "tst_jsonconvert.moc"
