#include "scriptedwaitprompt.h"

#include <QPointer>

namespace {
QPointer<ScriptedWaitPrompt> newest;
}

void ScriptedWaitPrompt::install()
{
    WaitPrompt::setFactory([] {
        auto *prompt = new ScriptedWaitPrompt;
        newest = prompt;
        return prompt;
    });
}

ScriptedWaitPrompt *ScriptedWaitPrompt::last()
{
    return newest;
}

void ScriptedWaitPrompt::setButtonTexts(const QString &ok, const QString &exit)
{
    okText = ok;
    exitText = exit;
}

void ScriptedWaitPrompt::setMessage(const QString &t, const QString &q, const QString &i)
{
    title = t;
    question = q;
    informative = i;
    if (shown && onRefresh)
        onRefresh(this);
}

void ScriptedWaitPrompt::showModal()
{
    shown = true;
    shownQuestions.append(question);
    if (onShow)
        onShow(this);
}

void ScriptedWaitPrompt::closePrompt()
{
    ++closes;
    clickOk();
}

void ScriptedWaitPrompt::clickOk()
{
    shown = false;
    emit okChosen();
}

void ScriptedWaitPrompt::clickExit()
{
    shown = false;
    emit exitChosen();
}

#include "moc_scriptedwaitprompt.cpp"
