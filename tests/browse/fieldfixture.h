#pragma once

#include "modelbuilder.h"

#include "fields/fieldeditcheckhost.h"
#include "fields/fieldpagecanvas.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/zttextwidget.h"
#include "fields/ztvaswidget.h"
#include "model/fieldcodings.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <functional>

// One field of a small study, defined on its module before it is placed on
// plate 1 (fields placed from number 3 on, so absolute number 7 and up; number
// 2 is the subject ID key field, 1 the visit).
struct OneFieldStudy
{
    Study study;
    Plate *plate = nullptr;
    Field *field = nullptr;

    explicit OneFieldStudy(int type, const std::function<void(Field *)> &define = {}, int number = 3)
    {
        Field *style = ModelBuilder::style(&study, QStringLiteral("Style"), type);
        Module *module = ModelBuilder::module(&study, QStringLiteral("MODULE"));
        Field *rootField = ModelBuilder::moduleField(module, style, QStringLiteral("FIELD"));
        rootField->setDescription(QStringLiteral("Field under test"));
        if (define)
            define(rootField);
        plate = new Plate(&study);
        plate->setNumber(1);
        ModelBuilder::place(plate, module, number);
        field = ModelBuilder::instanceOf(plate, rootField);
    }
};

// Codes of a coded field, in code-index order, with their labels.
inline void setCodes(Field *field, const QList<QPair<int, QString>> &codes)
{
    FieldCodings codings;
    for (int i = 0; i < codes.size(); ++i) {
        codings.setCode(i, qint16(codes.at(i).first));
        codings.setLabel(i, codes.at(i).second);
    }
    field->setCodings(codings);
}

// The page canvas of the record view as the field widgets see it.
// A definition that every widget type can show: width, scale ends and the
// codes of choice and check fields.
inline void defineForEveryType(Field *f)
{
    f->setStore(20);
    f->setDisplay(10);
    f->setLeftValue(0);
    f->setRightValue(100);
    if (f->getType() == Field::Choice)
        setCodes(f, {{0, QString()}, {1, QStringLiteral("One")}, {2, QStringLiteral("Two")}});
    if (f->getType() == Field::Check)
        setCodes(f, {{0, QStringLiteral("No")}, {1, QStringLiteral("Yes")}});
}

// A long String field, shown in a multi-line editor.
inline void defineLongText(Field *f)
{
    f->setStore(100);
    f->setDisplay(20);
}

class TestPage : public QWidget, public FieldPageCanvas
{
public:
    TestPage() { resize(900, 600); }

    QWidget *canvasWidget() override { return this; }
    int pageMode() const override { return mode; }
    QWidget *focusedEditor() const override { return QApplication::focusWidget(); }
    int fieldWidgetCount() const override { return int(fields.size()); }
    FieldWidget *fieldWidgetAt(int index) const override { return fields.value(index, nullptr); }
    void markDoubleEntryDone(FieldWidget *widget) override { comparedFields << widget; }
    void takePendingChange(FieldWidget *widget, bool clear, bool emitField) override
    {
        if (clear) {
            widget->pendingChange = false;
            widget->ecPendingChange = false;
        }
        if (emitField)
            Q_EMIT widget->ValueChanged(widget);
        ++pendingTaken;
    }

    // A field widget of the type for the field, placed at the box and prepared
    // the way the record view prepares its fields.
    FieldWidget *addField(Field *field, int widgetType, const QRect &box = QRect(20, 20, 160, 24))
    {
        const QString name = QStringLiteral("plt%1_%2")
                                 .arg(field->plate() ? field->plate()->number() : 0, 3, 10, QLatin1Char('0'))
                                 .arg(field->getNumber(true), 3, 10, QLatin1Char('0'));
        auto *widget = new FieldWidget(widgetType, this, name, false);
        widget->field = field;
        if (widgetType == FieldWidget::ChoiceBoxes) {
            const int boxes = field->getCodings().count() - 1;
            for (int i = 0; i < boxes; ++i)
                widget->addChoiceBox(i, QRect(box.x() + 30 * i, box.y(), 20, 20));
        } else {
            widget->placeOnBox(box);
        }
        widget->setupInputMask();
        if (widget->vasEditor)
            widget->vasEditor->setRange(field->getLeftValue(), field->getRightValue(), field->getPrecision());
        widget->resetValue(false, true);
        widget->setAccessLevel(2);
        fields << widget;
        return widget;
    }

    // A multi-line field on the shown page, its editor holding the focus.
    FieldWidget *addFocusedTextField(Field *field)
    {
        FieldWidget *widget = addField(field, FieldWidget::TextBox, QRect(20, 20, 200, 40));
        show();
        widget->textEditor->setFocus();
        return widget;
    }

    int mode = 0;
    QList<FieldWidget *> fields;
    QList<FieldWidget *> comparedFields;
    int pendingTaken = 0;
};

// An interactive edit-check host that notes what it is asked and answers as told.
class ScriptedEcHost : public FieldEditCheckHost
{
public:
    bool isBusy() const override { return busy; }
    bool mayEditKeyFields() const override { return keyEdits; }
    int askPassword(const QByteArray &message, int, const RecordKey &key, const QString &, const QPixmap &) override
    {
        passwordMessages << QString::fromUtf8(message);
        passwordKeys << key;
        return passwordAnswer;
    }
    void setTriggerContext(FieldWidget *widget, int kind) override
    {
        contextField = widget;
        contextKind = kind;
    }
    void runEditChecks(const QString &names, int kind) override
    {
        runs << QStringLiteral("%1:%2").arg(kind).arg(names);
        if (names.contains(QLatin1String("close")))
            exitPending = true;
    }
    bool isExitRequestPending() const override { return exitPending; }
    void carryOutExitRequest() override
    {
        carriedOut = true;
        exitPending = false;
    }
    void setStudy(Study *s) override { study = s; }
    void setCurrentFieldOwner(Record *, FieldPageCanvas *, int) override {}

    bool busy = false;
    bool keyEdits = false;
    int passwordAnswer = 1;
    QStringList passwordMessages;
    QList<RecordKey> passwordKeys;
    FieldWidget *contextField = nullptr;
    int contextKind = -1;
    QStringList runs;
    bool exitPending = false;
    bool carriedOut = false;
    Study *study = nullptr;
};

// Every test starts from a clean module state.
inline void resetFieldModule()
{
    setInteractiveEcHost(nullptr);
    setCurrentStudy(nullptr);
    setCurrentFieldOwner(nullptr, nullptr, 1);
    resetFieldWidgetState();
    resetFieldFocusState();
    setEntryMode(0);
    setReasonMode(1);
    setAutoAdvance(false);
    setDoubleEntryDialog(nullptr);
    setReasonDialog(nullptr);
    setRecordNavigator(nullptr);
    setImageNavigator(nullptr);
    setAuditForm(nullptr);
}
