#include "widgets/askform.h"

#include "ui_askform.h"

#include <QPushButton>

AskForm::AskForm(QWidget *parent)
    : MessageDialog(parent), ui(std::make_unique<Ui::AskForm>())
{
    ui->setupUi(this);
    initForm(ui->iconLbl, ui->infoLbl, ui->askLbl, ui->optChk, ui->buttonBox);
}

AskForm::AskForm(QWidget *parent, OwnForm)
    : MessageDialog(parent)
{
}

AskForm::~AskForm() = default;

void AskForm::initForm(QLabel *iconLbl, QLabel *infoLbl, QLabel *askLbl, QCheckBox *optChk, QDialogButtonBox *buttonBox)
{
    m_infoLbl = infoLbl;
    m_askLbl = askLbl;
    setFormWidgets(iconLbl, optChk);
    setIconType(4);
    // The labels may carry server texts: links in them are never followed.
    infoLbl->setOpenExternalLinks(false);
    askLbl->setOpenExternalLinks(false);
    m_yesBtn = buttonBox->button(QDialogButtonBox::Ok);
    m_noBtn = buttonBox->button(QDialogButtonBox::Cancel);
    m_yesBtn->setText(tr("&OK"));
    m_noBtn->setText(tr("&Cancel"));
    // The buttons answer themselves, so that reverseResult can swap their meaning.
    disconnect(buttonBox, nullptr, this, nullptr);
    connect(m_yesBtn, &QPushButton::clicked, this, &AskForm::slotYes);
    connect(m_noBtn, &QPushButton::clicked, this, &AskForm::slotNo);
    optChk->setChecked(false);
    optChk->hide();
}

void AskForm::setMessage(const QString &title, const QString &info, const QString &question, bool wordWrap)
{
    m_infoLbl->setWordWrap(wordWrap);
    m_askLbl->setWordWrap(wordWrap);
    setWindowTitle(title);
    m_infoLbl->setText(info);
    m_askLbl->setText(question);
}

void AskForm::setButtonText(const QString &yesText, const QString &noText)
{
    if (!yesText.isEmpty())
        m_yesBtn->setText(yesText);
    if (!noText.isEmpty())
        m_noBtn->setText(noText);
}

void AskForm::setDefaultButton(int which)
{
    QPushButton *chosen = which == 1 ? m_yesBtn : m_noBtn;
    QPushButton *other = which == 1 ? m_noBtn : m_yesBtn;
    other->setDefault(false);
    chosen->setDefault(true);
    chosen->setFocus();
}

void AskForm::setOptionVisible(bool visible, const QString &text)
{
    showOption(visible, text);
}

bool AskForm::isOptionChecked() const
{
    return optionTicked();
}

void AskForm::slotYes()
{
    if (reverseResult)
        reject();
    else
        accept();
}

void AskForm::slotNo()
{
    if (reverseResult)
        accept();
    else
        reject();
}

void AskForm::reject()
{
    // An option ticked before a refusal is not taken.
    if (optionBox())
        optionBox()->setChecked(false);
    QDialog::reject();
}

#include "moc_askform.cpp"
