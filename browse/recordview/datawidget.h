#pragma once

#include "model/plate.h"
#include "model/study.h"
#include "records/record.h"
#include "fields/fieldgroup.h"
#include "fields/fieldpagecanvas.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

class Field;
class FieldWidget;
class QVBoxLayout;
class WebField;
class WebFrame;
class WebTable;

// The page canvas: one plate of a study, its field widgets placed over the
// page's form image (or, for an eCRF plate, in the web-style layout), the focus
// order among them, the record values loaded into them and the progress of a
// double data entry. In page-only mode it shows a page image alone, zoomable.
// Built once per plate by its owner and reused for every record of that plate.
class DataWidget : public QWidget, public FieldPageCanvas
{
    Q_OBJECT

public:
    enum CanvasMode { RecordViewMode = 0, ImageReviewMode = 1, PageOnlyMode = 2 };

    DataWidget(Study *study, QWidget *parent = nullptr);
    ~DataWidget() override;

    // ---- building and loading ------------------------------------------------------
    void setPlate(int plateNumber, Record *record, bool readOnly);
    void setRecord(Record *record, bool readOnly, bool ownsFocus);
    void refreshRecord(const QString &visitText, bool readOnly, bool resetFocus);
    void storeCurrentValues();
    // After a save the saved record takes the shown record's place; the field
    // widgets already hold its values.
    void adoptRecord(Record *record) { m_record = record; }
    void setRevealBlinded(bool reveal);
    QList<QRect> *blindedRects() { return m_blindedRects; }
    void setBlindedRects(QList<QRect> *rects);
    void setTriggerEntry(void *entry) { m_triggerEntry = entry; }
    void *triggerEntry() const { return m_triggerEntry; }
    void setPageFor(int plateNumber, int visitNumber);
    void applyDataFont();
    virtual void applyDisplayColors();

    // ---- lookups ----------------------------------------------------------------------
    FieldWidget *fieldWidgetFor(const Field *field) const;
    FieldWidget *fieldWidgetForNumber(int recordFieldNumber, int *index = nullptr) const;
    QList<FieldWidget *> fieldWidgets() const { return m_fields; }
    Plate *plate() const { return m_plate.data(); }
    int plateNumber() const;
    Record *record() const { return m_record.data(); }
    bool isWebLayout() const { return webLayout; }
    QString changeReport() const { return m_changeReport; }
    void finishFieldChange(FieldWidget *widget, bool clearPending, bool notifyWidget);
    bool setFieldChanged(int fieldNumber, bool direct, bool changed);
    void keyFieldChanged(FieldWidget *widget);

    // The subject ID and visit as their field shows them: padded with zeros to
    // the width of the field's format (its store width without one; on plate
    // 501 the subject format's "-" do not count), extra leading zeros dropped.
    static int keyWidth(const Field *field);
    static QString padKey(const QString &value, int width);

    // ---- focus movement -----------------------------------------------------------------
    bool focusFirstField(int fieldNumber);
    bool focusIndex(int index);
    bool focusFieldNumber(int fieldNumber);
    int moveToField(int fieldNumber, int direction);
    static bool hasPendingFocus();
    int currentFieldIndex() const { return currentIndex; }
    // Set while an edit check has moved the focus; the next move request of the
    // field that ran the check is then ignored once.
    static void setEcFocusMoved(bool on);
    static bool ecFocusMoved();

    // ---- double data entry ----------------------------------------------------------------
    void prepareDoubleEntry();
    void fieldProcessed(FieldWidget *widget);
    void markSkipped(int index, bool byEditCheck);
    int remainingCount() const { return int(ddeRemaining.size()); }
    QString doubleEntryReport() const;

    // ---- page-only mode ---------------------------------------------------------------------
    void showPageImage(const QString &name);
    void showRecordImage(Record *record);
    void zoomBy(double factor);
    void restorePageZoom();
    void setMarks(const QPoint &m1, const QPoint &m2, const QPoint &m3);

    // ---- web-style layout ---------------------------------------------------------------------
    void numberWebRows();
    QString studyLanguage() const { return m_language; }
    QWidget *webCellOf(FieldWidget *widget) const;

