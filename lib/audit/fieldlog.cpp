#include "audit/fieldlog.h"

#include <QCoreApplication>

namespace {

// Columns of a record-history line.
enum { DateTime = 3, User = 4, Verb = 5, Category = 6, OldUse = 7, NewUse = 8, Kind = 9, Item = 10, Value = 11,
       Resolution = 12 };

QString column(const QString &line, int index)
{
    return line.section(QLatin1Char('|'), index, index);
}

QString dataSentence(const QString &verb, const QString &user, const QString &value)
{
    if (verb == QLatin1String("set missed"))
        return value.isEmpty() ? FieldLog::tr("%1 set page missed").arg(user)
                               : FieldLog::tr("%1 set page missed \"%2\"").arg(user, value);
    if (verb == QLatin1String("unset missed"))
        return FieldLog::tr("%1 unset page missed").arg(user);
    if (verb == QLatin1String("entered"))
        return FieldLog::tr("%1 entered data \"%2\"").arg(user, value);
    if (verb == QLatin1String("modified"))
        return FieldLog::tr("%1 modified data to \"%2\"").arg(user, value);
    return value.isEmpty() ? FieldLog::tr("%1 cleared data").arg(user)
                           : FieldLog::tr("%1 cleared data \"%2\"").arg(user, value);
}

bool usesRule(const QString &verb, const QString &oldUse, const QString &newUse)
{
    return verb == QLatin1String("created") || (!oldUse.isEmpty() && oldUse != newUse);
}

void appendItem(QString *items, const QString &text)
{
    if (text.isEmpty())
        return;
    if (!items->isEmpty())
        *items += QStringLiteral(", ");
    *items += text;
}

} // namespace

FieldLog::FieldLog(int number, QObject *parent)
    : QObject(parent)
    , fieldNumber(number)
{
}

QString FieldLog::entryColumn(int index, int columnIndex) const
{
    if (index < 0 || index >= entries.size() || columnIndex < 0 || columnIndex > 1)
        return QString();
    return entries.at(index).section(QLatin1Char('|'), columnIndex, columnIndex);
}

QString FieldLog::queryItemText(const QString &item, const QString &value)
{
    if (value.isEmpty())
        return QString();
    const QString pattern = QStringLiteral("%1 \"%2\"");
    if (item == QLatin1String("Use"))
        return pattern.arg(tr("Use"), QCoreApplication::translate("QCoreApplication",
                                                                  value == QLatin1String("internal") ? "Internal"
                                                                                                     : "External"));
    if (item == QLatin1String("Refax"))
        return pattern.arg(tr("Type"), QCoreApplication::translate("QCoreApplication",
                                                                   value == QLatin1String("yes") ? "Correction"
                                                                                                 : "Clarification"));
    if (item == QLatin1String("Note"))
        return pattern.arg(tr("Note"), value);
    if (item == QLatin1String("Detail"))
        return pattern.arg(tr("Detail"), value);
    if (item == QLatin1String("Reply")) {
        const QString reply = value.section(QLatin1Char(' '), 3);
        return pattern.arg(tr("Reply"), reply.isEmpty() ? value : reply);
    }
    if (item == QLatin1String("Category"))
        return value;
    return QString();
}

