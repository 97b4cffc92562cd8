#include "openpyxlreader.h"

#include "workbook/parserexception.h"
#include "workbook/xlsx_internal_error.h"
#include "workbook/xlsxwriter.h"

#include "testlocale.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

#include <unistd.h>

namespace {

const char StyleSpec[] =
    "style default cell {font{color:000000;}Alignment{horizontal:left;vertical:bottom;wrap:false;}}\n"
    "style header {\n"
    "    font{family:Arial;size:14;color:FFFFFF;bold:true;italics:false;}\n"
    "    fill{color:687FA4;}\n"
    "    alignment{horizontal:Center;vertical:TOP;wrap:true;}\n"
    "}\n"
    "style cell {font{family:Times New Roman;size:11;color:1F2F3F;bold:false;italics:true;}"
    "alignment{horizontal:across;vertical:center;wrap:false;}}\n"
    "style shade {border{top:true;bottom:true;}}\n"
    "style selection {alignment{horizontal:SELECTION;}}\n";

std::unique_ptr<XlsxWriter> openWriter(const QString &path, const QString &spec = QString::fromLatin1(StyleSpec))
{
    QString text = spec;
    QTextStream stream(&text);
    auto writer = std::make_unique<XlsxWriter>(path.toUtf8(), stream);
    writer->Unprotect();
    return writer;
}

QJsonObject sheetOf(const QJsonObject &book, int i)
{
    return book.value("sheets").toArray().at(i).toObject();
}

} // namespace

class TestXlsxWriter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;      // TMPDIR of the writers: holds only their work folders
    QTemporaryDir m_out;      // where the workbooks go
    QJsonObject readBack(const QString &path, bool big = false)
    {
        QString error;
        const QJsonObject book = OpenpyxlReader::read(path, &error, big);
        if (book.isEmpty())
            qWarning().noquote() << "openpyxl could not read" << path << error;
        return book;
    }
    QStringList workFolders() const { return QDir(m_tmp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden); }

