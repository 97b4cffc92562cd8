#pragma once

class FieldWidget;
class QWidget;

// What the field widgets need of the page canvas that built them (the record
// view's page of fields): its mode, the editor holding the focus, its field
// widgets in page order and two notices a field gives it. The record view's
// canvas implements it; tests put a small page of their own in its place.
class FieldPageCanvas
{
public:
    virtual ~FieldPageCanvas() = default;

    // The canvas as a widget; it is repainted when the current field changes.
    virtual QWidget *canvasWidget() = 0;
    // 0 data entry, 1 incoming-image review.
    virtual int pageMode() const = 0;
    virtual QWidget *focusedEditor() const = 0;
    virtual int fieldWidgetCount() const = 0;
    virtual FieldWidget *fieldWidgetAt(int index) const = 0;
    // The field's double-entry comparison is done.
    virtual void markDoubleEntryDone(FieldWidget *widget) = 0;
    // A pending change of the field is taken: with clear its marks are cleared,
    // with emitField the field announces its value; the canvas reports a change.
    virtual void takePendingChange(FieldWidget *widget, bool clear, bool emitField) = 0;
};
