#include "reports/reportinfoformat.h"

#include <QTextStream>

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const char kPlaceholder[] = "$(CDN_URL)";
const QStringList kListingOptions = {
    QStringLiteral("-site <#>      ...Use the specified site"),
    QStringLiteral("-start <#>     ...Get rows starting from index"),
    QStringLiteral("-limit <#>     ...Limit the number of rows (default all rows)"),
};

// The text after the first blank of the simplified line.
QString afterFirstBlank(const QString &line)
{
    const QString simplified = line.simplified();
    const qsizetype blank = simplified.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : simplified.mid(blank + 1).trimmed();
}

// A name as one value of a request parameter: the characters that would end it
// or start another parameter are percent-encoded.
QString parameterValue(const QString &name)
{
    QString value;
    for (const QChar c : name) {
        if (c == QLatin1Char('%') || c == QLatin1Char('&') || c == QLatin1Char('=') || c == QLatin1Char('#')
            || c == QLatin1Char('+') || c.unicode() < 0x20)
            value += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            value += c;
    }
    return value;
}

// Instruction lines are description text: a line that would read as a keyword
// or as the start of HTML is kept as text by a leading blank.
QString instructionText(const QString &instructions)
{
    QStringList lines = QString(instructions).replace(QLatin1String("\\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1String("<html"), Qt::CaseInsensitive))
            line.prepend(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

QString listingBlock(const QString &name, const QString &title, const QString &command, const QString &text,
                     const QString &script, const QString &styleSheet)
{
    QString block;
    block += QStringLiteral(".BEGIN %1").arg(name) + kCrLf;
    block += QStringLiteral(".TITLE %1").arg(title) + kCrLf;
    block += QStringLiteral(".CMD %1").arg(command) + kCrLf;
    block += QStringLiteral(".JS %1").arg(script) + kCrLf;
    block += QStringLiteral(".CSS %1").arg(styleSheet) + kCrLf;
    for (const QString &option : kListingOptions)
        block += QStringLiteral(".OPTION ") + option + kCrLf;
    block += text + kCrLf;
    block += QStringLiteral(".END %1").arg(name) + kCrLf;
    return block;
}

// The group's script and style sheet; false when either is missing.
bool groupReferences(const QByteArray &buffer, const QByteArray &start, const QByteArray &end, qsizetype *insertAt,
                     QString *script, QString *styleSheet)
{
    if (buffer.isEmpty())
        return false;
    const qsizetype from = buffer.indexOf(start);
    const qsizetype to = buffer.indexOf(end);
    if (from < 0 || to < 0 || to < from)
        return false;
    const qsizetype lineEnd = buffer.indexOf('\n', to);
    const QByteArray stretch = buffer.mid(from, (lineEnd < 0 ? buffer.size() : lineEnd) - from);
    QTextStream stream(stretch);
    while (!stream.atEnd() && (script->isEmpty() || styleSheet->isEmpty())) {
        const QString line = stream.readLine().simplified();
        if (line.startsWith(QLatin1String(".CSS")))
            *styleSheet = afterFirstBlank(line);
        else if (line.startsWith(QLatin1String(".JS")))
            *script = afterFirstBlank(line);
    }
    *insertAt = to;
    return !script->isEmpty() && !styleSheet->isEmpty();
}

template<typename Hash, typename Writer>
void fillGroup(const Hash &entries, QByteArray &buffer, const QByteArray &start, const QByteArray &end, Writer write)
{
    qsizetype insertAt = 0;
    QString script;
    QString styleSheet;
    if (!groupReferences(buffer, start, end, &insertAt, &script, &styleSheet))
        return;
    QStringList names = entries.keys();
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QString blocks;
    for (const QString &name : std::as_const(names))
        blocks += write(*entries.value(name), script, styleSheet);
    buffer.insert(insertAt, blocks.toUtf8());
}

} // namespace

ReportInfoLine ReportInfoLine::classify(const QString &line, const QString &contentServer)
{
    const auto starts = [&line](const char *keyword) { return line.startsWith(QLatin1String(keyword)); };
    const auto rest = [&line](const char *keyword) { return line.mid(int(qstrlen(keyword))); };
    const auto withServer = [&contentServer](QString text) {
        return text.replace(QLatin1String(kPlaceholder), contentServer);
    };
    if (starts(".BEGINGROUP"))
        return {GroupStart, afterFirstBlank(line)};
    if (starts(".ENDGROUP"))
        return {GroupEnd, {}};
    if (starts(".BEGIN"))
        return {BlockStart, afterFirstBlank(line)};
    if (starts(".END"))
        return {BlockEnd, {}};
    if (starts(".TITLE"))
        return {Title, rest(".TITLE").simplified()};
    if (starts(".CMD"))
        return {Command, rest(".CMD").trimmed()};
    if (starts(".CSS"))
        return {StyleSheet, withServer(rest(".CSS").trimmed())};
    if (starts(".JS"))
        return {Script, withServer(rest(".JS").trimmed())};
    if (starts(".OPTION"))
        return {Option, rest(".OPTION").simplified()};
    if (line.startsWith(QLatin1String("<html"), Qt::CaseInsensitive))
        return {HtmlStart, line};
    return {Text, line};
}

QString writeTaskListingBlock(const TaskEntry &entry, const QString &script, const QString &styleSheet)
{
    const QString name = entry.fields.value(0);
    return listingBlock(name, entry.fields.value(1), QStringLiteral("cmd=getreport&task=") + parameterValue(name),
                        instructionText(entry.fields.value(2)), script, styleSheet);
}

QString writeTabularListingBlock(const ViewEntry &entry, const QString &script, const QString &styleSheet)
{
    const QString name = entry.fields.value(0);
    return listingBlock(name, entry.fields.value(1), QStringLiteral("cmd=getreport&list=") + parameterValue(name),
                        QString(), script, styleSheet);
}

void fillTaskListingGroup(const TaskEntryHash &tasks, QByteArray &buffer)
{
    fillGroup(tasks, buffer, ".BEGINGROUP Task Listing", ".ENDGROUP Task Listing", writeTaskListingBlock);
}

void fillTabularListingGroup(const ViewEntryHash &views, QByteArray &buffer)
{
    fillGroup(views, buffer, ".BEGINGROUP Tabular Listing", ".ENDGROUP Tabular Listing", writeTabularListingBlock);
}
