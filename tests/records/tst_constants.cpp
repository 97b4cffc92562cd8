#include "base/rangelist.h"
#include "records/clientconstants.h"
#include "records/sharedconstants.h"

#include <QtTest>

class TestConstants : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hatchBrush();
    void fillTables();
    void styleSheetShape();
    void batchResultSheetIsReplacedForTheRun();
    void readOnlySheetsStay();
    void cellStyleTemplate();
    void exportSettingsColumns();
    void vasMarker();
    void batchStyleBlock();
    void texts();
    void embeddedImages();
};

void TestConstants::hatchBrush()
{
    QCOMPARE(SharedConstants::hatchBrush().color(), QColor(Qt::gray));
    QCOMPARE(SharedConstants::hatchBrush().style(), Qt::Dense5Pattern);
}

void TestConstants::fillTables()
{
    QCOMPARE(SharedConstants::reportFillColours().value(QLatin1Char('y')), QStringLiteral("ffffbb"));
    QVERIFY(!SharedConstants::listFillColours().contains(QLatin1Char('y')));
    QCOMPARE(SharedConstants::listFillColours().value(QLatin1Char('o')), QStringLiteral("ffdab3"));
    QCOMPARE(SharedConstants::reportFillColours().size(), 5);
    QCOMPARE(SharedConstants::listFillColours().size(), 4);
}

void TestConstants::styleSheetShape()
{
    const QString audit = defaultStyleSheet(ExportStyleSheet::AuditTrail);
    QCOMPARE(audit, QStringLiteral("style cell {\n"
                                   "    font {\n"
                                   "        color: 000000;\n"
                                   "    }\n"
                                   "    Alignment {\n"
                                   "        horizontal: left;\n"
                                   "        vertical: bottom;\n"
                                   "        wrap: true;\n"
                                   "    }\n"
                                   "}\n"
                                   "style header {\n"
                                   "    font {\n"
                                   "        color: FFFFFF;\n"
                                   "    }\n"
                                   "    fill {\n"
                                   "        color: 687FA4;\n"
                                   "    }\n"
                                   "    Alignment {\n"
                                   "        horizontal: left;\n"
                                   "        vertical: center;\n"
                                   "        wrap: false;\n"
                                   "    }\n"
                                   "}"));

    const QString batch = defaultStyleSheet(ExportStyleSheet::BatchResult);
    QVERIFY(batch.contains(QLatin1String("style act {\n    font {\n        color: 000000;\n        bold: true;\n"
                                         "        italics: true;\n    }\n    Alignment {\n        vertical: bottom;")));
    QCOMPARE(defaultStyleSheet(ExportStyleSheet::ReportData).count(QLatin1String("style ")), 9);
    QVERIFY(defaultStyleSheet(ExportStyleSheet::DataExport).contains(QLatin1String("style link {")));
    QVERIFY(!defaultStyleSheet(ExportStyleSheet::JsonReport).endsWith(QLatin1Char('\n')));
}

void TestConstants::batchResultSheetIsReplacedForTheRun()
{
    const QString builtIn = defaultStyleSheet(ExportStyleSheet::BatchResult);
    QCOMPARE(exportStyleSheet(ExportStyleSheet::BatchResult), builtIn);
    const QString own = QStringLiteral("style cell {\n}");
    QCOMPARE(exportStyleSheet(ExportStyleSheet::BatchResult, own), own);
    QCOMPARE(exportStyleSheet(ExportStyleSheet::BatchResult), own);
    QCOMPARE(exportStyleSheet(ExportStyleSheet::BatchResult, QString()), own);
    QCOMPARE(exportStyleSheet(ExportStyleSheet::AuditTrail), defaultStyleSheet(ExportStyleSheet::AuditTrail));
}

void TestConstants::readOnlySheetsStay()
{
    const QString own = QStringLiteral("style x {\n}");
    QCOMPARE(exportStyleSheet(ExportStyleSheet::DataExport, own), own);
    QCOMPARE(exportStyleSheet(ExportStyleSheet::DataExport), defaultStyleSheet(ExportStyleSheet::DataExport));
}

void TestConstants::cellStyleTemplate()
{
    const QString style = QString::fromLatin1(SharedConstants::kCellStyleTemplate)
                              .arg(QStringLiteral("Arial"), QStringLiteral("10"), QStringLiteral("000000"),
                                   QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("left"),
                                   QStringLiteral("top"), QStringLiteral("true"), QStringLiteral("h"))
                              .arg(QStringLiteral("FFFFFF"));
    QCOMPARE(style, QStringLiteral("style cell_h{font{family:Arial;size:10;color:000000;bold:true;italics:false;}"
                                   "fill{color:FFFFFF;}alignment{horizontal:left;vertical:top;wrap:true;}}"));
}

