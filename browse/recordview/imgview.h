#pragma once

#include "menus/datamenu.h"
#include "menus/querymenu.h"
#include "model/study.h"
#include "records/record.h"
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class DataWidget;
class EdcRequest;
class FieldWidget;
class MesgForm;
class QC_record;
class QStackedWidget;
class QcSave;
class RecordTreeItem;
class RSN_record;
struct TriggerRecord;
class ZTeventLoop;

// What a save came to. A save that writes nothing is never reported as saved.
enum class SaveOutcome { Saved, Discarded, NothingSaved, Failed };

// The record view: the scrolling pane of the record data tab that shows the
// page of the selected record over its form image (or in web style) and edits
// it. It holds one page canvas per plate shown so far, the loaded record (the
// record tree's) and the edit record that collects the page's new values,
// queries and reasons until the page is saved with "putrecord"; it counts the
// page's outstanding problems and reports them to the tab.
class ImgView : public QScrollArea
{
    Q_OBJECT

public:
    // Shows a message to the user (title, HTML text); tests put a recorder here.
    using Messenger = std::function<void(const QString &title, const QString &text)>;

    explicit ImgView(QWidget *parent = nullptr);
    ~ImgView() override;

    // ---- set-up by the record data tab ---------------------------------------------------
    void setStudy(Study *study);
    void setDataMenu(DataMenu *menu);
    void setQueryMenu(QueryMenu *menu) { m_queryMenu = menu; }
    void setLevel(int level);
    void setMode(int mode);
    int level() const { return m_level; }
    int mode() const { return m_mode; }
    void setFieldUnlock(bool reveal);
    void setMessenger(Messenger messenger) { m_messenger = std::move(messenger); }

    // ---- pages ------------------------------------------------------------------------------
    void showPlate(int plate, RecordTreeItem *item, bool readOnly, bool force, bool refresh);
    void applyBackground();
    void retainedPosition(int *horizontal, int *vertical) const;
    QList<QRect> *blindRects() const;
    void refreshFonts();
    bool focusField(int number);
    bool moveFocusToField(int number);
    bool focusFieldAt(int index);
    DataWidget *currentCanvas() const { return m_canvas; }
    Record *loadedRecord() const { return m_loaded.data(); }
    Record *editRecord() const { return m_edit.data(); }
    RecordTreeItem *plateItem() const { return m_plateItem; }

    // ---- evaluation, saving, summaries ----------------------------------------------------
    bool runPlateExitChecks();
    void promptQueryReplies(const QString &text, int kind);
    void promptFieldQueryReplies(FieldWidget *widget, const QString &text, int kind);
    void setSelectedQueriesText(int kind);
    // Writes the page; true only when the server took what was sent (or the
    // changes were discarded, types 0 and 4). lastSaveOutcome() tells which.
    bool saveRecord(int type);
    SaveOutcome lastSaveOutcome() const { return m_saveOutcome; }
    QString lastSaveMessage() const { return m_saveMessage; }
    bool isSaving() const { return m_saving; }
    bool isModified();
    Record *newEditRecord(int plate);
    bool ensureImageId(QString *id);
    // Loads the record of a trigger queue entry into its plate's canvas without
    // showing it, runs the plate-enter checks the entry asks for, and gives the
    // lines that write the result ("putrecord" body; empty when nothing changed).
    // False when an edit check asked to close or log out, or no image id came.
    bool runTriggerRecord(RecordTreeItem *item, const TriggerRecord &entry, QByteArray *body);
    QString problemSummary() const;
    QString ddeSummary() const;
    // The outstanding problems counted by the last evaluation.
    int illegalCount() const { return m_illegal; }
    int openQueryCount() const { return m_openQueries; }
    int missingCount() const { return m_missing; }
    int rejectedCount() const { return m_rejected; }
    QString lastError() const { return m_lastError; }

