#include "widgets/askform2.h"

#include "ui_askform2.h"

#include <QPushButton>

AskForm2::AskForm2(QWidget *parent, bool richText)
    : AskForm(parent, OwnForm::Yes), ui(std::make_unique<Ui::AskForm2>()), m_richText(richText)
{
    ui->setupUi(this);
    initForm(ui->iconLbl, ui->infoLbl, ui->askLbl, ui->optChk, ui->buttonBox);
    yesButton()->setMinimumWidth(90);
    noButton()->setMinimumWidth(90);
    ui->infoTxt->setOpenLinks(false);
    ui->infoTxt->setOpenExternalLinks(false);
    ui->infoTxt->setVisible(richText);
    ui->infoLbl->setVisible(!richText);
    if (!richText)
        resize(380, 180);
}

AskForm2::~AskForm2() = default;

void AskForm2::setMessage(const QString &title, const QString &info, const QString &question, bool wordWrap)
{
    setWindowTitle(title);
    if (m_richText) {
        ui->infoTxt->setHtml(info);
    } else {
        ui->infoLbl->setWordWrap(wordWrap);
        ui->infoLbl->setText(info);
    }
    ui->askLbl->setVisible(!question.isEmpty());
    if (!question.isEmpty()) {
        ui->askLbl->setWordWrap(wordWrap);
        ui->askLbl->setText(question);
    }
}

#include "moc_askform2.cpp"
