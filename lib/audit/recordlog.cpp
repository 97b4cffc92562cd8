#include "audit/recordlog.h"

#include "audit/fieldlog.h"
#include "model/field.h"
#include "model/pagemap.h"
#include "model/plate.h"
#include "model/study.h"
#include "model/visitmap.h"

namespace {

bool multipleQueriesSwitch = false;

const char rowTemplate[] = "<tr %1><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>\n";

} // namespace

RecordLog::RecordLog(QObject *parent)
    : QObject(parent)
{
    multipleQueriesSwitch = false;
}

RecordLog::~RecordLog()
{
    clear();
}

bool RecordLog::multipleQueries()
{
    return multipleQueriesSwitch;
}

// The study holds no "multipleQC" setting yet: until it does, every study has one query per field.
void RecordLog::setStudy(Study *study)
{
    m_study = study;
    multipleQueriesSwitch = false;
}

void RecordLog::clear()
{
    qDeleteAll(*this);
    QMap<int, FieldLog *>::clear();
    rowIndex.clear();
    fieldBlocks.clear();
}

void RecordLog::build(const QStringList *lines, int currentField, const QString &kindFilter)
{
    clear();
    if (!lines)
        return;
    m_currentField = currentField;
    int groupStart = 0;
    for (int i = 0; i <= lines->size(); ++i) {
        const bool groupEnds = i == lines->size()
            || (i > groupStart
                && lines->at(i).section(QLatin1Char('|'), 0, 0).toInt()
                    != lines->at(groupStart).section(QLatin1Char('|'), 0, 0).toInt());
        if (!groupEnds || i == groupStart)
            continue;
        auto *log = new FieldLog(lines->at(groupStart).section(QLatin1Char('|'), 0, 0).toInt());
        log->build(lines, groupStart, i - 1, kindFilter);
        insert(log->fieldNumber, log);
        addRows(log);
        groupStart = i;
    }
}

void RecordLog::addRows(FieldLog *log)
{
    const int first = rowCount();
    const int count = log->entryCount();
    if (count == 0) {
        fieldBlocks.insert(log->fieldNumber, {-1, -1});
        return;
    }
    fieldBlocks.insert(log->fieldNumber, {first, first + count - 1});
    for (int i = 0; i < count; ++i)
        rowIndex.insert(first + i, {log->fieldNumber, i});
}

QPair<int, int> RecordLog::fieldRows(int field) const
{
    return fieldBlocks.value(field, {-1, -1});
}

FieldLog *RecordLog::fieldLog(int field) const
{
    return value(field, nullptr);
}

void RecordLog::setPlate(Plate *plate)
{
    if (!plate)
        return;
    for (FieldLog *log : std::as_const(*this)) {
        const Field *field = plate->getField(log->fieldNumber - 1);
        if (!field)
            continue;
        log->description = field->getExpandedDescription(true);
        log->name = field->getExpandedName(false);
        log->alias = field->getExpandedAlias(false);
        log->prompt = field->getExpandedPrompt(true);
        if (log->prompt.isEmpty())
            log->prompt = log->description;
    }
}

QString RecordLog::toHtml(qint64 subject, int visit, int plate, bool withHead, bool withTail) const
{
    QString html;
    if (withHead)
        html = QStringLiteral("<!DOCTYPE html>\n<html><head>\n"
                              "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />\n"
                              "<style>\nbody { color: black; }\ntable, th, td {\n border: 1px solid white;\n"
                              " border-collapse: collapse; }\nth, td {\n padding-right: 10px;\n} </style>\n"
                              "</head>\n<body>\n");
    if (rowCount() > 0) {
        QString subjectText;
        QString visitText;
        QString plateText;
        if (m_study) {
            subjectText = m_study->subjectAlias(quint64(subject));
            visitText = m_study->visitMap()->getVisitLabel(visit);
            plateText = m_study->pageMap()->getPageLabel(m_study->getPlate(plate), visit, QString(), nullptr,
                                                         true, subject);
        }
        if (subjectText.isEmpty())
            subjectText = QString::number(subject);
        if (visitText.isEmpty())
            visitText = QString::number(visit);
        if (plateText.isEmpty())
            plateText = QString::number(plate);
        const QString heading = tr("Subject: %1, Visit: %2, Plate: %3 %4")
                                    .arg(subjectText.toHtmlEscaped(), visitText.toHtmlEscaped(),
                                         plateText.toHtmlEscaped(), QString());
        const QString header = tr(rowTemplate)
                                   .arg(QStringLiteral("bgcolor=#efefef"),
                                        QStringLiteral("<b>") + tr("Field") + QStringLiteral("</b>"),
                                        QStringLiteral("<b>") + tr("Description") + QStringLiteral("</b>"),
                                        QStringLiteral("<b>") + tr("Date and Time") + QStringLiteral("</b>"),
                                        QStringLiteral("<b>") + tr("Details") + QStringLiteral("</b>"));
        html += QStringLiteral("<p><b>") + heading + QStringLiteral("</b><br>\n<table>\n") + header;
        int counter = 0;
        for (const FieldLog *log : *this)
            html += log->htmlRows(&counter);
        html += QStringLiteral("</table></p>\n");
    }
    if (withTail)
        html += QStringLiteral("</body></html>");
    return html;
}

#include "moc_recordlog.cpp"
