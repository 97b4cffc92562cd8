// What a row of the web-style page does once built: its borders and marks,
// the help mark, its colours, group titles, visibility and growth.
#include "fields/webfield.h"

#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/requiredmark.h"
#include "fields/webtable.h"
#include "fields/zttextwidget.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/displaycolors.h"
#include "records/record.h"
#include "widgets/nfdialog.h"

#include <QComboBox>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

QPen borderPen()
{
    const DisplayColors &colors = displayColors();
    QPen pen(colors.isDark() ? colors.colors[5] : QColor(189, 195, 199));
    pen.setCosmetic(true);
    pen.setWidth(1);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

} // namespace

// ---- positions in a group -----------------------------------------------------------------

void WebField::setGroupPosition(int size, int index, int ordinal)
{
    groupSize = size;
    groupIndex = index;
    rowOrdinal = ordinal;
    if (fieldWidget)
        fieldWidget->rowOrdinal = ordinal;
}

void WebField::applyGroupPosition(int size, int index, int ordinal)
{
    setGroupPosition(size, index, ordinal);
    if (!m_groups || !m_field)
        return;
    const FieldGroup *entry = m_groups->value(m_field->getGroupFieldId(), nullptr);
    if (!entry)
        return;
    continuesGroup = entry->fieldNumbers.size() > 1;
    headsGroup = continuesGroup && entry->fieldNumbers.first() == fieldNumber();
}

void WebField::setRowNumber(int ordinal)
{
    rowOrdinal = ordinal;
    if (fieldWidget)
        fieldWidget->rowOrdinal = ordinal;
}

bool WebField::isHidden() const
{
    return fieldWidget && (fieldWidget->displayMode == 2 || !fieldWidget->isInputEnabled());
}

bool WebField::showsRequiredMark(bool inCellToo) const
{
    const Study *study = m_plate ? m_plate->study() : nullptr;
    if (!study || !study->showAsterisk() || !m_field)
        return false;
    if (m_field->getNumber(true) <= 6 || (cell && !inCellToo) || isHidden())
        return false;
    return m_field->isRequired() || m_field->isEssential();
}

// ---- colours --------------------------------------------------------------------------------

void WebField::updateColors()
{
    const DisplayColors &colors = displayColors();
    const QColor base = colors.pageShade(rowNumber() % 2 == 1);
    QPalette shade = mainLine->palette();
    shade.setColor(QPalette::Window, base);
    QList<QWidget *> shaded;
    if (!cell)
        shaded << mainLine;
    for (QFrame *frame : {abovePromptFrame, aboveFieldFrame, belowFieldFrame, belowPromptFrame}) {
        if (!frame->isHidden())
            shaded << frame;
    }
    for (QWidget *widget : std::as_const(shaded)) {
        widget->setPalette(shade);
        widget->setBackgroundRole(QPalette::Window);
        widget->setAutoFillBackground(true);
    }
    const QColor text = colors.isDark() ? colors.colors[5] : QColor(Qt::black);
    for (QWidget *label : std::as_const(m_colourLabels)) {
        QPalette labelShade = label->palette();
        labelShade.setColor(QPalette::WindowText, text);
        label->setPalette(labelShade);
    }
}

void WebField::showEvent(QShowEvent *event)
{
    updateColors();
    QWidget::showEvent(event);
}

// ---- painting -------------------------------------------------------------------------------

bool WebField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fieldWidget && event->type() == QEvent::Paint) {
        statusStrip->update();
        promptLabel->update();
        return false;
    }
    if (watched == helpMark && handleHelpMark(event))
        return false;
    if (event->type() != QEvent::Paint)
        return false;
    if (watched == promptLabel)
        paintPrompt();
    else if (watched == statusStrip)
        paintBadge();
    else if (watched == helpMark)
        paintHelpMark();
    else if (auto *frame = qobject_cast<QFrame *>(watched))
        paintBorders(frame);
    return false;
}

