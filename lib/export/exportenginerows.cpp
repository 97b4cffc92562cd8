// The export engine's rows: the text of each column of a record, its workbook cell, and
// the values of the metadata variables.
#include "export/exportengine.h"

#include "base/textchecks.h"
#include "export/exportrecord.h"
#include "export/expinfoext.h"
#include "export/fielddate.h"
#include "export/numbertext.h"
#include "export/utf8append.h"
#include "records/pltfield.h"
#include "export/pltmodrefmap.h"
#include "export/variablecellkind.h"
#include "model/codemaps.h"
#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/pagemap.h"
#include "model/plate.h"
#include "model/sitelist.h"
#include "model/siterecord.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "model/visitrecord.h"
#include "records/edcuserperm.h"
#include "records/fielddata.h"
#include "records/substitutionnames.h"
#include "reports/imagelogmap.h"
#include "reports/recordkeymap.h"
#include "workbook/xlsxwriter.h"

namespace {

const QString emptyLiteral = QStringLiteral("_ZT_EMPTY_");

QString zeroFilled(const QString &value, int width)
{
    return width > 0 ? value.rightJustified(width, QLatin1Char('0')) : value;
}

QString substringOf(const QString &value, const ColumnSpec &column)
{
    return value.mid(column.subStart, column.subLength);
}

// Piece i of a long text cut by characters or at blanks.
QString textPiece(const QString &value, const ColumnSpec &column)
{
    const int width = column.pieceWidth;
    const int index = column.pieceIndex;
    if (width >= value.size())
        return index == 0 ? value : QString();
    if (column.piecesByChars)
        return value.mid(qsizetype(index) * width, width);
    int start = 0;
    for (int piece = 0; start < value.size(); ++piece) {
        QString text;
        int next = start + width;
        if (next >= value.size()) {
            text = value.mid(start).trimmed();
            next = int(value.size());
        } else if (value.at(next).isSpace()) {
            text = value.mid(start, width).trimmed();
        } else {
            int blank = next;
            while (blank > start && !value.at(blank).isSpace())
                --blank;
            if (blank > start) {
                text = value.mid(start, blank - start + 1).trimmed();
                next = blank;
            } else {
                text = value.mid(start, width);
            }
        }
        if (piece == index)
            return text;
        start = next;
        while (start < value.size() && value.at(start).isSpace())
            ++start;
    }
    return QString();
}

// UTF-8 of a cell text into a buffer kept from cell to cell.
void utf8Into(QByteArray &out, QStringView text)
{
    out.resize(0);
    appendUtf8(out, text);
}

QString exportDayText(const QString &date, const QString &format)
{
    const qint64 day = FieldDate::exportDay(date, format, 1990);
    return QString::number(day >= 1 ? day : -1);
}

} // namespace

QString ExportEngine::headerLine(bool withUserData)
{
    QString line;
    const bool csv = m_job->csvOutput;
    bool first = true;
    for (const auto &column : m_job->columnItems) {
        QString title = column->text;
        if (m_job->descriptionHeaders && !column->title.isEmpty())
            title = column->title;
        if (m_job->descriptionHeaders && column->variable && m_study)
            title = m_study->getPropTagDescription(title);
        if (m_workbook) {
            m_workbook->AddString(title.toUtf8(), 1, m_sheet);
            continue;
        }
        if (!first)
            line += csv ? QLatin1Char(',') : QLatin1Char('|');
        line += csv ? csvQuote(title) : title;
        first = false;
    }
    if (withUserData && m_jobPlate == 0 && m_job->allFields && m_workbook)
        m_workbook->AddString("UserData", 1, m_sheet);
    if (!csv && m_job->trailingPipe && !m_workbook)
        line += QLatin1Char('|');
    if (m_workbook)
        m_workbook->NewRow(m_sheet);
    return line;
}

QString ExportEngine::plateRowLine(const ExportRecord &record)
{
    return rowLine(record, false);
}

