#include "recordview/nextmesg.h"

#include "model/study.h"
#include "records/edcuserperm.h"
#include "ui_nextmesg.h"
#include "widgets/messagedialog.h"

#include <QPushButton>

NextMesg::NextMesg(Study *study, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::NextMesg>())
    , study(study)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    ui->iconLbl->setPixmap(messageIconPixmap(1));
    ui->topBtn->setText(tr("Return to &Top of Record List"));
    nextButton = ui->buttonBox->button(QDialogButtonBox::Ok);
    newButton = ui->buttonBox->button(QDialogButtonBox::Open);
    cancelButton = ui->buttonBox->button(QDialogButtonBox::Cancel);
    nextButton->setText(tr("&Next Subject"));
    newButton->setText(tr("&Start New Subject"));
    cancelButton->setText(tr("&Cancel"));
    connect(nextButton, &QPushButton::clicked, this, &NextMesg::slotNext);
    connect(newButton, &QPushButton::clicked, this, &NextMesg::slotNew);
    connect(ui->topBtn, &QPushButton::clicked, this, &NextMesg::slotTop);
    connect(cancelButton, &QPushButton::clicked, this, &NextMesg::reject);
}

NextMesg::~NextMesg() = default;

void NextMesg::setMessage(const QString &text)
{
    ui->mesgLbl->setText(text);
}

void NextMesg::setNextText(const QString &text)
{
    nextButton->setText(text);
}

void NextMesg::setTopText(const QString &text)
{
    ui->topBtn->setText(text);
}

void NextMesg::setNextEnabled(bool enabled)
{
    nextButton->setEnabled(enabled);
}

void NextMesg::setSubject(qint64 number, bool newSubject)
{
    newSubjectMode = newSubject;
    nextButton->setVisible(!newSubject);
    newButton->setVisible(newSubject);
    if (newSubject) {
        EdcUserPerm *permissions = study ? study->permissions() : nullptr;
        newButton->setEnabled(permissions && permissions->canAddSubject());
    }
    setWindowTitle(tr("Subject %1").arg(number));
}

void NextMesg::takeDefault()
{
    if (nextButton->isEnabled()) {
        m_choice = 1;
        setResult(Accepted);
    } else if (ui->topBtn->isEnabled()) {
        m_choice = 3;
        setResult(Accepted);
    } else {
        setResult(Rejected);
    }
}

void NextMesg::slotNext()
{
    m_choice = 1;
    accept();
}

void NextMesg::slotNew()
{
    m_choice = 2;
    accept();
}

void NextMesg::slotTop()
{
    m_choice = 3;
    accept();
}

void NextMesg::slotCancel()
{
    m_choice = 0;
    QDialog::reject();
}

void NextMesg::reject()
{
    slotCancel();
}

#include "moc_nextmesg.cpp"
