// The problem and double-entry summaries of the page in the record view, as
// HTML for the record data tab's text window.
#include "recordview/imgview.h"

#include "fields/fieldwidget.h"
#include "model/field.h"
#include "model/pagemap.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/recordtreeitem.h"
#include "recordview/datawidget.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

namespace {

QString literal(QString text)
{
    return text.replace(QLatin1Char('>'), QLatin1String("&gt;")).replace(QLatin1Char('<'), QLatin1String("&lt;"));
}

bool isSystemCategory(int category)
{
    return category == 21 || category == 22 || category == 23;
}

} // namespace

QString ImgView::problemSummary() const
{
    if (!m_canvas || !m_plateItem || !m_loaded || m_loaded->fieldCount() == 0 || !m_study)
        return QString();
    const int plate = m_plateItem->text(3).toInt();
    const int visit = m_plateItem->text(10).toInt();
    const QTreeWidgetItem *subjectItem = m_plateItem->parent() ? m_plateItem->parent()->parent() : nullptr;
    const qint64 subject = subjectItem ? subjectItem->text(3).toLongLong() : 0;
    QString visitLabel;
    if (m_study->visitMap()) {
        if (const VisitRecord *entry = m_study->visitMap()->getVisit(visit))
            visitLabel = entry->getLabel(visit);
    }
    if (visitLabel.isEmpty())
        visitLabel = QString::number(visit) + QLatin1Char(' ') + tr("(none)");
    QString pageLabel = m_study->pageMap()
        ? m_study->pageMap()->getPageLabel(m_study->getPlate(plate), visit, QString(), m_loaded.data(), true, -1)
        : QString();
    if (pageLabel.isEmpty())
        pageLabel = QString::number(plate) + QLatin1Char(' ') + tr("(none)");
    QString html = QStringLiteral("<p align=\"center\">")
        + tr("<b>Site:</b> %1, <b>Subject:</b> %2").arg(siteNumber()).arg(m_study->subjectAlias(quint64(subject)))
        + tr(", <b>Visit:</b> ") + literal(visitLabel) + tr(", <b>Page:</b> ") + literal(pageLabel)
        + QStringLiteral("</p><p align=\"left\">");
    QStringList entries;
    int count = 0;
    QList<RSN_record *> reasons;
    m_loaded->mergedReasons(reasons);
    for (const FieldWidget *widget : m_canvas->fieldWidgets()) {
        if (!widget->field)
            continue;
        const int number = widget->field->getNumber(true);
        const QString description = literal(widget->field->getExpandedDescription(true));
        const QString fieldAndValue = tr("<b><i>Field:</i></b> ") + description + tr(" <b>=</b> ")
            + literal(widget->value());
        for (const RSN_record *reason : std::as_const(reasons)) {
            if (reason->field != number || reason->status != 2)
                continue;
            entries << fieldAndValue + tr("<br><b>Problem:</b> Reason is rejected") + tr("<br><b>Detail:</b> ")
                    + literal(reason->text) + tr("<br><b>Rejected:</b> ")
                    + m_study->formatServerTime(reason->modified, 0);
            ++count;
            break;
        }
        QList<QC_record *> queries;
        m_loaded->queriesOfField(queries, number);
        QStringList open;
        for (const QC_record *query : std::as_const(queries)) {
            const bool outstanding = query->status == 1 || query->status == 2 || query->status == 6;
            if (outstanding && !isSystemCategory(query->category()))
                open << literal(query->detail);
        }
        if (!open.isEmpty()) {
            entries << tr("<b><i>Field:</i></b> ") + description + QStringLiteral("<br>")
                    + open.join(QStringLiteral("<br><br>"));
            count += int(qMax<qsizetype>(1, open.size()));
        } else if (widget->illegalMark) {
            QString entry = fieldAndValue + tr("<br><b>Problem:</b> Value is illegal");
            const QString legal = widget->field->getExpandedLegal();
            if (!legal.isEmpty())
                entry += tr("<br><b>Detail:</b> Legal values are: ") + literal(legal);
            else if (!widget->field->getFormat().isEmpty())
                entry += tr("<br><b>Detail:</b> Format is: ") + literal(widget->field->getFormat());
            entries << entry;
            ++count;
        } else if (widget->requiredMark) {
            entries << tr("<b><i>Field:</i></b> ") + description + tr("<br><b>Problem:</b> No value")
                    + tr("<br><b>Detail:</b> Value is required");
            ++count;
        }
    }
    html += entries.join(QStringLiteral("<br><br>"));
    html += tr("<br><br>Total: %1 outstanding problems on this page</p> ").arg(count);
    return html;
}

QString ImgView::ddeSummary() const
{
    return m_canvas ? m_canvas->doubleEntryReport() : QString();
}
