#include "reports/reportinfolist.h"

#include "model/study.h"
#include "net/db.h"
#include "records/edcuserperm.h"
#include "reports/reportinfoformat.h"
#include "reports/rptinfoparser.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

const QString kTaskGroup = QStringLiteral("Task Listing");
const QString kTabularGroup = QStringLiteral("Tabular Listing");
const QString kTaskTemplate = QStringLiteral("ZT_TaskSummary");
const QStringList kTabularTemplates = {QStringLiteral("ZT_PlateListing"), QStringLiteral("ZT_ModuleListing"),
                                       QStringLiteral("ZT_KeysInfoListing")};
const QStringList kListingOptions = {
    QStringLiteral("-site <#>      ...Use the specified site"),
    QStringLiteral("-start <#>     ...Get rows starting from index"),
    QStringLiteral("-limit <#>     ...Limit the number of rows (default all rows)"),
};

QString &defaultContentServer()
{
    static QString address;
    return address;
}

// Appends a collected text as one piece; an empty one adds nothing.
void appendText(QString &text, const QString &piece)
{
    if (piece.isEmpty())
        return;
    text = text.isEmpty() ? piece : text + QLatin1Char('\n') + piece;
}

} // namespace

struct ReportInfoList::ParseState
{
    bool study = false;
    EdcUserPerm *permissions = nullptr;
    ReportGroup *group = nullptr;
    ReportInfo *report = nullptr;
    bool insideBlock = false;
    bool insideHtml = false;
    bool taskGroup = false;
    bool tabularGroup = false;
    bool groupOpen = false;
};

ReportInfoList::ReportInfoList(QObject *parent)
    : QObject(parent)
    , m_contentServer(defaultContentServer())
{
}

ReportInfoList::~ReportInfoList()
{
    clear();
}

void ReportInfoList::setDefaultContentServer(const QString &address)
{
    defaultContentServer() = address;
}

QString ReportInfoList::defaultGroupName(bool study)
{
    return study ? QCoreApplication::translate("QCoreApplication", "Other Study Reports")
                 : QCoreApplication::translate("QCoreApplication", "Other Quorvane Reports");
}

void ReportInfoList::setStudy(Study *study)
{
    m_study = study;
    if (m_study && m_study->getDB())
        m_contentServer = m_study->getDB()->getContentServerUrl();
}

Study *ReportInfoList::study() const
{
    return m_study.data();
}

void ReportInfoList::setTaskParser(RptInfoParser *parser)
{
    m_taskParser = parser;
}

ReportInfo *ReportInfoList::report(const QString &name) const
{
    return value(name, nullptr);
}

void ReportInfoList::clear()
{
    qDeleteAll(*this);
    QHash<QString, ReportInfo *>::clear();
    qDeleteAll(m_systemGroups);
    qDeleteAll(m_studyGroups);
    m_systemGroups.clear();
    m_studyGroups.clear();
}

ReportGroup *ReportInfoList::findOrCreateGroup(const QString &name, bool study)
{
    QList<ReportGroup *> &list = study ? m_studyGroups : m_systemGroups;
    for (ReportGroup *group : std::as_const(list)) {
        if (group->name == name)
            return group;
    }
    auto *group = new ReportGroup(name, study);
    list.append(group);
    if (!contains(name))
        insert(name, new ReportInfo(name, study, true));
    return group;
}

void ReportInfoList::ensureReport(const QString &name, bool study)
{
    if (contains(name))
        return;
    ReportGroup *group = findOrCreateGroup(defaultGroupName(study), study);
    insert(name, new ReportInfo(name, study, false));
    group->addMember(name);
}

// ---- reading ------------------------------------------------------------------

void ReportInfoList::parse(QTextStream &stream, bool study)
{
    ParseState state;
    state.study = study;
    state.permissions = m_study ? m_study->permissions() : nullptr;
    while (!stream.atEnd())
        readLine(stream.readLine(), state);
}

bool ReportInfoList::acceptsBlock(const QString &name, const ParseState &state) const
{
    const bool permitted = !state.permissions || state.permissions->hasReport(name, state.study);
    const bool knownView = state.tabularGroup && (!m_taskParser || m_taskParser->hasView(name))
        && !kTabularTemplates.contains(name);
    const bool knownTask = state.taskGroup && (!m_taskParser || m_taskParser->hasTask(name)) && name != kTaskTemplate;
    if (!permitted && !knownView && !knownTask)
        return false;
    if (state.tabularGroup) {
        if (kTabularTemplates.contains(name))
            return permitted;
        // A view listing borrows the built-in listing's references: without one it cannot run.
        bool haveTemplate = false;
        for (const QString &templateName : kTabularTemplates)
            haveTemplate = haveTemplate || contains(templateName);
        return knownView && haveTemplate;
    }
    if (state.taskGroup)
        return name == kTaskTemplate ? permitted : knownTask && contains(kTaskTemplate);
    return permitted;
}