QString ExportEngine::moduleRowLine(const ExportRecord &row)
{
    return rowLine(row, true);
}

// Which text columns of plate rows are a record value written as it is: a field column
// without substring, pieces, decoding, day numbers or subject alias. Every other column
// takes the general way through columnValue().
void ExportEngine::prepareTextPlan()
{
    m_textPlan.assign(m_job->columnItems.size(), TextColumn());
    const Study *study = m_study.data();
    const bool alias = study && study->usesSubjectAlias();
    for (size_t i = 0; i < m_job->columnItems.size(); ++i) {
        const ColumnSpec &column = *m_job->columnItems[i];
        if (column.group >= 0 || column.variable || column.fieldIndex < 0 || column.subStart >= 0
            || column.pieceIndex >= 0 || column.decode || column.dateJulian || column.dateCalendar)
            continue;
        const FieldData *definition = m_job->plateFields ? m_job->plateFields->column(column.fieldIndex) : nullptr;
        const Field *field = definition ? definition->field : nullptr;
        if (definition && alias && (definition->number == 6 || (field && field->getNumber(true) == 6)))
            continue;
        m_textPlan[i].fieldIndex = column.fieldIndex;
        m_textPlan[i].blinded = field && field->getBlinded() != 0;
    }
    m_textPlanReady = true;
}

// One column of the text row, after its separator.
void ExportEngine::appendColumn(QStringView text, bool csv, bool &first)
{
    if (!first)
        m_rowText += csv ? QLatin1Char(',') : QLatin1Char('|');
    if (csv)
        appendCsvQuoted(m_rowText, text);
    else
        m_rowText += text;
    first = false;
}

const QString &ExportEngine::rowLine(const ExportRecord &record, bool moduleRow)
{
    m_rowText.resize(0);
    const bool csv = m_job->csvOutput;
    const bool planned = !m_workbook && !moduleRow;
    if (planned && !m_textPlanReady)
        prepareTextPlan();
    int seesBlinded = -1; // asked once per row, when a blinded column comes
    bool first = true;
    for (size_t i = 0; i < m_job->columnItems.size(); ++i) {
        if (planned && m_textPlan[i].fieldIndex >= 0) {
            const TextColumn &plan = m_textPlan[i];
            QStringView text = record.value(plan.fieldIndex);
            if (plan.blinded) {
                if (seesBlinded < 0) {
                    const Study *study = m_study.data();
                    const EdcUserPerm *permissions = study ? study->permissions() : nullptr;
                    seesBlinded = permissions
                        && permissions->canSeeBlinded(quint64(record.subject()), record.visit(), record.plate());
                }
                if (!seesBlinded)
                    text = QStringView();
            }
            appendColumn(text, csv, first);
            continue;
        }
        CellFormat cell;
        const QString text = columnValue(record, *m_job->columnItems[i], cell, moduleRow);
        if (m_workbook) {
            writeCell(text, cell);
            continue;
        }
        appendColumn(text, csv, first);
    }
    if (!csv && !m_workbook && m_job->trailingPipe && (moduleRow || (m_currentPlate != 510 && m_currentPlate != 511)))
        m_rowText += QLatin1Char('|');
    return m_rowText;
}

QString ExportEngine::plateColumnValue(const ExportRecord &record, const ColumnSpec &column, CellFormat &cell)
{
    return columnValue(record, column, cell, false);
}

QString ExportEngine::moduleColumnValue(const ExportRecord &row, const ColumnSpec &column, CellFormat &cell)
{
    return columnValue(row, column, cell, true);
}

QString ExportEngine::columnValue(const ExportRecord &record, const ColumnSpec &column, CellFormat &cell,
                                  bool moduleRow)
{
    cell.kind = CellFormat::Text;
    if (column.group >= 0) {
        const auto found = m_job->columnGroups.find(column.group);
        if (found == m_job->columnGroups.end())
            return QString();
        QString joined;
        for (const auto &member : found->second)
            joined += columnValue(record, *member, cell, moduleRow);
        cell.kind = CellFormat::Text;
        return joined;
    }
    if (column.variable)
        return variableValue(record, column, cell, moduleRow);
    if (column.fieldIndex < 0)
        return column.literal == emptyLiteral ? QString() : column.literal;
    return fieldColumnValue(record, column, cell, moduleRow);
}

