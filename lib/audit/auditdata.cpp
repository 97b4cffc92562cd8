#include "audit/auditdata.h"

#include "model/study.h"
#include "records/sharedconstants.h"
#include "workbook/parserexception.h"
#include "workbook/xlsxwriter.h"

#include <QTextStream>

#include <stdexcept>

namespace {

constexpr int ColumnCount = 17;

double columnWidth(int column)
{
    switch (column) {
    case 0: case 1: case 3: case 15: case 16: return 20;
    case 2: case 6: return 15;
    case 4: case 5: return 10;
    case 7: case 8: return 35;
    case 9: case 10: return 60;
    case 11: case 12: case 13: case 14: return 30;
    default: return 45;
    }
}

// The titles of columns 13 and 14 name both the query and the reason meaning; a sheet of
// one kind keeps its own half.
QString sheetTitle(const QString &title, int column, int kind)
{
    if ((column != 13 && column != 14) || kind == 0)
        return title;
    const qsizetype slash = title.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return title;
    return (kind == 2 ? title.left(slash) : title.mid(slash + 1)).trimmed();
}

// A value text that is a plain whole number without a leading zero.
bool isPlainWhole(const QString &text)
{
    if (text.startsWith(QLatin1Char('0')))
        return false;
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

} // namespace

AuditData::AuditData(QObject *parent)
    : AuditBase(parent)
{
}

QString AuditData::saveAsExcel(const QString &path, int sheets, int hiddenColumns, const QString &styleText,
                               bool showAlias)
{
    const QString styles = exportStyleSheet(ExportStyleSheet::AuditTrail, styleText);
    const quint32 cellStyle = styleText.isEmpty() ? 0 : 2;
    const quint32 headerStyle = 1;
    Study *study = m_study.data();
    try {
        QString styleCopy = styles;
        QTextStream styleStream(&styleCopy);
        XlsxWriter writer(path.toUtf8(), styleStream);
        // kind 0: every line; 1, 2, 3: data, query and reason lines.
        QList<QPair<int, QString>> plan{{0, tr("All History")}};
        if (sheets & DataSheet)
            plan.append({1, tr("Data")});
        if (sheets & QuerySheet)
            plan.append({2, tr("Queries")});
        if (sheets & ReasonSheet)
            plan.append({3, tr("Reasons")});
        QList<int> visible;
        for (int column = 0; column < ColumnCount; ++column) {
            if (!(hiddenColumns & (1 << column)))
                visible.append(column);
        }
        for (const auto &[kind, name] : plan) {
            const quint32 sheet = writer.AddSheet(name.toUtf8());
            writer.FreezeRows(1, sheet);
            for (int i = 0; i < visible.size(); ++i)
                writer.ColWidth(quint32(i + 1), quint32(i + 1), columnWidth(visible.at(i)), sheet);
            for (int column : visible)
                writer.AddString(sheetTitle(m_titles.value(column), column, kind).toUtf8(), headerStyle, sheet);
            for (const AuditLine *line : lines()) {
                if (kind != 0 && line->kind() != kind)
                    continue;
                writer.NewRow(sheet);
                for (int column : visible) {
                    const QString text = line->data(column, true).toString();
                    switch (column) {
                    case 3:
                        if (showAlias && study)
                            writer.AddString(study->lookupSubjectAlias(quint64(line->subjectId), false).toUtf8(),
                                             cellStyle, sheet);
                        else
                            writer.AddNumber(QByteArray::number(line->subjectId), "0", cellStyle, sheet);
                        break;
                    case 4:
                    case 5:
                    case 6:
                        if (text.isEmpty())
                            writer.AddString(QByteArray(), cellStyle, sheet);
                        else
                            writer.AddNumber(text.toUtf8(), "0", cellStyle, sheet);
                        break;
                    case 9:
                    case 10:
                        if (isPlainWhole(text))
                            writer.AddNumber(text.toUtf8(), "0", cellStyle, sheet);
                        else
                            writer.AddString(text.toUtf8(), cellStyle, sheet);
                        break;
                    case 14:
                        writer.AddString(categoryLabel(line).toUtf8(), cellStyle, sheet);
                        break;
                    case 16:
                        writer.AddString(levelLabel(line->level).toUtf8(), cellStyle, sheet);
                        break;
                    default:
                        writer.AddString(text.toUtf8(), cellStyle, sheet);
                        break;
                    }
                }
            }
        }
        writer.Close();
    } catch (const ParserException &e) {
        return QString::fromUtf8(e.what());
    } catch (const std::runtime_error &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return tr("Internal error: unable to save as xlsx.");
    }
    return QString();
}
