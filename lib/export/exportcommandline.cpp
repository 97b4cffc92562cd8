#include "export/exportcommandline.h"

#include "base/writablepath.h"
#include "export/exportinfo.h"
#include "net/ztkeyring.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <limits>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ZTextract", text);
}

// Options that take the next word as their value, whatever it looks like.
const QSet<QString> &valueOptions()
{
    static const QSet<QString> options = {
        QStringLiteral("-S"),        QStringLiteral("-U"),        QStringLiteral("-C"),
        QStringLiteral("-e"),        QStringLiteral("-o"),        QStringLiteral("-O"),
        QStringLiteral("-H"),        QStringLiteral("-L"),        QStringLiteral("-Pnum"),
        QStringLiteral("-Mnum"),     QStringLiteral("-Mname"),    QStringLiteral("-View"),
        QStringLiteral("-listmodules"), QStringLiteral("-listplates"), QStringLiteral("-status"),
        QStringLiteral("-level"),    QStringLiteral("-visit"),    QStringLiteral("-site"),
        QStringLiteral("-subject"),  QStringLiteral("-patient"),  QStringLiteral("-alias"),
        QStringLiteral("-plate"),    QStringLiteral("-create"),   QStringLiteral("-modify"),
        QStringLiteral("-resolve"),  QStringLiteral("-Pattern"),  QStringLiteral("-pattern"),
        QStringLiteral("-expr"),     QStringLiteral("-ALL"),      QStringLiteral("-ANY"),
        QStringLiteral("-Fnum"),     QStringLiteral("-Fname"),    QStringLiteral("-Falias"),
        QStringLiteral("-joinALL"),  QStringLiteral("-joinANY"),  QStringLiteral("-toc"),
        QStringLiteral("-sheet"),    QStringLiteral("-odmdesc"),  QStringLiteral("-studydesc"),
        QStringLiteral("-protocol"), QStringLiteral("-event")};
    return options;
}

const QSet<QString> &flagOptions()
{
    static const QSet<QString> options = {
        QStringLiteral("-no-proxy"), QStringLiteral("-debug"),    QStringLiteral("-"),
        QStringLiteral("-w"),        QStringLiteral("-a"),        QStringLiteral("-c"),
        QStringLiteral("-j"),        QStringLiteral("-d"),        QStringLiteral("-sub"),
        QStringLiteral("-p"),        QStringLiteral("-z"),        QStringLiteral("-x"),
        QStringLiteral("-X"),        QStringLiteral("-h"),        QStringLiteral("-D"),
        QStringLiteral("-usealias"), QStringLiteral("-listfields"), QStringLiteral("-odm"),
        QStringLiteral("-userfield"), QStringLiteral("-fieldalias"), QStringLiteral("-schedule"),
        QStringLiteral("-internal"), QStringLiteral("-rowcolor"), QStringLiteral("-statuscolor"),
        QStringLiteral("-history")};
    return options;
}

// Options whose missing value is an error of its own rather than nothing stored.
const QSet<QString> &requiredValueOptions()
{
    static const QSet<QString> options = {
        QStringLiteral("-H"),      QStringLiteral("-status"),  QStringLiteral("-level"), QStringLiteral("-visit"),
        QStringLiteral("-plate"),  QStringLiteral("-create"),  QStringLiteral("-modify"), QStringLiteral("-resolve"),
        QStringLiteral("-Pattern"), QStringLiteral("-pattern"), QStringLiteral("-expr"),  QStringLiteral("-ALL"),
        QStringLiteral("-ANY")};
    return options;
}

QString appended(const QString &list, const QString &value)
{
    return list.isEmpty() ? value : list + QLatin1Char(',') + value;
}

} // namespace

ExportCommandLine::ExportCommandLine()
    : m_environment([](const char *name) { return qEnvironmentVariable(name); })
    , m_passwordLookup([](const QString &server, const QString &user, QString *password, QString *error) {
        // The user's own saved-password store, as ZTkeyring keeps it.
        ZTkeyring keyring(true);
        if (keyring.open() && keyring.find(server, user, *password))
            return true;
        *error = keyring.errorString();
        password->clear();
        return false;
    })
{
}

