#include "fields/fieldwidget.h"

#include "fields/choicegroup.h"
#include "fields/fieldpagecanvas.h"
#include "fields/fieldwidgetstate.h"
#include "fields/ztcheckwidget.h"
#include "fields/ztcombowidget.h"
#include "fields/ztframewidget.h"
#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "fields/ztvaswidget.h"
#include "base/dateconverter.h"
#include "model/fieldcodings.h"
#include "model/field.h"
#include "records/displaycolors.h"
#include "widgets/mesgform.h"
#include "widgets/sharedlook.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

// A small calendar sheet for the date button.
QPixmap calendarPicture()
{
    QPixmap picture(20, 18);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(2.5, 3.5, 15, 13));
    painter.fillRect(QRectF(3, 4, 14, 3), QColor(200, 60, 50));
    painter.setPen(QColor(120, 120, 120));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            painter.drawPoint(QPointF(5 + 3 * column, 9.5 + 2.5 * row));
    }
    painter.setPen(QColor(60, 60, 60));
    painter.drawLine(QPointF(6, 2), QPointF(6, 5));
    painter.drawLine(QPointF(14, 2), QPointF(14, 5));
    return picture;
}

const char kDateButtonSheet[] =
    "QToolButton { background: transparent; border: 1px outset #6E6E6E; border-radius: 2px; padding: 1px; }"
    "QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #CCCCCC, stop:0.5 #A8A8A8,"
    " stop:1.0 #F2F2F2); border: 1px outset #6E6E6E; border-radius: 2px; }"
    "QToolButton:pressed, QToolButton:checked { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 #757575, stop:0.5 #A8A8A8, stop:1.0 #F2F2F2); border: 1px outset #6E6E6E; border-radius: 2px; }";

} // namespace

FieldWidget::FieldWidget(int type, QWidget *page, const QString &name, bool web)
    : QWidget(page), widgetType(type), webLayout(web)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    applySchemePalette(this);
    buildEditor(name);
}

FieldWidget::~FieldWidget()
{
    delete choiceGroup;
}

void FieldWidget::applySchemePalette(QWidget *widget) const
{
    const QColor background = displayColors().schemeBackground();
    QPalette shade = widget->palette();
    shade.setColor(QPalette::Window, background);
    shade.setColor(QPalette::Base, background);
    widget->setPalette(shade);
}

