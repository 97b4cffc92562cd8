#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class ChoiceGroup;
class Field;
class FieldCodings;
class Record;
class QToolButton;
class ZTcheckWidget;
class ZTcomboWidget;
class ZTeditMenu;
class ZTlineWidget;
class ZTtextWidget;
class ZTvasWidget;

// One field of a data-entry page. It holds the field's state (the value loaded
// from the record and its copies, the missing-value code, the marks and the
// display mode) and draws the focus frame; the value itself is shown and typed
// in one typed editor, a sibling widget on the same page, chosen by the widget
// type. Every value written from outside the keyboard goes through assignValue,
// which fits it to the field and says what it changed.
class FieldWidget : public QWidget
{
    Q_OBJECT

public:
    enum WidgetType {
        NumberLine = 1,
        StringLine = 2,
        DateLine = 3,
        Scale = 4,
        ChoiceBoxes = 5,
        CheckBox = 6,
        TextBox = 7,
        ComboBox = 8,
        TimeLine = 9
    };

    FieldWidget(int widgetType, QWidget *page, const QString &name, bool webLayout);
    ~FieldWidget() override;

    // ---- values and their labels ----------------------------------------------------
    // The text that goes into the record for this field.
    QString value() const;
    // The texts shown for the current, stored, saved and entry values; isMissing
    // tells whether the text returned is a missing-value code.
    QString valueLabel(bool &isMissing) const;
    QString storedValueLabel(bool &isMissing) const;
    QString savedValueLabel(bool &isMissing) const;
    QString entryValueLabel(bool &isMissing) const;
    QString codeLabel(const QString &text) const;
    // The editor's raw text as the value would be stored.
    QString editorText() const;
    QString checkLabel() const;
    QString choiceLabel() const;
    QString comboLabel() const;
    bool isBlank() const;
    bool isMarkedMissing() const;
    QString missingValue() const;
    // isLegalFieldValue on the field, with the editor's text for an empty text.
    bool isLegalValue(const QString &text) const;
    bool hasPlainNumberFormat() const;
    bool isSkipConditionMet() const;

    // ---- writing values ---------------------------------------------------------------
    // Fits the value to the field and puts it into the editor; the translated
    // warning says what was changed or refused, empty when the value was taken.
    QString assignValue(const QString &value);
    void resetValue(bool repaint, bool updateVisibility);
    void setStoredValue(const QString &value, const QString &missing);
    void setSavedValue(const QString &value, const QString &missing);
    void setEntryValue(const QString &value);
    void setValueText(const QString &code);
    void setModified(bool on);
    void markChanged();
    void setEcPendingChange(bool on);
    void setEcReason(const QString &text, bool given, bool changes);
    void setDdeOutcome(int outcome) { ddeOutcome = outcome; }
    void storeCurrentValue();
    void saveCurrentValue();
    void advanceEntryValue();
    void revertToSaved();
    void revertToStored();

    // ---- leaving a field ---------------------------------------------------------------
    bool isReasonRequired() const;
    bool differsFromSaved() const;
    bool differsFrom(const QString &text) const;

    // ---- the query and reason marker -------------------------------------------------
    static void updateQcMarker(FieldWidget *widget, Record *record);

    // ---- state tests ---------------------------------------------------------------------
    int colorState() const;
    bool isInputEnabled() const;
    bool editorState() const;
    bool isKeyField() const;
    bool hasConstantValue() const;
    bool isDoubleEntryDone() const;
    int doubleEntryOutcome() const { return ddeOutcome; }
    bool isSignatureField() const;
    bool hasSystemFilledUse() const;
    bool isViewOnlyField() const;
    bool isEditorEnabled() const;
    bool hasFixedVisit() const;
    int fixedVisitNumber() const;
    bool isEditable() const;
    bool isReadOnly(bool flag) const;
    QRect textEditorRect(bool expanded) const;
    QWidget *guardedOverlay() const { return overlay.data(); }
    void setGuardedOverlay(QWidget *widget) { overlay = widget; }
    // Blinded as masked and not lifted.
    bool isMaskedBlinded() const;
    // Drawn blank (blinded editor or display mode 2), or covered (display mode 3
    // or blinded as masked).
    bool isHiddenDrawing() const;
    bool isMaskedDrawing() const;
    // May the user change the field now (not system-filled, not constant, some access)?
    bool mayBeChangedByUser() const;

    // ---- editor control ------------------------------------------------------------------
    void setAccessLevel(int level);
    void setLocked(bool locked);
    void setEditable(bool on);
    void setBlinded(bool on);
    void setUnblinded(bool on);
    void setDisplayMode(int mode);
    void setEditorsHidden(bool hide);
    void setEnabled(bool on);
    void setEditorToolTip(const QString &tip);
    void setEditMenu(ZTeditMenu *menu);
    void setColorState(int state, bool force);
    void updateDateButton(bool show);
    void updateFormatOverlay();
    void setWebGeometry(const QRect &rect);
    QWidget *editorWidget() const;

