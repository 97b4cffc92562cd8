#include "editcheck/ecinterpreter.h"

#include "editcheck/eccompiler.h"
#include "editcheck/ecmessages.h"
#include "editcheck/ecschema.h"
#include "editcheck/ecsymbol.h"

namespace {
EcRunContext context;
}

EcRunContext &ecRunContext()
{
    return context;
}

void ecInstallInterpreter() {}

int ecCompileStudy(const EcSchemaSource &study, const QByteArray &tokens)
{
    ecReleaseAll();
    enterStudySchema(study);
    ecResetMessageCounts();
    compileEditChecks(tokens);
    return ecErrorCount();
}

int ecRunCallList(const QByteArray &) { return EcNoSuchEdit; }
int ecRunEdit(const QByteArray &) { return EcNoSuchEdit; }
bool ecEditExists(const QByteArray &) { return false; }
void ecReleaseAll() { releaseEditChecks(); }
int ecStackPointer() { return 0; }
int ecInterpreterGlobalsCount() { return 0; }
bool ecInGlobalsSetup() { return false; }
