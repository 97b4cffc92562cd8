// Placing a field widget and its editor on the page over the field's boxes,
// building what depends on the size, and finding the field under the mouse.
#include "fields/fieldwidget.h"

#include "fields/choicegroup.h"
#include "fields/ztcheckwidget.h"
#include "fields/ztcombowidget.h"
#include "fields/ztframewidget.h"
#include "fields/ztlineview.h"
#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "fields/ztvaswidget.h"
#include "model/field.h"
#include "model/plate.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QScrollBar>
#include <QToolButton>

namespace {

QRect grown(const QRect &rect, int by)
{
    return rect.adjusted(-by, -by, by, by);
}

// The square frame around a box, or the editor grown by 2 when it does not fit.
QRect boxFrame(const QRect &box, int side, const QRect &editor)
{
    const QRect square(box.x() - 2, box.y() - 2, side + 4, side + 4);
    return square.contains(editor) ? square : grown(editor, 2);
}

bool containsGlobal(const QWidget *widget, const QSize &size, const QPoint &global)
{
    return widget && QRect(widget->mapToGlobal(QPoint(0, 0)), size).contains(global);
}

} // namespace

void FieldWidget::editorGeometry(const QRect &box, QRect &editorRect, QRect &frameRect) const
{
    const int x = box.x();
    const int y = box.y();
    const int w = box.width();
    const int h = box.height();
    editorRect = box;
    frameRect = grown(box, 2);
    switch (widgetType) {
    case Scale:
        frameRect = grown(editorRect, 3);
        return;
    case ChoiceBoxes:
        editorRect = QRect(x + (w - 14) / 2, y + (h - 14) / 2, 14, 14);
        frameRect = boxFrame(box, qMin(w, h), editorRect);
        return;
    case CheckBox: {
        int side = qMin(w, h);
        if (side % 2)
            ++side;
        const int uncapped = side;
        side = qMin(side, 20);
        editorRect = QRect(x + (w - side) / 2, y + (h - side) / 2, side, side);
        frameRect = boxFrame(box, uncapped, editorRect);
        return;
    }
    case TextBox: {
        const int lineHeight = (textEditor ? QFontMetrics(textEditor->font()).height() : 16) + 4;
        if (h < lineHeight)
            editorRect = QRect(x, y - (lineHeight - h) / 2, w, lineHeight);
        else
            editorRect = QRect(x, y + 2, w, h - 2);
        frameRect = grown(editorRect, 2);
        return;
    }
    case ComboBox:
        editorRect = QRect(x, y, qMax(w + 6, 30), qBound(22, h, 26));
        frameRect = grown(editorRect, 3);
        return;
    default:
        break;
    }
    if (!lineEditor || !field)
        return;
    QString format = field->getFormat();
    const int display = field->getDisplay();
    if (field->getNumber(true) == 6)
        format.remove(QLatin1Char('-'));
    if (widgetType == StringLine) {
        if (format.count(QLatin1Char('^')) == 1 && format.endsWith(QLatin1Char('^')) && display > format.size())
            format = format.leftJustified(display, QLatin1Char('^'));
        if (format.isEmpty() && field->rects().size() == display)
            format = QString(display, QLatin1Char('W'));
    }
    const QFontMetrics metrics(lineEditor->font());
    const int lineHeight = metrics.height() + 4;
    int top = 0;
    int height = 0;
    if (h < lineHeight) {
        top = y - (lineHeight - h) / 2;
        height = lineHeight;
    } else {
        top = y + (h - lineHeight) / 2;
        height = h - (h - lineHeight) / 2;
    }
    int extra = 3;
    if (format.isEmpty()) {
        format = QString(display, QLatin1Char('0'));
        extra = 0;
    }
    int width = metrics.boundingRect(format).width() + 10 + extra;
    if (format.isEmpty())
        width = w + 1;
    if (!isKeyField())
        width = qMin(width, w + 4);
    if (isKeyField() || (display < 3 && format.size() < 3))
        lineEditor->setAlignment(Qt::AlignCenter);
    editorRect = QRect(x, top, width, height);
    frameRect = grown(editorRect, 2);
}

