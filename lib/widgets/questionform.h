#pragma once

#include "widgets/messagedialog.h"

#include <memory>

class QPushButton;

namespace Ui {
class QuestionForm;
}

// The modal yes/no/cancel question with a "Do not prompt again" box. The
// result is 0 yes, 1 no, 2 cancel (also for Escape and the window's close button).
class QuestionForm : public MessageDialog
{
    Q_OBJECT

public:
    explicit QuestionForm(QWidget *parent = nullptr);
    ~QuestionForm() override;

    // Each text replaces the button's only when it is not empty.
    void setButtonTexts(const QString &yesText, const QString &noText, const QString &cancelText);
    void setButtonsVisible(bool yes, bool no, bool cancel);
    // 0 yes, 1 no, any other value cancel.
    void setDefaultButton(int which);
    void setOptionVisible(bool visible, const QString &text = QString());
    bool isOptionChecked() const;
    // 0 yes, 1 no, 2 cancel; 2 until a button answers.
    int answer() const { return m_result; }

    // Asks in one call and answers 0, 1 or 2; with doNotAsk the box is shown and
    // its state stored there afterwards.
    static int ask(QWidget *parent, const QString &title, const QString &info, const QString &question,
                   const QString &yesText, const QString &noText, const QString &cancelText, int defaultButton,
                   bool *doNotAsk);

public slots:
    void slotYes();
    void slotNo();
    void slotCancel();

private:
    std::unique_ptr<Ui::QuestionForm> ui;
    QPushButton *m_yesBtn;
    QPushButton *m_noBtn;
    QPushButton *m_cancelBtn;
    int m_result = 2;
};
