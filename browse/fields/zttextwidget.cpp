#include "fields/zttextwidget.h"

#include "fields/fieldeditorkeys.h"
#include "fields/fieldfocus.h"
#include "fields/fieldtriggers.h"
#include "fields/fieldvaluerules.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/ztfocusstyle.h"
#include "model/field.h"
#include "records/displaycolors.h"
#include "records/valuefitting.h"
#include "widgets/zteditmenu.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

bool isArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

bool isNavigationKey(int key)
{
    return isArrowKey(key) || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp
        || key == Qt::Key_PageDown;
}

} // namespace

ZTtextWidget::ZTtextWidget(QWidget *parent, bool blinded)
    : QTextEdit(parent), FieldEditorMarks(blinded)
{
    setStyle(ZTfocusStyle::shared());
    setFrameStyle(QFrame::Plain | QFrame::NoFrame);
    setLineWidth(3);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAcceptRichText(false);
    setAutoFormatting(QTextEdit::AutoNone);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextOption option = document()->defaultTextOption();
    option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
    document()->setDefaultTextOption(option);
    document()->setDocumentMargin(1);
    const QColor background = displayColors().schemeBackground();
    for (QWidget *widget : {static_cast<QWidget *>(this), viewport()}) {
        QPalette shade = widget->palette();
        shade.setColor(QPalette::Window, background);
        shade.setColor(QPalette::Base, background);
        widget->setPalette(shade);
    }
    verticalScrollBar()->installEventFilter(this);
    connect(this, &QWidget::customContextMenuRequested, this, &ZTtextWidget::slotCustomContextMenuRequested);
    connect(this, &QTextEdit::textChanged, this, &ZTtextWidget::slotTextChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &ZTtextWidget::slotUpdateViewport);
}

bool ZTtextWidget::mayBeEdited() const
{
    if (owner && (owner->hasSystemFilledUse() || owner->isSignatureField() || owner->hasConstantValue()))
        return false;
    return !isReadOnly();
}

int ZTtextWidget::fixedLength() const
{
    const int index = int(formatTemplate.indexOf(QLatin1Char('^')));
    return index < 0 ? int(formatTemplate.size()) : index;
}

int ZTtextWidget::textLength() const
{
    return int(toPlainText().size());
}

bool ZTtextWidget::hasRoom() const
{
    // A field without a store width has no limit.
    return maxLength <= 0 || textLength() < maxLength;
}

bool ZTtextWidget::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress && handleKeyPress(static_cast<QKeyEvent *>(event)))
        return true;
    return QTextEdit::event(event);
}

bool ZTtextWidget::handleKeyPress(QKeyEvent *key)
{
    if (key->text().contains(QLatin1Char('|'))) {
        QApplication::beep();
        return true;
    }
    int direction = 0;
    if (moveKeyDirection(key, &direction)) {
        if (leaveCurrentField(direction))
            Q_EMIT MoveFocus(direction);
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        beepByMode(owner);
        if (!mayBeEdited())
            return true;
        rememberEntryText(owner);
        Q_EMIT DeleteMissingValue();
        if (formatTemplate.isEmpty())
            return false;
        QTextCursor cursor = textCursor();
        if (fixedLength() < cursor.position()) {
            selectionCut = true;
            return false;
        }
        cursor.clearSelection();
        setTextCursor(cursor);
        return true;
    }
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
        return false;
    default:
        return handleTypedKey(key);
    }
}