int ExportCommandLine::fail(int result, const QString &message)
{
    m_error = message;
    return result;
}

int ExportCommandLine::read(const QStringList &arguments, bool withSession, ExportInfo &settings)
{
    m_values = Values();
    m_error.clear();
    if (int result = scanWords(arguments, settings))
        return result;
    if (m_values.listFields && !m_values.listModules && !m_values.listPlates)
        return fail(1, tr("option '-listfields' requires option '-listmodules' or '-listplates'."));
    if (int result = checkCombinations(settings))
        return result;
    if (int result = checkOutputNames(settings))
        return result;
    if (m_values.study < 0)
        return fail(1, tr("study# is required."));
    if (m_values.study < 1 || m_values.study > 999)
        return fail(1, tr("invalid study# '%1'.").arg(m_values.study));
    if (!withSession) {
        if (int result = readLoginData())
            return result;
    }
    if (!m_values.outputFile.isEmpty() && m_values.outputFile == m_values.errorLog)
        return fail(1, tr("-o name and -e name are identical."));
    return readSpecialKeys(settings);
}

int ExportCommandLine::scanWords(const QStringList &arguments, ExportInfo &settings)
{
    Values &v = m_values;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString word = arguments.at(i);
        const bool takesValue = valueOptions().contains(word);
        if (!takesValue && !flagOptions().contains(word)) {
            if (v.study >= 0)
                return fail(1, tr("invalid option '%1'.").arg(word));
            bool ok = false;
            const int number = word.toInt(&ok);
            if (!ok)
                return fail(1, tr("invalid value for option '%1'.").arg(word));
            if (number < 1 || number > 999)
                return fail(1, tr("invalid study# '%1'.").arg(word));
            v.study = number;
            continue;
        }
        if (!takesValue) {
            if (word == QLatin1String("-no-proxy"))
                v.useProxy = false;
            else if (word == QLatin1String("-"))
                v.standardOutput = true;
            else if (word == QLatin1String("-w"))
                settings.appendOutput = false;
            else if (word == QLatin1String("-a"))
                settings.appendOutput = true;
            else if (word == QLatin1String("-c"))
                settings.calendarDates = true;
            else if (word == QLatin1String("-j"))
                settings.julianDates = true;
            else if (word == QLatin1String("-d"))
                settings.decodeCodes = true;
            else if (word == QLatin1String("-sub"))
                settings.decodeCodes = settings.subLabels = true;
            else if (word == QLatin1String("-p"))
                settings.trailingPipe = true;
            else if (word == QLatin1String("-z"))
                settings.csvOutput = true;
            else if (word == QLatin1String("-x"))
                settings.xlsxOutput = true;
            else if (word == QLatin1String("-X"))
                v.excludeTest = true;
            else if (word == QLatin1String("-h"))
                settings.headerRecord = true;
            else if (word == QLatin1String("-D"))
                settings.descriptionHeaders = true;
            else if (word == QLatin1String("-usealias"))
                v.useAlias = true;
            else if (word == QLatin1String("-listfields"))
                v.listFields = true;
            else if (word == QLatin1String("-odm"))
                v.odm = true;
            else if (word == QLatin1String("-userfield"))
                v.systemFields = false;
            else if (word == QLatin1String("-fieldalias"))
                v.fieldAlias = true;
            else if (word == QLatin1String("-schedule"))
                v.schedule = settings.xlsxOutput = true;
            else if (word == QLatin1String("-history"))
                v.history = settings.xlsxOutput = true;
            else if (word == QLatin1String("-internal"))
                v.internal = true;
            else if (word == QLatin1String("-rowcolor"))
                v.rowColor = true;
            else if (word == QLatin1String("-statuscolor"))
                v.statusColor = true;
            continue; // -debug is read by the program itself
        }
        const bool hasValue = i + 1 < arguments.size();
        if (word == QLatin1String("-listmodules") || word == QLatin1String("-listplates")) {
            (word == QLatin1String("-listmodules") ? v.listModules : v.listPlates) = true;
            v.standardOutput = true;
        }
        if (!hasValue) {
            if (requiredValueOptions().contains(word))
                return fail(1, tr("invalid value for option %1.").arg(word));
            continue;
        }
        const QString value = arguments.at(++i);
        const auto invalid = [this, &word]() { return fail(1, tr("invalid value for option %1.").arg(word)); };
        if (word == QLatin1String("-S")) {
            v.server = value;
        } else if (word == QLatin1String("-U")) {
            v.user = value;
        } else if (word == QLatin1String("-C")) {
            v.password = value;
        } else if (word == QLatin1String("-e")) {
            v.errorLog = value;
        } else if (word == QLatin1String("-o")) {
            v.outputFile = value;
        } else if (word == QLatin1String("-O")) {
            v.outputDir = value;
        } else if (word == QLatin1String("-H")) {
            if (value.contains(QLatin1Char('|')) || !settings.setHeaders(value))
                return invalid();
        } else if (word == QLatin1String("-L")) {
            if (value.contains(QLatin1Char('|')))
                return invalid();
            settings.missedCode = value.simplified();
        } else if (word == QLatin1String("-Pnum")) {
            v.plates = value;
        } else if (word == QLatin1String("-Mnum")) {
            v.moduleNumbers = value;
        } else if (word == QLatin1String("-Mname")) {
            v.moduleNames = value;
        } else if (word == QLatin1String("-View")) {
            v.views = value;
        } else if (word == QLatin1String("-listmodules") || word == QLatin1String("-listplates")) {
            v.listingPlates = value;
        } else if (word == QLatin1String("-status")) {
            if (!settings.setStatusRange(value))
                return invalid();
        } else if (word == QLatin1String("-level")) {
            if (!settings.setLevelRange(value))
                return invalid();
        } else if (word == QLatin1String("-visit")) {
            m_visitText = value;
            if (!settings.setVisitRange(value))
                return invalid();
        } else if (word == QLatin1String("-plate")) {
            m_plateText = value;
            if (!settings.setPlateRange(value))
                return invalid();
        } else if (word == QLatin1String("-create")) {
            if (!settings.setCreateRange(value))
                return invalid();
        } else if (word == QLatin1String("-modify")) {
            if (!settings.setModifyRange(value))
                return invalid();
        } else if (word == QLatin1String("-resolve")) {
            if (!settings.setResolveRange(value))
                return invalid();
        } else if (word == QLatin1String("-site")) {
            v.site = value.compare(QLatin1String("all"), Qt::CaseSensitive) == 0 ? QString() : value;
            v.subjectKeyGiven = true;
        } else if (word == QLatin1String("-subject") || word == QLatin1String("-patient")) {
            v.subject = value == QLatin1String("all") ? QString() : value;
            v.subjectKeyGiven = true;
        } else if (word == QLatin1String("-alias")) {
            v.alias = value;
            v.subjectKeyGiven = true;
        } else if (word == QLatin1String("-Pattern") || word == QLatin1String("-pattern")) {
            if (value.isEmpty())
                return invalid();
            settings.setPattern(value, word == QLatin1String("-Pattern"));
        } else if (word == QLatin1String("-expr")) {
            if (value.isEmpty())
                return invalid();
            settings.setExpression(value);
        } else if (word == QLatin1String("-ALL") || word == QLatin1String("-ANY")) {
            if (value.isEmpty())
                return invalid();
            settings.setCriteria(value, word == QLatin1String("-ANY") ? 1 : 0);
        } else if (word == QLatin1String("-Fnum") || word == QLatin1String("-Fname") || word == QLatin1String("-Falias")) {
            if (value.contains(QLatin1Char('|')))
                return invalid();
            QString &list = word == QLatin1String("-Fnum") ? v.fieldNumbers
                : word == QLatin1String("-Fname")          ? v.fieldNames
                                                           : v.fieldAliases;
            list = appended(list, value);
        } else if (word == QLatin1String("-joinALL") || word == QLatin1String("-joinANY")) {
            v.join = value;
            (word == QLatin1String("-joinALL") ? v.joinAll : v.joinAny) = true;
        } else if (word == QLatin1String("-toc")) {
            v.tocTitle = value;
        } else if (word == QLatin1String("-sheet")) {
            if (value != QLatin1String("number") && value != QLatin1String("label") && value != QLatin1String("both"))
                return fail(1, tr("invalid value for option '-sheet'."));
            v.sheetNaming = value;
        } else if (word == QLatin1String("-odmdesc")) {
            v.odmDescription = value;
        } else if (word == QLatin1String("-studydesc")) {
            v.studyDescription = value;
        } else if (word == QLatin1String("-protocol")) {
            v.protocolName = value;
        } else if (word == QLatin1String("-event")) {
            v.events = value;
        }
    }
    return 0;
}

