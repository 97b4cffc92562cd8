#include "widgets/desktopprompts.h"

#include "widgets/askformcertificateasker.h"
#include "widgets/askformwaitprompt.h"
#include "widgets/waitcursorindicator.h"

void installDesktopPrompts()
{
    static WaitCursorIndicator indicator;
    static AskFormCertificateAsker asker;
    BusyIndicator::install(&indicator);
    CertificateAsker::setDefaultAsker(&asker);
    WaitPrompt::setFactory([] { return new AskFormWaitPrompt; });
}