void FieldWidget::addChoiceBox(int index, const QRect &box)
{
    if (!choiceGroup || !box.isValid())
        return;
    fieldRect = fieldRect.isValid() ? fieldRect.united(box) : box;
    QRect boxRect;
    QRect frameRect;
    editorGeometry(box, boxRect, frameRect);
    QWidget *page = parentWidget();
    ZTcheckWidget *checkBox = nullptr;
    if (index == 0) {
        setGeometry(frameRect);
        checkBox = new ZTcheckWidget(page, 0, false);
        connect(checkBox, &ZTcheckWidget::DrawFocus, this, &FieldWidget::slotDrawFocus);
        connect(checkBox, &ZTcheckWidget::RemoveFocus, this, &FieldWidget::slotRemoveFocus);
    } else {
        auto *frame = new ZTframeWidget(page);
        frame->setObjectName(objectName());
        frame->owner = this;
        frame->boxIndex = index;
        const QColor background = palette().color(QPalette::Window);
        QPalette shade = frame->palette();
        shade.setColor(QPalette::Window, background);
        shade.setColor(QPalette::Base, background);
        frame->setPalette(shade);
        frame->frameColor = background;
        frame->setGeometry(frameRect);
        frame->repaint();
        checkBox = new ZTcheckWidget(page, index, false);
        checkBox->frame = frame;
        connect(checkBox, &ZTcheckWidget::DrawFocus, frame, &ZTframeWidget::slotDrawFrame);
        connect(checkBox, &ZTcheckWidget::RemoveFocus, frame, &ZTframeWidget::slotEraseFrame);
        connect(checkBox, &ZTcheckWidget::RemoveFocus, this, &FieldWidget::slotRemoveFocus);
        connect(this, qOverload<QColor, bool>(&FieldWidget::ChangeBackgroundColor), frame,
                qOverload<QColor, bool>(&ZTframeWidget::slotChangeBackgroundColor));
    }
    checkBox->setObjectName(objectName());
    applySchemePalette(checkBox);
    connect(checkBox, &ZTcheckWidget::ChoiceToggled, this, &FieldWidget::slotChoiceToggled);
    connect(checkBox, &ZTcheckWidget::MoveFocus, this, &FieldWidget::slotMoveFocus);
    connect(checkBox, &ZTcheckWidget::DeleteMissingValue, this, &FieldWidget::slotDeleteMissingValue);
    connect(checkBox, &ZTcheckWidget::SetLastMissingValue, this, &FieldWidget::slotSetLastMissingValue);
    checkBox->isChoiceBox = true;
    checkBox->owner = this;
    choiceGroup->boxes.append(checkBox);
    checkBox->setGeometry(boxRect);
    checkBox->updateMarkPath();
    if (field) {
        const QString label = field->getCodeLabel(index + 1, false);
        checkBox->setAccessibleName(webLayout ? label
                                              : QStringLiteral("%1: %2").arg(field->getExpandedDescription(), label));
    }
}

void FieldWidget::setCheckGeometry(const QRect &box)
{
    if (!checkEditor)
        return;
    fieldRect = box;
    QRect editorRect;
    QRect frameRect;
    editorGeometry(box, editorRect, frameRect);
    setGeometry(frameRect);
    checkEditor->setGeometry(editorRect);
    checkEditor->updateMarkPath();
    if (field) {
        const QString label = field->getCodeLabel(1, false);
        checkEditor->setAccessibleName(webLayout ? label
                                                 : QStringLiteral("%1: %2").arg(field->getExpandedDescription(), label));
    }
}

void FieldWidget::setComboGeometry(const QRect &box)
{
    if (!comboEditor || !field)
        return;
    fieldRect = box;
    QRect editorRect;
    QRect frameRect;
    editorGeometry(box, editorRect, frameRect);
    setGeometry(frameRect);
    comboEditor->setGeometry(editorRect);
    const int w = comboEditor->width();
    const int h = comboEditor->height();
    QPainterPath arrow;
    arrow.moveTo(w - 3, h / 2 - 1);
    arrow.lineTo(w - 9, h / 2 - 1);
    arrow.lineTo(w - 6, h / 2 + 2);
    arrow.lineTo(w - 3, h / 2 - 1);
    const bool light = palette().color(QPalette::Window) != QColor(Qt::black);
    arrow.moveTo(w - 11, light ? 1 : 0);
    arrow.lineTo(w - 11, light ? h - 2 : h);
    comboEditor->arrowPath = arrow;
    QStringList labels;
    const FieldCodings codings = field->getCodings();
    const int count = codingCount(&codings);
    QString longest;
    for (int i = 0; i < count; ++i) {
        const QString label = field->getCodeLabel(i, true);
        labels << label;
        if (label.size() > longest.size())
            longest = label;
    }
    {
        const QSignalBlocker quiet(comboEditor);
        comboEditor->clear();
        comboEditor->addItems(labels);
    }
    comboEditor->view()->setMinimumWidth(QFontMetrics(comboEditor->font()).horizontalAdvance(longest) + 20);
    if (!webLayout)
        comboEditor->setAccessibleName(field->getExpandedDescription());
}

