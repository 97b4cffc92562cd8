#pragma once

#include "fields/fieldgroup.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class Field;
class FieldWidget;
class Plate;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class WebTable;

// One row of the web-style page: the field's prompt, a help mark, a status
// strip, the field's editor, its units and optional instructions above,
// below or to the right. A table cell is a row in cell mode. The row paints
// its own borders and marks, follows the visibility of its field widget while
// keeping each field group's title on its first visible member, and grows with
// its multi-line text editor.
class WebField : public QWidget
{
    Q_OBJECT

public:
    WebField(QList<WebField *> *pageRows, FieldGroupRegistry *groups, Plate *plate, Field *field, QWidget *parent,
             bool cell = false, int cellWidth = 0, bool cellShowsLabels = false);

    int fieldNumber() const;
    FieldGroup *group() const;
    int rowNumber() const;
    WebTable *table() const;
    void setTable(WebTable *table);
    void setGroupPosition(int size, int index, int ordinal);
    void applyGroupPosition(int size, int index, int ordinal);
    void setRowNumber(int ordinal);
    // The field widget is hidden by its display mode or blinded: the row takes no place.
    bool isHidden() const;
    bool showsRequiredMark(bool inCellToo) const;
    void updateColors();
    virtual void refreshTexts();
    void showGroupTitle(bool spacerCounted);
    void hideGroupTitle();
    // The width of a cell row's content: editor frame, status strip and units.
    int contentWidth() const;
    QSize sizeHint() const override { return size(); }

    FieldWidget *fieldWidget = nullptr;
    QString helpText;
    bool cell = false;
    bool continuesGroup = false;
    bool headsGroup = false;
    QString groupTitle;
    int groupSize = 0;
    int groupIndex = 0;
    int rowOrdinal = 0;
    int baseHeight = 50;
    int instructionHeight = 0;
    int rowWidth = 860;

    // The widget tree, named as the page's parts look for them.
    QVBoxLayout *vLayout = nullptr;
    QHBoxLayout *hLayout = nullptr;
    QLabel *spacer = nullptr;       // "m_tLb"
    QFrame *abovePromptFrame = nullptr;
    QLabel *abovePromptLabel = nullptr;
    QFrame *aboveFieldFrame = nullptr;
    QLabel *aboveFieldLabel = nullptr;
    QFrame *mainLine = nullptr;     // "m_widFm"
    QFrame *belowFieldFrame = nullptr;
    QLabel *belowFieldLabel = nullptr;
    QFrame *belowPromptFrame = nullptr;
    QLabel *belowPromptLabel = nullptr;
    QLabel *promptLabel = nullptr;  // "m_fLb"
    QLabel *helpMark = nullptr;     // "m_hLb"
    QLabel *statusStrip = nullptr;  // "m_sLb"
    QFrame *editorFrame = nullptr;  // "m_wFm"
    QLabel *unitsLabel = nullptr;   // "m_uLb"
    QLabel *rightLabel = nullptr;   // "m_rLb"

Q_SIGNALS:
    void VisibleChanged();

public Q_SLOTS:
    void slotFieldHelp();
    void slotUpdateToolTip();
    void slotVisibleChanged(bool is_visible);
    void slotResizeHeight(int new_h);
    void slotResizeWidth(int new_w);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildTree();
    QFrame *instructionFrame(const char *frameName, const char *layoutName, const char *spacerName,
                             const char *labelName, QLabel **label, QLabel **leading);
    void buildContents(bool cellShowsLabels);
    void registerGroup(const QString &prompt);
    int placeInstruction(const QString &instruction, int position);
    void buildEditor(int editorWidth, const QString &prompt, const QString &instruction, int position,
                     int unitsWidth, bool cellShowsLabels);
    void buildNumberEditor(int widgetType, int width);
    void buildStringEditor(int editorWidth, const QString &instruction, int position, int unitsWidth);
    void buildDateEditor(int width);
    void buildChoiceEditor(int editorWidth, int position, bool cellShowsLabels);
    void buildChoiceGroup(int editorWidth, int columns, int labelPosition, const QList<int> &codes, bool showLabels);
    void buildDropDown(int editorWidth, const QList<int> &codes);
    void buildCheckEditor(int editorWidth, bool cellShowsLabels);
    void buildScaleEditor(int width);
    void prepare(bool withInputMask);
    QLabel *codeLabel(const QString &text, Qt::Alignment alignment);
    // A code label of a choice group wrapped at the width: at least 30 high;
    // a taller one raises the row's height. Returns the label's height.
    int fitCodeLabel(QLabel *label, int width, int *rowMax);
    void placeRightInstruction(int editorWidth, int unitsWidth, const QString &instruction, int position);
    void paintBorders(QWidget *frame);
    void paintPrompt();
    void paintBadge();
    void paintHelpMark();
    bool handleHelpMark(QEvent *event);
    void showHelpBubble();
    QString currentHelp() const;
    void renumberGroups();
    void setPromptAligned(Qt::Alignment alignment);
    // The field widget's object name: "plt" plate "_" field, three digits each.
    QString editorName() const;
    // The field's codes in ascending order, and the (translated) label of a code.
    QList<int> sortedCodes() const;
    QString codeText(int code) const;

    QPointer<QWidget> m_container;
    QPointer<Plate> m_plate;
    QPointer<Field> m_field;
    QPointer<WebTable> m_table;
    QList<QWidget *> m_colourLabels;
    QList<QLabel *> m_codeLabels;
    QList<WebField *> *m_pageRows = nullptr;
    FieldGroupRegistry *m_groups = nullptr;
    QString m_prompt;
    int m_rowHeight = 0;
    int m_promptHeight = 0;
    int m_helpHeight = 0;
    int m_statusHeight = 0;
    int m_mainHeight = 0;
    bool m_hoverHelp = false;
    int m_cellWidth = 0;
    bool m_cellShowsLabels = false;
    QRect m_savedEditorRect;
    QRect m_savedEditorOuterRect;
    int m_savedEditorHeight = 0;
    int m_wideExtra = 0;
    int m_rightExtra = 0;
    int m_minLabelWidth = 60;
};