void FieldWidget::buildEditor(const QString &name)
{
    QWidget *page = parentWidget();
    switch (widgetType) {
    case Scale:
        vasEditor = new ZTvasWidget(page, false);
        vasEditor->setObjectName(name);
        vasEditor->owner = this;
        applySchemePalette(vasEditor);
        connect(vasEditor, &ZTvasWidget::ValueChanged, this, &FieldWidget::slotValueChanged);
        connect(vasEditor, &ZTvasWidget::MoveFocus, this, &FieldWidget::slotMoveFocus);
        connect(vasEditor, &ZTvasWidget::RemoveFocus, this, &FieldWidget::slotRemoveFocus);
        connect(vasEditor, &ZTvasWidget::DrawFocus, this, &FieldWidget::slotDrawFocus);
        connect(vasEditor, &ZTvasWidget::DeleteMissingValue, this, &FieldWidget::slotDeleteMissingValue);
        connect(vasEditor, &ZTvasWidget::SetLastMissingValue, this, &FieldWidget::slotSetLastMissingValue);
        return;
    case ChoiceBoxes:
        choiceGroup = new ChoiceGroup(this);
        return;
    case CheckBox:
        checkEditor = new ZTcheckWidget(page, 0, false);
        checkEditor->setObjectName(name);
        checkEditor->owner = this;
        applySchemePalette(checkEditor);
        connect(checkEditor, &QCheckBox::toggled, this, &FieldWidget::slotCheckToggled);
        connect(checkEditor, &ZTcheckWidget::MoveFocus, this, &FieldWidget::slotMoveFocus);
        connect(checkEditor, &ZTcheckWidget::DrawFocus, this, &FieldWidget::slotDrawFocus);
        connect(checkEditor, &ZTcheckWidget::RemoveFocus, this, &FieldWidget::slotRemoveFocus);
        connect(checkEditor, &ZTcheckWidget::DeleteMissingValue, this, &FieldWidget::slotDeleteMissingValue);
        connect(checkEditor, &ZTcheckWidget::SetLastMissingValue, this, &FieldWidget::slotSetLastMissingValue);
        return;
    case TextBox:
        textEditor = new ZTtextWidget(page, false);
        textEditor->setObjectName(name);
        textEditor->owner = this;
        textEditor->setFont(fixedPitchFont());
        connect(textEditor, &QTextEdit::textChanged, this, &FieldWidget::slotValueChanged);
        connect(textEditor, &ZTtextWidget::MoveFocus, this, &FieldWidget::MoveFocus);
        connect(textEditor, &ZTtextWidget::RemoveFocus, this, &FieldWidget::slotRemoveFocus);
        connect(textEditor, &ZTtextWidget::DeleteMissingValue, this, &FieldWidget::slotDeleteMissingValue);
        connect(textEditor, &ZTtextWidget::SetLastMissingValue, this, &FieldWidget::slotSetLastMissingValue);
        if (webLayout)
            connect(textEditor, &ZTtextWidget::ResizeHeight, this, &FieldWidget::ResizeHeight);
        return;
    case ComboBox: {
        comboEditor = new ZTcomboWidget(page, false);
        comboEditor->setObjectName(name);
        comboEditor->owner = this;
        applySchemePalette(comboEditor);
        const QColor text = displayColors().isLightScheme() ? QColor(Qt::black) : QColor(Qt::white);
        QPalette shade = comboEditor->palette();
        shade.setColor(QPalette::WindowText, text);
        shade.setColor(QPalette::ButtonText, text);
        shade.setColor(QPalette::Text, text);
        comboEditor->setPalette(shade);
        connect(comboEditor, &QComboBox::currentIndexChanged, this, &FieldWidget::slotValueChanged);
        connect(comboEditor, &ZTcomboWidget::DrawFocus, this, &FieldWidget::slotDrawFocus);
        connect(comboEditor, &ZTcomboWidget::MoveFocus, this, &FieldWidget::slotMoveFocus);
        connect(comboEditor, &ZTcomboWidget::RemoveFocus, this, &FieldWidget::slotRemoveFocus);
        connect(comboEditor, &ZTcomboWidget::DeleteMissingValue, this, &FieldWidget::slotDeleteMissingValue);
        connect(comboEditor, &ZTcomboWidget::SetLastMissingValue, this, &FieldWidget::slotSetLastMissingValue);
        return;
    }
    default:
        lineEditor = new ZTlineWidget(page, false);
        lineEditor->setObjectName(name);
        lineEditor->owner = this;
        lineEditor->setFont(fixedPitchFont());
        applySchemePalette(lineEditor);
        connect(lineEditor, &QLineEdit::textChanged, this, &FieldWidget::slotValueChanged);
        connect(lineEditor, &ZTlineWidget::MoveFocus, this, &FieldWidget::slotMoveFocus);
        connect(lineEditor, &ZTlineWidget::RemoveFocus, this, &FieldWidget::slotRemoveFocus);
        connect(lineEditor, &ZTlineWidget::DeleteMissingValue, this, &FieldWidget::slotDeleteMissingValue);
        connect(lineEditor, &ZTlineWidget::SetLastMissingValue, this, &FieldWidget::slotSetLastMissingValue);
        if (widgetType == DateLine)
            buildDateButton(name);
        return;
    }
}

void FieldWidget::buildDateButton(const QString &name)
{
    dateButton = new QToolButton(parentWidget());
    dateButton->setObjectName(name + QStringLiteral("_date"));
    dateButton->setIconSize(QSize(20, 18));
    dateButton->setIcon(QIcon(calendarPicture()));
    dateButton->setFocusPolicy(Qt::NoFocus);
    dateButton->setStyleSheet(QString::fromLatin1(kDateButtonSheet));
    dateButton->hide();
    connect(dateButton, &QToolButton::clicked, this, &FieldWidget::slotSelectDate);
}

QList<QWidget *> FieldWidget::editors() const
{
    QList<QWidget *> list;
    if (lineEditor)
        list << lineEditor;
    if (textEditor)
        list << textEditor;
    if (checkEditor)
        list << checkEditor;
    if (comboEditor)
        list << comboEditor;
    if (vasEditor)
        list << vasEditor;
    if (choiceGroup) {
        for (ZTcheckWidget *box : std::as_const(choiceGroup->boxes))
            list << box;
    }
    return list;
}

// ---- slots ---------------------------------------------------------------------------

void FieldWidget::slotCheckToggled(bool)
{
    markChanged();
}

void FieldWidget::slotChoiceToggled(int idx, bool on)
{
    selectedChoice = on ? idx : 0;
    if (on && choiceGroup) {
        for (ZTcheckWidget *box : std::as_const(choiceGroup->boxes)) {
            if (box->boxIndex != idx && box->isChecked()) {
                const QSignalBlocker quiet(box);
                box->setChecked(false);
                box->update();
            }
        }
    }
    markChanged();
}

void FieldWidget::slotValueChanged()
{
    markChanged();
}