    // ---- placing on the page -------------------------------------------------------------
    void setLineGeometry(const QRect &box);
    void setTextGeometry(const QRect &box);
    void setCheckGeometry(const QRect &box);
    void addChoiceBox(int index, const QRect &box);
    void setComboGeometry(const QRect &box);
    void setVasGeometry(const QRect &box);
    // Places a widget of any kind but a choice group on its box.
    void placeOnBox(const QRect &box);
    // The editor's rectangle and the field widget's (frame) rectangle for a box.
    void editorGeometry(const QRect &box, QRect &editorRect, QRect &frameRect) const;
    bool containsGlobalPoint(const QPoint &global) const;
    void setupInputMask();
    void clipTextToPage(int bottom);

    // ---- members -------------------------------------------------------------------------
    int widgetType;
    Field *field = nullptr;
    bool webLayout;
    int displayMode = 1;
    ZTlineWidget *lineEditor = nullptr;
    ZTtextWidget *textEditor = nullptr;
    ZTcheckWidget *checkEditor = nullptr;
    ChoiceGroup *choiceGroup = nullptr;
    ZTcomboWidget *comboEditor = nullptr;
    ZTvasWidget *vasEditor = nullptr;
    QToolButton *dateButton = nullptr;
    QRect fieldRect;
    int selectedChoice = 0;
    QString blankText;
    QString storedValue;
    QString storedMissing;
    QString savedValue;
    QString savedMissing;
    QString entryValue;
    QString entryText;
    QString missingCode;
    QString presetMissingCode;
    QString constantText;
    QString inputMask;
    QString maskEmptyText;
    bool reapplyMask = false;
    bool modified = false;
    bool illegalMark = false;
    bool requiredMark = false;
    bool flagged = false;
    bool unmasked = false;
    bool changedSinceEntry = true;
    int ddeOutcome = 0;
    bool pendingChange = false;
    bool ecPendingChange = false;
    // A pending horizontal correction of the calendar button; -1 for none.
    int dateButtonShift = -1;
    // 0 nothing, 1 look, 2 or more change.
    int accessLevel = 0;
    QString ecReasonText;
    bool ecReasonGiven = false;
    bool ecReasonChanges = false;
    bool ecSettingValue = false;
    bool reasonAsked = false;
    bool reasonsOff = true;
    // Keeps the multi-line editor expanded on the web-style page.
    bool keepExpanded = false;
    // The field widget lies in a table cell of the web-style page.
    bool inCell = false;
    // Set with the stored value: the field was blank, resp. illegal, when the record was shown.
    bool blankAtLoad = true;
    bool illegalAtLoad = true;
    // The group ordinal of the field's row on the web-style page.
    int rowOrdinal = 0;

Q_SIGNALS:
    void ResizeWidth(int new_w);
    void ResizeHeight(int new_h);
    void VisibleChanged(bool is_visible);
    void ValueChanged(FieldWidget *widget);
    void MoveFocus(int direction);
    void ChangeBackgroundColor(QColor new_bkg, bool do_repaint);
    void ChangeBackgroundColor(QColor new_bkg);
    void DeleteMissingValue();
    void SetLastMissingValue(QString m);
    void ResolveQueryByReason(FieldWidget *w);

protected:
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void slotCheckToggled(bool on);
    void slotChoiceToggled(int idx, bool on);
    void slotValueChanged();
    void slotDeleteMissingValue();
    void slotSetLastMissingValue();
    void slotDrawFocus();
    void slotRemoveFocus();
    void slotMoveFocus(int direction);
    void slotSelectDate();

private:
    void buildEditor(const QString &name);
    void buildDateButton(const QString &name);
    void applySchemePalette(QWidget *widget) const;
    QString assignNumber(const QString &value);
    QString assignDate(const QString &value);
    QString assignScale(const QString &value);
    QString assignChoice(const QString &value);
    QString assignCheck(const QString &value);
    QString assignText(const QString &value);
    QString assignCombo(const QString &value);
    QString assignLine(const QString &value);
    QString lineReadBack() const;
    int codeIndexOf(const QString &value) const;
    QString labelOfPair(const QString &value, const QString &missing, bool &isMissing) const;
    QString labelOfCode(const QString &value) const;
    QString boxCodeText(int index) const;
    bool legalForSkip(const QString &condition, const QString &editor, bool marked, bool partOfList) const;
    void revertTo(bool toStored);
    void showEditors(bool hide);
    void paintChoiceFocus();
    void setupNumberMask(QString format);
    void setupStringMask(QString format);
    void setupDateMask(QString format);
    void setupTextCapacity(const QString &format);
    QList<QWidget *> editors() const;

    QPointer<QWidget> overlay;
};

// The number of codes of a field's codings.
int codingCount(const FieldCodings *codings);
