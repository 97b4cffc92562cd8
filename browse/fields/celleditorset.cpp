#include "fields/celleditorset.h"

#include "fields/fieldwidget.h"
#include "fields/ztcombocell.h"
#include "fields/ztlinecell.h"
#include "fields/zttextcell.h"
#include "fields/ztvascell.h"
#include "model/field.h"
#include "model/plate.h"
#include "records/displaycolors.h"
#include "records/fielddata.h"

#include <QFontMetrics>

namespace {

const int kSizeToText = 0x200000;

bool isLineType(int type)
{
    return type == FieldWidget::NumberLine || type == FieldWidget::StringLine || type == FieldWidget::DateLine
        || type == FieldWidget::TimeLine;
}

QWidget *makeLineCell(CellEditorSet &set, QWidget *parent, int type, FieldData *data)
{
    set.widgetType = type;
    set.lineCell = new ZTlineCell(parent);
    set.lineCell->setFieldData(data);
    set.lineCell->setReadOnly(set.readOnly);
    if (data->field) {
        const QString format = data->field->getFormat();
        const int length = format.isEmpty() ? data->field->getDisplay() : int(format.size());
        const QChar sample = type == FieldWidget::StringLine ? QLatin1Char('D') : QLatin1Char('0');
        set.lineCell->setMinimumWidth(length * QFontMetrics(set.lineCell->font()).horizontalAdvance(sample));
    }
    return set.lineCell;
}

QWidget *makeScaleCell(CellEditorSet &set, QWidget *parent, FieldData *data)
{
    set.widgetType = FieldWidget::Scale;
    set.vasCell = new ZTvasCell(parent);
    set.vasCell->data = data;
    set.vasCell->colorState = data->colorState;
    applyCellColors(set.vasCell, data->colorState);
    set.vasCell->editable = !set.readOnly;
    return set.vasCell;
}

QWidget *makeComboCell(CellEditorSet &set, QWidget *parent, int type, FieldData *data)
{
    set.widgetType = type;
    set.comboCell = new ZTcomboCell(parent);
    set.comboCell->data = data;
    set.comboCell->colorState = data->colorState;
    set.comboCell->setEditable(!set.readOnly);
    if (data->field) {
        const QSignalBlocker quiet(set.comboCell);
        const FieldCodings codings = data->field->getCodings();
        for (int i = 0; i < codingCount(&codings); ++i) {
            const QString code = QString::number(quint16(data->field->getBoxCode(i)));
            const QString label = data->field->getCodeLabel(i, false);
            set.comboCell->addItem(code + QStringLiteral(": ") + (label.isEmpty() ? code : label));
        }
        set.comboCell->setMinimumWidth(set.comboCell->sizeHint().width());
    }
    return set.comboCell;
}

// The widths of the reason text and of the query texts of the pseudo plates.
bool pseudoTextSize(const FieldData *data, int *store, int *line)
{
    const int plate = data->plate ? data->plate->number() : 0;
    const int number = data->number;
    *line = 40;
    if ((plate == 510 && number == 9) || (plate == 511 && (number == 11 || number == 16 || number == 17))) {
        *store = 500;
        return true;
    }
    if (plate == 511 && (number == 12 || number == 13)) {
        *store = 150;
        return true;
    }
    return false;
}

QWidget *makeTextCell(CellEditorSet &set, QWidget *parent, FieldData *data)
{
    set.widgetType = FieldWidget::TextBox;
    set.textCell = new ZTtextCell(parent);
    set.textCell->setFieldData(data);
    set.textCell->setReadOnly(set.readOnly);
    int store = 0;
    int line = 0;
    bool known = false;
    if (data->field && data->field->getStore() > 0 && data->field->getDisplay() > 0) {
        store = int(data->field->getStore());
        line = data->field->getDisplay();
        known = true;
    } else if (!data->field) {
        known = pseudoTextSize(data, &store, &line);
    }
    if (!known || !(set.options & kSizeToText)) {
        set.textCell->setMinimumSize(40, 24);
        return set.textCell;
    }
    int lines = store / line;
    if (lines < 3)
        lines = 2;
    lines = qMin(lines, 5);
    const int characterWidth = QFontMetrics(set.textCell->font()).horizontalAdvance(QLatin1Char('D'));
    set.textCell->setMinimumSize(line * characterWidth, lines * 28);
    return set.textCell;
}

} // namespace

void applyCellColors(QWidget *cell, int state)
{
    const QColor background = state == 0 ? QColor(Qt::white) : displayColors().stateColor(state);
    QPalette shade = cell->palette();
    shade.setColor(QPalette::Base, background);
    shade.setColor(QPalette::Window, background);
    shade.setColor(QPalette::Highlight, QColor(Qt::lightGray));
    cell->setPalette(shade);
}

bool isFixedCellValue(const FieldData *data)
{
    return data && (data->isESignatureField() || data->hasConstantValue());
}

QWidget *createCellEditor(CellEditorSet &set, QWidget *parent, int widgetType, FieldData *data)
{
    set.widgetType = -1;
    set.comboCell = nullptr;
    set.lineCell = nullptr;
    set.textCell = nullptr;
    set.vasCell = nullptr;
    set.data = data;
    if (!data)
        return nullptr;
    data->readOnly = set.readOnly;
    if (!data->missingCode.isEmpty())
        return nullptr;
    int type = widgetType;
    if (data->listFlag && !isLineType(type) && type != FieldWidget::TextBox)
        type = FieldWidget::NumberLine;
    if (isLineType(type))
        return makeLineCell(set, parent, type, data);
    switch (type) {
    case FieldWidget::Scale:
        return makeScaleCell(set, parent, data);
    case FieldWidget::ChoiceBoxes:
    case FieldWidget::CheckBox:
        return makeComboCell(set, parent, type, data);
    case FieldWidget::TextBox:
        return makeTextCell(set, parent, data);
    default:
        return nullptr;
    }
}

bool CellEditorSet::setValue(int type, const QString &text)
{
    if (!data || type != widgetType)
        return false;
    if (data->listFlag && !isLineType(type) && type != FieldWidget::TextBox) {
        if (!lineCell)
            return false;
        const QSignalBlocker quiet(lineCell);
        lineCell->setText(text);
        return true;
    }
    if (isLineType(type) && lineCell) {
        const QSignalBlocker quiet(lineCell);
        lineCell->setText(text);
        return true;
    }
    if (type == FieldWidget::Scale && vasCell) {
        const QSignalBlocker quiet(vasCell);
        vasCell->setValueText(text);
        return true;
    }
    if ((type == FieldWidget::ChoiceBoxes || type == FieldWidget::CheckBox) && comboCell) {
        const int code = text.toInt();
        for (int i = 0; i < comboCell->count(); ++i) {
            if (comboCell->itemText(i).section(QLatin1Char(':'), 0, 0).toInt() == code) {
                const QSignalBlocker quiet(comboCell);
                comboCell->setCurrentIndex(i);
                comboCell->keptIndex = i;
                return true;
            }
        }
        return false;
    }
    if (type == FieldWidget::TextBox && textCell) {
        const QSignalBlocker quiet(textCell);
        textCell->setPlainText(text);
        return true;
    }
    return false;
}
