// The web-style page of an eCRF plate: section bars that open and close
// sections, one row per field, tables for the fields of a table definition,
// the rows of groups numbered, and the page height kept up to date.
#include "recordview/datawidget.h"

#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/webcell.h"
#include "fields/webfield.h"
#include "fields/webframe.h"
#include "fields/webscreen.h"
#include "fields/webtable.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/table.h"
#include "model/tablemap.h"

#include <QColor>
#include <QSet>
#include <QVBoxLayout>

namespace {

Table *validTableOf(Plate *plate, int fieldNumber)
{
    for (Table *table : plate->tables()) {
        if (table->isValid() && table->fields().contains(fieldNumber))
            return table;
    }
    return nullptr;
}

WebTable *buildWebTable(Table *definition, Plate *plate, WebFrame *frame)
{
    auto *table = new WebTable(definition, plate, frame);
    table->configureFrom(definition);
    frame->addWidget(table);
    return table;
}

} // namespace

void DataWidget::buildWebLayout(bool readOnly)
{
    const QList<Field *> fields = m_plate->getFields();
    m_webLayout = new QVBoxLayout(this);
    sectionNames = m_plate->getScreenBreaks(true);
    setMouseTracking(true);
    setToolTip(m_plate->getHelp(true));
    m_webLayout->setSpacing(0);
    m_webLayout->setContentsMargins(12, 52, 0, 12);
    m_webLayout->setObjectName(QStringLiteral("m_vLyt"));
    currentIndex = 0;
    currentEditor = nullptr;
    webLayout = true;
    const bool wide = m_plate->isLandscape();
    const bool sections = sectionNames.size() > 1
        || (sectionNames.size() == 1 && sectionNames.first() != QLatin1String("Main Screen"));

    // The rows the groups are numbered over: a table's first cell stands for the table.
    QList<WebField *> numberedRows;
    WebFrame *frame = nullptr;
    Table *lastTable = nullptr;
    WebTable *lastWebTable = nullptr;
    const auto addFrame = [&](WebScreen *bar) {
        frame = new WebFrame(bar, this);
        frame->screenCount = int(qMax<qsizetype>(1, sectionNames.size()));
        frame->setWide(wide);
        if (bar)
            bar->setFrame(frame);
        m_webLayout->addWidget(frame);
        webFrames << frame;
        connect(this, qOverload<FieldWidget *>(&DataWidget::ValueChanged), frame, &WebFrame::slotValueChanged);
    };
    for (int i = 0; i < fields.size(); ++i) {
        Field *field = fields.at(i);
        const int number = field->getNumber(true);
        int key = number + 1;
        if (i == 0 && number == 6 && !sectionNames.contains(7))
            key = 6;
        if (sections && sectionNames.contains(key) && !sectionNames.value(key).isEmpty()) {
            auto *bar = new WebScreen(key, sectionNames.value(key), this);
            bar->setWide(wide);
            m_webLayout->addWidget(bar);
            connect(bar, &WebScreen::ShowScreen, this, &DataWidget::slotShowScreen);
            addFrame(bar);
        }
        if (!frame)
            addFrame(nullptr);
        WebField *row = nullptr;
        if (Table *definition = validTableOf(m_plate.data(), number)) {
            if (definition != lastTable) {
                lastTable = definition;
                lastWebTable = buildWebTable(definition, m_plate.data(), frame);
                webTables << lastWebTable;
            }
            row = new WebCell(&numberedRows, &rowGroups, m_plate.data(), field, frame,
                              lastWebTable->columnWidthOf(number), lastWebTable->showLabelOf(number));
            frame->addField(row);
            lastWebTable->placeField(number, row, number == definition->lastFieldNumber());
        } else {
            row = new WebField(&numberedRows, &rowGroups, m_plate.data(), field, frame);
            frame->addField(row);
        }
        webRows << row;
        if (!row->cell || row->table()->firstField() == row)
            numberedRows << row;
        if (!row->fieldWidget)
            continue;
        row->fieldWidget->setUnblinded(revealBlinded);
        m_fields << row->fieldWidget;
        connect(row, &WebField::VisibleChanged, this, &DataWidget::slotWebFieldVisibleChanged);
    }
    setFixedWidth(wide ? 1124 : 884);
    m_webLayout->addStretch(1);
    for (FieldWidget *widget : std::as_const(m_fields))
        connectFieldWidget(widget);
    numberWebRows();
    for (FieldWidget *widget : std::as_const(m_fields)) {
        widget->setAccessLevel(0);
        widget->resetValue(true, true);
        if (!readOnly)
            widget->setAccessLevel(2);
    }
    layoutWebFrames();
    setRecord(m_record.data(), readOnly, true);
}

