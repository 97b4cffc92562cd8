// The schedule and query workbook of a subject schedule: a linked summary and
// one sheet per row list, with subject bands and status colours.
#include "reports/scheduledata.h"

#include "model/study.h"
#include "net/db.h"
#include "workbook/parserexception.h"
#include "workbook/xlsxwriter.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <functional>

namespace {

// Style numbers: their place in the style specification.
enum Style : quint32 {
    CellStyle = 0,
    ShadedStyle = 1,
    HeaderStyle = 2,
    TitleStyle = 3,
    GroupHeaderStyle = 4,
    AttentionStyle = 5,
    CompleteStyle = 6,
    OpenQueriesStyle = 7,
    PendingStyle = 8,
};

QString &currentSpec()
{
    static QString spec = ScheduleData::defaultStyleSpec();
    return spec;
}

QString styleBlock(const char *name, const char *colour, const char *fill, const char *horizontal,
                   const char *vertical, const char *wrap)
{
    QString block = QStringLiteral("style %1 {\n    font {\n        color:%2;\n    }\n").arg(QLatin1String(name), QLatin1String(colour));
    if (fill)
        block += QStringLiteral("    fill {\n        color:%1;\n    }\n").arg(QLatin1String(fill));
    block += QStringLiteral("    Alignment {\n        horizontal:%1;\n        vertical:%2;\n        wrap:%3;\n    }\n}\n")
                     .arg(QLatin1String(horizontal), QLatin1String(vertical), QLatin1String(wrap));
    return block;
}

bool readsAsInteger(const QString &text)
{
    if (text.isEmpty() || !text.at(0).isDigit())
        return false;
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

bool readsAsDecimal(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^\\d+(\\.\\d+)?$"));
    return decimal.match(text).hasMatch();
}

enum class Kind { Number, Text, Category };

} // namespace

// One table sheet: its bit, name, titles, widths, rows and cell rules.
struct ScheduleData::SheetPlan
{
    quint32 bit;
    QString name;
    const QStringList *titles;
    QList<double> widths;
    int rowCount;
    std::function<QVariant(int row, int column, bool display)> value;
    std::function<Kind(int column, const QString &text)> kind;
    std::function<quint32(int row, quint32 band)> subjectStyle;
};

QString ScheduleData::defaultStyleSpec()
{
    return styleBlock("cell", "000000", nullptr, "left", "bottom", "true")
        + styleBlock("cell_1", "000000", "F2F2F2", "left", "bottom", "true")
        + styleBlock("header", "FFFFFF", "687FA4", "left", "center", "false")
        + styleBlock("header1", "FFFFFF", "687FA4", "center", "center", "false")
        + styleBlock("header2", "FFFFFF", "3374DB", "left", "center", "false")
        + styleBlock("cell_r", "000000", "FF9999", "left", "bottom", "true")
        + styleBlock("cell_g", "000000", "D7F4D7", "left", "bottom", "true")
        + styleBlock("cell_b", "000000", "CCEBFF", "left", "bottom", "true")
        + styleBlock("cell_o", "000000", "FFDAB3", "left", "bottom", "true");
}

QString ScheduleData::currentStyleSpec()
{
    return currentSpec();
}

namespace {

// Status words of visits, unexpected visits and cycles.
quint32 statusStyle(const QString &status, quint32 band, quint32 otherwise)
{
    if (status == QLatin1String("incomplete"))
        return AttentionStyle;
    if (status == QLatin1String("pending"))
        return PendingStyle;
    if (status == QLatin1String("final"))
        return CompleteStyle;
    return otherwise == quint32(-1) ? band : otherwise;
}

quint32 queryStyle(int status)
{
    if (status == 0)
        return PendingStyle;
    if (status == 1 || status == 2 || status == 6)
        return OpenQueriesStyle;
    return CompleteStyle;
}

template<typename Row>
std::function<QVariant(int, int, bool)> valuesOf(const QList<Row *> &rows)
{
    return [&rows](int row, int column, bool display) { return rows.at(row)->value(column, display); };
}

std::function<Kind(int, const QString &)> kinds(const QSet<int> &numbers,
                                                const std::function<bool(int, const QString &)> &byValue = {})
{
    return [numbers, byValue](int column, const QString &text) {
        if (byValue && byValue(column, text))
            return Kind::Number;
        return numbers.contains(column) ? Kind::Number : Kind::Text;
    };
}

} // namespace

QString ScheduleData::writeWorkbook(QString &error, const QString &path, const QString &selection,
                                    const QString &date, quint32 flags, bool colourByStatus, const QString &style,
                                    bool showAlias)
{
    error.clear();
    const QString spec = style.isEmpty() ? currentSpec() : style;
    QByteArray specBytes = spec.toUtf8();
    QTextStream specStream(&specBytes, QIODevice::ReadOnly);

    const QList<SheetPlan> plans = {
        {SubjectSheet, tr("Subject Schedule"), &subjectTitles,
         {20, 20, 15, 40, 45, 15, 15, 15, 40, 45, 15, 15, 40, 45, 15, 15}, int(subjectRows.size()),
         valuesOf(subjectRows),
         kinds({1, 2, 5, 6, 7, 10, 11, 14, 15},
               [](int column, const QString &text) { return (column == 3 || column == 8 || column == 12) && readsAsInteger(text); }),
         [this](int row, quint32) {
             const ScheduleSubjectRow *r = subjectRows.at(row);
             if (r->number(5) > 0 || r->number(14) > 0)
                 return quint32(AttentionStyle);
             if (r->text(13) == QLatin1String("done"))
                 return quint32(r->number(1) == 0 ? CompleteStyle : OpenQueriesStyle);
             return quint32(PendingStyle);
         }},
        {VisitSheet, tr("Visit Schedule Info"), &visitTitles, {20, 10, 40, 10, 15, 15, 15, 15, 20, 20},
         int(visitRows.size()), valuesOf(visitRows), kinds({1, 7, 8, 9}),
         [this](int row, quint32 band) {
             const ScheduleVisitRow *r = visitRows.at(row);
             if (r->text(4) == QLatin1String("missed"))
                 return quint32(CellStyle);
             return statusStyle(r->text(4), band, r->number(7) != 0 ? quint32(AttentionStyle) : band);
         }},
        {MissingSheet, tr("Missing and Overdue"), &missingTitles, {20, 10, 40, 10, 40, 25, 100},
         int(missingRows.size()), valuesOf(missingRows), kinds({1, 3}), [](int, quint32 band) { return band; }},
        {UnexpectedSheet, tr("Unexpected Visits and Plates"), &unexpectedTitles, {20, 10, 40, 30, 15, 15, 100},
         int(unexpectedRows.size()), valuesOf(unexpectedRows),
         kinds({1}, [](int column, const QString &text) {
             return column == 3 && !text.isEmpty() && !text.contains(QLatin1Char(','));
         }),
         [this](int row, quint32 band) { return statusStyle(unexpectedRows.at(row)->text(5), band, quint32(-1)); }},
        {CycleSheet, tr("Cycles"), &cycleTitles, {20, 10, 40, 10, 15, 15, 15, 100}, int(cycleRows.size()),
         valuesOf(cycleRows), kinds({1}),
         [this](int row, quint32 band) { return statusStyle(cycleRows.at(row)->text(5), band, quint32(-1)); }},
        {CycleVisitSheet, tr("Cycle Visits"), &cycleVisitTitles,
         {20, 10, 10, 40, 10, 15, 40, 15, 15, 15, 15, 15, 20, 20, 20, 20, 80, 80}, int(cycleVisitRows.size()),
         valuesOf(cycleVisitRows), kinds({1, 2, 9, 10, 11, 12, 13, 14, 15}),
         [this](int row, quint32 band) {
             const QVariant overdue = cycleVisitRows.at(row)->value(11, false);
             return !overdue.isNull() && overdue.toString() != QLatin1String("0") ? quint32(AttentionStyle) : band;
         }},
        {CorrectionSheet, tr("Correction Queries"), &queryTitles,
         {20, 10, 10, 10, 25, 30, 15, 15, 40, 60, 100, 15, 100, 20, 15, 20}, int(correctionQueries.size()),
         valuesOf(correctionQueries),
         [](int column, const QString &text) {
             if (column == 5)
                 return Kind::Category;
             if (column == 9 || column == 12)
                 return readsAsDecimal(text) ? Kind::Number : Kind::Text;
             return column >= 1 && column <= 3 ? Kind::Number : Kind::Text;
         },
         [this](int row, quint32) { return queryStyle(correctionQueries.at(row)->number(4)); }},
    };
    QList<SheetPlan> sheets = plans;
    SheetPlan clarifications = plans.last();
    clarifications.bit = ClarificationSheet;
    clarifications.name = tr("Clarification Queries");
    clarifications.rowCount = int(clarificationQueries.size());
    clarifications.value = valuesOf(clarificationQueries);
    clarifications.subjectStyle = [this](int row, quint32) { return queryStyle(clarificationQueries.at(row)->number(4)); };
    sheets.append(clarifications);

    try {
        XlsxWriter writer(path.toUtf8(), specStream);
        // The style specification counts once a writer accepted it.
        if (!style.isEmpty())
            currentSpec() = style;
        writer.Unprotect();
        writeSummary(writer, selection, date, flags);
        quint32 summaryRow = 8;
        for (const SheetPlan &plan : sheets) {
            if (!(flags & plan.bit))
                continue;
            writeSheet(writer, plan, flags, colourByStatus, showAlias, summaryRow++);
        }
        writer.Close();
    } catch (const ParserException &e) {
        error = QString::fromUtf8(e.what());
    } catch (const std::runtime_error &e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = tr("Internal error: unable to save as xlsx.");
    }
    return error;
}

void ScheduleData::writeSummary(XlsxWriter &writer, const QString &selection, const QString &date, quint32 flags)
{
    const quint32 sheet = writer.AddSheet(tr("Summary").toUtf8());
    const QString shownDate = date.isEmpty() ? QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                             : date;
    const QString shownSelection = selection.isEmpty() ? tr("All Subjects") : selection;
    const DB *db = m_study ? m_study->getDB() : nullptr;
    writer.FreezeRows(1, sheet);
    writer.ColWidth(1, 1, 30, sheet);
    writer.ColWidth(2, 2, 40, sheet);
    writer.MergeCell(1, 1, 2, 1, sheet);
    const auto line = [&](const QString &first, const QString &second, quint32 style) {
        writer.NewRow(sheet);
        if (!first.isNull())
            writer.AddString(first.toUtf8(), style, sheet);
        if (!second.isNull())
            writer.AddString(second.toUtf8(), style, sheet);
    };
    writer.AddString(tr("Schedule and Query Report for %1").arg(shownSelection).toUtf8(), TitleStyle, sheet);
    line({}, {}, CellStyle);
    line(tr("Date"), shownDate, CellStyle);
    line(tr("Study"), m_study ? m_study->getName(false) : QString(), CellStyle);
    line(tr("Username"), db ? db->getUserName() : QString(), CellStyle);
    line({}, {}, CellStyle);
    line(tr("Name"), tr("# of Entries"), HeaderStyle);
    const struct
    {
        quint32 bit;
        const char *name;
        qsizetype count;
    } rows[] = {
        {SubjectSheet, QT_TR_NOOP("Subject Schedule"), subjectRows.size()},
        {VisitSheet, QT_TR_NOOP("Visit Schedule Info"), visitRows.size()},
        {MissingSheet, QT_TR_NOOP("Missing and Overdue"), missingRows.size()},
        {UnexpectedSheet, QT_TR_NOOP("Unexpected Visits and Plates"), unexpectedRows.size()},
        {CycleSheet, QT_TR_NOOP("Cycles"), cycleRows.size()},
        {CycleVisitSheet, QT_TR_NOOP("Cycle Visits"), cycleVisitRows.size()},
        {CorrectionSheet, QT_TR_NOOP("Correction Queries"), correctionQueries.size()},
        {ClarificationSheet, QT_TR_NOOP("Clarification Queries"), clarificationQueries.size()},
    };
    for (const auto &row : rows) {
        if (!(flags & row.bit))
            continue;
        writer.NewRow(sheet);
        writer.AddString(tr(row.name).toUtf8(), CellStyle, sheet);
        writer.AddNumber(QByteArray::number(qint64(row.count)), "0", CellStyle, sheet);
    }
}

void ScheduleData::writeSheet(XlsxWriter &writer, const SheetPlan &plan, quint32 flags, bool colourByStatus,
                              bool showAlias, quint32 summaryRow)
{
    const quint32 summary = 0;
    const quint32 sheet = writer.AddSheet(plan.name.toUtf8());
    writer.FreezeRows(1, sheet);
    writer.Hyperlink(1, summaryRow, sheet, summary);
    const int columns = int(plan.titles->size());
    for (int c = 0; c < columns; ++c)
        writer.ColWidth(quint32(c + 1), quint32(c + 1), plan.widths.value(c, 15), sheet);
    for (int c = 0; c < columns; ++c) {
        quint32 style = HeaderStyle;
        if (plan.bit == SubjectSheet && ((c >= 2 && c <= 6) || c >= 11))
            style = GroupHeaderStyle;
        writer.AddString(plan.titles->at(c).toUtf8(), style, sheet);
    }

    const bool banded = flags & (plan.bit << kBandShift);
    bool shaded = false;
    for (int row = 0; row < plan.rowCount; ++row) {
        const qint64 subject = plan.value(row, 0, false).toLongLong();
        if (banded && row > 0 && subject != plan.value(row - 1, 0, false).toLongLong())
            shaded = !shaded;
        const quint32 band = shaded ? ShadedStyle : CellStyle;
        writer.NewRow(sheet);
        const quint32 subjectStyle = colourByStatus ? plan.subjectStyle(row, band) : band;
        if (showAlias && m_study)
            writer.AddString(subjectText(subject).toUtf8(), subjectStyle, sheet);
        else
            writer.AddNumber(QByteArray::number(subject), "0", subjectStyle, sheet);
        for (int c = 1; c < columns; ++c) {
            const QVariant value = plan.value(row, c, true);
            const QString text = value.isNull() ? QString() : value.toString();
            switch (plan.kind(c, text)) {
            case Kind::Number:
                writer.AddNumber(text.toUtf8(), "0", band, sheet);
                break;
            case Kind::Category:
                writer.AddString(categoryLabel(text.toInt()).toUtf8(), band, sheet);
                break;
            case Kind::Text:
                writer.AddString(text.toUtf8(), band, sheet);
                break;
            }
        }
    }
}