void FieldWidget::slotDeleteMissingValue()
{
    if (!mayBeChangedByUser() || isMaskedBlinded() || accessLevel < 2)
        return;
    if (displayMode != 1 && displayMode < 5)
        return;
    if (!missingCode.isEmpty())
        Q_EMIT DeleteMissingValue();
}

void FieldWidget::slotSetLastMissingValue()
{
    if (isKeyField())
        return;
    const QString code = lastMissingValueCode();
    QString message;
    if (code.isEmpty())
        message += tr("Missing value code not set.");
    if (field && field->isEssential())
        message += tr("<br>Can not mark essential field missing.");
    if (!message.isEmpty()) {
        MesgForm dialog(window());
        dialog.setWindowTitle(QStringLiteral("ZTbrowse") + tr(" - Set Field Missing"));
        dialog.setMessage(message, true);
        dialog.exec();
        return;
    }
    if (code != missingCode)
        Q_EMIT SetLastMissingValue(code);
}

void FieldWidget::slotDrawFocus()
{
    update();
}

void FieldWidget::slotRemoveFocus()
{
    update();
}

void FieldWidget::slotMoveFocus(int direction)
{
    Q_EMIT MoveFocus(direction);
    repaint();
}

void FieldWidget::slotSelectDate()
{
    QMenu *popup = calendarMenu();
    QCalendarWidget *calendar = calendarWidget();
    if (widgetType != DateLine || !dateButton || !popup || !calendar)
        return;
    QDate date = QDate::currentDate();
    if (field) {
        DateConverter converter;
        const int day = converter.julianDay(value(), field->getFormat(), int(field->getYearCutoff()),
                                            int(field->getDateRounding()));
        if (day > 0) {
            const QDate picked = QDate::fromJulianDay(day + 1);
            if (picked.isValid())
                date = picked;
        }
    }
    calendar->setSelectedDate(date);
    const QPoint below(-(calendar->sizeHint().width() - dateButton->width()) / 2, dateButton->height() + 2);
    popup->exec(dateButton->mapToGlobal(below));
}

// ---- the focus frame -----------------------------------------------------------------

void FieldWidget::paintChoiceFocus()
{
    FieldPageCanvas *canvas = currentDataWidget();
    QWidget *focused = canvas ? canvas->focusedEditor() : nullptr;
    ZTcheckWidget *shown = nullptr;
    if (focused && focused->objectName() == objectName())
        shown = qobject_cast<ZTcheckWidget *>(focused);
    if (!shown)
        shown = qobject_cast<ZTcheckWidget *>(editorWidget());
    int index = shown ? int(choiceGroup->boxes.indexOf(shown)) : -1;
    if (index < 0)
        index = selectedChoice;
    const auto eraseOthers = [this](int except) {
        for (int i = 1; i < choiceGroup->boxes.size(); ++i) {
            ZTcheckWidget *box = choiceGroup->boxes.at(i);
            if (i != except && box->frame && !box->hasFocus())
                box->frame->slotEraseFrame();
        }
    };
    ZTcheckWidget *box = choiceGroup->box(index);
    if (index > 0 && box) {
        if (box->hasFocus())
            box->syncFrameColor();
        if (choiceGroup->hasFocus()) {
            eraseOthers(index);
            return;
        }
        if (this == highlightedFieldWidget()) {
            box->syncFrameColor();
            return;
        }
        eraseOthers(-1);
        return;
    }
    eraseOthers(-1);
}

void FieldWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QWidget *editor = editorWidget();
    if (widgetType == ChoiceBoxes && choiceGroup) {
        paintChoiceFocus();
        const ZTcheckWidget *first = choiceGroup->box(0);
        const bool anyFocus = choiceGroup->hasFocus();
        if (anyFocus && !(first && first->hasFocus()))
            return;
        if (!anyFocus && this != highlightedFieldWidget())
            return;
        editor = const_cast<ZTcheckWidget *>(first);
    }
    const bool focused = (editor && editor->hasFocus()) || this == highlightedFieldWidget();
    if (widgetType == TextBox) {
        if (textEditor && !textEditor->hasFocus())
            textEditor->setExpanded(this == highlightedFieldWidget());
        return;
    }
    if (!focused || !editor)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(editor->palette().color(QPalette::Text));
    QRectF frame = QRectF(rect()).adjusted(0, 0, -1, -1);
    if (widgetType == ComboBox)
        frame.adjust(2, 2, -2, -2);
    if (lineEditor)
        frame = QRectF(frame.x() + 1, frame.y() + 1, lineEditor->width() + 2, frame.height() - 2);
    painter.drawRect(frame);
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    if (widgetType == Scale)
        painter.drawRect(frame.adjusted(2, 2, -2, -2));
}

int codingCount(const FieldCodings *codings)
{
    return codings ? codings->count() : 0;
}

#include "moc_fieldwidget.cpp"
