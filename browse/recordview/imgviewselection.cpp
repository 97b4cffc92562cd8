// Field selection and focus in the record view: the selected field is
// scrolled into sight and the record data tab learns its description,
// queries, reason, missing-value label and help.
#include "recordview/imgview.h"

#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "menus/datamenu.h"
#include "model/field.h"
#include "model/study.h"
#include "recordview/datawidget.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QScrollBar>

// ---- selection and focus ------------------------------------------------------------------

void ImgView::slotFieldSelected(FieldWidget *widget)
{
    const bool scroll = widget != selectedFieldWidget && !(m_canvas && m_canvas->isWebLayout());
    selectedFieldWidget = widget;
    if (m_dataMenu)
        m_dataMenu->setCurrentField(widget, m_loaded.data(), readOnly);
    if (!widget || widget != currentFieldWidget() || !m_loaded || m_loaded->fieldCount() == 0)
        return;
    if (scroll) {
        const QRect rect = widget->widgetType == FieldWidget::TextBox ? widget->textEditorRect(true)
                                                                       : widget->geometry();
        Q_EMIT EnsureRectVisible(rect);
    }
    if (widget->field) {
        const Field *field = widget->field;
        const int number = field->getNumber(true);
        Q_EMIT ShowMessage(tr("Field = ") + field->getExpandedDescription(true));
        const bool masked = widget->displayMode == 3 || field->getBlinded() == 2;
        if (m_mode != 4 || widget->isKeyField() || widget->flagged) {
            RSN_record *reason = nullptr;
            if (!readOnly && m_edit)
                reason = m_edit->findReason(number, true);
            if (!reason)
                reason = m_loaded->findReason(number, true);
            QList<QC_record *> queries;
            m_loaded->queriesOfField(queries, number);
            QStringList rendered;
            QList<int> categories;
            for (const QC_record *query : std::as_const(queries)) {
                rendered << query->detail.toHtmlEscaped();
                categories << query->category();
            }
            if (masked)
                Q_EMIT QueryMessage(QString(), QString());
            else
                Q_EMIT QueryList(rendered, categories);
            QString reasonText;
            if (reason && reason->status != 4) {
                QString text = reason->text;
                text.replace(QLatin1Char('>'), QLatin1String("&gt;")).replace(QLatin1Char('<'), QLatin1String("&lt;"));
                reasonText = tr("<b>Reason:</b> ") + (text.isEmpty() ? tr("(none)") : text) + tr("<br><b>Status:</b> ")
                    + reason->statusLabel() + tr("<br><b>Created:</b> ")
                    + (m_study ? m_study->formatServerTime(reason->created, 0) : reason->created)
                    + tr("<br><b>Reviewed:</b> ");
                if (reason->status != 3 && reason->status != 0)
                    reasonText += m_study ? m_study->formatServerTime(reason->modified, 0) : reason->modified;
            }
            if (!m_missed) {
                if (masked)
                    Q_EMIT ReasonMessage(QString(), QString());
                else
                    Q_EMIT ReasonMessage(reasonText, QString());
            }
            if (!reason && queries.isEmpty())
                Q_EMIT SyncApproveField(-1);
            else if (widget->editorWidget() && widget->editorWidget()->hasFocus())
                Q_EMIT SyncApproveField(number);
            const QString code = widget->missingValue();
            Q_EMIT MissingMessage(masked || code.isEmpty() || !m_study ? QString()
                                                                       : m_study->missingValueMap().value(code));
        } else {
            Q_EMIT QueryMessage(QString(), QString());
            Q_EMIT ReasonMessage(QString(), QString());
            Q_EMIT MissingMessage(QString());
        }
        const QString ecHelp = editCheckFieldHelp();
        if (ecHelp.isEmpty()) {
            Q_EMIT FieldHelp(field->getExpandedHelp(true), field->getExpandedDescription(true));
            Q_EMIT HelpMessage(field->getExpandedHelp(true));
        } else {
            Q_EMIT HelpMessage(QStringLiteral("EC_HELP:") + ecHelp);
        }
    }
    Q_EMIT PanelField(widget, m_loaded.data(), false);
    if (m_canvas)
        m_canvas->slotWebFieldSelected();
}

void ImgView::slotFocusWidgetChanged(FieldWidget *widget)
{
    if (!widget || !m_canvas)
        return;
    if (m_canvas->isWebLayout()) {
        QWidget *cell = m_canvas->webCellOf(widget);
        ensureWidgetVisible(cell ? cell : widget, 50, 50);
        return;
    }
    const QRect page = widget->geometry().adjusted(0, 0, 20, 20);
    const QRect onScreen(widget->mapTo(viewport(), QPoint(0, 0)), page.size());
    if (viewport()->rect().contains(onScreen))
        return;
    Q_EMIT EnsureRectVisible(widget->geometry());
    ensureVisible(page.center().x(), page.center().y(), page.width() / 2 + 24, page.height() / 2 + 24);
    if (m_firstScroll) {
        m_firstScroll = false;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + 1);
    }
}

// The first field from one end of the page that takes input and is not
// hidden gets the focus and is selected.
void ImgView::focusInFromEnd(bool fromStart)
{
    if (!m_canvas)
        return;
    const QList<FieldWidget *> widgets = m_canvas->fieldWidgets();
    const int count = int(widgets.size());
    for (int k = 0; k < count; ++k) {
        const int i = fromStart ? k : count - 1 - k;
        FieldWidget *widget = widgets.at(i);
        if (widget->isInputEnabled() && widget->displayMode != 2) {
            m_canvas->focusIndex(i);
            slotFocusWidgetChanged(widget);
            slotFieldSelected(widget);
            return;
        }
    }
}

void ImgView::slotFocusInFirstField()
{
    focusInFromEnd(true);
}

void ImgView::slotFocusInLastField()
{
    focusInFromEnd(false);
}

void ImgView::slotFocusOutFirstField()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    Q_EMIT FocusOutFirstField();
}

void ImgView::slotFocusOutLastField()
{
    Q_EMIT FocusOutLastField();
}