void TestConstants::exportSettingsColumns()
{
    QCOMPARE(QLatin1String(ClientConstants::kExportExcelColumns[17]), QLatin1String("BkgCol"));
    QCOMPARE(QLatin1String(ClientConstants::kExportExcelColumns[8]), QLatin1String("hBkgCol"));
    QCOMPARE(QLatin1String(ClientConstants::kExportExcelColumns[24]), QLatin1String("cVertAlign"));
}

void TestConstants::vasMarker()
{
    QImage marker = ClientConstants::vasMarkerImage();
    QCOMPARE(marker.size(), QSize(16, 32));
    QCOMPARE(marker.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(marker.pixelColor(8, 3), QColor(Qt::white));
    QCOMPARE(marker.pixelColor(8, 20).alpha(), 0);

    ClientConstants::setVasMarkerColours(QColor(0x12, 0x34, 0x56), QColor(0xab, 0xcd, 0xef));
    QCOMPARE(ClientConstants::vasMarkerXpmCopy().at(1), QByteArray("# c #123456"));
    marker = ClientConstants::vasMarkerImage();
    QCOMPARE(marker.pixelColor(0, 0), QColor(0x12, 0x34, 0x56));
    QCOMPARE(marker.pixelColor(8, 3), QColor(0xab, 0xcd, 0xef));
    QCOMPARE(QByteArray(ClientConstants::kVasMarkerXpm[1]), QByteArray("# c #000000"));
}

void TestConstants::batchStyleBlock()
{
    const QStringList lines = ClientConstants::batchReportStyleBlock().split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("  <STYLE>"));
    QCOMPARE(lines.last(), QStringLiteral("  </STYLE>"));
    QCOMPARE(lines.size(), 20);
    QVERIFY(lines.at(1).trimmed().startsWith(QLatin1String("@media print")));
    QVERIFY(lines.at(18).contains(QLatin1String(".newpage { page-break-before:right; }")));
}

void TestConstants::texts()
{
    QCOMPARE(ClientConstants::reportDockedViewCaption(), QStringLiteral("Open in current docked view"));
    QCOMPARE(ClientConstants::capsLockWarning(), QStringLiteral("Caps Lock is On"));
    QCOMPARE(ClientConstants::printFontFamily(), QStringLiteral("Helvetica"));
    QVERIFY(ClientConstants::recordLogIdRanges().isEmpty());
    QVERIFY(QByteArray(ClientConstants::kSsoResultScript).contains("logoutsession"));
}

void TestConstants::embeddedImages()
{
    ClientConstants::registerEmbeddedImages();
    const QStringList styleIcons = {"textjustify", "textbottom", "textmiddle", "textcenter", "textwarning",
                                    "textleft", "indent_right", "textcolor", "textright", "textitalic",
                                    "html", "texttop", "textbold", "indent_left", "textunder"};
    int count = 0;
    for (const QString &name : styleIcons) {
        for (const QString &folder : {QStringLiteral(":/win/"), QStringLiteral(":/mac/")}) {
            QVERIFY2(!QImage(folder + name + QStringLiteral(".png")).isNull(), qPrintable(folder + name));
            ++count;
        }
    }
    const QStringList root = {"ztbrowse64", "ztbrowse_logo", "ztdesign64", "ztdesign_logo", "ztmanage64",
                              "ztmanage_logo", "ztverify64", "ztverify_logo", "ztlabel64", "ztlabel_logo",
                              "ztdispatch64", "ztdispatch_logo", "ztdispatch_graph", "ztsrvctl64", "ztsrvctl_logo",
                              "quorvane_power_on", "quorvane_power_off", "nimbrel_logo", "login_bkgd", "write",
                              "search", "cut", "clear", "menu", "company_logo"};
    for (const QString &name : root) {
        QVERIFY2(!QImage(QStringLiteral(":/") + name + QStringLiteral(".png")).isNull(), qPrintable(name));
        ++count;
    }
    QVERIFY(!QImage(QStringLiteral(":/mac/combo_arrow.png")).isNull());
    QCOMPARE(count + 1, 56);
    QCOMPARE(QImage(QStringLiteral(":/ztbrowse64.png")).size(), QSize(64, 64));
    QVERIFY(QFile::exists(QLatin1String(ClientConstants::kStyleIconFolder) + QStringLiteral("/textbold.png")));
}

QTEST_GUILESS_MAIN(TestConstants)
#include "tst_constants.moc"
