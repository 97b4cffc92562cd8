#pragma once

#include "widgets/messagedialog.h"

#include <memory>

class QDialogButtonBox;
class QPushButton;

namespace Ui {
class AskForm;
}

// The modal yes/no confirmation: an informative text above a question, the
// question icon, "&OK" (yes) and "&Cancel" (no), and a hidden option check
// box. exec() gives QDialog::Accepted for yes; with reverseResult set the yes
// button rejects and the no button accepts. Every rejection unticks the option.
class AskForm : public MessageDialog
{
    Q_OBJECT

public:
    explicit AskForm(QWidget *parent = nullptr);
    ~AskForm() override;

    // An empty question leaves its label empty but in place.
    virtual void setMessage(const QString &title, const QString &info, const QString &question, bool wordWrap = true);
    // Each text replaces the button's only when it is not empty.
    void setButtonText(const QString &yesText, const QString &noText);
    // 1: the yes button is the default, any other value the no button; it takes the focus.
    void setDefaultButton(int which);
    void setOptionVisible(bool visible, const QString &text = QString());
    bool isOptionChecked() const;

    bool reverseResult = false;

public slots:
    void reject() override;

protected slots:
    void slotYes();
    void slotNo();

protected:
    enum class OwnForm { Yes };
    // For a subclass that builds its own form and then calls initForm.
    AskForm(QWidget *parent, OwnForm);
    void initForm(QLabel *iconLbl, QLabel *infoLbl, QLabel *askLbl, QCheckBox *optChk, QDialogButtonBox *buttonBox);
    QLabel *infoLabel() const { return m_infoLbl; }
    QLabel *askLabel() const { return m_askLbl; }
    QPushButton *yesButton() const { return m_yesBtn; }
    QPushButton *noButton() const { return m_noBtn; }

private:
    std::unique_ptr<Ui::AskForm> ui;
    QLabel *m_infoLbl = nullptr;
    QLabel *m_askLbl = nullptr;
    QPushButton *m_yesBtn = nullptr;
    QPushButton *m_noBtn = nullptr;
};