int ExportCommandLine::checkCombinations(const ExportInfo &settings)
{
    const Values &v = m_values;
    const bool listing = v.listModules || v.listPlates;
    const bool hasSite = !v.site.isEmpty();
    const bool hasSubject = !v.subject.isEmpty();
    const bool hasAlias = !v.alias.isEmpty();
    struct Rule
    {
        bool broken;
        const char *message;
    };
    // In the order the checks are made: the first broken rule gives the message.
    const Rule rules[] = {
        {!settings.headerNames.isEmpty() && !settings.headerRecord, QT_TRANSLATE_NOOP("ZTextract", "option '-H' requires '-h'.")},
        {settings.descriptionHeaders && !settings.headerRecord, QT_TRANSLATE_NOOP("ZTextract", "option '-D requires '-h'.")},
        {!v.fieldNumbers.isEmpty() && !v.fieldNames.isEmpty(), QT_TRANSLATE_NOOP("ZTextract", "conflict option '-Fnum' and '-Fname'.")},
        {!v.fieldNumbers.isEmpty() && !v.fieldAliases.isEmpty(), QT_TRANSLATE_NOOP("ZTextract", "conflict option '-Fnum' and '-Falias'.")},
        {!v.fieldAliases.isEmpty() && !v.fieldNames.isEmpty(), QT_TRANSLATE_NOOP("ZTextract", "conflict option '-Fname' and '-Falias'.")},
        {v.moduleNumbers.isEmpty() && v.moduleNames.isEmpty() && v.plates.isEmpty() && v.views.isEmpty() && !listing
             && !v.odm && !v.schedule && !v.history,
         QT_TRANSLATE_NOOP("ZTextract", "'-Pnum', '-Mnum', '-Mname' or '-View' is required.")},
        {!v.moduleNumbers.isEmpty() && !v.moduleNames.isEmpty(), QT_TRANSLATE_NOOP("ZTextract", "conflict option '-Mnum' and '-Mname'.")},
        {!v.moduleNumbers.isEmpty() && !v.plates.isEmpty(), QT_TRANSLATE_NOOP("ZTextract", "conflict option '-Mnum' and '-Pnum'.")},
        {!v.moduleNumbers.isEmpty() && !v.views.isEmpty(), QT_TRANSLATE_NOOP("ZTextract", "conflict option '-Mnum' and '-View'.")},
        {!v.moduleNames.isEmpty() && !v.plates.isEmpty(), QT_TRANSLATE_NOOP("ZTextract", "conflict option '-Mname' and '-Pnum'.")},
        {!v.moduleNames.isEmpty() && !v.views.isEmpty(), QT_TRANSLATE_NOOP("ZTextract", "conflict option '-Mname' and '-View'.")},
        {!v.plates.isEmpty() && !v.views.isEmpty(), QT_TRANSLATE_NOOP("ZTextract", "conflict option '-Pnum' and '-View'.")},
        {hasSite && hasSubject && hasAlias, QT_TRANSLATE_NOOP("ZTextract", "conflict option '-site', '-subject', '-alias'.")},
        {hasSite && hasSubject, QT_TRANSLATE_NOOP("ZTextract", "conflict option '-site' and '-subject'.")},
        {hasSite && hasAlias, QT_TRANSLATE_NOOP("ZTextract", "conflict option '-site' and '-alias'.")},
        {hasSubject && hasAlias, QT_TRANSLATE_NOOP("ZTextract", "conflict option '-subject' and '-alias'.")},
        {settings.calendarDates && settings.julianDates, QT_TRANSLATE_NOOP("ZTextract", "conflict option '-c' and '-j'.")},
        {v.outputFile.isEmpty() && v.outputDir.isEmpty() && !v.standardOutput,
         QT_TRANSLATE_NOOP("ZTextract", "option '-O' or '-o' is required.")},
    };
    for (const Rule &rule : rules) {
        if (rule.broken)
            return fail(1, tr(rule.message));
    }
    return 0;
}