void ReportInfoList::readLine(const QString &line, ParseState &state)
{
    const ReportInfoLine parsed = ReportInfoLine::classify(line, m_contentServer);
    // Titles, texts and HTML go to the report, or outside blocks to the group heading.
    ReportInfo *target = state.report ? state.report : (!state.insideBlock ? state.group : nullptr);
    switch (parsed.kind) {
    case ReportInfoLine::GroupStart: {
        const QString simplified = line.simplified();
        state.groupOpen = true;
        state.insideBlock = false;
        state.tabularGroup = simplified == QLatin1String(".BEGINGROUP Tabular Listing");
        state.taskGroup = simplified == QLatin1String(".BEGINGROUP Task Listing");
        state.group = findOrCreateGroup(parsed.argument, state.study);
        break;
    }
    case ReportInfoLine::GroupEnd:
        if (state.group) {
            if (ReportInfo *heading = report(state.group->name)) {
                heading->title = state.group->title;
                appendText(heading->description, state.group->description);
                appendText(heading->html, state.group->html);
            }
        }
        state.group = nullptr;
        state.groupOpen = state.taskGroup = state.tabularGroup = state.insideBlock = false;
        break;
    case ReportInfoLine::BlockStart: {
        state.insideBlock = true;
        state.report = nullptr;
        const QString &name = parsed.argument;
        if (!acceptsBlock(name, state))
            break;
        if (!contains(name))
            insert(name, new ReportInfo(name, state.study, false));
        state.report = report(name);
        if (!state.groupOpen) {
            state.group = findOrCreateGroup(defaultGroupName(state.study), state.study);
            state.groupOpen = true;
        }
        state.group->addMember(name);
        break;
    }
    case ReportInfoLine::BlockEnd:
        state.report = nullptr;
        state.insideBlock = false;
        break;
    case ReportInfoLine::Title:
        if (target)
            target->title = parsed.argument;
        break;
    case ReportInfoLine::Command:
        if (!state.report)
            break;
        state.report->command = parsed.argument;
        if (state.permissions && !cmdReportName(parsed.argument).isEmpty())
            state.permissions->registerReportCommand(cmdReportName(parsed.argument), state.report->name,
                                                     state.report->isStudy);
        break;
    case ReportInfoLine::StyleSheet:
        if (state.report)
            state.report->styleSheet = parsed.argument;
        break;
    case ReportInfoLine::Script:
        if (state.report)
            state.report->script = parsed.argument;
        break;
    case ReportInfoLine::Option:
        if (state.report)
            state.report->options.append(parsed.argument);
        break;
    case ReportInfoLine::HtmlStart:
        state.insideHtml = true;
        if (target)
            target->appendHtml(line);
        break;
    case ReportInfoLine::Text:
        if (state.insideHtml) {
            if (target)
                target->appendHtml(line);
            if (line.contains(QLatin1String("</html"), Qt::CaseInsensitive))
                state.insideHtml = false;
        } else if (target) {
            target->appendDescription(line);
        }
        break;
    }
}

// ---- listings -------------------------------------------------------------------

ReportGroup *ReportInfoList::systemGroup(const QString &name) const
{
    for (ReportGroup *group : m_systemGroups) {
        if (group->name == name)
            return group;
    }
    return nullptr;
}

bool ReportInfoList::addListing(const QString &groupName, ReportInfo *entry, const ReportInfo *templateEntry)
{
    ReportGroup *group = systemGroup(groupName);
    if (!group || !templateEntry) {
        delete entry;
        return false;
    }
    entry->options = kListingOptions;
    entry->styleSheet = templateEntry->styleSheet;
    entry->script = templateEntry->script;
    delete take(entry->name);
    insert(entry->name, entry);
    group->addMember(entry->name);
    return true;
}

bool ReportInfoList::addTaskListing(const QString &name, const QString &title, const QString &description)
{
    auto *entry = new ReportInfo(name, false, false);
    entry->title = title;
    entry->appendDescription(description);
    entry->command = QStringLiteral("cmd=getreport&task=%1").arg(name);
    return addListing(kTaskGroup, entry, report(kTaskTemplate));
}

bool ReportInfoList::addTabularListing(const QString &name, const QString &title)
{
    const ReportInfo *templateEntry = nullptr;
    for (const QString &templateName : kTabularTemplates) {
        if ((templateEntry = report(templateName)))
            break;
    }
    auto *entry = new ReportInfo(name, false, false);
    entry->title = title;
    entry->command = QStringLiteral("cmd=getreport&list=%1").arg(name);
    return addListing(kTabularGroup, entry, templateEntry);
}

bool ReportInfoList::removeListing(const QString &groupName, const QString &name)
{
    ReportGroup *group = systemGroup(groupName);
    if (!group)
        return false;
    delete take(name);
    group->removeMember(name);
    return true;
}

bool ReportInfoList::removeTaskListing(const QString &name)
{
    return removeListing(kTaskGroup, name);
}

bool ReportInfoList::removeTabularListing(const QString &name)
{
    return removeListing(kTabularGroup, name);
}

QList<ReportInfo *> ReportInfoList::reportsInOrder(bool study) const
{
    QList<ReportInfo *> result;
    const QString defaultName = defaultGroupName(study);
    const ReportGroup *defaultGroup = nullptr;
    const auto addMembers = [this, &result](const ReportGroup *group) {
        for (const QString &member : group->members) {
            if (ReportInfo *entry = report(member))
                result.append(entry);
        }
    };
    for (const ReportGroup *group : groups(study)) {
        if (group->name == defaultName) {
            defaultGroup = group;
            continue;
        }
        if (group->members.isEmpty())
            continue;
        if (ReportInfo *heading = report(group->name))
            result.append(heading);
        addMembers(group);
    }
    if (defaultGroup && !defaultGroup->members.isEmpty()) {
        if (!result.isEmpty())
            if (ReportInfo *heading = report(defaultGroup->name))
                result.append(heading);
        addMembers(defaultGroup);
    }
    return result;
}

#include "moc_reportinfolist.cpp"
