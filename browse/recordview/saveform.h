#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class QAbstractButton;
class Record;
class Study;

namespace Ui {
class SaveForm;
}

// The question how a changed page is to be saved: Final, Incomplete or
// Pending, as a missed page, by discarding the changes, or not at all. In
// record mode it names the page and lists its problems; in message mode (the
// key-change dialogs) the caller gives the whole text. It saves nothing itself:
// choice() tells the caller what the user picked (0 cancel, 1 Final, 2
// Incomplete, 3 Pending, 4 Discard Changes, 5 Missed). One dialog per question.
class SaveForm : public QDialog
{
    Q_OBJECT

public:
    SaveForm(QWidget *parent, bool checkMissed);
    ~SaveForm() override;

    void setMessage(const QString &text, bool finalEnabled, bool incompleteEnabled, bool pendingEnabled,
                    bool remainOnPage, bool passwordRequired);
    void setRecord(Study *study, Record *record, bool finalEnabled, bool incompleteEnabled, bool pendingEnabled,
                   int illegalCount, int unresolvedQueryCount, int requiredCount, int rejectedReasonCount);
    int choice() const { return m_choice; }
    bool remainOnPage() const;
    // Whether the status being chosen makes the page eligible for signing.
    bool isSigning() const { return signing; }

    // The page header (site, subject, visit, page) of a record; empty for a
    // record without values.
    static QString pageHeader(Study *study, Record *record);

public slots:
    void slotSaveLost();
    void slotSaveFinal();
    void slotSaveIncomplete();
    void slotSavePending();
    void slotDiscardChange();
    void slotCancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool confirmSave();
    void chooseStatus(int code, bool signingStatus);
    void focusFirstStatus(bool preferCancel);
    QList<QAbstractButton *> allButtons() const;
    bool paintButton(QAbstractButton *button);

    std::unique_ptr<Ui::SaveForm> ui;
    QPointer<Study> study;
    QAbstractButton *pressedButton = nullptr;
    QAbstractButton *hoveredButton = nullptr;
    int m_choice = 0;
    bool checkMissed = false;
    bool passwordRequired = false;
    bool plateHasSignatureFields = false;
    bool signingFinalOnly = true;
    bool signing = false;
};
