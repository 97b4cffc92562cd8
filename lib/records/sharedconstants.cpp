#include "records/sharedconstants.h"

#include <QStringList>

#include <map>

namespace {

struct StyleRow
{
    const char *name;
    const char *fontColour;
    bool boldItalics;
    const char *fill;        // null: no fill block
    const char *horizontal;  // null: no horizontal line
    const char *vertical;
    bool wrap;
};

void writeStyle(QStringList &lines, const StyleRow &row)
{
    const QString indent1(4, QLatin1Char(' '));
    const QString indent2(8, QLatin1Char(' '));
    const auto property = [&](const char *name, const QString &value) {
        lines << indent2 + QLatin1String(name) + QStringLiteral(": ") + value + QLatin1Char(';');
    };
    lines << QStringLiteral("style ") + QLatin1String(row.name) + QStringLiteral(" {");
    lines << indent1 + QStringLiteral("font {");
    property("color", QLatin1String(row.fontColour));
    if (row.boldItalics) {
        property("bold", QStringLiteral("true"));
        property("italics", QStringLiteral("true"));
    }
    lines << indent1 + QLatin1Char('}');
    if (row.fill) {
        lines << indent1 + QStringLiteral("fill {");
        property("color", QLatin1String(row.fill));
        lines << indent1 + QLatin1Char('}');
    }
    lines << indent1 + QStringLiteral("Alignment {");
    if (row.horizontal)
        property("horizontal", QLatin1String(row.horizontal));
    property("vertical", QLatin1String(row.vertical));
    property("wrap", row.wrap ? QStringLiteral("true") : QStringLiteral("false"));
    lines << indent1 + QLatin1Char('}');
    lines << QStringLiteral("}");
}

QString buildSheet(std::initializer_list<StyleRow> rows)
{
    QStringList lines;
    for (const StyleRow &row : rows)
        writeStyle(lines, row);
    return lines.join(QLatin1Char('\n'));
}

const StyleRow kCell = {"cell", "000000", false, nullptr, "left", "bottom", true};
const StyleRow kLink = {"link", "0000EE", false, nullptr, "left", "bottom", true};
const StyleRow kHeaderWrapped = {"header", "FFFFFF", false, "687FA4", "left", "center", true};
const StyleRow kHeader = {"header", "FFFFFF", false, "687FA4", "left", "center", false};

std::map<ExportStyleSheet, QString> &replacedSheets()
{
    static std::map<ExportStyleSheet, QString> sheets;
    return sheets;
}

} // namespace

namespace SharedConstants {

QBrush hatchBrush()
{
    static const QBrush brush(Qt::gray, Qt::Dense5Pattern);
    return brush;
}

const QHash<QChar, QString> &reportFillColours()
{
    static const QHash<QChar, QString> colours = {
        {QLatin1Char('y'), QStringLiteral("ffffbb")}, {QLatin1Char('r'), QStringLiteral("ffbbbb")},
        {QLatin1Char('o'), QStringLiteral("ffddbb")}, {QLatin1Char('g'), QStringLiteral("ccffcc")},
        {QLatin1Char('b'), QStringLiteral("ccffff")},
    };
    return colours;
}

const QHash<QChar, QString> &listFillColours()
{
    static const QHash<QChar, QString> colours = {
        {QLatin1Char('r'), QStringLiteral("ff9999")}, {QLatin1Char('o'), QStringLiteral("ffdab3")},
        {QLatin1Char('g'), QStringLiteral("d7f4d7")}, {QLatin1Char('b'), QStringLiteral("ccebff")},
    };
    return colours;
}

} // namespace SharedConstants

QString defaultStyleSheet(ExportStyleSheet kind)
{
    switch (kind) {
    case ExportStyleSheet::DataExport:
        return buildSheet({kCell, kHeaderWrapped, kLink});
    case ExportStyleSheet::JsonReport:
        return buildSheet({kCell, kHeader, kLink});
    case ExportStyleSheet::AuditTrail:
        return buildSheet({kCell, kHeader});
    case ExportStyleSheet::ReportData:
        return buildSheet({
            kCell,
            {"cell_1", "000000", false, "F2F2F2", "left", "bottom", true},
            kHeader,
            {"header1", "FFFFFF", false, "687FA4", "center", "center", false},
            {"header2", "FFFFFF", false, "3374DB", "left", "center", false},
            {"cell_r", "000000", false, "FF9999", "left", "bottom", true},
            {"cell_g", "000000", false, "D7F4D7", "left", "bottom", true},
            {"cell_b", "000000", false, "CCEBFF", "left", "bottom", true},
            {"cell_o", "000000", false, "FFDAB3", "left", "bottom", true},
        });
    case ExportStyleSheet::BatchResult:
        return buildSheet({
            kCell,
            {"header", "FFFFFF", false, "687FA4", nullptr, "center", true},
            {"act", "000000", true, nullptr, nullptr, "bottom", true},
            {"act_trunc", "FF9900", true, nullptr, "left", "center", true},
            {"act_not_ok", "CC0000", true, nullptr, "left", "center", true},
        });
    }
    return QString();
}

QString exportStyleSheet(ExportStyleSheet kind, const QString &ownText)
{
    const bool replaceable = kind == ExportStyleSheet::AuditTrail || kind == ExportStyleSheet::ReportData
        || kind == ExportStyleSheet::BatchResult;
    if (!ownText.isEmpty()) {
        if (replaceable)
            replacedSheets()[kind] = ownText;
        return ownText;
    }
    const auto it = replacedSheets().find(kind);
    return it != replacedSheets().end() ? it->second : defaultStyleSheet(kind);
}
