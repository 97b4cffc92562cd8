#include "reports/reportinfo.h"

namespace {

void appendLine(QString &text, const QString &line)
{
    if (text.isEmpty())
        text = line;
    else
        text += QLatin1Char('\n') + line;
}

} // namespace

ReportInfo::ReportInfo(const QString &name, bool study, bool group)
    : name(name)
    , isGroup(group)
    , isStudy(study)
{
}

void ReportInfo::appendDescription(const QString &line)
{
    appendLine(description, line);
}

void ReportInfo::appendHtml(const QString &line)
{
    appendLine(html, line);
}

QList<QPair<QString, QString>> ReportInfo::optionPairs() const
{
    QList<QPair<QString, QString>> pairs;
    for (const QString &option : options) {
        const QString syntax = option.section(QLatin1String("..."), 0, 0).trimmed();
        const qsizetype blank = syntax.indexOf(QLatin1Char(' '));
        QString name = (blank < 0 ? syntax : syntax.left(blank)).trimmed();
        if (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        if (name.isEmpty())
            continue;
        pairs.append({name, blank < 0 ? QString() : syntax.mid(blank + 1).trimmed()});
    }
    return pairs;
}

ReportGroup::ReportGroup(const QString &name, bool study)
    : ReportInfo(name, study, true)
{
}

void ReportGroup::addMember(const QString &name)
{
    if (!members.contains(name))
        members.append(name);
}

void ReportGroup::removeMember(const QString &name)
{
    members.removeOne(name);
}

QString cmdReportName(const QString &command)
{
    for (const char *marker : {"&name=", "&list=", "&task="}) {
        const qsizetype at = command.indexOf(QLatin1String(marker));
        if (at < 0)
            continue;
        const QString rest = command.mid(at);
        return rest.mid(rest.indexOf(QLatin1Char('=')) + 1).section(QLatin1Char('&'), 0, 0).trimmed();
    }
    return {};
}
