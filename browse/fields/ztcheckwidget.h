#pragma once

#include "fields/fieldeditormarks.h"

#include <QCheckBox>
#include <QColor>
#include <QPainterPath>

class ZTframeWidget;

// A check box, or one box of a choice group. It takes its value keys itself:
// Space and the digit keys check, Delete and 0 uncheck, the arrow keys move
// between the boxes of a group.
class ZTcheckWidget : public QCheckBox, public FieldEditorMarks
{
    Q_OBJECT

public:
    ZTcheckWidget(QWidget *parent, int boxIndex, bool blinded);

    bool mayBeEdited() const;
    void setColorState(int state, bool repaintNow);
    void updateMarkPath();
    // The frame of a choice box follows the box's text colour.
    void syncFrameColor();

    QPainterPath markPath;
    bool editable = true;
    bool isChoiceBox = false;
    int boxIndex = 0;
    ZTframeWidget *frame = nullptr;

Q_SIGNALS:
    void ChoiceToggled(int index, bool on);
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
    bool handleDigit(int digit);
    bool handleArrow(int key);
    void check();
    void uncheck();
    void advanceAfterCheck();
    // The boxes of this box's group, in box order.
    QList<ZTcheckWidget *> groupBoxes() const;
};