    // Written directly by the record data tab.
    bool readOnly = false;
    bool modified = false;
    int lockMode = 0;
    bool retainPosition = false;

Q_SIGNALS:
    void PanelField(FieldWidget *w, Record *rec, bool do_refresh);
    void FieldHelp(const QString &msg, const QString &name);
    void ShowMessage(const QString &show_mesg);
    void HelpMessage(const QString &help_mesg);
    void QueryMessage(const QString &query_mesg, const QString &tip = QString());
    void QueryList(const QStringList &ml, const QList<int> &cl);
    void ReasonMessage(const QString &reason_mesg, const QString &tip = QString());
    void MissingMessage(const QString &missing_mesg);
    void FormatMessage(const QString &field_fmt);
    void NewQuery(RecordTreeItem *plt_item, QC_record *qc);
    void NewReason(RecordTreeItem *plt_item, RSN_record *rsn);
    void SyncApproveField(int fnum);
    void FocusOutLastField();
    void FocusOutFirstField();
    void ValueChanged(Record *rec, int illegal, int unrslv, int missing, int reject, bool changed);
    void KeysChanged(RecordTreeItem *old_plateitem, int new_sid, qint64 new_pid, int new_vst, int new_plt,
                     bool to_new);
    void OpenNewPageOnKeyChange(int new_sid, qint64 new_pid, int new_vst, int new_plt,
                                const QString &image_to_review);
    void PageDeleted(RecordTreeItem *plate_item);
    void RequestProcessed(int code);
    void TaskCompleted(int sid, qint64 pid, int vst, int plt);
    void AddNewKeysToTask(qint64 pid, int vst, int plt);
    void BackgroundChanged();
    void ScrollVertical(int pos);
    void ScrollHorizontal(int pos);
    void EnsureRectVisible(const QRect &rect);

public Q_SLOTS:
    void slotLanguageChanged();
    void slotScrollVertical(int pos);
    void slotScrollHorizontal(int pos);
    void slotResolveQueryByReason(FieldWidget *w);
    void slotDeleteMissingValue();
    void slotFieldMarkMissing(const QString &mcode_name);
    void slotSetLastMissingValue(const QString &mcode);
    void slotFieldSelected(FieldWidget *widget);
    void slotFocusWidgetChanged(FieldWidget *widget);
    void slotValueChanged(FieldWidget *widget);
    void slotValueChanged(bool changed = true);
    void slotEvaluateField();
    void slotShowImage();
    void slotShowSaveProgress();
    void slotNewQuery(FieldWidget *fw, QC_record *qc);
    void slotFixKey();
    void slotImageAvailable(const QString &name);
    void slotFocusInFirstField();
    void slotFocusInLastField();
    void slotFocusOutLastField();
    void slotFocusOutFirstField();
    void slotDdeProcessed();
    void slotBackgroundChanged();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

private:
    struct SaveKeys
    {
        int site = 0;
        qint64 subject = 0;
        int visit = 0;
        int plate = 0;
    };

    DataWidget *canvasFor(int plate) const;
    DataWidget *makeCanvas(int plate, bool readOnlyPage, bool hidden);
    void updateQueryFilter();
    void updateDataMenu(int plate);
    void countProblems(bool withPrompt);
    void sendEvaluation();
    void runPlateEnterChecks();
    void applyFieldRights(bool editable);
    void markReasonExemption();
    void clearWidgetChangeMarks();
    void showChangeReport();
    void focusInFromEnd(bool fromStart);
    int siteNumber() const;
    int keyWidth(int plate, int fieldNumber) const;
    // ---- saving (imgviewsave.cpp)
    bool saveDeletion(const SaveKeys &keys);
    bool saveMissedPage(int type, const SaveKeys &keys, QByteArray *body);
    bool buildNormalSave(int type, QByteArray *body);
    bool appendReasonLines(QByteArray *body, bool pendingAtZero);
    bool appendDataLine(QByteArray *body, Record *record, bool markAll);
    bool appendReasonLine(QByteArray *body, RSN_record *reason, const RSN_record *compared, bool markAll);
    bool sendBody(const QByteArray &body, const Record *keysOf);
    void fillPageValues(bool subjectChanged);
    void fillSaveHeader(int status);
    void takeSavedRecord(bool deleted);
    void applySignatures(int type);
    int saveLevel(int type) const;
    void endSave(bool ok);
    bool isReasonExempt() const;
    DataWidget *triggerCanvas(int plate);
    bool buildTriggerBody(const TriggerRecord &entry, QByteArray *body);
    void reportNothingSaved(const QString &cause);
    void reportSaveError(const QString &cause);

    // The field selected last by any record view; null after every page change.
    static FieldWidget *selectedFieldWidget;

    QPointer<Study> m_study;
    QStackedWidget *m_stack = nullptr;
    DataWidget *m_canvas = nullptr;
    QList<DataWidget *> m_canvases;
    QPointer<DataMenu> m_dataMenu;
    QPointer<QueryMenu> m_queryMenu;
    RecordTreeItem *m_plateItem = nullptr;
    QPointer<Record> m_loaded;
    QPointer<Record> m_edit;
    bool m_revealBlinded = true;
    bool m_missed = false;
    bool m_selectionHandling = true;
    bool m_editRight = false;
    int m_level = 1;
    int m_mode = 0;
    // keys
    int m_newStudy = 0;
    qint64 m_newSubject = 0;
    int m_newVisit = 0;
    int m_newPlate = 0;
    qint64 m_oldSubject = 0;
    int m_oldVisit = 0;
    int m_oldPlate = 0;
    bool m_keysChanged = false;
    bool m_fixingStudyNumber = false;
    EdcRequest *m_request = nullptr;
    ZTeventLoop *m_waitLoop = nullptr;
    QString m_lastError;
    QTimer m_imageTimer;
    QTimer m_saveTimer;
    MesgForm *m_saveProgress = nullptr;
    int m_lastVertical = 0;
    int m_lastHorizontal = 0;
    bool m_firstScroll = true;
    int m_illegal = 0;
    int m_openQueries = 0;
    int m_missing = 0;
    int m_rejected = 0;
    QcSave *m_qcSave = nullptr;
    QList<int> m_signatureNumbers[3];
    QStringList m_signatureTexts;
    Messenger m_messenger;
    SaveOutcome m_saveOutcome = SaveOutcome::Saved;
    QString m_saveMessage;
    bool m_saving = false;
    const TriggerRecord *m_triggerEntry = nullptr;
};