QString ExportEngine::fieldColumnValue(const ExportRecord &record, const ColumnSpec &column, CellFormat &cell,
                                       bool moduleRow)
{
    const QString value = record.text(column.fieldIndex);
    const FieldData *definition = nullptr;
    if (moduleRow)
        definition = m_job->moduleInstances ? m_job->moduleInstances->column(record.plate(), record.number(9),
                                                                             column.fieldIndex)
                                            : nullptr;
    else
        definition = m_job->plateFields ? m_job->plateFields->column(column.fieldIndex) : nullptr;
    if (!definition)
        return value;
    const Study *study = m_study.data();
    const bool missingCode = !value.isEmpty() && study && isMissingValueCode(study->missingValueMap(), value);
    const bool rawMode = moduleRow
        ? column.fieldIndex > 10 && missingCode
        : m_currentPlate < 501 && column.fieldIndex >= 7 && !value.isEmpty() && (record.status() == 0 || missingCode);
    const Field *field = definition->field;
    if (field && field->getBlinded() != 0) {
        const EdcUserPerm *permissions = study ? study->permissions() : nullptr;
        if (!permissions || !permissions->canSeeBlinded(quint64(record.subject()), record.visit(), record.plate()))
            return QString();
    }
    return formatFieldValue(definition, column, value, rawMode, cell, record);
}

QString ExportEngine::formatFieldValue(const FieldData *definition, const ColumnSpec &column, const QString &value,
                                       bool rawMode, CellFormat &cell, const ExportRecord &)
{
    cell.kind = CellFormat::Text;
    const Study *study = m_study.data();
    const Field *field = definition->field;
    if (study && study->usesSubjectAlias() && (definition->number == 6 || (field && field->getNumber(true) == 6)))
        return study->subjectAliasText(value);
    const int store = field ? int(field->getStore()) : 0;
    switch (definition->type) {
    case FieldData::NumberType:
    case FieldData::VasType: {
        if (value.isEmpty() || rawMode)
            return value;
        const QString text = column.subStart >= 0 ? substringOf(zeroFilled(value, store), column) : value;
        cell.format = field ? field->getFormat() : QString();
        if (cell.format.isEmpty())
            cell.format = text; // a number's own text is its pattern
        cell.kind = CellFormat::Number;
        return text;
    }
    case FieldData::ChoiceType:
    case FieldData::CheckType: {
        if (value.isEmpty() || rawMode)
            return value;
        if (column.subStart >= 0) {
            const QString text = substringOf(zeroFilled(value, store), column);
            cell.kind = CellFormat::Number;
            cell.format = text;
            return text;
        }
        if (!column.decode) {
            cell.kind = CellFormat::Number;
            cell.format = value;
            return value;
        }
        const QString label = definition->valueLabel(value, column.decodeSubLabel, true);
        if (!label.isEmpty() && label.at(0).isDigit()) {
            bool ok = false;
            label.toDouble(&ok);
            if (ok) {
                cell.kind = CellFormat::Number;
                cell.format = label;
            }
        }
        return label;
    }
    case FieldData::DateType: {
        if (value.isEmpty()) {
            if (column.dateJulian && !column.dateCalendar) {
                cell.kind = CellFormat::Number;
                cell.format = QStringLiteral("-1");
                return QStringLiteral("-1");
            }
            return value;
        }
        if (rawMode)
            return value;
        if (column.subStart >= 0)
            return substringOf(value, column);
        if (!field)
            return value;
        const QString format = field->getFormat();
        const int pivot = int(field->getYearCutoff());
        const int rounding = int(field->getDateRounding());
        if (column.dateCalendar) {
            FieldDate::Date date;
            return FieldDate::read(value, format, pivot, rounding, &date) ? FieldDate::calendarText(date, format) : value;
        }
        const qint64 day = FieldDate::exportDay(value, format, pivot, rounding);
        if (column.dateJulian) {
            cell.kind = CellFormat::Number;
            cell.format = QString::number(day);
            return cell.format;
        }
        QString plainFormat = format;
        plainFormat.remove(QLatin1Char('"'));
        if (plainFormat.size() == value.size() && day >= 2415020) {
            cell.kind = CellFormat::Date;
            cell.format = format;
            cell.pivotYear = pivot;
            cell.dateRounding = rounding;
        }
        return value;
    }
    default:
        break;
    }
    // Texts, long texts and times stay texts, whatever they look like; other types become
    // numbers when their text reads as one.
    if (value.isEmpty())
        return value;
    QString text = value;
    if (column.subStart >= 0)
        text = rawMode ? value : substringOf(value, column);
    else if (column.pieceIndex >= 0)
        text = rawMode ? (column.pieceIndex == 0 ? value : QString()) : textPiece(value, column);
    const int type = definition->type;
    if (type == FieldData::StringType || type == FieldData::LongStringType || type == FieldData::TimeType)
        return text;
    if (!text.isEmpty() && (text.at(0).isDigit() || text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('.')
                            || text.at(0) == QLatin1Char('-'))) {
        bool ok = false;
        text.toDouble(&ok);
        if (ok) {
            cell.kind = CellFormat::Number;
            cell.format = NumberText::pattern(text);
        }
    }
    return text;
}

