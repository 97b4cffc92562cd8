#include "ectestsupport.h"

#include "ecsourcecompiler.h"
#include "editcheck/eccompiler.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecsymbol.h"
#include "testdata.h"

#include <QFile>

#include <clocale>

namespace {

EcSchemaField field(const char *name, int position, int valueType, const char *module, int instance = 1,
                    int fieldType = -1)
{
    EcSchemaField f;
    f.name = QString::fromLatin1(name);
    f.position = position;
    f.valueType = valueType;
    f.fieldType = fieldType < 0 ? valueType : fieldType;
    f.moduleName = QString::fromLatin1(module);
    f.moduleInstance = instance;
    return f;
}

QList<EcSchemaField> keyFields()
{
    return {field("ZTVALID", 1, EcInt, "ZTSYSTEM"), field("ZTRASTER", 2, EcStringType, "ZTSYSTEM"),
            field("ZTSTUDY", 3, EcInt, "ZTSYSTEM"), field("ZTPLATE", 4, EcInt, "ZTSYSTEM"),
            field("ZTSEQ", 5, EcInt, "ZTSYSTEM"), field("ZTPID", 6, EcInt, "ZTSYSTEM")};
}

} // namespace

QStringList EcTestStudy::moduleNames() const
{
    return {QStringLiteral("DEMOG"), QStringLiteral("VITALS"), QStringLiteral("VISIT"), QStringLiteral("AE")};
}

QList<EcSchemaPlate> EcTestStudy::plates() const
{
    EcSchemaPlate demographics;
    demographics.number = 1;
    demographics.description = QStringLiteral("Demographics");
    demographics.fields = keyFields();
    demographics.fields << field("AGE", 7, EcInt, "DEMOG") << field("SEX", 8, EcInt, "DEMOG", 1, EcChoice)
                        << field("BIRTHDT", 9, EcDate, "DEMOG") << field("HEIGHT", 10, EcInt, "DEMOG")
                        << field("WEIGHT", 11, EcInt, "DEMOG") << field("INITIALS", 12, EcStringType, "DEMOG")
                        << field("BMI", 13, EcInt, "DEMOG");
    demographics.fields[7].required = true;

    EcSchemaPlate vitals;
    vitals.number = 2;
    vitals.description = QStringLiteral("Vital Signs");
    vitals.fields = keyFields();
    vitals.fields << field("VISITDT", 7, EcDate, "VISIT") << field("SYSBP", 8, EcInt, "VITALS", 1)
                  << field("DIABP", 9, EcInt, "VITALS", 1) << field("SYSBP", 10, EcInt, "VITALS", 2)
                  << field("DIABP", 11, EcInt, "VITALS", 2);

    EcSchemaPlate events;
    events.number = 3;
    events.description = QStringLiteral("Adverse Events");
    events.fields = keyFields();
    events.fields << field("AETERM", 7, EcStringType, "AE") << field("AESTDT", 8, EcDate, "AE")
                  << field("AETIME", 9, EcTime, "AE") << field("AEGRADE", 10, EcInt, "AE", 1, EcChoice);
    return {demographics, vitals, events};
}

EcMessageCollector::EcMessageCollector()
{
    ecAddMessageSink(this);
}

EcMessageCollector::~EcMessageCollector()
{
    ecRemoveMessageSink(this);
}

QByteArray ecTokens(const QByteArray &source, QString *error, int version)
{
    EcSourceCompiler compiler(version == 1 ? EcSourceCompiler::Version1 : EcSourceCompiler::Version2);
    compiler.addSource(QStringLiteral("test.ec"), source);
    if (error)
        *error = compiler.errorString();
    return compiler.hasError() ? QByteArray() : compiler.tokens();
}

EcCompileResult ecCompileTokens(const QByteArray &tokens)
{
    EcTestStudy study;
    enterStudySchema(study);
    EcMessageCollector collector;
    ecResetMessageCounts();
    compileEditChecks(tokens);
    return {collector.errors, collector.warnings};
}

EcCompileResult ecCompileSource(const QByteArray &source)
{
    QString error;
    const QByteArray tokens = ecTokens(source, &error);
    if (!error.isEmpty())
        return {QStringList{QStringLiteral("tokeniser: ") + error}, {}};
    return ecCompileTokens(tokens);
}

EcDefinition *ecDefinitionOf(const char *name)
{
    EcSymbol *symbol = lookupSymbol(name, 0, false);
    return symbol ? symbol->definitions : nullptr;
}

EcNode *ecBodyOf(const char *name)
{
    EcDefinition *def = ecDefinitionOf(name);
    return def ? def->body : nullptr;
}

QString ecRenderList(const EcNode *list)
{
    QStringList parts;
    for (; list; list = list->next)
        parts << ecRender(list);
    return parts.join(QLatin1Char(' '));
}

QString ecRender(const EcNode *node)
{
    if (!node)
        return QStringLiteral("-");
    switch (node->kind) {
    case EcKindConst:
        return QString::number(node->value.integer);
    case EcKindFloat:
        return QString::number(node->value.real, 'g', 17);
    case EcKindString:
        return QLatin1Char('"') + QString::fromUtf8(node->value.text) + QLatin1Char('"');
    case EcKindRvalue:
        return QLatin1Char('$') + ecRender(node->a);
    case EcKindPrintable:
        return QLatin1Char('#') + ecRender(node->a);
    case EcKindVariable:
        if (node->a && node->a->value.selector != EcAnyModule)
            return QStringLiteral("%1{%2}").arg(QString::fromUtf8(node->name), ecRender(node->a));
        return QString::fromUtf8(node->name);
    case EcKindModuleSelector:
        return QStringLiteral("sel%1%2").arg(node->value.selector).arg(node->a ? QLatin1Char(':') + ecRenderList(node->a) : QString());
    default:
        break;
    }
    QString text = QLatin1Char('(') + QString::fromUtf8(node->name ? node->name : "?");
    if (node->a)
        text += QLatin1Char(' ') + ecRenderList(node->a);
    if (node->b)
        text += QStringLiteral(" then ") + ecRenderList(node->b);
    if (node->c)
        text += (node->b ? QStringLiteral(" else ") : QStringLiteral(" ")) + ecRenderList(node->c);
    return text + QLatin1Char(')');
}

QByteArray ecReadTestFile(const QString &relative)
{
    QFile file(TestData::path(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void ecApplyTestLocale()
{
    const QByteArray name = qgetenv("ZT_TEST_LOCALE");
    if (name.isEmpty())
        return;
    if (!std::setlocale(LC_ALL, (name + ".UTF-8").constData()) || *std::localeconv()->decimal_point != ',')
        qFatal("test locale %s is not installed or has no decimal comma", name.constData());
}
