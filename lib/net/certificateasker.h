#pragma once

#include <QString>

// Asks the user whether to go on connecting to a server whose certificate
// could not be verified. The common dialogs implement it with their
// confirmation dialog; tests answer it themselves.
class CertificateAsker
{
public:
    virtual ~CertificateAsker();

    // title is plain text; message is HTML with every outside text escaped.
    // True when the user chose to continue.
    virtual bool askToContinue(const QString &title, const QString &message) = 0;

    // The asker used by connections that were given none (not owned; may be null).
    static CertificateAsker *defaultAsker();
    static void setDefaultAsker(CertificateAsker *asker);
};
