#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One report, or one group heading, of the report catalogue as the report-info
// text describes it.
class ReportInfo
{
public:
    ReportInfo(const QString &name, bool study, bool group);
    virtual ~ReportInfo() = default;

    // A line of text: it replaces an empty text, else follows a line feed.
    void appendDescription(const QString &line);
    void appendHtml(const QString &line);
    // (option name without its "-", argument placeholder) of each option usage
    // text ("-site <#>      ...Use the specified site").
    QList<QPair<QString, QString>> optionPairs() const;

    QString name;
    QString title;
    QStringList options;
    QString description;
    QString html;
    QString command;
    QString styleSheet;
    QString script;
    bool isGroup = false;
    bool isStudy = false;
};

// A group heading with the names of its reports, in order and without repeats.
class ReportGroup : public ReportInfo
{
public:
    ReportGroup(const QString &name, bool study);

    void addMember(const QString &name);
    void removeMember(const QString &name);

    QStringList members;
};

// The report name a server command names ("&name=", else "&list=", else "&task=");
// empty when it names none.
QString cmdReportName(const QString &command);