int ExportCommandLine::checkOutputNames(ExportInfo &settings)
{
    Values &v = m_values;
    if (v.outputFile == QLatin1String("-")) {
        v.outputFile.clear();
        v.standardOutput = true;
    }
    if (!v.outputFile.isEmpty() && v.standardOutput)
        return fail(1, tr("conflict option '-o' and '-'."));
    v.xml = !v.outputFile.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
    if (!v.outputDir.isEmpty()) {
        if (v.outputDir == QLatin1String("-"))
            return fail(1, tr("invalid output folder '-'."));
        if (v.standardOutput)
            return fail(1, tr("conflict options '-O' and '-'."));
        if (!v.outputFile.isEmpty())
            return fail(1, tr("conflict options '-O' and '-o'."));
        QString message;
        if (!checkWritablePath(v.outputDir, message, false))
            return fail(1, message);
    }
    const bool workbook = settings.xlsxOutput;
    if (workbook && v.outputFile.isEmpty() && (v.schedule || v.history || v.outputDir.isEmpty()))
        return fail(1, tr("option '-o' is required."));
    if (!v.outputFile.isEmpty()) {
        if (workbook) {
            v.outputFile = QFileInfo(v.outputFile).absoluteFilePath();
            if (!v.outputFile.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
                v.outputFile += QLatin1String(".xlsx");
        }
        QString message;
        if (!checkWritablePath(v.outputFile, message, true))
            return fail(2, message);
    }
    return 0;
}

int ExportCommandLine::readLoginData()
{
    Values &v = m_values;
    if (v.server.isEmpty() && v.user.isEmpty() && v.password.isEmpty()) {
        v.server = m_environment("ZTSERVER");
        v.password = m_environment("ZTPASSWD");
        v.user = m_environment("ZTUSER");
        if (v.server.isEmpty())
            v.server = QStringLiteral("localhost");
        if (v.user.isEmpty())
            return fail(2, tr("unable to read %1 from environment.").arg(QStringLiteral("username")));
    }
    if (v.server.isEmpty() || v.user.isEmpty())
        return fail(1, tr("server and user name are required."));
    if (v.password.isEmpty()) {
        QString error;
        if (!m_passwordLookup || !m_passwordLookup(v.server, v.user, &v.password, &error))
            return fail(2, error);
    }
    return 0;
}

int ExportCommandLine::readSpecialKeys(ExportInfo &settings)
{
    Values &v = m_values;
    if (v.schedule) {
        if (!v.site.isEmpty()) {
            bool ok = false;
            const int site = v.site.toInt(&ok);
            if (!ok || site < 0 || site > 21460)
                return fail(1, tr("invalid site specified"));
            v.scheduleSite = site;
        }
        if (!v.subject.isEmpty()) {
            bool ok = false;
            const qint64 subject = v.subject.toLongLong(&ok);
            if (!ok || subject < 0)
                return fail(1, tr("invalid subject specified"));
            v.subjectId = subject;
        }
    }
    if (!v.schedule && !v.history) {
        if (!settings.setSiteRange(v.site) || !settings.setSubjectRange(v.subject))
            return fail(2, settings.errorText);
    }
    if (v.history) {
        if (v.subject.isEmpty() && v.alias.isEmpty())
            return fail(1, tr("no subject specified"));
        if (!v.subject.isEmpty()) {
            bool ok = false;
            v.subjectId = v.subject.toLongLong(&ok);
            if (!ok)
                return fail(1, tr("invalid subject specified"));
        }
        if (!m_visitText.isEmpty()) {
            bool ok = false;
            v.historyVisit = m_visitText.toInt(&ok);
            if (!ok)
                return fail(1, tr("invalid visit specified"));
        }
        if (!m_plateText.isEmpty()) {
            bool ok = false;
            v.historyPlate = m_plateText.toInt(&ok);
            if (!ok)
                return fail(1, tr("invalid plate specified"));
        }
    }
    return 0;
}

QString ExportCommandLine::usage()
{
    static const char *const lines[] = {
        "",
        "Usage: ZTextract [-S server] [-U username] [-C passwd] [-listfields]",
        "                {-listmodules|listplates plt#,plt#~plt#|all} {study#}",
        "",
        "       ZTextract [-S server] [-U username] [-C passwd] [-usealias] {-schedule}",
        "                [-internal] [-rowcolor] [-statuscolor]",
        "                [-site #|-subject #|-alias alias] {-o outfile.xlsx}",
        "                [-e errlog] {study#}",
        "",
        "       ZTextract [-S server] [-U username] [-C passwd] [-usealias] {-history}",
        "                {-subject #|-alias alias} [-visit #] [-plate #]",
        "                {-o outfile.xlsx} [-e errlog] {study#}",
        "",
        "       ZTextract [-S server] [-U username] [-C passwd] [-usealias] {-odm}",
        "                [-odmdesc string] [-studydesc string] [-protocol string]",
        "                [-userfield] [-fieldalias]",
        "                [-event plate#:visit# plate#~plate#:visit#~visit#]",
        "                [-site #,#~#|-subject #,#~#|-alias alias]",
        "                {-o outfile[.xml|json]} [-e errlog] {study#}",
        "",
        "       ZTextract [-S server] [-U username] [-C passwd] [-usealias] [-w|-a]",
        "                [-c|-j] [-d] [-p] [-z|x] [-h] [-D] [-H headers] [-L misscode]",
        "                [-sub] [-X] [-status #,#~#] [-level #,#~#] [-visit #,#~#]",
        "                [-site #,#~#|-subject #,#~#|-alias alias] [-plate #,#~#]",
        "                [-create list] [-modify list] [-resolve list]",
        "                [-Fnum #,#~#|-Fname fieldname_list|-Falias fieldalias_list]",
        "                {-Mname list|-Mnum #,#~#|-Pnum #,#~#|-View custom_views}",
        "                [-Pattern|pattern string] [-expr string] [-ALL|ANY string]",
        "                [-joinANY|joinALL plt#[moduleFields]|plt#[moduleFields]|...]",
        "                [-toc first_sheet_name] [-sheet number|label|both]",
        "                {-O outdir|-o outfile|-} [-e errlog] {study#}",
    };
    QString text;
    for (const char *line : lines)
        text += QLatin1String(line) + QLatin1Char('\n');
    return text;
}

QString ExportCommandLine::argumentsHelp()
{
    struct Row
    {
        const char *option; // null: a continuation line; "" with no text: an empty line
        const char *text;
    };
    static const Row rows[] = {
        {"-S", "Quorvane server name"},
        {"-U", "Quorvane login username"},
        {"-C", "login password"},
        {"", ""},
        {"-listmodules", "list all module names for the range of plates"},
        {"-listplates", "list all user plate numbers for the range of plates"},
        {"-listfields", "list all module/plate fields for the listed modules/plates"},
        {"", ""},
        {"-schedule", "export subject schedule and query report to Excel"},
        {"-internal", "include internal queries in query report"},
        {"-rowcolor", "alternate row color when subject ID changes"},
        {"-statuscolor", "fill status color in subject ID cell"},
        {"", ""},
        {"-history", "export subject history to Excel (subject ID is required)"},
        {"", ""},
        {"-odm", "CDISC ODM export"},
        {"-odmdesc", "ODM description (max 200 characters)"},
        {"-studydesc", "study description (max 200 characters)"},
        {"-protocol", "study protocol name (max 200 characters)"},
        {"-userfield", "user fields only, exclude system fields"},
        {"-fieldalias", "use field alias instead of field name"},
        {"-event", "include plates:visits delimited by space (e.g: '1:0 3-5:all')"},
        {"-site", "include clinical data for sites ('all' for all sites)"},
        {"-subject", "include clinical data for subjects ('all' for all subjects)"},
        {"-alias", "include clinical data for subject aliases"},
        {nullptr, "omit option -site, -subject, -alias to exclude clinical data"},
        {"-o", "output ODM as xml (outfile.xml) or json file (outfile.json)"},
        {"", ""},
        {"-usealias", "output subject alias, instead of subject ID"},
        {"-w", "write to output file"},
        {"-a", "append to output file"},
        {"-c", "output date in calendar format"},
        {"-j", "output date in julian format"},
        {"-d", "decode coded fields"},
        {"-sub", "export sub label for coded fields"},
        {"-p", "add trailing pipe to record"},
        {"-z", "comma separated variables (csv) format"},
        {"-x", "xlsx format (requires option -O output dir or -o output file)"},
        {"-X", "exclude test only sites"},
        {"-h", "include header as the first record in output file"},
        {"-D", "use field description as header"},
        {"-H", "new field name headers"},
        {"-L", "missing value code for missed record"},
        {"-Fname", "field name list"},
        {"-Falias", "field alias list"},
        {"-Fnum", "field number list"},
        {"-status", "data, query(-Pnum query), reason(-Pnum reason) status filter"},
        {nullptr, "use final, incomplete, pending, missed, primary, secondary"},
        {nullptr, "to apply filter to data status only"},
        {"-level", "validation levels filter"},
        {"-visit", "visits filter"},
        {"-site", "site ID filter"},
        {"-subject", "subject ID filter"},
        {"-alias", "subject alias filter"},
        {"-plate", "plates filter for module, query, reason, new, missed records"},
        {"-create", "data,query,reason creation dates: yy/mm/dd,yy/mm/dd~today"},
        {"-modify", "data,query,reason modification dates: yy/mm/dd,yy/mm/dd~today"},
        {"-resolve", "query resolution dates: yy/mm/dd,yy/mm/dd~today"},
        {"-Mname", "export by module names: name1,name2,..."},
        {"-Mnum", "export by module ID#: all or #~#,#~#"},
        {"-Pnum", "export by plate#: all or #~#,#~#,query,reason,new,missed"},
        {"-View", "export by pre-defined custom views: all or name1,name2,..."},
        {"-Pattern", "search fields that contain pattern string, case sensitive"},
        {"-pattern", "search fields that contain pattern string, case insensitive"},
        {"-expr", "search records that match the expression"},
        {"-ALL", "match ALL cross plate criteria: criterion1 | criterion2 |..."},
        {"-ANY", "match ANY cross plate criteria: criterion1 | criterion2 |..."},
        {"-joinALL", "join module fields across plates, intersection of each set"},
        {"-joinANY", "join module fields across plates, union of each set"},
        {"-toc", "name of the first Excel sheet (default: %s)"},
        {"-sheet", "include plate#/module#, label, both (default) in sheet names"},
        {"-O", "output to dir using plate label or module name as file names"},
        {"-o", "output plates or modules to single specified file"},
        {"-", "output to stdout"},
        {"-e", "error log file (default: stderr)"},
        {"study#", "study number"},
    };
    QString text = QStringLiteral(" Arguments:\n");
    for (const Row &row : rows) {
        QString line;
        if (!row.option)
            line = QString(15, QLatin1Char(' ')) + QLatin1String(row.text);
        else if (*row.option)
            line = QStringLiteral("  ") + QString::fromLatin1(row.option).leftJustified(13, QLatin1Char(' '))
                + QLatin1String(row.text);
        text += line + QLatin1Char('\n');
    }
    text.replace(QLatin1String("%s"), QLatin1String("Table of Contents"));
    return text + QLatin1Char('\n');
}
