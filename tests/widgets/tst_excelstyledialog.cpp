#include "openpyxlreader.h"
#include "widgets/excelstyle.h"
#include "widgets/excelstyledialog.h"
#include "workbook/parserexception.h"
#include "workbook/stylespecparser.h"
#include "workbook/xlsxwriter.h"

#include "testlocale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

const QString DefaultHeader = QStringLiteral(
    "font{family:Calibri;size:12;color:000000;bold:true;italics:false;}alignment{horizontal:center;vertical:top;wrap:true;}");

size_t styleCount(const QString &spec)
{
    StyleSpecParser parser(spec.toUtf8());
    parser.parse();
    return parser.takeStyles().size();
}

ExcelStyleValues record(const QString &font, int size, const QColor &fill, bool wrap, const QString &horizontal)
{
    ExcelStyleValues v;
    v.unset = 0;
    v.font = font;
    v.size = size;
    v.backgroundColor = fill;
    v.textColor = QColor("#102030");
    v.bold = false;
    v.italic = true;
    v.wrap = wrap;
    v.horizontal = horizontal;
    v.vertical = QStringLiteral("bottom");
    return v;
}

} // namespace

class TestExcelStyleDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { applyTestLocale(); }
    void startStateGivesFiveStyles()
    {
        ExcelStyleDialog dialog(nullptr, "Study");
        QCOMPARE(dialog.windowTitle(), QString("Study - Excel Export Style"));
        QCOMPARE(dialog.headerStyle()->makeStyle(), DefaultHeader);
        const QString spec = dialog.styleSpec();
        QVERIFY(spec.startsWith("style default cell {font{color:000000;}Alignment{horizontal:left;vertical:bottom;wrap:false;}} style header {"
                                + DefaultHeader + "} style cell {"));
        QVERIFY(spec.contains("} style shade {font{family:Calibri;size:12;color:000000;bold:false;italics:false;}"
                              "alignment{horizontal:left;vertical:top;wrap:true;}border {top:true;}} style global {"));
        QVERIFY(spec.endsWith("alignment{horizontal:left;vertical:top;wrap:false;}}"));
        QCOMPARE(styleCount(spec), size_t(5));
    }

    void loadedValuesAndLimits()
    {
        ExcelStyleDialog dialog;
        dialog.setStyleValues(record("DejaVu Sans", 408, QColor(Qt::white), true, "right"), true);
        dialog.setStyleValues(record("", 0, QColor("#eef2f8"), true, "center"), false);
        const QString global = dialog.headerStyle()->makeStyle(false, true);
        QCOMPARE(global, QString("font{family:DejaVu Sans;size:408;color:102030;bold:false;italics:true;}"
                                 "alignment{horizontal:left;vertical:bottom;wrap:false;}"));
        // the cell style: empty family, fill chosen, size 0 refused by the parser on line 1
        QCOMPARE(dialog.cellStyle()->makeStyle(), QString("font{family:Times New Roman;size:0;color:102030;bold:false;italics:true;}"
                                                          "fill{color:eef2f8;}alignment{horizontal:center;vertical:bottom;wrap:true;}"));
        try {
            styleCount(dialog.styleSpec());
            QFAIL("parsed");
        } catch (const ParserException &e) {
            QCOMPARE(QString(e.what()), QString("Line 1, invalid semantics: '0' is not a valid font size"));
        }
        ExcelStyleValues unset;
        unset.font = "Ignored";
        dialog.setStyleValues(unset, true);
        QCOMPARE(dialog.styleValues(true).font, QString("DejaVu Sans"));
    }

    void fillOnlyAfterChosenAndNeverWhite()
    {
        ExcelStyle style;
        QVERIFY(!style.makeStyle().contains("fill"));
        QColor next = Qt::white;
        style.chooseColor = [&](const QColor &, QWidget *) { return next; };
        style.findChild<QToolButton *>("backColorTB")->click();
        QVERIFY(!style.makeStyle().contains("fill"));
        next = QColor("#336699");
        style.findChild<QToolButton *>("backColorTB")->click();
        QVERIFY(style.makeStyle().contains("fill{color:336699;}"));
        next = QColor(); // cancelled
        style.findChild<QToolButton *>("textColorTB")->click();
        QVERIFY(style.makeStyle().contains("color:000000;"));
    }

    void resetAndCancelKeepStoredValues()
    {
        ExcelStyleDialog dialog;
        dialog.setStyleValues(record("DejaVu Serif", 14, QColor("#abcdef"), false, "right"), false);
        dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Reset)->click();
        QCOMPARE(dialog.cellStyle()->findChild<QSpinBox *>("fontSizeSB")->value(), 12);
        QCOMPARE(dialog.styleValues(false).size, 14); // reset stores nothing
        dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.cellStyle()->findChild<QSpinBox *>("fontSizeSB")->value(), 14);
        QCOMPARE(dialog.cellStyle()->findChild<QComboBox *>("fontComboBox")->currentText(), QString("DejaVu Serif"));
        QCOMPARE(dialog.headerStyle()->makeStyle(), DefaultHeader);

        dialog.cellStyle()->findChild<QSpinBox *>("fontSizeSB")->setValue(20);
        dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.styleValues(false).size, 20);
        QCOMPARE(dialog.styleValues(true).horizontal, QString("center"));
    }

    void unknownFontWarns()
    {
        ExcelStyle style;
        style.show();
        auto *family = style.findChild<QComboBox *>("fontComboBox");
        auto *warning = style.findChild<QLabel *>("fontWarning");
        family->setCurrentText("No Such Font Family 4711");
        QTRY_VERIFY_WITH_TIMEOUT(warning->isVisible(), 10000);
        family->setCurrentText("cAlIbRi");
        QTRY_VERIFY_WITH_TIMEOUT(!warning->isVisible(), 10000);
    }

    void workbookWithTheDialogsStyles()
    {
        ExcelStyleDialog dialog;
        dialog.setStyleValues(record("DejaVu Sans", 16, QColor("#687fa4"), true, "right"), true);
        QTemporaryDir dir;
        const QString path = dir.filePath("styled.xlsx");
        {
            QString spec = dialog.styleSpec();
            QTextStream stream(&spec);
            XlsxWriter writer(path.toUtf8(), stream);
            writer.Unprotect();
            const quint32 s = writer.AddSheet("Styled");
            for (quint32 style = 0; style < 5; ++style)
                writer.AddString("x", style, s);
            writer.Close();
        }
        QString error;
        const QJsonObject book = OpenpyxlReader::read(path, &error);
        QVERIFY2(!book.isEmpty(), qPrintable(error));
        const QJsonObject header = OpenpyxlReader::cell(book, 0, 0, 1);
        QCOMPARE(header.value("font").toObject().value("name").toString(), QString("DejaVu Sans"));
        QCOMPARE(header.value("font").toObject().value("sz").toDouble(), 16.0);
        QCOMPARE(header.value("font").toObject().value("i").toBool(), true);
        QCOMPARE(header.value("fill").toObject().value("color").toString().toUpper(), QString("FF687FA4"));
        QCOMPARE(header.value("align").toObject().value("h").toString(), QString("right"));
        QCOMPARE(header.value("align").toObject().value("wrap").toBool(), true);
        QCOMPARE(OpenpyxlReader::cell(book, 0, 0, 3).value("border").toObject().value("t").toString(), QString("thin"));
        QCOMPARE(OpenpyxlReader::cell(book, 0, 0, 4).value("align").toObject().value("h").toString(), QString("left"));
        QCOMPARE(OpenpyxlReader::cell(book, 0, 0, 4).value("align").toObject().value("wrap").toBool(), false);
    }
};

QTEST_MAIN(TestExcelStyleDialog)
#include "tst_excelstyledialog.moc"