void FieldWidget::setLineGeometry(const QRect &box)
{
    if (!lineEditor)
        return;
    fieldRect = box;
    QRect editorRect;
    QRect frameRect;
    editorGeometry(box, editorRect, frameRect);
    const bool overlayWanted = widgetType == NumberLine || widgetType == DateLine || widgetType == TimeLine
        || (widgetType == StringLine && field && field->rects().size() > 1);
    if (overlayWanted && !lineEditor->formatOverlay && field) {
        auto *overlay = new ZTlineView(lineEditor);
        overlay->setFont(lineEditor->font());
        overlay->setGeometry(1, 1, editorRect.width() - 2, editorRect.height() - 2);
        overlay->setAutoFillBackground(true);
        overlay->formatText = field->getFormat();
        connect(lineEditor, &QLineEdit::textChanged, overlay, &QLabel::setText);
        lineEditor->formatOverlay = overlay;
    }
    const Plate *plate = field ? field->plate() : nullptr;
    if (field && field->getNumber(true) == 6 && plate && !plate->isECRF()) {
        frameRect = QRect(box.x(), frameRect.y(), box.width(), frameRect.height());
        editorRect = QRect(frameRect.x() + 2, editorRect.y(), frameRect.width() - 4, editorRect.height());
    }
    setGeometry(frameRect);
    lineEditor->setGeometry(editorRect);
    if (widgetType == DateLine && dateButton)
        dateButton->setGeometry(editorRect.x() + editorRect.width() + 4, editorRect.y(), editorRect.height(),
                                editorRect.height());
    if (field && !webLayout)
        lineEditor->setAccessibleName(field->getExpandedDescription());
}

void FieldWidget::setTextGeometry(const QRect &box)
{
    if (!textEditor)
        return;
    QRect editorRect;
    QRect frameRect;
    editorGeometry(box, editorRect, frameRect);
    if (webLayout) {
        const int lineHeight = QFontMetrics(textEditor->font()).lineSpacing();
        const int store = field ? int(field->getStore()) : 0;
        const int wanted = lineHeight * (store / 50 + 3);
        if (box.height() < wanted)
            textEditor->expandHeight = wanted;
        frameRect = QRect(box.x(), box.y(), frameRect.width(), box.height());
        editorRect = QRect(box.x(), box.y(), editorRect.width() - 1, box.height() - 1);
    }
    setGeometry(frameRect);
    textEditor->setGeometry(editorRect);
    if (webLayout) {
        textEditor->setMinimumHeight(editorRect.height());
        textEditor->setMaximumHeight(frameRect.height());
    }
    textEditor->boxRect = editorRect;
    textEditor->expandedRect = frameRect;
    fieldRect = frameRect;
    if (field && !webLayout)
        textEditor->setAccessibleName(field->getExpandedDescription());
}

void FieldWidget::setVasGeometry(const QRect &box)
{
    if (!vasEditor)
        return;
    fieldRect = box;
    QRect editorRect;
    QRect frameRect;
    editorGeometry(box, editorRect, frameRect);
    setGeometry(frameRect);
    vasEditor->setScaleGeometry(editorRect);
    if (field) {
        const QString prompt = field->getExpandedPrompt();
        vasEditor->setAccessibleName(prompt.isEmpty() ? field->getExpandedDescription() : prompt);
    }
}

bool FieldWidget::containsGlobalPoint(const QPoint &global) const
{
    if (lineEditor)
        return containsGlobal(lineEditor, lineEditor->size(), global);
    if (choiceGroup) {
        for (const ZTcheckWidget *box : std::as_const(choiceGroup->boxes)) {
            if (containsGlobal(box, box->size(), global))
                return true;
        }
        return false;
    }
    if (checkEditor)
        return containsGlobal(checkEditor, checkEditor->size(), global);
    if (comboEditor)
        return containsGlobal(comboEditor, comboEditor->size(), global);
    if (textEditor) {
        const QSize size = textEditor->hasFocus() ? textEditor->expandedRect.size() : textEditor->boxRect.size();
        return containsGlobal(textEditor, size, global);
    }
    return false;
}

void FieldWidget::clipTextToPage(int bottom)
{
    if (widgetType != TextBox || !textEditor)
        return;
    QRect &expanded = textEditor->expandedRect;
    if (expanded.bottom() <= bottom)
        return;
    textEditor->clippedToPage = true;
    expanded.setHeight(bottom - expanded.top());
    connect(textEditor->verticalScrollBar(), &QScrollBar::valueChanged, textEditor->viewport(),
            qOverload<>(&QWidget::update), Qt::UniqueConnection);
}

void FieldWidget::placeOnBox(const QRect &box)
{
    switch (widgetType) {
    case TextBox:
        setTextGeometry(box);
        break;
    case CheckBox:
        setCheckGeometry(box);
        break;
    case ComboBox:
        setComboGeometry(box);
        break;
    case Scale:
        setVasGeometry(box);
        break;
    case ChoiceBoxes:
        break;
    default:
        setLineGeometry(box);
        break;
    }
}
