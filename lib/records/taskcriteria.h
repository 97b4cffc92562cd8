#pragma once

#include <QByteArray>
#include <QString>

// The criteria of a selection by data fields, queries or reasons, one text per
// criterion ("*" or empty: no restriction), and the "taskbyfields" request body
// they make.
struct TaskCriteria
{
    // "data", "qcs" (queries), "reasons" or "program".
    QString kind = QStringLiteral("data");
    QString sites;
    QString subjects;
    QString visits;
    QString plates;
    QString statuses;
    QString levels;
    QString fields;
    // Day-number lists, as DateConverter::convertDateList writes them.
    QString creations;
    QString modifications;
    QString pattern;
    QString resolutions;
    QString creators;
    QString modifiers;
    QString resolvers;
    QString usage;
    QString types;
    QString problems;
    QString lastReports;
    QString queryText;
    QString noteText;
    QString replyText;
    // Applied by the client to the records of one plate; never sent.
    QString expression;

    // The body: one line per criterion, the keyword, a blank, the value and
    // CR LF, in the server's order, leaving out empty and "*" values; "fields"
    // only for queries and reasons, the query criteria only for queries, "type"
    // last. Every value is one line of the body, so a value holding a line break
    // is refused: false, with the criterion's keyword in refused.
    bool requestBody(QByteArray *body, QString *refused = nullptr) const;
};