bool ZTtextWidget::handleTypedKey(QKeyEvent *key)
{
    switch (startTypedKey(*this, mayBeEdited(), key)) {
    case TypedKeyStart::Consumed:
        return true;
    case TypedKeyStart::MissingAsked:
        Q_EMIT SetLastMissingValue();
        return true;
    case TypedKeyStart::Editing:
        break;
    }
    const bool control = key->modifiers() & Qt::ControlModifier;
    if (!formatTemplate.isEmpty() && !isArrowKey(key->key())) {
        QTextCursor cursor = textCursor();
        const int fixed = fixedLength();
        if (cursor.hasSelection() && (cursor.selectionStart() < fixed || cursor.selectionEnd() < fixed))
            cursor.clearSelection();
        if (cursor.hasSelection())
            selectionCut = true;
        if (cursor.position() < fixed)
            cursor.setPosition(fixed);
        setTextCursor(cursor);
    }
    if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy))
        return false;
    if (key->matches(QKeySequence::Paste)) {
        const QString pasted = QApplication::clipboard()->text();
        if (isForbiddenFieldText(pasted)) {
            QApplication::beep();
            return true;
        }
        cutSelectionKeepingClipboard();
        if (maxLength > 0 && textLength() + pasted.size() > maxLength) {
            rememberEntryText(owner);
            insertLimited(pasted);
            return true;
        }
        return false;
    }
    if (hasRoom()) {
        rememberEntryText(owner);
        QTextEdit::event(key);
        if (autoAdvance() && owner && owner->modified && maxLength > 0 && int(owner->editorText().size()) >= maxLength
            && textCursor().position() >= maxLength && leaveCurrentField(1))
            Q_EMIT MoveFocus(1);
        return true;
    }
    if (isNavigationKey(key->key())) {
        QTextEdit::event(key);
        return true;
    }
    if (control)
        return false;
    // A full text takes a key only in place of a selection.
    const int before = textLength();
    cutSelectionKeepingClipboard();
    if (textLength() < before) {
        rememberEntryText(owner);
        QTextEdit::event(key);
    }
    return true;
}

void ZTtextWidget::cutSelectionKeepingClipboard()
{
    if (!textCursor().hasSelection())
        return;
    QClipboard *clipboard = QApplication::clipboard();
    const QString kept = clipboard->text();
    cut();
    clipboard->setText(kept);
}

void ZTtextWidget::insertLimited(const QString &text)
{
    const int room = maxLength > 0 ? qMax(0, maxLength - textLength()) : int(text.size());
    insertPlainText(text.left(room));
}

void ZTtextWidget::insertFromMimeData(const QMimeData *source)
{
    if (!source)
        return;
    const QString pasted = source->text();
    if (isForbiddenFieldText(pasted)) {
        QApplication::beep();
        return;
    }
    cutSelectionKeepingClipboard();
    insertLimited(pasted);
    QApplication::clipboard()->setText(pasted);
}

bool ZTtextWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == verticalScrollBar() && event->type() == QEvent::Show && owner
        && owner == currentFieldWidget() && owner->webLayout && expandHeight > 0)
        Q_EMIT ResizeHeight(hasFocus() ? expandHeight : 0);
    return QTextEdit::eventFilter(watched, event);
}

void ZTtextWidget::mousePressEvent(QMouseEvent *event)
{
    if (isBlindedHidden() || (owner && owner->displayMode == 2))
        return;
    if (owner != currentFieldWidget())
        setFocusTransitionState(0);
    setFieldSelectionHeld(false);
    if (!changeCurrentField(owner, 1, true))
        return;
    setExpanded(true);
    Q_EMIT MoveFocus(0);
    if (runEnterEditChecks(nullptr, true)) {
        setEntryCheckPending(false);
        QTextEdit::mousePressEvent(event);
    }
}

void ZTtextWidget::wheelEvent(QWheelEvent *event)
{
    QTextEdit::wheelEvent(event);
    slotUpdateViewport();
}

void ZTtextWidget::scrollContentsBy(int dx, int dy)
{
    QTextEdit::scrollContentsBy(dx, dy);
    slotUpdateViewport();
}

void ZTtextWidget::focusInEvent(QFocusEvent *event)
{
    if (event->reason() == Qt::PopupFocusReason) {
        QTextEdit::focusInEvent(event);
        return;
    }
    if (expandHeight > 0) {
        if (verticalScrollBar()->isVisible() || (owner && owner->keepExpanded))
            Q_EMIT ResizeHeight(expandHeight);
        else if (!hasFocus())
            Q_EMIT ResizeHeight(0);
    }
    setExpanded(true);
    repaint();
    QTextEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
    if (mayAnnounceFocus(event))
        Q_EMIT MoveFocus(0);
}

