#pragma once

#include <QString>

// The questions and messages of a task set's selections: the task set is
// headless, the desktop program installs dialogs, tests a scripted answerer.
// An empty title means the title of the window the user works in.
class TaskSetPrompts
{
public:
    virtual ~TaskSetPrompts() = default;

    // An information message ("No records match the search criteria.").
    virtual void inform(const QString &title, const QString &text) = 0;
    // A request error of the task set.
    virtual void showError(const QString &title, const QString &text) = 0;
    // The report of unexpected key lines (HTML), in the shared text window.
    virtual void showReport(const QString &title, const QString &html) = 0;
    // Whether an unnamed selection is taken; dontAskAgain is the dialog's
    // "Don't show this again" box, read and written.
    virtual bool confirmSelection(const QString &title, const QString &question, const QString &info,
                                  const QString &yesText, const QString &noText, bool *dontAskAgain) = 0;
    // Whether the records of a named task are taken (the task message dialog).
    virtual bool confirmTask(const QString &heading, const QString &instructions, const QString &text) = 0;
};