void ExportEngine::writeCell(const QString &text, const CellFormat &cell)
{
    if (!m_workbook)
        return;
    utf8Into(m_cellBytes, text);
    switch (cell.kind) {
    case CellFormat::Number: {
        // A text that is a number is its own pattern ("+5" and ".5" are not numbers).
        const QString &pattern = cell.format.isEmpty() ? text : cell.format;
        if (NumberText::roundTrips(text, pattern)) {
            utf8Into(m_formatBytes, cell.format);
            m_workbook->AddNumber(m_cellBytes, m_formatBytes, 0, m_sheet);
        } else {
            m_workbook->AddString(m_cellBytes, 0, m_sheet);
        }
        return;
    }
    case CellFormat::Date:
        utf8Into(m_formatBytes, cell.format);
        m_workbook->AddDate(m_cellBytes, m_formatBytes, 0, m_sheet, cell.pivotYear, cell.dateRounding);
        return;
    default:
        m_workbook->AddString(m_cellBytes, 0, m_sheet);
        return;
    }
}

// ---- metadata variables -------------------------------------------------------------------

QString ExportEngine::variableValue(const ExportRecord &record, const ColumnSpec &column, CellFormat &cell,
                                    bool moduleRow)
{
    Study *study = m_study.data();
    if (!study)
        return QString();
    const QString name = study->getPropTagName(column.variableName, true);
    const qint64 subject = record.subject();
    const int visit = record.visit();
    const int plateNumber = record.plate();
    const bool julian = column.dateJulian;
    const bool calendar = column.dateCalendar;
    QString value;
    if (name.startsWith(QLatin1String("ZTSTUDY_"))) {
        const int index = studyPropertyIndex(name);
        if (index >= 0)
            value = study->getPropertyText(index);
    } else if (name.startsWith(QLatin1String("ZTSITE_"))) {
        const int index = sitePropertyIndex(name);
        const SiteList *sites = study->siteList();
        const SiteRecord *site = sites && index >= 0 && subject >= 0
            ? sites->getSite(sites->getSiteForSubject(quint64(subject)))
            : nullptr;
        if (site) {
            value = site->getPropertyText(index);
            const bool dateMember = name.contains(QLatin1String("DATE"));
            if (julian && dateMember)
                value = value.isEmpty() ? QStringLiteral("-1") : exportDayText(value, QStringLiteral("yyyy/MM/dd"));
        }
    } else if (name.startsWith(QLatin1String("ZTSUBJECT_"))) {
        if (name == QLatin1String("ZTSUBJECT_ID"))
            value = QString::number(subject);
        else if (name == QLatin1String("ZTSUBJECT_ALIAS"))
            value = study->lookupSubjectAlias(quint64(subject), false);
    } else if (name.startsWith(QLatin1String("ZTIMAGE_"))) {
        const QString imageId = record.text(2);
        if (name == QLatin1String("ZTIMAGE_FIRSTARRIVAL") || name == QLatin1String("ZTIMAGE_LASTARRIVAL")) {
            if (m_recordKeys) {
                const QString time = name == QLatin1String("ZTIMAGE_FIRSTARRIVAL")
                    ? m_recordKeys->firstArrival(subject, visit, plateNumber)
                    : m_recordKeys->lastArrival(subject, visit, plateNumber);
                const QString date = time.section(QLatin1Char(' '), 0, 0);
                value = julian ? (time.isEmpty() ? QStringLiteral("-1") : exportDayText(date, QStringLiteral("yyyy/MM/dd")))
                               : calendar ? date : time;
            }
        } else if (name == QLatin1String("ZTIMAGE_FORMAT")) {
            if (m_recordKeys)
                value = m_recordKeys->imageFormat(subject, visit, plateNumber, imageId);
        } else if (m_imageLog) {
            const ImageLogEntry *entry = m_imageLog->find(imageId.left(9));
            if (name == QLatin1String("ZTIMAGE_ARRIVAL")) {
                if (!entry)
                    value = julian ? QStringLiteral("-1") : QString();
                else if (julian)
                    value = exportDayText(entry->arrivalDate(), QStringLiteral("yyyy/MM/dd"));
                else
                    value = calendar ? entry->arrivalDate() : entry->arrivalDateTime();
            } else if (entry && name == QLatin1String("ZTIMAGE_SENDER")) {
                value = entry->sender;
            } else if (entry && name == QLatin1String("ZTIMAGE_PAGES")) {
                value = QString::number(entry->pages);
            }
        }
    } else if (name == QLatin1String("ZTVISIT_DATE")) {
        value = visitDateValue(record, column);
    } else if (name.startsWith(QLatin1String("ZTVISIT_"))) {
        const VisitRecord *entry = study->visitMap() ? study->visitMap()->getVisit(visit) : nullptr;
        auto joined = [](const QList<int> &plates) {
            QStringList numbers;
            for (int p : plates)
                numbers << QString::number(p);
            return numbers.join(QLatin1Char(','));
        };
        if (entry) {
            if (name == QLatin1String("ZTVISIT_NUMBER"))
                value = QString::number(visit);
            else if (name == QLatin1String("ZTVISIT_TYPE"))
                value = entry->type;
            else if (name == QLatin1String("ZTVISIT_ACRONYM"))
                value = study->pageMap() ? study->pageMap()->getLabelForVisit(visit) : QString();
            else if (name == QLatin1String("ZTVISIT_LABEL"))
                value = entry->getLabel(visit);
            else if (name == QLatin1String("ZTVISIT_DUE"))
                value = QString::number(entry->dueDays);
            else if (name == QLatin1String("ZTVISIT_OVERDUE"))
                value = QString::number(entry->overdueDays);
            else if (name == QLatin1String("ZTVISIT_REQUIREDPLATES"))
                value = joined(entry->requiredPlates);
            else if (name == QLatin1String("ZTVISIT_OPTIONALPLATES"))
                value = joined(entry->optionalPlates);
            else if (name == QLatin1String("ZTVISIT_ORDERPLATES"))
                value = joined(entry->orderPlates);
            else if (name == QLatin1String("ZTVISIT_MISSEDPLATE"))
                value = QString::number(entry->missedPlate);
        }
    } else if (name == QLatin1String("ZTPAGE_LABEL")) {
        Plate *plate = study->getPlate(plateNumber);
        if (plate && study->pageMap())
            value = study->pageMap()->getPageLabel(plate, visit, plate->getDescription(true), nullptr, false, subject);
    } else if (name.startsWith(QLatin1String("ZTPLATE_"))) {
        const int index = platePropertyIndex(name);
        const Plate *plate = study->getPlate(plateNumber);
        if (plate && index >= 0)
            value = plate->getPropertyText(index);
    } else if (name.startsWith(QLatin1String("ZTMODULE_"))) {
        const int index = modulePropertyIndex(name);
        if (index >= 0 && m_moduleMode && moduleRow) {
            const Plate *plate = study->getPlate(plateNumber);
            for (const ModuleRef *reference : plate ? plate->moduleRefs() : QList<ModuleRef *>()) {
                if (reference->rootModule() == m_module.data() && reference->instance() == record.number(9)) {
                    value = reference->getPropertyText(index);
                    break;
                }
            }
        } else if (index >= 0 && m_moduleMode && m_module) {
            value = m_module->getPropertyText(index);
        } else if (index >= 0 && m_jobPlate > 0) {
            Plate *plate = study->getPlate(m_jobPlate);
            Field *field = plate ? plate->getField(column.fieldIndex) : nullptr;
            if (field && field->moduleRef())
                value = field->moduleRef()->getPropertyText(index);
        }
    } else if (name.startsWith(QLatin1String("ZTVAR_"))) {
        const int index = variablePropertyIndex(name);
        const FieldData *definition = moduleRow
            ? (m_job->moduleInstances ? m_job->moduleInstances->column(plateNumber, record.number(9), column.fieldIndex)
                                      : nullptr)
            : (m_job->plateFields ? m_job->plateFields->column(column.fieldIndex) : nullptr);
        if (index >= 0 && definition && definition->field)
            value = definition->field->getPropertyText(index);
    }
    if (!value.isEmpty()) {
        cell.kind = variableCellKind(name, julian);
        if ((name.startsWith(QLatin1String("ZTSTUDY_")) && name != QLatin1String("ZTSTUDY_NAME"))
            || name == QLatin1String("ZTSITE_ID") || name == QLatin1String("ZTSUBJECT_ID")
            || name == QLatin1String("ZTVAR_MODNUM"))
            cell.format = value;
    }
    return value;
}

