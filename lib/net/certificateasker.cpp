#include "net/certificateasker.h"

namespace {
CertificateAsker *processAsker = nullptr;
}

CertificateAsker::~CertificateAsker()
{
    if (processAsker == this)
        processAsker = nullptr;
}

CertificateAsker *CertificateAsker::defaultAsker()
{
    return processAsker;
}

void CertificateAsker::setDefaultAsker(CertificateAsker *asker)
{
    processAsker = asker;
}
