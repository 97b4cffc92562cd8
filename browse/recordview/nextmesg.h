#pragma once

#include <QDialog>

#include <memory>

class QPushButton;
class Study;

namespace Ui {
class NextMesg;
}

// The prompt at the end (or beginning) of a subject's or a site's record list:
// continue with the next (or previous) subject or site, return to the top (or
// bottom) of the list, start a new subject, or stay. It only reports the
// choice: 0 none or cancelled, 1 next, 2 new subject, 3 top.
class NextMesg : public QDialog
{
    Q_OBJECT

public:
    NextMesg(Study *study, QWidget *parent);
    ~NextMesg() override;

    void setMessage(const QString &text);
    void setNextText(const QString &text);
    void setTopText(const QString &text);
    void setNextEnabled(bool enabled);
    void setSubject(qint64 number, bool newSubjectMode);
    // Decides without showing the prompt: the next button when it is enabled,
    // else the top button, else nothing (Rejected).
    void takeDefault();
    int choice() const { return m_choice; }

    QPushButton *nextButton = nullptr;
    QPushButton *newButton = nullptr;
    QPushButton *cancelButton = nullptr;

public slots:
    void slotNext();
    void slotNew();
    void slotTop();
    void slotCancel();
    void reject() override;

private:
    std::unique_ptr<Ui::NextMesg> ui;
    Study *study = nullptr;
    int m_choice = 0;
    bool newSubjectMode = false;
};
