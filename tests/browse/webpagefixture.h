#pragma once

#include "fields/fieldgroup.h"
#include "fields/fieldpagecanvas.h"
#include "fields/fieldwidget.h"
#include "fields/webcell.h"
#include "fields/webfield.h"
#include "fields/webframe.h"
#include "fields/webscreen.h"
#include "fields/webtable.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "model/table.h"
#include "model/tablemap.h"
#include "testdata.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>

// The web-style page of one plate, built the way the record view's page canvas
// builds it: a bar and a body per screen (one body without bar for a plate
// without screens), one row per field, a grid per eCRF table, the groups
// numbered, the rows coloured and the field rectangles laid out.
class WebTestPage : public QWidget, public FieldPageCanvas
{
public:
    explicit WebTestPage(Plate *plate) : m_plate(plate)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setSpacing(0);
        layout->setContentsMargins(12, 52, 0, 12);
        buildSections(layout);
        for (Field *field : plate->getFields())
            addRow(field);
        layout->addStretch(1);
        for (WebFrame *body : std::as_const(bodies)) {
            if (!body->shown)
                body->setShown(true);
        }
        renumber();
    }

    ~WebTestPage() override { clearFieldGroups(&groups); }

    QWidget *canvasWidget() override { return this; }
    int pageMode() const override { return 0; }
    QWidget *focusedEditor() const override { return QApplication::focusWidget(); }
    int fieldWidgetCount() const override { return int(fields.size()); }
    FieldWidget *fieldWidgetAt(int index) const override { return fields.value(index, nullptr); }
    void markDoubleEntryDone(FieldWidget *) override {}
    void takePendingChange(FieldWidget *widget, bool, bool emitField) override
    {
        if (emitField)
            Q_EMIT widget->ValueChanged(widget);
    }

    // The groups numbered down the page from all their rows, the rows and
    // tables coloured, the rectangles laid out; returns the page's height.
    int renumber()
    {
        resetFieldGroupMembers(&groups);
        numberFieldGroups(numberedRows, &groups);
        return recolour();
    }

    // After a row's visibility changed: the row has numbered the groups itself.
    int recolour()
    {
        for (WebTable *table : std::as_const(tables))
            table->refreshNumbering();
        for (WebField *row : std::as_const(rows))
            row->updateColors();
        return relayout();
    }

    int relayout()
    {
        int y = 52;
        int bottom = y;
        for (WebFrame *body : std::as_const(bodies)) {
            int next = y;
            bottom = body->layoutFieldRects(12, y, &next);
            y = next;
        }
        pageHeight = bottom + 12;
        setFixedSize(m_plate->isLandscape() ? 1124 : 884, qMax(pageHeight, 200));
        return pageHeight;
    }

    WebField *rowOf(int fieldNumber) const
    {
        for (WebField *row : rows) {
            if (row->fieldNumber() == fieldNumber)
                return row;
        }
        return nullptr;
    }

    FieldWidget *widgetOf(int fieldNumber) const
    {
        WebField *row = rowOf(fieldNumber);
        return row ? row->fieldWidget : nullptr;
    }

    QList<WebScreen *> bars;
    QList<WebFrame *> bodies;
    QList<WebField *> rows;
    // The rows the groups are numbered over: a table's cells but its first left out.
    QList<WebField *> numberedRows;
    QList<WebTable *> tables;
    QList<FieldWidget *> fields;
    FieldGroupRegistry groups;
    int pageHeight = 0;

private:
    void buildSections(QVBoxLayout *layout)
    {
        const QMap<int, QString> breaks = m_plate->getScreenBreaks(true);
        const QList<Field *> plateFields = m_plate->getFields();
        const int first = plateFields.isEmpty() ? 0 : plateFields.first()->getNumber(true);
        QMap<int, QString> screens;
        if (!breaks.isEmpty() && breaks.firstKey() > first)
            screens.insert(first, QStringLiteral("Main Screen"));
        screens.insert(breaks);
        const bool withBars = !(screens.isEmpty()
                                || (screens.size() == 1 && screens.first() == QLatin1String("Main Screen")));
        if (!withBars) {
            auto *body = new WebFrame(nullptr, this);
            body->setWide(m_plate->isLandscape());
            layout->addWidget(body);
            bodies << body;
            m_firstNumbers << first;
            return;
        }
        int id = 0;
        for (auto it = screens.cbegin(); it != screens.cend(); ++it, ++id) {
            auto *bar = new WebScreen(id, it.value(), this);
            auto *body = new WebFrame(bar, this);
            bar->setFrame(body);
            body->screenCount = int(screens.size());
            bar->setWide(m_plate->isLandscape());
            body->setWide(m_plate->isLandscape());
            layout->addWidget(bar);
            layout->addWidget(body);
            QObject::connect(bar, &WebScreen::ShowScreen, this, [this](int screen, bool show) {
                bodies.at(screen)->setShown(show);
                relayout();
            });
            bars << bar;
            bodies << body;
            m_firstNumbers << it.key();
        }
    }

    WebFrame *bodyFor(int fieldNumber) const
    {
        int at = 0;
        for (int i = 0; i < m_firstNumbers.size(); ++i) {
            if (fieldNumber >= m_firstNumbers.at(i))
                at = i;
        }
        return bodies.at(at);
    }

    Table *tableOf(int fieldNumber) const
    {
        for (Table *table : m_plate->tables()) {
            if (table->isValid() && table->fields().contains(fieldNumber))
                return table;
        }
        return nullptr;
    }

    WebTable *buildTable(Table *definition, WebFrame *body)
    {
        auto *table = new WebTable(definition, m_plate, body);
        table->configureFrom(definition);
        body->addWidget(table);
        tables << table;
        return table;
    }

    void addRow(Field *field)
    {
        const int number = field->getNumber(true);
        WebFrame *body = bodyFor(number);
        WebField *row = nullptr;
        if (Table *definition = tableOf(number)) {
            if (definition != m_lastTable) {
                m_lastTable = definition;
                m_lastWebTable = buildTable(definition, body);
            }
            row = new WebCell(&numberedRows, &groups, m_plate, field, body, m_lastWebTable->columnWidthOf(number),
                              m_lastWebTable->showLabelOf(number));
            body->addField(row);
            m_lastWebTable->placeField(number, row, number == definition->lastFieldNumber());
        } else {
            row = new WebField(&numberedRows, &groups, m_plate, field, body);
            body->addField(row);
        }
        rows << row;
        // A table counts as one item of the page: its first cell stands for it.
        if (!row->cell || row->table()->firstField() == row)
            numberedRows << row;
        if (!row->fieldWidget)
            return;
        fields << row->fieldWidget;
        QObject::connect(row->fieldWidget, &FieldWidget::ValueChanged, this, [this](FieldWidget *w) {
            for (WebFrame *body : std::as_const(bodies))
                body->slotValueChanged(w);
        });
        QObject::connect(row, &WebField::VisibleChanged, this, [this] { recolour(); });
    }

    Plate *m_plate = nullptr;
    QList<int> m_firstNumbers;
    Table *m_lastTable = nullptr;
    WebTable *m_lastWebTable = nullptr;
};

// The demo study's setup as a JSON object, to be read as it is or changed first.
inline QJsonObject demoSetup()
{
    QFile file(TestData::sourcePath(QStringLiteral("studyserver/studies/demo/setup")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

inline bool readSetup(Study *study, const QJsonObject &setup)
{
    QString text = QString::fromUtf8(QJsonDocument(setup).toJson());
    QTextStream stream(&text, QIODevice::ReadOnly);
    return study->readSetupJson(stream, false);
}
