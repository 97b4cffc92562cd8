#pragma once

#include "fields/fieldeditormarks.h"

#include <QRect>
#include <QTextEdit>

class ZTeditMenu;

// The multi-line editor of long String fields. It grows over the form while
// it has the focus (on the web-style page its row grows instead), keeps its
// text within the field's store width and fixed beginning, and leaves the
// field on Return instead of breaking the line.
class ZTtextWidget : public QTextEdit, public FieldEditorMarks
{
    Q_OBJECT

public:
    ZTtextWidget(QWidget *parent, bool blinded);

    bool mayBeEdited() const;
    void setColorState(int state, bool repaintNow);
    // Shows the whole text (expand) or only the form's box.
    virtual void setExpanded(bool expand);
    QSize sizeHint() const override;

    // On the web-style page, the height the editor grows to while it has the focus.
    int expandHeight = 0;
    int maxLength = 0;
    // The format padded with '^' to the store width: its fixed beginning stays.
    QString formatTemplate;
    QRect boxRect;
    QRect expandedRect;
    // The page cut the expanded rectangle.
    bool clippedToPage = false;
    // The text as the last length and format check left it.
    QString fittedText;
    bool selectionCut = false;
    int lastFocusOutReason = Qt::OtherFocusReason;
    ZTeditMenu *menu = nullptr;

Q_SIGNALS:
    void MoveFocus(int direction);
    void RemoveFocus();
    void DeleteMissingValue();
    void SetLastMissingValue();
    void ResizeHeight(int new_h);

public Q_SLOTS:
    void slotCustomContextMenuRequested();
    void slotUpdateViewport();
    void slotTextChanged();
    void slotSetTextColor();
    void slotCheckLength();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    bool handleKeyPress(QKeyEvent *key);
    bool handleTypedKey(QKeyEvent *key);
    // Length of the template's fixed beginning (index of its first '^').
    int fixedLength() const;
    int textLength() const;
    bool hasRoom() const;
    void insertLimited(const QString &text);
    void cutSelectionKeepingClipboard();
    void setBlockMargins();
};
