#include "widgets/askformwaitprompt.h"

#include "widgets/askform.h"

AskFormWaitPrompt::AskFormWaitPrompt(QObject *parent)
    : WaitPrompt(parent), m_dialog(new AskForm)
{
    // The yes button ("&OK") rejects: going on waiting; the no button accepts: leaving.
    m_dialog->reverseResult = true;
    connect(m_dialog, &QDialog::rejected, this, &WaitPrompt::okChosen);
    connect(m_dialog, &QDialog::accepted, this, &WaitPrompt::exitChosen);
}

AskFormWaitPrompt::~AskFormWaitPrompt()
{
    delete m_dialog;
}

void AskFormWaitPrompt::setButtonTexts(const QString &okText, const QString &exitText)
{
    m_dialog->setButtonText(okText, exitText);
}

void AskFormWaitPrompt::setMessage(const QString &title, const QString &question, const QString &informative)
{
    m_dialog->setMessage(title, question, informative, true);
}

void AskFormWaitPrompt::makeOkDefault()
{
    m_dialog->setDefaultButton(1);
}

bool AskFormWaitPrompt::isShown() const
{
    return m_dialog->isVisible();
}

void AskFormWaitPrompt::showModal()
{
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void AskFormWaitPrompt::closePrompt()
{
    m_dialog->reject();
}

#include "moc_askformwaitprompt.cpp"