void WebField::paintBorders(QWidget *frame)
{
    if (!frame->isVisible())
        return;
    QPainter painter(frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(borderPen());
    const QRect area = frame->rect();
    const int left = area.left();
    const int top = area.top();
    const int right = area.right();
    const int bottom = area.bottom();
    const bool lastOfGroup = groupSize > 0 && groupIndex == groupSize;
    const bool upperShown = !abovePromptFrame->isHidden() || !aboveFieldFrame->isHidden();
    const bool lowerShown = !belowFieldFrame->isHidden() || !belowPromptFrame->isHidden();
    if (frame == abovePromptFrame || frame == aboveFieldFrame) {
        painter.drawLine(left, bottom, left, top);
        if (headsGroup || !continuesGroup)
            painter.drawLine(left, top, right, top);
        painter.drawLine(right, top, right, bottom);
    } else if (frame == belowFieldFrame || frame == belowPromptFrame) {
        painter.drawLine(left, top, left, bottom);
        if (!continuesGroup || lastOfGroup)
            painter.drawLine(left, bottom, right, bottom);
        painter.drawLine(right, bottom, right, top);
    } else if (frame == mainLine) {
        if (headsGroup) {
            if (!cell) {
                painter.drawLine(left, bottom, left, top);
                if (!upperShown)
                    painter.drawLine(left, top, right, top);
                painter.drawLine(right, top, right, bottom);
            }
        } else if (continuesGroup) {
            if (!cell) {
                painter.drawLine(left, top, left, bottom);
                painter.drawLine(right, top, right, bottom);
                if (lastOfGroup && !lowerShown)
                    painter.drawLine(left, bottom, right, bottom);
            }
        } else if (upperShown) {
            painter.drawLine(left, top, left, bottom);
            painter.drawLine(left, bottom, right, bottom);
            painter.drawLine(right, bottom, right, top);
        } else if (lowerShown) {
            painter.drawLine(left, bottom, left, top);
            painter.drawLine(left, top, right, top);
            painter.drawLine(right, top, right, bottom);
        } else if (!cell) {
            painter.drawRect(area.adjusted(0, 0, -1, -1));
        }
    }
}

void WebField::paintPrompt()
{
    QPainter painter(promptLabel);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = promptLabel->rect();
    if (fieldWidget && fieldWidget == currentFieldWidget() && fieldWidget->displayMode != 2)
        painter.fillRect(QRect(area.x(), area.y() + 1, 3, area.height() - 2),
                         displayColors().stateColor(fieldWidget->colorState()));
    if (showsRequiredMark(false))
        drawRequiredMark(&painter, area.x() + 4, area.y() + 4, 6);
}

void WebField::paintBadge()
{
    const Record *record = currentRecord();
    if (!fieldWidget || fieldWidget != currentFieldWidget() || !m_field || !record)
        return;
    const int queries = record->queries.countQueriesOfField(m_field->getNumber(true), false);
    if (queries <= 1)
        return;
    QPainter painter(statusStrip);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont small = painter.font();
    small.setPointSize(qMax(1, small.pointSize() - 1));
    painter.setFont(small);
    const QRect sample = painter.fontMetrics().boundingRect(cell ? QStringLiteral("2") : QStringLiteral("23"));
    const int bw = sample.width();
    const int bh = sample.height();
    const int w = bw + 2;
    const QRect strip = statusStrip->rect();
    const int c = strip.x() + strip.width() - w - 1;
    const int d = strip.y();
    QPolygon badge;
    badge << QPoint(c + 2, d) << QPoint(c + bw, d) << QPoint(c + w, d + 2) << QPoint(c + w, d + bh)
          << QPoint(c + bw, d + bh + 2) << QPoint(c + 2, d + bh + 2) << QPoint(c, d + bh) << QPoint(c, d + 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(displayColors().stateColor(fieldWidget->colorState()));
    painter.drawPolygon(badge);
    painter.setPen(displayColors().scheme == 0 ? QColor(Qt::black) : QColor(Qt::white));
    painter.drawText(QRect(c, d, w, bh + 2), Qt::AlignCenter, QString::number(queries));
}

void WebField::paintHelpMark()
{
    if (helpMark->toolTip().isEmpty())
        return;
    QPainter painter(helpMark);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = helpMark->rect();
    const QRect circle(area.x() + 1, area.y() + 1, area.width() - 2, area.width() - 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_hoverHelp ? QColor(108, 108, 108) : QColor(179, 179, 179));
    painter.drawEllipse(circle);
    QFont bold = painter.font();
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.drawText(circle, Qt::AlignCenter, QStringLiteral("?"));
}

// ---- the help mark ----------------------------------------------------------------------------

QString WebField::currentHelp() const
{
    const QString checkHelp = fieldWidget && fieldWidget == currentFieldWidget() ? editCheckFieldHelp() : QString();
    return checkHelp;
}

bool WebField::handleHelpMark(QEvent *event)
{
    if (helpMark->toolTip().isEmpty())
        return false;
    switch (event->type()) {
    case QEvent::ToolTip:
        slotUpdateToolTip();
        return false;
    case QEvent::Enter:
    case QEvent::Leave:
        m_hoverHelp = event->type() == QEvent::Enter;
        helpMark->update();
        return true;
    case QEvent::MouseButtonRelease:
        showHelpBubble();
        return true;
    default:
        return false;
    }
}

void WebField::slotUpdateToolTip()
{
    const QString checkHelp = currentHelp();
    if (fieldWidget && fieldWidget == currentFieldWidget() && !checkHelp.isEmpty()) {
        if (helpMark->toolTip() != checkHelp)
            helpMark->setToolTip(checkHelp);
    } else if (helpMark->toolTip() != helpText && !helpText.isEmpty()) {
        helpMark->setToolTip(helpText);
    }
}

void WebField::showHelpBubble()
{
    QString text = fieldWidget && fieldWidget == currentFieldWidget() ? editCheckFieldHelp()
                                                                      : helpMark->toolTip();
    if (text.isEmpty())
        text = helpText;
    if (text.isEmpty())
        return;
    auto *bubble = new NFdialog(nullptr, true);
    bubble->setMessage(text, Qt::AlignLeft | Qt::AlignTop);
    bubble->move(helpMark->mapToGlobal(QPoint(0, 24)));
    bubble->show();
}

void WebField::slotFieldHelp()
{
    showHelpBubble();
}

// ---- group titles, visibility and growth ----------------------------------------------------

void WebField::showGroupTitle(bool spacerCounted)
{
    FieldGroup *entry = group();
    if (!entry)
        return;
    promptLabel->setText(entry->title);
    int grown = 0;
    if (fieldWidget && fieldWidget->widgetType == FieldWidget::TextBox && fieldWidget->textEditor) {
        ZTtextWidget *editor = fieldWidget->textEditor;
        editor->boxRect = m_savedEditorRect;
        editor->expandedRect = m_savedEditorOuterRect;
        editor->setFixedHeight(m_savedEditorHeight);
        mainLine->setFixedHeight(baseHeight + 8);
        for (QWidget *part : {static_cast<QWidget *>(editorFrame), static_cast<QWidget *>(promptLabel),
                              static_cast<QWidget *>(helpMark), static_cast<QWidget *>(statusStrip)})
            part->setFixedHeight(baseHeight + 4);
        grown = baseHeight + 8;
    } else {
        const int extra = qMax(promptLabel->sizeHint().height() - m_promptHeight, 0);
        helpMark->setFixedHeight(m_helpHeight + extra);
        statusStrip->setFixedHeight(m_statusHeight + extra);
        mainLine->setFixedHeight(m_mainHeight + extra);
        grown = extra + m_rowHeight;
    }
    setFixedHeight(grown + (spacerCounted ? 0 : spacer->height()));
    spacer->show();
}

void WebField::hideGroupTitle()
{
    spacer->hide();
    promptLabel->clear();
    setFixedHeight(m_rowHeight);
    mainLine->setFixedHeight(m_mainHeight);
    statusStrip->setFixedHeight(m_statusHeight);
    helpMark->setFixedHeight(m_helpHeight);
}

void WebField::slotVisibleChanged(bool is_visible)
{
    const int number = fieldNumber();
    FieldGroup *entry = m_groups ? findFieldGroup(m_groups, number) : nullptr;
    if (entry && is_visible) {
        if (!entry->fieldNumbers.contains(number))
            entry->fieldNumbers.append(number);
        if (entry->fieldNumbers.size() > 1)
            std::sort(entry->fieldNumbers.begin(), entry->fieldNumbers.end());
        if (entry->fieldNumbers.first() == number) {
            // The first member built carries the title back; this row keeps its prompt.
            WebField *first = entry->rowAt(0);
            if (first && first != this)
                first->showGroupTitle(true);
        } else {
            hideGroupTitle();
        }
        const int at = int(entry->fieldNumbers.indexOf(number));
        if (at >= 0 && at + 1 < entry->fieldNumbers.size()) {
            if (WebField *next = entry->rowForField(entry->fieldNumbers.at(at + 1)))
                next->hideGroupTitle();
        }
    } else if (entry) {
        const int at = int(entry->fieldNumbers.indexOf(number));
        if (at == 0 && entry->fieldNumbers.size() > 1) {
            if (WebField *next = entry->rowForField(entry->fieldNumbers.at(1)))
                next->showGroupTitle(false);
        }
        entry->fieldNumbers.removeAll(number);
    }
    setVisible(is_visible);
    renumberGroups();
    Q_EMIT VisibleChanged();
}

void WebField::renumberGroups()
{
    if (m_pageRows)
        numberFieldGroups(*m_pageRows, m_groups);
}

void WebField::slotResizeHeight(int new_h)
{
    int height = new_h;
    if (cell && new_h > 0) {
        height = qMax(new_h, 80);
        if (WebTable *holder = table())
            height = qMax(height, holder->rowHeightOf(this) - 8);
    }
    height = qMax(height, baseHeight);
    if (height + 8 == mainLine->height() && !cell)
        return;
    const int oldMain = mainLine->height();
    const int editorHeight = height - (baseHeight - m_savedEditorHeight);
    mainLine->setFixedHeight(height + 8);
    for (QWidget *part : {static_cast<QWidget *>(editorFrame), static_cast<QWidget *>(promptLabel),
                          static_cast<QWidget *>(helpMark), static_cast<QWidget *>(statusStrip)})
        part->setFixedHeight(height + 4);
    if (fieldWidget && fieldWidget->textEditor) {
        ZTtextWidget *editor = fieldWidget->textEditor;
        editor->boxRect = QRect(m_savedEditorRect.topLeft(), QSize(m_savedEditorRect.width(), editorHeight));
        editor->expandedRect = QRect(m_savedEditorOuterRect.topLeft(),
                                     QSize(m_savedEditorOuterRect.width(), editorHeight));
        editor->setMinimumHeight(0);
        editor->setMaximumHeight(QWIDGETSIZE_MAX);
        editor->setFixedHeight(editorHeight);
    }
    setFixedHeight(height + instructionHeight + 8 + (spacer->isHidden() ? 0 : spacer->height()));
    if (cell) {
        if (WebTable *holder = table())
            holder->extraHeight = new_h > 0 ? oldMain - 8 + instructionHeight + height : 0;
    }
    Q_EMIT VisibleChanged();
}

void WebField::slotResizeWidth(int new_w)
{
    editorFrame->setFixedWidth(new_w);
}

// ---- texts in another language ---------------------------------------------------------------

void WebField::refreshTexts()
{
    if (!m_field)
        return;
    QString prompt = m_field->getExpandedPrompt(true);
    if (prompt.isEmpty())
        prompt = m_field->getExpandedDescription(true);
    if (prompt.isEmpty())
        prompt = m_field->getExpandedName(true);
    const QString help = m_field->getExpandedHelp(true);
    const QString units = m_field->getUnits(true);
    const QString instruction = m_field->getInstruction(true);
    const int position = cell ? 0 : int(m_field->getInstructionPosition());
    if (!instruction.isEmpty()) {
        switch (position) {
        case 1:
            abovePromptLabel->setText(instruction);
            break;
        case 2:
            aboveFieldLabel->setText(instruction);
            break;
        case 3:
            belowFieldLabel->setText(instruction);
            break;
        case 4:
            belowPromptLabel->setText(instruction);
            break;
        default:
            break;
        }
    }
    if (!units.isEmpty())
        unitsLabel->setText(units);
    if (!help.isEmpty()) {
        helpMark->setToolTip(help);
        helpText = help;
    }
    m_prompt = prompt;
    FieldGroup *entry = group();
    if (entry && headsGroup) {
        groupTitle = prompt;
        entry->title = prompt;
        promptLabel->setText(prompt);
    }
    if (!continuesGroup)
        promptLabel->setText(prompt);
    if (fieldWidget)
        fieldWidget->setEditorToolTip(prompt);
    if (!fieldWidget)
        return;
    if (fieldWidget->widgetType == FieldWidget::CheckBox && !m_codeLabels.isEmpty()
        && !m_codeLabels.first()->text().isEmpty()) {
        const QString label = m_field->getCodeLabel(1, true);
        m_codeLabels.first()->setText(label);
        m_codeLabels.first()->setToolTip(label);
    } else if (fieldWidget->widgetType == FieldWidget::ChoiceBoxes) {
        const QList<int> codes = sortedCodes();
        for (int k = 0; k < m_codeLabels.size() && k + 1 < codes.size(); ++k) {
            const QString label = codeText(codes.at(k + 1));
            m_codeLabels.at(k)->setText(label);
            m_codeLabels.at(k)->setToolTip(label);
        }
    } else if (fieldWidget->widgetType == FieldWidget::ComboBox) {
        if (auto *combo = qobject_cast<QComboBox *>(fieldWidget->editorWidget())) {
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemText(i, m_field->getCodeLabel(i, true));
        }
    }
}
