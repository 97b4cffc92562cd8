#include "records/taskcriteria.h"

#include <QList>
#include <QPair>

namespace {

bool holdsLineBreak(const QString &value)
{
    for (const QChar c : value) {
        // Every character that some reader takes for the end of a line.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x0B) || c == QChar(0x0C)
            || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029))
            return true;
    }
    return false;
}

} // namespace

bool TaskCriteria::requestBody(QByteArray *body, QString *refused) const
{
    QList<QPair<const char *, const QString *>> lines = {
        {"centers", &sites}, {"pids", &subjects}, {"visits", &visits}, {"plates", &plates},
        {"statuses", &statuses}, {"validations", &levels},
    };
    if (kind != QLatin1String("data"))
        lines.append({"fields", &fields});
    lines.append({{"creations", &creations}, {"modifications", &modifications}, {"pattern", &pattern}});
    if (kind == QLatin1String("qcs")) {
        lines.append({{"resolutions", &resolutions}, {"creator", &creators}, {"modifier", &modifiers},
                      {"resolver", &resolvers}, {"qcusage", &usage}, {"qctype", &types},
                      {"qcproblem", &problems}, {"qclastreport", &lastReports},
                      {"qcquerytext", &queryText}, {"qcnotetext", &noteText}, {"qcreplytext", &replyText}});
    }
    lines.append({"type", &kind});

    QByteArray text;
    for (const auto &line : std::as_const(lines)) {
        const QString &value = *line.second;
        if (value.isEmpty() || value == QLatin1String("*"))
            continue;
        if (holdsLineBreak(value)) {
            if (refused)
                *refused = QString::fromLatin1(line.first);
            return false;
        }
        text += line.first;
        text += ' ';
        text += value.toUtf8();
        text += "\r\n";
    }
    *body = text;
    return true;
}
