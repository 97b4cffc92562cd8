#include "widgets/mesgform2.h"

#include "ui_mesgform2.h"

MesgForm2::MesgForm2(QWidget *parent, bool richText)
    : MesgForm(parent, OwnForm::Yes), ui(std::make_unique<Ui::MesgForm2>()), m_richText(richText)
{
    ui->setupUi(this);
    ui->mesgTxt->setOpenLinks(false);
    ui->mesgTxt->setOpenExternalLinks(false);
    ui->mesgTxt->setVisible(richText);
    ui->mesgLbl->setVisible(!richText);
    if (!richText)
        resize(380, 150);
    initForm(ui->iconLbl, ui->mesgLbl, ui->okBtn);
}

MesgForm2::~MesgForm2() = default;

void MesgForm2::setMessage(const QString &text, bool wordWrap)
{
    if (m_richText)
        ui->mesgTxt->setHtml(text);
    else
        MesgForm::setMessage(text, wordWrap);
}

#include "moc_mesgform2.cpp"
