#include "openpyxlreader.h"

#include "workbook/excelexporter.h"
#include "workbook/xlsxwriter.h"

#include "testlocale.h"

#include <QJsonArray>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The export style dialog's five styles, then the colour styles of the report views.
const char ReportStyles[] =
    "style default cell {font{color:000000;}Alignment{horizontal:left;vertical:bottom;wrap:false;}} "
    "style header {font{family:Calibri;size:12;color:000000;bold:true;italics:false;}alignment{horizontal:center;vertical:top;wrap:true;}} "
    "style cell {font{family:Calibri;size:11;color:000000;bold:false;italics:false;}alignment{horizontal:left;vertical:top;wrap:true;}} "
    "style shade {font{family:Calibri;size:11;color:000000;bold:false;italics:false;}alignment{horizontal:left;vertical:top;wrap:true;}border {top:true;}} "
    "style global {font{family:Calibri;size:12;color:000000;bold:true;italics:false;}alignment{horizontal:left;vertical:top;wrap:false;}} "
    "style cell_b {fill{color:0000FF;}} style cell_g {fill{color:00FF00;}} style cell_o {fill{color:FFA500;}} "
    "style cell_r {fill{color:FF0000;}} style cell_y {fill{color:FFFF00;}}";

QString fillOf(const QJsonObject &book, int sheet, int row, int column)
{
    return OpenpyxlReader::cell(book, sheet, row, column).value("fill").toObject().value("color").toString();
}

} // namespace

class TestExcelExporter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    std::unique_ptr<XlsxWriter> openWriter(const QString &path)
    {
        QString spec = QString::fromLatin1(ReportStyles);
        QTextStream stream(&spec);
        auto writer = std::make_unique<XlsxWriter>(path.toUtf8(), stream);
        writer->Unprotect();
        return writer;
    }

    QJsonObject readBack(const QString &path)
    {
        QString error;
        const QJsonObject book = OpenpyxlReader::read(path, &error);
        if (book.isEmpty())
            qWarning().noquote() << error;
        return book;
    }

