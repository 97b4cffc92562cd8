#include "programcommands.h"

#include "ecsourcecompiler.h"
#include "studystore.h"

#include <QDateTime>

#include <algorithm>

namespace {

// What the study's edit checks get back from the programs they name. Each entry
// is a small function of the argument text; the table is all there is.
using Program = QByteArray (*)(const QByteArray &argument);

const QHash<QString, Program> &programTable()
{
    static const QHash<QString, Program> table = {
        {QStringLiteral("echo"), [](const QByteArray &argument) { return argument; }},
        {QStringLiteral("serverdate"),
         [](const QByteArray &) { return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toUtf8(); }},
        {QStringLiteral("wordcount"),
         [](const QByteArray &argument) { return QByteArray::number(argument.simplified().split(' ').size()
                                                                    - (argument.trimmed().isEmpty() ? 1 : 0)); }},
    };
    return table;
}

// Compiles the study's edit-check source files (names ending ".ec") in name
// order; without any, the study's ready-made token file is served as it is.
// False with the tokeniser's message when a source does not read.
bool studyTokens(CommandContext &context, int study, QByteArray *tokens, QString *error)
{
    QList<StudyStore::StudyFile> sources;
    for (const StudyStore::StudyFile &file : context.store.studyFiles(study)) {
        if (file.name.endsWith(QLatin1String(".ec")))
            sources.append(file);
    }
    if (sources.isEmpty()) {
        StudyStore::StudyFile file;
        *tokens = context.store.findStudyFile(study, QStringLiteral("editchecks"), &file) ? file.data : QByteArray();
        return true;
    }
    std::sort(sources.begin(), sources.end(),
              [](const StudyStore::StudyFile &a, const StudyStore::StudyFile &b) { return a.name < b.name; });
    EcSourceCompiler compiler;
    for (const StudyStore::StudyFile &file : std::as_const(sources)) {
        if (!compiler.addSource(file.name, file.data)) {
            *error = compiler.errorString();
            return false;
        }
    }
    *tokens = compiler.tokens();
    return true;
}

} // namespace

ProgramCommands::ProgramCommands()
{
    m_commands.insert(QStringLiteral("editchecks"), &ProgramCommands::editChecks);
    m_commands.insert(QStringLiteral("run"), &ProgramCommands::runCommand);
}

bool ProgramCommands::has(const QString &command) const
{
    return m_commands.contains(command);
}

ScriptedReply ProgramCommands::run(const QString &command, CommandContext &context) const
{
    const Handler handler = m_commands.value(command);
    if (!handler)
        return ScriptedReply::error(404, "Unknown command");
    if (!context.session.valid)
        return ScriptedReply::sessionGone();
    if (context.session.study == 0)
        return ScriptedReply::error(409, "No study selected");
    return handler(context, context.session.study);
}

ScriptedReply ProgramCommands::editChecks(CommandContext &context, int study)
{
    QByteArray tokens;
    QString error;
    if (!studyTokens(context, study, &tokens, &error))
        return ScriptedReply::error(500, error.toUtf8());
    return ScriptedReply::nimbrel("editchecks", tokens);
}

ScriptedReply ProgramCommands::runCommand(CommandContext &context, int study)
{
    const QString type = context.request.parameter(QStringLiteral("type"));
    if (type == QLatin1String("ec"))
        return runProgram(context);
    if (type == QLatin1String("eccompile"))
        return compile(context, study);
    return ScriptedReply::error(400, "Unknown run type");
}

ScriptedReply ProgramCommands::runProgram(CommandContext &context)
{
    const QString name = context.request.parameter(QStringLiteral("name"));
    const Program program = programTable().value(name);
    if (!program)
        return ScriptedReply::error(404, "Unknown program");
    const QByteArray argument = context.request.parameter(QStringLiteral("param")).toUtf8();
    return ScriptedReply::nimbrel("runeditcheck", program(argument));
}

ScriptedReply ProgramCommands::compile(CommandContext &context, int study)
{
    QByteArray tokens;
    QString error;
    if (!studyTokens(context, study, &tokens, &error))
        return ScriptedReply::error(422, error.toUtf8());
    return ScriptedReply::nimbrel("runeditcheck", QByteArray());
}