QString ExportEngine::visitDateValue(const ExportRecord &record, const ColumnSpec &column)
{
    Study *study = m_study.data();
    const bool julian = column.dateJulian;
    const QString none = julian ? QStringLiteral("-1") : QString();
    const VisitRecord *entry = study->visitMap() ? study->visitMap()->getVisit(record.visit()) : nullptr;
    if (!entry || entry->refPlate < 1)
        return none;
    const RecordEntry *keys = m_recordKeys ? m_recordKeys->find(record.subject(), record.visit(), entry->refPlate)
                                           : nullptr;
    const RecordKeyItem *item = keys ? keys->primaryImage() : nullptr;
    const QString text = item ? item->visitDate : QString();
    if (text.isEmpty())
        return none;
    Plate *plate = study->getPlate(entry->refPlate);
    const Field *dateField = nullptr;
    for (const Field *field : plate ? plate->getFields(false) : QList<Field *>()) {
        if (field->getType() == Field::Date && field->getUse() == Field::VisitDateUse) {
            dateField = field;
            break;
        }
    }
    if (!dateField || (!julian && !column.dateCalendar))
        return text;
    const qint64 day = FieldDate::exportDay(text, dateField->getFormat(), int(dateField->getYearCutoff()),
                                            int(dateField->getDateRounding()));
    if (julian)
        return QString::number(day);
    FieldDate::Date date;
    if (day <= 0 || !FieldDate::fromExportDay(day, &date))
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.day, 2, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.year, 4, 10, QLatin1Char('0'));
}
