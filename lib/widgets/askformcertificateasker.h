#pragma once

#include "net/certificateasker.h"

// Asks about a server certificate that failed verification in the
// confirmation dialog: the warning icon, "&Continue" (the default) and "&Abort".
class AskFormCertificateAsker : public CertificateAsker
{
public:
    bool askToContinue(const QString &title, const QString &message) override;
};