void ZTtextWidget::focusOutEvent(QFocusEvent *event)
{
    lastFocusOutReason = event->reason();
    if (expandHeight > 0 && !hasFocus())
        Q_EMIT ResizeHeight(0);
    if (owner && owner == currentFieldWidget()) {
        QTextEdit::focusOutEvent(event);
        return;
    }
    if (event->reason() != Qt::PopupFocusReason) {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        cursor.setPosition(0);
        setTextCursor(cursor);
        setExpanded(false);
    }
    repaint();
    QTextEdit::focusOutEvent(event);
    Q_EMIT RemoveFocus();
}

void ZTtextWidget::setExpanded(bool expand)
{
    const bool masked = owner && (owner->displayMode == 3 || owner->isMaskedBlinded());
    if (owner && owner->webLayout) {
        setVerticalScrollBarPolicy(masked ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        return;
    }
    const bool whole = expand && !masked;
    const QRect target = whole ? expandedRect : boxRect;
    if (target.isValid() && geometry() != target)
        setGeometry(target);
    if (whole)
        raise();
    if (clippedToPage)
        setVerticalScrollBarPolicy(whole ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QSize ZTtextWidget::sizeHint() const
{
    return expandedRect.size();
}

void ZTtextWidget::paintEvent(QPaintEvent *event)
{
    const bool hidden = owner && owner->isHiddenDrawing();
    const bool masked = owner && owner->isMaskedDrawing();
    if (!hidden)
        QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    const DisplayColors &colors = displayColors();
    const QRect r0 = viewport()->rect().adjusted(0, 0, -1, -1);
    if (hidden) {
        painter.fillRect(viewport()->rect(), colors.schemeBackground());
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Text));
    pen.setWidthF(1.3);
    painter.setPen(pen);
    const auto cover = [&](const QRect &area) {
        painter.fillRect(area, colors.schemeBackground());
        painter.fillRect(area, QBrush(Qt::gray, Qt::Dense5Pattern));
    };
    const bool focused = hasFocus() || lastFocusOutReason == Qt::PopupFocusReason
        || (owner && owner == highlightedFieldWidget());
    if (!focused) {
        if (masked)
            cover(r0.adjusted(1, 1, -1, -1));
        painter.drawRect(r0);
        if (!owner || !owner->webLayout) {
            if (boxRect.isValid() && geometry() != boxRect)
                setGeometry(boxRect);
        }
        return;
    }
    if (!owner || !owner->webLayout) {
        const QRect target = masked ? boxRect : expandedRect;
        if (target.isValid() && geometry() != target)
            setGeometry(target);
    }
    const QRect r1 = r0.adjusted(1, 1, -1, -1);
    const QRect r2 = r1.adjusted(1, 1, -1, -1);
    painter.drawRect(r0);
    painter.drawRect(r1);
    if (colors.isLightScheme() && pen.color() != QColor(Qt::black)) {
        QPen thin = pen;
        thin.setWidth(1);
        painter.setPen(thin);
        painter.drawRect(r1);
        painter.setPen(pen);
    }
    if (masked)
        cover(r2.adjusted(1, 1, -1, -1));
    painter.drawRect(r2);
}

void ZTtextWidget::setColorState(int state, bool repaintNow)
{
    colorState = state;
    const DisplayColors &colors = displayColors();
    const QColor text = colors.stateTextColor(state);
    for (QWidget *widget : {static_cast<QWidget *>(this), viewport()})
        widget->setPalette(colors.editorPalette(widget->palette(), colors.boxBackground(), text));
    {
        const QSignalBlocker quiet(this);
        setTextColor(text);
    }
    slotSetTextColor();
    if (repaintNow)
        repaint();
    else
        update();
}

void ZTtextWidget::setBlockMargins()
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setLeftMargin(1);
    block.setRightMargin(1);
    cursor.mergeBlockFormat(block);
}

void ZTtextWidget::slotSetTextColor()
{
    const bool wasBlocked = signalsBlocked();
    blockSignals(true);
    const int position = textCursor().position();
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat characters;
    characters.setForeground(palette().color(QPalette::Text));
    cursor.mergeCharFormat(characters);
    QTextBlockFormat block;
    block.setForeground(palette().color(QPalette::Text));
    block.setBackground(palette().window());
    block.setLeftMargin(1);
    block.setRightMargin(1);
    cursor.mergeBlockFormat(block);
    QTextCursor restored = textCursor();
    restored.clearSelection();
    restored.setPosition(hasFocus() ? qMin(position, textLength()) : 0);
    setTextCursor(restored);
    blockSignals(wasBlocked);
}

void ZTtextWidget::slotCustomContextMenuRequested()
{
    if (menu)
        menu->menu()->popup(QCursor::pos());
}

void ZTtextWidget::slotUpdateViewport()
{
    if (hasFocus() && owner && !owner->webLayout) {
        const QSizeF content = document()->size();
        if (content.width() > viewport()->width() || content.height() > viewport()->height()) {
            // Expanding twice makes the layout recompute the document's size.
            const QRect kept = expandedRect;
            expandedRect = kept.adjusted(0, 0, 0, 1);
            setExpanded(true);
            expandedRect = kept;
            setExpanded(true);
        }
    }
    viewport()->update();
}

void ZTtextWidget::slotTextChanged()
{
    if (fittedText.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.setPosition(cursor.position());
    setTextCursor(cursor);
}

void ZTtextWidget::slotCheckLength()
{
    // Line breaks are kept: the record writer carries them, and a typed text
    // may hold paragraphs.
    const QString text = toPlainText();
    const uint mapping = owner && owner->field && !text.isEmpty() ? owner->field->getMapping() : 0;
    const int position = textCursor().position();
    if (maxLength > 0 && text.size() > maxLength) {
        QString fitted = mapCase(text.left(maxLength), mapping);
        for (qsizetype i = 0; i < fitted.size() && i < formatTemplate.size(); ++i) {
            if (formatTemplate.at(i) != QLatin1Char('^'))
                fitted[i] = formatTemplate.at(i);
        }
        fittedText = fitted;
        {
            const QSignalBlocker quiet(this);
            clear();
        }
        insertPlainText(fittedText);
        setBlockMargins();
        QTextCursor cursor = textCursor();
        cursor.setPosition(qMin(maxLength, qMin(position, textLength())));
        setTextCursor(cursor);
        QApplication::beep();
        selectionCut = false;
        return;
    }
    if (!owner) {
        selectionCut = false;
        return;
    }
    fittedText = text;
    bool restored = false;
    if (mapping != 0 || !formatTemplate.isEmpty()) {
        QString fitted = mapCase(text, mapping);
        if (!formatTemplate.isEmpty() && !owner->isMarkedMissing()) {
            const QString beginning = formatTemplate.left(fixedLength());
            if (fitted.size() <= beginning.size() && fitted != beginning) {
                fitted = beginning;
                restored = true;
            }
            for (qsizetype i = 0; i < fitted.size() && i < formatTemplate.size(); ++i) {
                if (formatTemplate.at(i) != QLatin1Char('^'))
                    fitted[i] = formatTemplate.at(i);
            }
        }
        fittedText = fitted;
        if (fitted != text) {
            {
                const QSignalBlocker quiet(this);
                setPlainText(fitted);
                setBlockMargins();
            }
            QTextCursor cursor = textCursor();
            cursor.setPosition(qMin(position, textLength()));
            setTextCursor(cursor);
        }
    }
    selectionCut = false;
    if (restored)
        Q_EMIT textChanged();
}

#include "moc_zttextwidget.cpp"