void DataWidget::layoutWebFrames()
{
    int y = 52;
    int bottom = y;
    for (WebFrame *frame : std::as_const(webFrames)) {
        int next = y;
        bottom = frame->layoutFieldRects(12, y, &next);
        y = next;
    }
    pageHeight = bottom + 12;
    const int width = m_plate && m_plate->isLandscape() ? 1124 : 884;
    if (parentWidget())
        parentWidget()->resize(width, pageHeight);
    setFixedSize(width, qMax(pageHeight, 200));
}

void DataWidget::numberWebRows()
{
    QList<WebField *> numbered;
    for (WebField *row : std::as_const(webRows)) {
        if (!row->cell || row->table()->firstField() == row)
            numbered << row;
    }
    resetFieldGroupMembers(&rowGroups);
    numberFieldGroups(numbered, &rowGroups);
    for (WebFrame *frame : std::as_const(webFrames)) {
        if (!frame->shown) {
            frame->setShown(true);
            if (frame->screen())
                frame->screen()->update();
        }
    }
}

void DataWidget::slotShowScreen(int id, bool is_show)
{
    for (WebFrame *frame : std::as_const(webFrames)) {
        const int frameId = frame->screen() ? frame->screen()->id : 0;
        if (frameId != id)
            continue;
        setUpdatesEnabled(false);
        frame->setShown(is_show);
        slotWebFieldVisibleChanged();
        setUpdatesEnabled(true);
        return;
    }
}

void DataWidget::slotWebFieldSelected()
{
    if (!webLayout)
        return;
    FieldWidget *current = currentFieldWidget();
    for (WebField *row : std::as_const(webRows)) {
        if (row->fieldWidget != current)
            continue;
        auto *frame = qobject_cast<WebFrame *>(row->parentWidget());
        if (frame && !frame->shown) {
            frame->setShown(true);
            if (frame->screen())
                frame->screen()->update();
            slotWebFieldVisibleChanged();
        }
        return;
    }
}

void DataWidget::renumberVisibleRows()
{
    int number = 0;
    int lastGroup = -1;
    for (int i = 0; i < webRows.size(); ++i) {
        WebField *row = webRows.at(i);
        FieldWidget *widget = row->fieldWidget;
        if (!widget || widget->isHidden() || !widget->isInputEnabled())
            continue;
        const int group = row->group() ? row->group()->key : -1 - i;
        if (number == 0 || group != lastGroup)
            ++number;
        lastGroup = group;
        WebField *target = row;
        if (row->cell && row->table()) {
            target = row->table()->firstField();
            while (i + 1 < webRows.size() && webRows.at(i + 1)->table() == row->table())
                ++i;
        }
        if (target)
            target->setRowNumber(number);
    }
}

void DataWidget::slotWebFieldVisibleChanged()
{
    if (!webLayout)
        return;
    if (!webTables.isEmpty())
        renumberVisibleRows();
    for (WebTable *table : std::as_const(webTables))
        table->refreshNumbering();
    for (WebField *row : std::as_const(webRows))
        row->updateColors();
    layoutWebFrames();
}

void DataWidget::slotLanguageChanged()
{
    if (!webLayout || !m_plate)
        return;
    sectionNames = m_plate->getScreenBreaks(true);
    for (WebFrame *frame : std::as_const(webFrames)) {
        WebScreen *bar = frame->screen();
        if (bar && sectionNames.contains(bar->id)) {
            bar->title = sectionNames.value(bar->id);
            bar->update();
        }
    }
    for (WebField *row : std::as_const(webRows))
        row->refreshTexts();
    for (WebTable *table : std::as_const(webTables))
        table->retranslate();
}

QWidget *DataWidget::webCellOf(FieldWidget *widget) const
{
    for (WebField *row : webRows) {
        if (row->fieldWidget == widget)
            return row;
    }
    return nullptr;
}