private slots:
    void initTestCase() { applyTestLocale(); }
    void shortenSheetName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortened");
        QTest::newRow("30 bytes") << QString(30, 'a') << QString(30, 'a');
        QTest::newRow("31 bytes") << QString("abcdefghijklmnopqrstuvwxyz01234") << QString("abcdefghijklmnopqrstuvwx...234");
        QTest::newRow("example") << QString("Quarterly enrolment by site and visit 2024") << QString("Quarterly enrolment by s...024");
        QTest::newRow("multi-byte") << QString::fromUtf8("Überblick über Änderungen ÄÖÜ") << QString::fromUtf8("Überblick über Änd...ÄÖÜ");
    }

    void shortenSheetName()
    {
        QFETCH(QString, name);
        QFETCH(QString, shortened);
        QCOMPARE(::shortenSheetName(name), shortened);
        QVERIFY(::shortenSheetName(name).toUtf8().size() <= 30);
    }

    void tableWithStylesMergesAndLinks()
    {
        const QString path = m_dir.filePath("report.xlsx");
        int first = -2, second = -2, third = -2;
        {
            auto writer = openWriter(path);
            ExcelExporter exporter(writer.get());
            exporter.headerRows = 2;
            const QList<QStringList> rows = {
                {"Site", "Count\nof subjects", "Code"},
                {"", "n", ""},
                {"Zürich", "12", "12"},
                {"Basel", "12.5", "007"},
                {"Bern", "", "1e3"},
            };
            CellColours colours;
            colours.rows = {QVariantList{"r", "g", "x"}};
            colours.keyStyles = {{"b", 5}, {"g", 6}, {"o", 7}, {"r", 8}, {"y", 9}};
            exporter.addStyleRange(0, 0, 10, 0, 4); // reaches past the table
            exporter.addMerge(0, 0, 2, 0);
            exporter.links << SheetLink{3, 1, 0} << SheetLink{4, 1, 2};
            exporter.widthOverrides = QHash<qint32, qint32>{{2, 80}};
            first = exporter.exportWorkbook(rows, "Sites: A/B and all the others of the study", true,
                                            QVariantList{false, false, true}, colours);
            QCOMPARE(exporter.columnWidths().size(), 3);
            second = exporter.exportWorkbook({}, "Empty", false, {}, {});
            exporter.reset();
            QStandardItemModel model(2, 2);
            model.setHorizontalHeaderLabels({"A", "B"});
            model.setItem(0, 0, new QStandardItem("x"));
            model.setItem(0, 1, new QStandardItem("5"));
            model.setItem(1, 0, new QStandardItem("total"));
            third = exporter.exportModel(&model, "Model", true);
            writer->Close();
        }
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
        QCOMPARE(third, 2);
        const QJsonObject book = readBack(path);
        QVERIFY(!book.isEmpty());
        const QJsonObject sheet = book.value("sheets").toArray().at(0).toObject();
        QCOMPARE(sheet.value("title").toString(), QString("Sites AB and all the o...udy"));
        QCOMPARE(sheet.value("freeze").toString(), QString("A3"));
        QCOMPARE(sheet.value("merges").toArray(), QJsonArray{"A1:C1"});
        QCOMPARE(sheet.value("widths").toObject().value("C").toDouble(), 80.0);
        QVERIFY(sheet.value("widths").toObject().value("A").toDouble() >= 1);
        QCOMPARE(sheet.value("links").toObject().value("A3").toString(), QString("'Sites AB and all the o...udy'!A1"));
        QVERIFY(!sheet.value("links").toObject().contains("A4")); // to a later sheet: skipped
        auto cell = [&](int r, int c) { return OpenpyxlReader::cell(book, 0, r, c); };
        QCOMPARE(cell(0, 0).value("font").toObject().value("b").toBool(), true); // style range: global
        QCOMPARE(cell(0, 0).value("align").toObject().value("h").toString(), QString("left"));
        QCOMPARE(cell(1, 1).value("align").toObject().value("h").toString(), QString("center")); // header
        QCOMPARE(fillOf(book, 0, 2, 0), QString("FFFF0000")); // colour key r on the first body row
        QCOMPARE(fillOf(book, 0, 2, 1), QString("FF00FF00"));
        QCOMPARE(cell(2, 1).value("t").toString(), QString("n"));
        QCOMPARE(cell(2, 1).value("v").toDouble(), 12.0);
        QCOMPARE(cell(2, 2).value("t").toString(), QString("s")); // a text column
        QCOMPARE(cell(3, 1).value("t").toString(), QString("s")); // 12.5 is no int
        QCOMPARE(cell(4, 2).value("v").toString(), QString("1e3"));
        QCOMPARE(cell(3, 0).value("align").toObject().value("h").toString(), QString("left")); // body: cell

        const QJsonObject empty = book.value("sheets").toArray().at(1).toObject();
        QCOMPARE(empty.value("title").toString(), QString("Empty"));
        const QJsonObject model = book.value("sheets").toArray().at(2).toObject();
        QCOMPARE(model.value("rows").toArray().size(), 2); // header and the first row; the total is left out
        QCOMPARE(OpenpyxlReader::cell(book, 2, 1, 1).value("v").toDouble(), 5.0);
    }

    void shortRowStopsTheSheet()
    {
        const QString path = m_dir.filePath("short.xlsx");
        auto writer = openWriter(path);
        ExcelExporter exporter(writer.get());
        exporter.addMerge(0, 0, 1, 0);
        QCOMPARE(exporter.exportWorkbook({{"a", "b"}, {"1"}}, "Short", false, {}, {}), -1);
        writer->Close();
        const QJsonObject book = readBack(path);
        QVERIFY(!book.isEmpty());
        QCOMPARE(book.value("sheets").toArray().at(0).toObject().value("merges").toArray().size(), 0);
        QCOMPARE(ExcelExporter(nullptr).exportWorkbook({{"a"}}, "x", false, {}, {}), -1);
    }

    void fontsFromStyleText()
    {
        ExcelExporter exporter(nullptr);
        exporter.setFonts("style header {font{family: Liberation   Sans ;size:14;color:000000;}} "
                          "style cell {font{family:DejaVu Serif;size:9;}}");
        QCOMPARE(exporter.headerFontFamily(), QString("Liberation Sans"));
        QCOMPARE(exporter.headerFontSize(), 14);
        QCOMPARE(exporter.bodyFontFamily(), QString("DejaVu Serif"));
        QCOMPARE(exporter.bodyFontSize(), 9);
    }

    void widthsFromTexts()
    {
        ExcelExporter exporter(nullptr);
        exporter.computeColumnWidths({{"short", "", QString(400, 'W')}, {"a\nmuch longer second line", "", "x"}});
        QCOMPARE(exporter.columnWidths().size(), 3);
        QCOMPARE(exporter.columnWidths().at(1), 2); // nothing measured: the font term alone
        QVERIFY(exporter.columnWidths().at(0) > 2);
        QVERIFY(exporter.columnWidths().at(2) > 60);
    }
};

QTEST_MAIN(TestExcelExporter)
#include "tst_excelexporter.moc"
