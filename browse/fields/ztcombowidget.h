#pragma once

#include "fields/fieldeditormarks.h"

#include <QColor>
#include <QComboBox>
#include <QPainterPath>

// The drop-down editor of a choice field with one box. Item i is code index i
// of the field's codings; item 0 is the no-choice code. The mouse wheel never
// changes its value.
class ZTcomboWidget : public QComboBox, public FieldEditorMarks
{
    Q_OBJECT

public:
    ZTcomboWidget(QWidget *parent, bool blinded);

    bool mayBeEdited() const;
    void setColorState(int state, bool repaintNow);
    void showPopup() override;

    QPainterPath arrowPath;
    bool editable = true;
    // Long items show their text as a tooltip in the open list.
    bool itemToolTips = false;

Q_SIGNALS:
    void MoveFocus(int direction);
    void DrawFocus(QColor c);
    void RemoveFocus();
    void DeleteMissingValue();
    void SetLastMissingValue();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool handleKey(QKeyEvent *key);
};