private slots:
    void initTestCase()
    {
        applyTestLocale();
        QVERIFY(m_tmp.isValid());
        QVERIFY(m_out.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    }

    void valuesTypesAndStyles()
    {
        const QString path = m_out.filePath("typed");
        {
            auto w = openWriter(path);
            const quint32 s = w->AddSheet("Data");
            w->FreezeRows(1, s);
            w->ColWidth(1, 1, 12.5, s);
            w->ColWidth(2, 3, 20, s);
            for (const char *title : {"Number", "Date", "Text"})
                w->AddString(title, 1, s);
            w->NewRow(s);
            w->AddNumber("12.5", "#,##0.00", 2, s);
            w->AddDate("2020/01/15", "YYYY/MM/DD", 2, s, 0, 0);
            w->AddString("a<b & \"c\" 'd' > e", 3, s);
            w->NewRow(s);
            w->AddNumber("-3", "0", 0, s);
            w->AddDate("2020/01/15 12:30", "YYYY/MM/DD hh:mm", 0, s, 0, 0);
            w->AddString("Größe Ä 日本語", 4, s);
            w->NewRow(s);
            w->AddNumber("+7", "0", 0, s);
            w->AddDate("", "YYYY/MM/DD", 0, s, 0, 0);
            w->AddString("a<b & \"c\" 'd' > e", 7, s); // unknown style: default style
            w->NewRow(s);
            w->AddNumber("1e5", "0", 0, s);
            w->AddDate("2020/13/45", "YYYY/MM/DD", 0, s, 0, 0);
            w->AddNumber("-", "0", 0, s);
            w->Close();
            QVERIFY(w->warnings().contains("Warning: \"1e5\" is not a number. Inserted as string.\n"));
            QVERIFY(w->warnings().contains("Warning: \"2020/13/45\" is not a date. Inserted as string.\n"));
            QVERIFY(w->warnings().contains("Warning: invalid styleNumber 7 was swapped out with the user default style.\n"));
        }
        QVERIFY(QFile::exists(path + ".xlsx"));
        QVERIFY(workFolders().isEmpty());

        const QJsonObject book = readBack(path + ".xlsx");
        QVERIFY(!book.isEmpty());
        const QJsonObject sheet = sheetOf(book, 0);
        QCOMPARE(sheet.value("title").toString(), QString("Data"));
        QCOMPARE(sheet.value("freeze").toString(), QString("A2"));
        QCOMPARE(sheet.value("widths").toObject().value("A").toDouble(), 12.5);
        QCOMPARE(sheet.value("widths").toObject().value("B").toDouble(), 20.0);
        QCOMPARE(sheet.value("protected").toBool(), false);

        auto cell = [&](int r, int c) { return OpenpyxlReader::cell(book, 0, r, c); };
        QCOMPARE(cell(0, 0).value("v").toString(), QString("Number"));
        QCOMPARE(cell(1, 0).value("t").toString(), QString("n"));
        QCOMPARE(cell(1, 0).value("v").toDouble(), 12.5);
        QCOMPARE(cell(1, 0).value("fmt").toString(), QString("0.00"));
        QCOMPARE(cell(1, 1).value("t").toString(), QString("d"));
        QCOMPARE(cell(1, 1).value("v").toString(), QString("2020-01-15T00:00:00"));
        QCOMPARE(cell(1, 2).value("v").toString(), QString("a<b & \"c\" 'd' > e"));
        QCOMPARE(cell(2, 0).value("v").toDouble(), -3.0);
        // the day fraction keeps six significant digits: within a second
        const QDateTime at = QDateTime::fromString(cell(2, 1).value("v").toString(), Qt::ISODateWithMs);
        QVERIFY(qAbs(at.secsTo(QDateTime(QDate(2020, 1, 15), QTime(12, 30)))) <= 1);
        QCOMPARE(cell(2, 2).value("v").toString(), QString::fromUtf8("Größe Ä 日本語"));
        QCOMPARE(cell(3, 0).value("v").toDouble(), 7.0);
        QCOMPARE(cell(3, 1).value("v").toString(), QString(""));
        QCOMPARE(cell(4, 0).value("t").toString(), QString("s"));
        QCOMPARE(cell(4, 0).value("v").toString(), QString("1e5"));
        QCOMPARE(cell(4, 1).value("v").toString(), QString("2020/13/45"));
        QCOMPARE(cell(4, 2).value("t").toString(), QString("s"));

        // header: style 1
        const QJsonObject header = cell(0, 1);
        QCOMPARE(header.value("font").toObject().value("b").toBool(), true);
        QCOMPARE(header.value("font").toObject().value("sz").toDouble(), 14.0);
        QCOMPARE(header.value("font").toObject().value("name").toString(), QString("Arial"));
        QCOMPARE(header.value("font").toObject().value("color").toString(), QString("FFFFFFFF"));
        QCOMPARE(header.value("fill").toObject().value("type").toString(), QString("solid"));
        QCOMPARE(header.value("fill").toObject().value("color").toString(), QString("FF687FA4"));
        QCOMPARE(header.value("align").toObject().value("h").toString(), QString("center"));
        QCOMPARE(header.value("align").toObject().value("v").toString(), QString("top"));
        QCOMPARE(header.value("align").toObject().value("wrap").toBool(), true);
        // cell: style 2, "across" is centring across the selection
        const QJsonObject body = cell(1, 0);
        QCOMPARE(body.value("font").toObject().value("i").toBool(), true);
        QCOMPARE(body.value("font").toObject().value("name").toString(), QString("Times New Roman"));
        QCOMPARE(body.value("font").toObject().value("color").toString(), QString("FF1F2F3F"));
        QCOMPARE(body.value("align").toObject().value("h").toString(), QString("centerContinuous"));
        QCOMPARE(body.value("align").toObject().value("v").toString(), QString("center"));
        QVERIFY(body.value("fill").toObject().value("type").isNull());
        // shade: style 3 borders, default alignment inherited
        const QJsonObject shade = cell(1, 2);
        QCOMPARE(shade.value("border").toObject().value("t").toString(), QString("thin"));
        QCOMPARE(shade.value("border").toObject().value("b").toString(), QString("thin"));
        QVERIFY(shade.value("border").toObject().value("l").isNull());
        QCOMPARE(shade.value("align").toObject().value("h").toString(), QString("left"));
        QCOMPARE(shade.value("align").toObject().value("v").toString(), QString("bottom"));
        // style 4: "selection" is centring across the selection too
        QCOMPARE(cell(2, 2).value("align").toObject().value("h").toString(), QString("centerContinuous"));
        // style 0 cells are the user default: black, left, bottom
        QCOMPARE(cell(2, 0).value("align").toObject().value("h").toString(), QString("left"));
        QCOMPARE(cell(2, 0).value("font").toObject().value("color").toString(), QString("FF000000"));
    }

    void numbersGivenAsValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text"); // what reads back: the number's own text, or the cell's text
        QTest::newRow("whole") << 100000.0 << "n" << "100000";
        QTest::newRow("negative whole") << -42.0 << "n" << "-42";
        QTest::newRow("tenth") << 0.1 << "n" << "0.1";
        QTest::newRow("two decimals") << 72.55 << "n" << "72.55";
        QTest::newRow("large") << 1e21 << "n" << "1e+21";
        QTest::newRow("tiny") << 1.5e-300 << "n" << "1.5e-300";
        QTest::newRow("beyond whole range") << 9007199254740994.0 << "n" << "9007199254740994";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "s" << "NaN";
        QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << "s" << "-INF";
    }

    void numbersGivenAsValues()
    {
        QFETCH(double, value);
        QFETCH(QString, type);
        QFETCH(QString, text);
        const QString path = m_out.filePath("values.xlsx");
        {
            auto w = openWriter(path);
            const quint32 s = w->AddSheet("Values");
            w->AddNumber(value, "0.00", 2, s);
            w->Close();
            QCOMPARE(w->warnings().contains("not a finite number"), type == "s");
        }
        const QJsonObject book = readBack(path);
        QVERIFY(!book.isEmpty());
        const QJsonObject cell = OpenpyxlReader::cell(book, 0, 0, 0);
        QCOMPARE(cell.value("t").toString(), type);
        if (type == "n") {
            QCOMPARE(cell.value("v").toDouble(), value);
            QCOMPARE(cell.value("fmt").toString(), QString("0.00"));
            QCOMPARE(QString::number(cell.value("v").toDouble(), 'g', 17).toDouble(), text.toDouble());
        } else {
            QCOMPARE(cell.value("v").toString(), text);
        }
    }

    // Parts are compressed piece by piece while they are written; two sheets written by
    // turns, each many pieces long, and a shared-string part of many pieces read back whole.
    void partsCompressedWhileWritten()
    {
        const QString path = m_out.filePath("pieces.xlsx");
        const int rows = 5000;
        {
            auto w = openWriter(path);
            const quint32 a = w->AddSheet("A");
            const quint32 b = w->AddSheet("B");
            for (int r = 1; r <= rows; ++r) {
                for (const quint32 s : {a, b}) {
                    if (r > 1)
                        w->NewRow(s);
                    w->AddNumber(double(r) + (s == a ? 0.25 : 0.5), "0.00", 2, s);
                    w->AddString("text <" + QByteArray::number(r) + "> of " + (s == a ? "A" : "B")
                                     + QByteArray(40, s == a ? 'a' : 'b'),
                                 2, s);
                }
            }
            w->Close();
        }
        const QJsonObject book = readBack(path);
        QVERIFY(!book.isEmpty());
        for (int i = 0; i < 2; ++i) {
            for (int r : {0, 1, 2047, 3333, rows - 1}) {
                const QJsonObject number = OpenpyxlReader::cell(book, i, r, 0);
                QCOMPARE(number.value("v").toDouble(), double(r + 1) + (i == 0 ? 0.25 : 0.5));
                const QJsonObject text = OpenpyxlReader::cell(book, i, r, 1);
                QCOMPARE(text.value("v").toString(),
                         QString("text <%1> of %2").arg(r + 1).arg(i == 0 ? "A" : "B")
                             + QString(40, QLatin1Char(i == 0 ? 'a' : 'b')));
            }
        }
    }

    void alignmentWithoutValuesLeavesAttributesOut()
    {
        const QString path = m_out.filePath("align.xlsx");
        {
            auto w = openWriter(path, "style plain {} style v {alignment{vertical:Bottom;}} style h {alignment{horizontal:RIGHT;}}");
            const quint32 s = w->AddSheet("A");
            w->AddString("v", 1, s);
            w->AddString("h", 2, s);
            w->Close();
        }
        const QJsonObject book = readBack(path);
        QVERIFY(!book.isEmpty());
        QCOMPARE(OpenpyxlReader::cell(book, 0, 0, 0).value("align").toObject().value("v").toString(), QString("bottom"));
        QVERIFY(OpenpyxlReader::cell(book, 0, 0, 0).value("align").toObject().value("h").isNull());
        QCOMPARE(OpenpyxlReader::cell(book, 0, 0, 1).value("align").toObject().value("h").toString(), QString("right"));
        QVERIFY(OpenpyxlReader::cell(book, 0, 0, 1).value("align").toObject().value("v").isNull());
    }

    void textsXmlCannotHold_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("escaped"); // openpyxl shows the _xHHHH_ form, which unescapes to the text
        QTest::newRow("start of heading") << QByteArray("a\x01" "b") << true;
        QTest::newRow("unit separator alone") << QByteArray("\x1f") << true;
        QTest::newRow("escape and bell") << QByteArray("x\x1b[0m\x07") << true;
        QTest::newRow("U+FFFF") << QByteArray("end\xEF\xBF\xBF") << true;
        QTest::newRow("tab and line feed stay") << QByteArray("a\tb\nc") << false;
        QTest::newRow("literal escape form") << QByteArray("_x0041_ is not A") << false;
    }

    void textsXmlCannotHold()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, escaped);
        const QString path = m_out.filePath("control.xlsx");
        {
            auto w = openWriter(path);
            const quint32 s = w->AddSheet("Control\x02" "chars");
            w->AddString(text, 0, s);
            w->Close();
        }
        const QJsonObject book = readBack(path);
        QVERIFY(!book.isEmpty());
        QCOMPARE(sheetOf(book, 0).value("title").toString(), QString("Control chars"));
        const QJsonObject c = OpenpyxlReader::cell(book, 0, 0, 0);
        QCOMPARE(c.value(escaped ? "raw" : "v").toString(), QString::fromUtf8(text));
    }

    void longCellTextsAreCutWithAWarning_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind"); // 0 AddString, 1 AddNumber, 2 AddDate
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("cut");
        const QByteArray limit(32767, 'x');
        QTest::newRow("just fits") << limit << 0 << QString::fromLatin1(limit) << false;
        QTest::newRow("one character over") << limit + "y" << 0 << QString::fromLatin1(limit) << true;
        QTest::newRow("40,000 characters") << QByteArray(40000, 'z') << 0 << QString(32767, 'z') << true;
        // Two bytes per character: the limit counts characters, not bytes.
        QTest::newRow("umlauts") << QByteArray("\xC3\xA4").repeated(40000) << 0 << QString(32767, QChar(0xE4))
                                 << true;
        // A character outside the basic plane counts twice and is never split.
        QTest::newRow("emoji") << QByteArray("\xF0\x9F\x98\x80").repeated(20000) << 0
                               << QString::fromUtf8(QByteArray("\xF0\x9F\x98\x80").repeated(16383)) << true;
        QTest::newRow("long value of a number cell") << QByteArray(40000, '9') << 1 << QString(32767, '9') << true;
        QTest::newRow("long value of a date cell") << QByteArray(40000, 'd') << 2 << QString(32767, 'd') << true;
    }

    void longCellTextsAreCutWithAWarning()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(QString, kept);
        QFETCH(bool, cut);
        const QString path = m_out.filePath("long.xlsx");
        QByteArray log;
        {
            auto w = openWriter(path);
            const quint32 s = w->AddSheet("Notes & Texts");
            w->AddString("first row", 0, s);
            w->NewRow(s);
            w->AddString("before", 0, s);
            if (kind == 0)
                w->AddString(text, 0, s);
            else if (kind == 1)
                w->AddNumber(text, "0", 0, s);
            else
                w->AddDate(text, "YYYY/MM/DD", 0, s, 0, 0);
            w->AddString("after", 0, s);
            w->Close();
            log = w->warnings();
        }
        const QByteArray warning = "Warning: the text of cell B2 in sheet Notes & Texts is longer than 32767 "
                                   "characters. Cut to 32767 characters.\n";
        QCOMPARE(log.contains(warning), cut);
        QCOMPARE(log.count("Cut to"), cut ? 1 : 0);
        const QJsonObject book = readBack(path);
        QVERIFY(!book.isEmpty());
        QCOMPARE(OpenpyxlReader::cell(book, 0, 1, 1).value("v").toString(), kept);
        QCOMPARE(OpenpyxlReader::cell(book, 0, 1, 2).value("v").toString(), QString("after"));
    }

    void sheetNames()
    {
        const QString path = m_out.filePath("names.xlsx");
        const QByteArray forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
        QByteArray log;
        {
            auto w = openWriter(path);
            w->AddSheet("a/b");
            w->AddSheet("Q1: [final]");
            w->AddSheet(forty);
            w->AddSheet(forty);
            w->AddSheet("Data");
            w->AddSheet("Data");
            w->AddSheet("data"); // equal to Data for spreadsheet programs
            w->AddSheet("R&D <1>");
            w->AddSheet(QByteArray("Äöü ").repeated(5) + "Ende"); // a cut inside a character moves back
            w->Close();
            log = w->warnings();
        }
        QVERIFY(log.contains("Warning: Sheet name a/b is invalid (contains one of  /\\?*:[]). Renamed sheet to ab\n"));
        QVERIFY(log.contains("is too long (more than 31 characters). Sheet renamed to: ABCDEFGHIJKLMNOPQRSTUVWXY...lmn\n"));
        const QJsonObject book = readBack(path);
        QVERIFY(!book.isEmpty());
        QStringList titles;
        for (const QJsonValue &s : book.value("sheets").toArray())
            titles << s.toObject().value("title").toString();
        QCOMPARE(titles.mid(0, 8), (QStringList{"ab", "Q1 final", "ABCDEFGHIJKLMNOPQRSTUVWXY...lmn",
                                                "ABCDEFGHIJKLMNOPQRSTUVWXY...n_1", "Data", "Data_1", "data_2", "R&D <1>"}));
        QVERIFY(titles.at(8).toUtf8().size() <= 31);
        QVERIFY(titles.at(8).endsWith("nde"));
    }

    void contentsLinksMergesAndPrintTitles()
    {
        const QString path = m_out.filePath("toc.xlsx");
        {
            auto w = openWriter(path);
            const quint32 toc = w->AddSheet("Contents");
            const quint32 data = w->AddSheet("Data");
            const quint32 other = w->AddSheet("O'Brien & Co");
            w->AddString("Data", 2, toc);
            w->NewRow(toc);
            w->AddString("O'Brien & Co", 2, toc);
            w->Hyperlink(1, 1, data, toc);
            w->Hyperlink(1, 2, other, toc);
            w->MergeCell(2, 3, 4, 5, data);
            w->MergeCell(2, 3, 4, 5, data);
            w->AddString("x", 0, data);
            w->AddString("y", 0, other);
            w->PrintTitleRows(2, data);
            w->PrintTitleRows(0, 99); // nothing at all happens, not even the sheet test
            w->Close();
        }
        const QJsonObject book = readBack(path);
        QVERIFY(!book.isEmpty());
        const QJsonObject links = sheetOf(book, 0).value("links").toObject();
        QCOMPARE(links.value("A1").toString(), QString("'Data'!A1"));
        QCOMPARE(links.value("A2").toString(), QString("'O''Brien & Co'!A1"));
        QCOMPARE(sheetOf(book, 1).value("merges").toArray(), QJsonArray{"B3:D5"});
        QVERIFY(book.value("print_titles").toObject().value("Data").toString().contains("1:$2"));
    }

    void emptyWorkbookHasOneSheet()
    {
        const QString path = m_out.filePath("empty.xlsx");
        openWriter(path)->Close();
        const QJsonObject book = readBack(path);
        QCOMPARE(book.value("sheets").toArray().size(), 1);
        QCOMPARE(sheetOf(book, 0).value("title").toString(), QString("sheet1"));
        const QStringList entries{"_rels/", "_rels/.rels", "docProps/", "docProps/core.xml", "docProps/custom.xml",
                                  "xl/", "xl/_rels/", "xl/_rels/workbook.xml.rels", "xl/theme/", "xl/worksheets/",
                                  "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml",
                                  "xl/workbook.xml", "[Content_Types].xml"};
        QCOMPARE(book.value("entries").toVariant().toStringList(), entries);
    }

    void destructorWritesOnce()
    {
        const QString path = m_out.filePath("once.xlsx");
        {
            auto w = openWriter(path);
            w->AddString("x", 0, w->AddSheet("S"));
            w->Close();
            QFile::remove(path);
        }
        QVERIFY(!QFile::exists(path)); // the destructor's Close does nothing more
    }

    void failedOperationsTearDown_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("message");
        QTest::newRow("sheet number") << 0 << "Sheet number 5 is invalid";
        QTest::newRow("column order") << 1 << "ColWidth: First column cannot be larger than last column";
        QTest::newRow("merge at 0") << 2 << "MergeCell: column and row index cannot be 0";
        QTest::newRow("link at 0") << 3 << "Hyperlink: Reference row and column cannot be 0";
        QTest::newRow("freeze after width") << 4 << "Cannot freeze rows once column widths have been specified.";
        QTest::newRow("width after data") << 5 << "Cannot set column width after data entered";
        QTest::newRow("empty name") << 6 << "Sheet name cannot be empty";
        QTest::newRow("only forbidden characters") << 7 << "Sheet name cannot be empty";
    }

    void failedOperationsTearDown()
    {
        QFETCH(int, operation);
        QFETCH(QString, message);
        const QString path = m_out.filePath("torn.xlsx");
        auto w = openWriter(path);
        const quint32 s = w->AddSheet("S");
        try {
            switch (operation) {
            case 0: w->AddString("x", 0, 5); break;
            case 1: w->ColWidth(3, 2, 10, s); break;
            case 2: w->MergeCell(0, 1, 2, 2, s); break;
            case 3: w->Hyperlink(1, 0, s, s); break;
            case 4: w->ColWidth(1, 1, 10, s); w->FreezeRows(1, s); break;
            case 5: w->AddString("x", 0, s); w->ColWidth(1, 1, 10, s); break;
            case 6: w->AddSheet(""); break;
            case 7: w->AddSheet("[:]"); break;
            }
            QFAIL("no error");
        } catch (const XLSX_internal_error &) {
            QFAIL("a torn-down operation raises a plain runtime error");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        QVERIFY(workFolders().isEmpty());
        w->Close();
        QVERIFY(!QFile::exists(path));
    }

    void targetNames_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "report" << "report.xlsx";
        QTest::newRow("upper-case extension") << "Report.XLSX" << "Report.XLSX";
        QTest::newRow("backup name") << "a.xlsx.bak" << "a.xlsx.bak.xlsx";
        QTest::newRow("old name") << "a.xlsx_old.xlsx" << "a.xlsx_old.xlsx";
        QTest::newRow("only an old extension") << ".xls" << ".xls.xlsx";
        QTest::newRow("249 bytes") << QString(244, 'n') + ".xlsx" << QString(244, 'n') + ".xlsx";
    }

    void targetNames()
    {
        QFETCH(QString, given);
        QFETCH(QString, written);
        QTemporaryDir folder(m_out.filePath("names-XXXXXX"));
        openWriter(folder.filePath(given))->Close();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{written});
        QCOMPARE(readBack(folder.filePath(written)).value("sheets").toArray().size(), 1);
    }

    void badTargetPaths_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("backslash") << QByteArray("C:\\out\\r.xlsx") << "Name cannot contain backslash (\\)";
        QTest::newRow("250 bytes") << QByteArray(250, 'a') << "File name too long, must be 249 characters or less";
        QTest::newRow("missing folder") << QByteArray("/no/such/folder/r.xlsx") << "Unable to open parent directory: /no/such/folder";
    }

    void badTargetPaths()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, message);
        QString spec;
        QTextStream stream(&spec);
        try {
            XlsxWriter w(path, stream);
            QFAIL("constructed");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        QVERIFY(workFolders().isEmpty());
    }

    void faultyStyleSpecRaisesParserException()
    {
        QString spec = "style a { font { size:0; } }";
        QTextStream stream(&spec);
        try {
            XlsxWriter w(m_out.filePath("spec.xlsx").toUtf8(), stream);
            QFAIL("constructed");
        } catch (const ParserException &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QString("Line 1, invalid semantics: '0' is not a valid font size"));
        }
    }

    void closeReportsWhatItCouldNotWrite_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("target folder replaced by a file") << 0;
        QTest::newRow("target folder not writable") << 1;
        QTest::newRow("target is a folder") << 2;
        QTest::newRow("work folder gone") << 3;
        QTest::newRow("disk full") << 4;
    }

    void closeReportsWhatItCouldNotWrite()
    {
        QFETCH(int, fault);
        QTemporaryDir folder(m_out.filePath("target-XXXXXX"));
        QString target = folder.filePath("out/report.xlsx");
        QVERIFY(QDir().mkpath(folder.filePath("out")));
        // Permissions do not bind the superuser: /sys passes the folder test but takes no file.
        const bool superuser = ::geteuid() == 0;
        if (fault == 1 && superuser)
            target = QStringLiteral("/sys/quorvane-report.xlsx");
        std::unique_ptr<XlsxWriter> w;
        try {
            w = openWriter(target);
        } catch (const XLSX_internal_error &e) {
            QSKIP(e.what());
        }
        w->AddString("kept?", 0, w->AddSheet("S"));
        switch (fault) {
        case 0:
            QVERIFY(QDir(folder.filePath("out")).removeRecursively());
            QVERIFY(QFile(folder.filePath("out")).open(QIODevice::WriteOnly));
            break;
        case 1:
            if (!superuser)
                QVERIFY(QFile::setPermissions(folder.filePath("out"), QFile::ReadOwner | QFile::ExeOwner));
            break;
        case 2:
            QVERIFY(QDir().mkpath(target + "/inside"));
            break;
        case 3:
            for (const QString &d : workFolders())
                QVERIFY(QDir(m_tmp.filePath(d)).removeRecursively());
            break;
        case 4: {
            // The first sheet is finished through /dev/full, which refuses every byte.
            w->AddString("other", 0, w->AddSheet("T"));
            const QString part = m_tmp.filePath(workFolders().value(0) + "/xl/worksheets/sheet1.xml");
            QVERIFY(QFile::remove(part));
            QVERIFY(QFile::link("/dev/full", part));
            break;
        }
        }
        bool reported = false;
        try {
            w->Close();
        } catch (const XLSX_internal_error &e) {
            reported = true;
            qInfo() << e.what();
        }
        QFile::setPermissions(folder.filePath("out"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(reported);
        QVERIFY(!QFileInfo(target).isFile());
        QVERIFY(workFolders().isEmpty());
        if (fault != 0)
            QCOMPARE(QDir(folder.filePath("out")).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    void sheetContinuesPastLastRow()
    {
        const QString path = m_out.filePath("big.xlsx");
        {
            auto w = openWriter(path);
            const quint32 s = w->AddSheet("Big");
            w->ColWidth(1, 1, 9, s);
            w->AddString("first", 0, s);
            for (int r = 2; r <= 1048576; ++r)
                w->NewRow(s);
            w->AddString("last", 0, s);
            w->NewRow(s); // the part is full: a continuation part begins
            w->AddString("next", 0, s);
            w->MergeCell(1, 1048570, 2, 1048580, s);
            w->Close();
        }
        const QJsonObject book = readBack(path, true);
        QVERIFY(!book.isEmpty());
        const QJsonArray sheets = book.value("sheets").toArray();
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheets.at(0).toObject().value("title").toString(), QString("Big"));
        QCOMPARE(sheets.at(0).toObject().value("rows").toInt(), 1048576);
        QCOMPARE(sheets.at(0).toObject().value("first").toString(), QString("first"));
        QCOMPARE(sheets.at(0).toObject().value("last").toString(), QString("last"));
        QCOMPARE(sheets.at(1).toObject().value("title").toString(), QString("Big_1"));
        QCOMPARE(sheets.at(1).toObject().value("first").toString(), QString("next"));
        // a merge across the boundary is split at it
        QCOMPARE(sheets.at(0).toObject().value("merges").toArray(), QJsonArray{"A1048570:B1048576"});
        QCOMPARE(sheets.at(1).toObject().value("merges").toArray(), QJsonArray{"A1:B4"});
    }
};

QTEST_GUILESS_MAIN(TestXlsxWriter)
#include "tst_xlsxwriter.moc"
