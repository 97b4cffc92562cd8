#pragma once

#include "editcheck/ecmessages.h"
#include "editcheck/ecschema.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct EcNode;
struct EcDefinition;

// A small study for compiling test programs: plate 1 demographics (module DEMOG),
// plate 2 vital signs with two instances of module VITALS, plate 3 adverse events.
class EcTestStudy : public EcSchemaSource
{
public:
    QStringList moduleNames() const override;
    QList<EcSchemaPlate> plates() const override;
};

// Collects the compiler's messages while it lives.
class EcMessageCollector : public EcMessageSink
{
public:
    EcMessageCollector();
    ~EcMessageCollector() override;
    void ecErrorMessage(const QString &text) override { errors.append(text); }
    void ecWarningMessage(const QString &text) override { warnings.append(text); }
    QStringList errors;
    QStringList warnings;
};

// Source text to token stream through the study server's tokeniser; fails the
// calling test (through QVERIFY in the caller) when the tokeniser refuses it.
QByteArray ecTokens(const QByteArray &source, QString *error = nullptr, int version = 2);

struct EcCompileResult
{
    QStringList errors;
    QStringList warnings;
};

// Enters the test study and compiles the token stream.
EcCompileResult ecCompileTokens(const QByteArray &tokens);
// Tokenises and compiles source; a tokeniser error becomes the only error.
EcCompileResult ecCompileSource(const QByteArray &source);

// The first definition of a name, or nullptr.
EcDefinition *ecDefinitionOf(const char *name);
// The body of a function or edit, or nullptr.
EcNode *ecBodyOf(const char *name);

// Compact rendering of a tree for comparisons: "(+ 1 (* 2 3))"; variables by
// name, "rvalue" and "make printable" wrappers as "$x" and "#x".
QString ecRender(const EcNode *node);
QString ecRenderList(const EcNode *list);

QByteArray ecReadTestFile(const QString &relative);

// Tests registered a second time with ZT_TEST_LOCALE set (a decimal-comma
// locale) call this first, so that numbers are shown not to depend on it.
void ecApplyTestLocale();
