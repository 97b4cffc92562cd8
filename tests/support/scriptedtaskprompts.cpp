#include "scriptedtaskprompts.h"

void ScriptedTaskPrompts::inform(const QString &, const QString &text)
{
    informed.append(text);
}

void ScriptedTaskPrompts::showError(const QString &, const QString &text)
{
    errors.append(text);
}

void ScriptedTaskPrompts::showReport(const QString &, const QString &html)
{
    reports.append(html);
}

bool ScriptedTaskPrompts::confirmSelection(const QString &title, const QString &question, const QString &info,
                                           const QString &yesText, const QString &noText, bool *dontAskAgain)
{
    questions.append(QStringList{title, question, info, yesText, noText}.join(QLatin1Char('|')));
    if (dontAskAgain && tickDontAskAgain)
        *dontAskAgain = true;
    return answers.isEmpty() ? true : answers.takeFirst();
}

bool ScriptedTaskPrompts::confirmTask(const QString &heading, const QString &, const QString &text)
{
    questions.append(heading + QLatin1Char('|') + text);
    return answers.isEmpty() ? true : answers.takeFirst();
}
