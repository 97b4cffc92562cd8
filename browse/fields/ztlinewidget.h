#pragma once

#include "fields/fieldeditormarks.h"

#include <QLineEdit>

class ZTeditMenu;
class ZTlineView;

// The single-line editor of Number, String, Date and Time fields. It filters
// its own keys and clicks: move keys leave the field, "|" is refused, mixed
// number formats take digits only at their digit places, and a full field can
// move on by itself.
class ZTlineWidget : public QLineEdit, public FieldEditorMarks
{
    Q_OBJECT

public:
    ZTlineWidget(QWidget *parent, bool blinded);

    // Not system-filled, no signature, no constant value, not read-only.
    bool mayBeEdited() const;
    void advanceWhenFull();
    void setColorState(int state, bool repaintNow);

    // The fill character of a mixed format ('n' for numbers, '^' for strings).
    bool fillMark = false;
    QChar fillChar = QLatin1Char('^');
    // Delete or Backspace was pressed while the fill character is in use.
    bool cleared = false;
    ZTlineView *formatOverlay = nullptr;
    ZTeditMenu *menu = nullptr;

Q_SIGNALS:
    void MoveFocus(int direction);
    void RemoveFocus();
    void DeleteMissingValue();
    void SetLastMissingValue();

public Q_SLOTS:
    void slotCustomContextMenuRequested();
    void slotCheckMapping(QString txt);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool handleKeyPress(QKeyEvent *key);
    bool handleTypedKey(QKeyEvent *key);
    bool handleMousePress(QMouseEvent *mouse);
    bool handleDoubleClick(QMouseEvent *mouse);
    bool overlayMayShow() const;
};