    // ---- FieldPageCanvas ----------------------------------------------------------------------
    QWidget *canvasWidget() override { return this; }
    int pageMode() const override { return canvasMode == ImageReviewMode ? 1 : 0; }
    QWidget *focusedEditor() const override { return currentEditor.data(); }
    int fieldWidgetCount() const override { return int(m_fields.size()); }
    FieldWidget *fieldWidgetAt(int index) const override;
    void markDoubleEntryDone(FieldWidget *widget) override { fieldProcessed(widget); }
    void takePendingChange(FieldWidget *widget, bool clear, bool emitField) override
    {
        finishFieldChange(widget, clear, emitField);
    }

    QSize sizeHint() const override { return QSize(884, 1100); }

    int canvasMode = RecordViewMode;
    QString imageName;
    bool imageMissing = true;
    bool revealBlinded = true;
    bool missedRecord = true;
    double pageZoom = 1.0;
    double widthRatio = 1.0;
    bool hd300 = false;
    int entryLevel = 1;
    int entryMode = 0;
    bool webLayout = false;
    bool drawWebHeader = true;
    int pageHeight = 1100;

    // Shared by every canvas of the program.
    static bool fitPending;
    static bool colorBackgrounds;

Q_SIGNALS:
    void FieldSelected(FieldWidget *widget);
    void FocusWidgetChanged(FieldWidget *widget);
    void DrawImageDone();
    void CRFisAvailable(bool crf_available);
    void HD300Available(bool hd300_available);
    void ValueChanged(FieldWidget *widget);
    void ValueChanged(bool changed = true);
    void DeleteMissingValue();
    void SetLastMissingValue(QString mcode);
    void ResolveQueryByReason(FieldWidget *w);
    void FocusOutLastField();
    void FocusOutFirstField();
    void DdeProcessed();
    void BackgroundChanged();

public Q_SLOTS:
    void slotLanguageChanged();
    void slotMoveFocus(int direction);
    void slotImageAvailable(QString name);
    void slotImageTimeout();
    void slotCRFTypeChanged();
    void slotWebFieldSelected();
    void slotWebFieldVisibleChanged();
    void slotShowScreen(int id, bool is_show);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // building
    void buildFieldWidgets(bool readOnly);
    FieldWidget *createFieldWidget(Field *field);
    void connectFieldWidget(FieldWidget *widget);
    QString backgroundNameFor(int plateNumber, const QString &visitText) const;
    void loadPageImage();
    void requestColors(QColor *foreground, QColor *background) const;
    void updateColourImageFlag(bool colourImage);
    // values
    void loadFieldValue(FieldWidget *widget, int permission, FieldWidget **firstReported);
    int permissionState(bool readOnly) const;
    // focus
    bool isEligible(const FieldWidget *widget) const;
    bool isProblemField(const FieldWidget *widget) const;
    bool exitRequested() const;
    bool placeFocus(int index, bool emitSelectedWhenUnfocused);
    void clearEditorSelection();
    int nextIndexForward(int start) const;
    int hitTest(const QPoint &pos) const;
    // painting
    void paintPage(QPainter &painter);
    void paintFieldFills(QPainter &painter);
    void paintMarks();
    void paintWebHeader(QPainter &painter);
    void paintQueryBadge(QPainter &painter);
    QSize pageSizeFor(const QPixmap &pixmap);
    // web-style layout
    void buildWebLayout(bool readOnly);
    void layoutWebFrames();
    void renumberVisibleRows();

    QPointer<Study> m_study;
    QPointer<Plate> m_plate;
    QPointer<Record> m_record;
    QTimer imageTimer;
    int currentIndex = 0;
    QPointer<QWidget> currentEditor;
    QList<FieldWidget *> m_fields;
    QList<QRect> *m_blindedRects = nullptr;
    bool m_ownsBlindedRects = false;
    QList<FieldWidget *> ddeRemaining;
    bool ddeDone = false;
    QString m_changeReport;
    void *m_triggerEntry = nullptr;
    QPoint m_marks[3];
    bool helpHovered = false;
    QRect helpRect;
    bool textHeightsPending = true;
    QString m_language;
    // web-style layout
    QVBoxLayout *m_webLayout = nullptr;
    QList<WebField *> webRows;
    QList<WebFrame *> webFrames;
    QList<WebTable *> webTables;
    QMap<int, QString> sectionNames;
    FieldGroupRegistry rowGroups;

    static int pendingFocusIndex;
};