void FieldLog::build(const QStringList *lines, int first, int last, const QString &kindFilter)
{
    entries << QStringLiteral("|");
    if (!lines)
        return;
    if (first >= 0 && first < lines->size())
        description = column(lines->at(first), 2);
    for (int i = first; i <= last && i < lines->size(); ++i) {
        const QString &line = lines->at(i);
        const QString dateTime = column(line, DateTime);
        const QString user = column(line, User);
        const QString verb = column(line, Verb);
        const QString category = column(line, Category);
        const QString kind = column(line, Kind);
        const QString value = column(line, Value);
        QString sentence;
        if (kind == QLatin1String("data")) {
            sentence = dataSentence(verb, user, value);
        } else if (kind == QLatin1String("reason")) {
            if (verb == QLatin1String("created")) {
                sentence = tr("%1 created reason \"%2\"").arg(user, value);
            } else if (verb == QLatin1String("cleared")) {
                sentence = value.isEmpty() ? tr("%1 cleared reason").arg(user)
                                           : tr("%1 cleared reason \"%2\"").arg(user, value);
            } else {
                QString finalVerb = verb;
                if (i + 1 <= last && i + 1 < lines->size() && column(lines->at(i + 1), DateTime) == dateTime
                    && column(lines->at(i + 1), Kind) == kind) {
                    finalVerb = column(lines->at(i + 1), Verb);
                    ++i;
                }
                if (finalVerb == QLatin1String("modified"))
                    sentence = tr("%1 modified reason to \"%2\"").arg(user, value);
                else if (finalVerb == QLatin1String("approved"))
                    sentence = tr("%1 approved reason \"%2\"").arg(user, value);
                else if (finalVerb == QLatin1String("rejected"))
                    sentence = tr("%1 rejected reason \"%2\"").arg(user, value);
                else
                    sentence = tr("%1 pending approval reason \"%2\"").arg(user, value);
            }
        } else {
            const QString firstItem = column(line, Item);
            QString items = queryItemText(firstItem, value);
            QString useText;
            if (usesRule(verb, column(line, OldUse), column(line, NewUse)))
                useText = queryItemText(QStringLiteral("Use"), column(line, NewUse));
            while (i + 1 <= last && i + 1 < lines->size()) {
                const QString &next = lines->at(i + 1);
                if (column(next, DateTime) != dateTime || column(next, Verb) != verb
                    || column(next, Category) != category || column(next, Kind) != kind)
                    break;
                appendItem(&items, queryItemText(column(next, Item), column(next, Value)));
                if (usesRule(verb, column(next, OldUse), column(next, NewUse)))
                    useText = queryItemText(QStringLiteral("Use"), column(next, NewUse));
                ++i;
            }
            appendItem(&items, useText);
            const QString resolution = column(line, Resolution);
            if (firstItem == QLatin1String("Category"))
                sentence = tr("%1 modified query %2").arg(user, items);
            else if (verb == QLatin1String("created"))
                sentence = tr("%1 created \"%2\" query with %3").arg(user, category, items);
            else if (verb == QLatin1String("modified"))
                sentence = tr("%1 modified \"%2\" query with %3").arg(user, category, items);
            else if (verb == QLatin1String("resolved"))
                sentence = items.isEmpty()
                    ? tr("%1 resolved \"%2\" query as %3").arg(user, category, resolution)
                    : tr("%1 resolved \"%2\" query as %3 with %4").arg(user, category, resolution, items);
            else if (verb == QLatin1String("no longer resolved"))
                sentence = items.isEmpty() ? tr("%1 no longer resolved \"%2\" query").arg(user, category)
                                           : tr("%1 no longer resolved \"%2\" query with %3").arg(user, category, items);
            else if (verb == QLatin1String("pending solution"))
                sentence = items.isEmpty() ? tr("%1 pending solution \"%2\" query").arg(user, category)
                                           : tr("%1 pending solution \"%2\" query with %3").arg(user, category, items);
            else
                sentence = items.isEmpty() ? tr("%1 cleared \"%2\" query").arg(user, category)
                                           : tr("%1 cleared \"%2\" query %3").arg(user, category, items);
        }
        if (kindFilter.isEmpty() || kindFilter == kind)
            entries << QStringLiteral("%1|%2").arg(dateTime, sentence);
    }
}

QString FieldLog::htmlRows(int *rowCounter) const
{
    QString html;
    QString previousDate;
    QString previousTime;
    bool firstRow = true;
    for (int i = int(entries.size()) - 1; i >= 1; --i) {
        const QString dateTime = entryColumn(i, 0);
        const QString date = dateTime.section(QLatin1Char(' '), 0, 0);
        const QString time = dateTime.section(QLatin1Char(' '), 1);
        QString fieldCell;
        QString descriptionCell;
        QString dateCell;
        if (firstRow) {
            fieldCell = QString::number(fieldNumber);
            descriptionCell = description;
            dateCell = dateTime;
        } else if (date != previousDate) {
            dateCell = date + QLatin1Char(' ') + time;
        } else if (time != previousTime) {
            dateCell = time;
        }
        html += QStringLiteral("<tr %1><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>\n")
                    .arg(*rowCounter % 2 ? QStringLiteral("bgcolor=#efefef") : QString(), fieldCell,
                         descriptionCell.toHtmlEscaped(), dateCell.toHtmlEscaped(),
                         entryColumn(i, 1).toHtmlEscaped());
        ++*rowCounter;
        previousDate = date;
        previousTime = time;
        firstRow = false;
    }
    return html;
}

#include "moc_fieldlog.cpp"
