#include "records/clientconstants.h"

#include "base/rangelist.h"

#include <QCoreApplication>
#include <QStringList>

// Q_INIT_RESOURCE may not stand inside a namespace.
static void initEmbeddedImages()
{
    Q_INIT_RESOURCE(ztimages);
}

namespace ClientConstants {

void registerEmbeddedImages()
{
    static bool registered = false;
    if (!registered) {
        registered = true;
        initEmbeddedImages();
    }
}

QString reportCloseCaption()
{
    return QCoreApplication::translate("ReportForm", "Close");
}

QString reportDockCaption()
{
    return QCoreApplication::translate("ReportForm", "Dock");
}

QString reportFloatCaption()
{
    return QCoreApplication::translate("ReportForm", "Float");
}

QString reportNewViewCaption()
{
    return QCoreApplication::translate("ReportForm", "Open in new view");
}

QString reportDockedViewCaption()
{
    return QCoreApplication::translate("ReportForm", "Open in current docked view");
}

QString submitCaption()
{
    return QCoreApplication::translate("SubmitForm", "&Submit");
}

QString continueCaption()
{
    return QCoreApplication::translate("SubmitForm", "&Continue");
}

QString doneCaption()
{
    return QCoreApplication::translate("SubmitForm", "&Done");
}

QString capsLockWarning()
{
    return QCoreApplication::translate("QObject", "Caps Lock is On");
}

const char kSsoResultScript[] = R"JS((function () {
    var address = window.location.href;
    if (address.indexOf("logoutsession") !== -1)
        return "logoutsession";
    var params = new URLSearchParams(address.replace("#id_token=", "&id_token="));
    var token = params.get("id_token");
    if (token !== null) {
        var result = { id_token: token };
        if (params.has("state"))
            result.state = params.get("state");
        if (params.has("nonce"))
            result.nonce = params.get("nonce");
        return JSON.stringify(result);
    }
    var error = params.get("error_description");
    if (error !== null)
        return "Error: " + error;
})())JS";

static QString &printFontFamilyValue()
{
    static QString family = QStringLiteral("Helvetica");
    return family;
}

QString printFontFamily()
{
    return printFontFamilyValue();
}

void setPrintFontFamily(const QString &family)
{
    printFontFamilyValue() = family;
}

const char *const kVasMarkerXpm[kVasMarkerLines] = {
    "16 32 3 1",
    "# c #000000",
    "+ c #ffffff",
    ". c None",
    "################",
    "#++++++++++++++#",
    ".#++++++++++++#.",
    ".#++++++++++++#.",
    "..#++++++++++#..",
    "..#++++++++++#..",
    "...#++++++++#...",
    "...#++++++++#...",
    "....#++++++#....",
    "....#++++++#....",
    ".....#++++#.....",
    ".....#++++#.....",
    "......#++#......",
    "......#++#......",
    ".......##.......",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................"
};

QList<QByteArray> &vasMarkerXpmCopy()
{
    static QList<QByteArray> copy = [] {
        QList<QByteArray> lines;
        for (const char *line : kVasMarkerXpm)
            lines << QByteArray(line);
        return lines;
    }();
    return copy;
}

void setVasMarkerColours(const QColor &outline, const QColor &fill)
{
    QList<QByteArray> &lines = vasMarkerXpmCopy();
    // "# c #000000": the colour part starts after "# c " and keeps its length.
    lines[1].replace(4, 7, outline.name(QColor::HexRgb).toLatin1());
    lines[2].replace(4, 7, fill.name(QColor::HexRgb).toLatin1());
}

QImage vasMarkerImage()
{
    const QList<QByteArray> &lines = vasMarkerXpmCopy();
    const char *pointers[kVasMarkerLines];
    for (int i = 0; i < kVasMarkerLines; ++i)
        pointers[i] = lines.at(i).constData();
    return QImage(pointers);
}

const char *const kExportExcelColumns[kExportExcelColumnCount] = {
    "server", "login", "studyNumber", "studyName", "excelExpFile", "openExpAfter", "extraBoolData",
    "hFont", "hBkgCol", "hTextCol", "hSize", "hBold", "hItal", "hWrap", "hHorzAlign", "hVertAlign",
    "cFont", "BkgCol", "cTextCol", "cSize", "cBold", "cItal", "cWrap", "cHorzAlign", "cVertAlign",
};

QString batchReportStyleBlock()
{
    static const char *const kRules[] = {
        "@media print { BODY, TABLE { font-size:10pt; font-family:Arial, Helvetica, Verdana, sans-serif; "
        "background-color:white; color:black; } H3 { page-break-after:never; } }",
        "BODY { background-color:white; color:black; font-family:Verdana, Arial, Helvetica; font-size:100%; "
        "text-align:left; margin:3%; }",
        ".title { background-color:#687FA4; color:white; font-size:150%; }",
        ".contextV { text-decoration:underline; }",
        ".contextE { font-style:italic; }",
        ".query { font-style:italic; }",
        "TABLE { width:100%; empty-cells:show; border:thin solid black; }",
        ".noborder { border-style:none; }",
        "THEAD { display:table-header-group; background-color:#687FA4;color:white; }",
        "TD { vertical-align:top; }",
        ".cl { text-align:left; }",
        ".cr { text-align:right; }",
        ".serious { color:red; font-weight:bold }",
        ".moderate { color:orange; font-weight:bold }",
        ".succeed { color:black }",
        ".row0 { background-color:#D9D9D9; color:black; }",
        ".row1 { background-color:white; color:black; }",
        ".newpage { page-break-before:right; }",
    };
    QStringList lines{QStringLiteral("  <STYLE>")};
    for (const char *rule : kRules)
        lines << QStringLiteral("    ") + QLatin1String(rule);
    lines << QStringLiteral("  </STYLE>");
    return lines.join(QLatin1Char('\n'));
}

IdRangeList &recordLogIdRanges()
{
    static IdRangeList ranges;
    return ranges;
}

} // namespace ClientConstants
