#pragma once

#include "records/tasksetprompts.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers the task set's questions from a list (yes when the list runs out)
// and keeps every question and message it saw.
class ScriptedTaskPrompts : public TaskSetPrompts
{
public:
    void inform(const QString &title, const QString &text) override;
    void showError(const QString &title, const QString &text) override;
    void showReport(const QString &title, const QString &html) override;
    bool confirmSelection(const QString &title, const QString &question, const QString &info, const QString &yesText,
                          const QString &noText, bool *dontAskAgain) override;
    bool confirmTask(const QString &heading, const QString &instructions, const QString &text) override;

    QList<bool> answers;
    bool tickDontAskAgain = false;
    QStringList informed;
    QStringList errors;
    QStringList reports;
    // "title|question|info|yes|no" per question asked.
    QStringList questions;
};
