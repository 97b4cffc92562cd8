#include "widgets/questionform.h"

#include "ui_questionform.h"

#include <QPushButton>

QuestionForm::QuestionForm(QWidget *parent)
    : MessageDialog(parent), ui(std::make_unique<Ui::QuestionForm>())
{
    ui->setupUi(this);
    setFormWidgets(ui->iconLbl, ui->optChk);
    setIconType(4);
    ui->infoLbl->setOpenExternalLinks(false);
    ui->askLbl->setOpenExternalLinks(false);
    m_yesBtn = ui->buttonBox->button(QDialogButtonBox::Yes);
    m_noBtn = ui->buttonBox->button(QDialogButtonBox::No);
    m_cancelBtn = ui->buttonBox->button(QDialogButtonBox::Cancel);
    connect(m_yesBtn, &QPushButton::clicked, this, &QuestionForm::slotYes);
    connect(m_noBtn, &QPushButton::clicked, this, &QuestionForm::slotNo);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QuestionForm::slotCancel);
    ui->optChk->setChecked(false);
    ui->optChk->hide();
}

QuestionForm::~QuestionForm() = default;

void QuestionForm::setButtonTexts(const QString &yesText, const QString &noText, const QString &cancelText)
{
    if (!yesText.isEmpty())
        m_yesBtn->setText(yesText);
    if (!noText.isEmpty())
        m_noBtn->setText(noText);
    if (!cancelText.isEmpty())
        m_cancelBtn->setText(cancelText);
}

void QuestionForm::setButtonsVisible(bool yes, bool no, bool cancel)
{
    m_yesBtn->setVisible(yes);
    m_noBtn->setVisible(no);
    m_cancelBtn->setVisible(cancel);
}

void QuestionForm::setDefaultButton(int which)
{
    QPushButton *chosen = which == 0 ? m_yesBtn : which == 1 ? m_noBtn : m_cancelBtn;
    for (QPushButton *button : {m_yesBtn, m_noBtn, m_cancelBtn})
        button->setDefault(button == chosen);
    // The button with the focus becomes the default when the dialog is shown.
    chosen->setFocus();
}

void QuestionForm::setOptionVisible(bool visible, const QString &text)
{
    showOption(visible, text);
}

bool QuestionForm::isOptionChecked() const
{
    return optionTicked();
}

void QuestionForm::slotYes()
{
    m_result = 0;
    accept();
}

void QuestionForm::slotNo()
{
    m_result = 1;
    reject();
}

void QuestionForm::slotCancel()
{
    m_result = 2;
    reject();
}

int QuestionForm::ask(QWidget *parent, const QString &title, const QString &info, const QString &question,
                      const QString &yesText, const QString &noText, const QString &cancelText, int defaultButton,
                      bool *doNotAsk)
{
    QuestionForm dialog(parent);
    dialog.ui->infoLbl->setWordWrap(true);
    dialog.ui->askLbl->setWordWrap(true);
    dialog.setWindowTitle(title);
    dialog.ui->infoLbl->setText(info);
    dialog.ui->askLbl->setText(question);
    dialog.setIconType(4);
    dialog.setButtonTexts(yesText, noText, cancelText);
    dialog.setDefaultButton(defaultButton);
    dialog.setMinimumSize(dialog.sizeHint());
    dialog.setOptionVisible(doNotAsk != nullptr);
    dialog.exec();
    if (doNotAsk)
        *doNotAsk = dialog.isOptionChecked();
    return dialog.answer();
}

#include "moc_questionform.cpp"
