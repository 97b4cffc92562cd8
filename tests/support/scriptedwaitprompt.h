#pragma once

#include "net/waitprompt.h"

#include <QStringList>

#include <functional>

// Stands in for the long-wait prompt: records what it shows and lets the test
// click its buttons. Showing it does not block.
class ScriptedWaitPrompt : public WaitPrompt
{
    Q_OBJECT
public:
    // Makes every wait loop from now on get a scripted prompt; the newest is last().
    static void install();
    static ScriptedWaitPrompt *last();

    void setButtonTexts(const QString &ok, const QString &exit) override;
    void setMessage(const QString &title, const QString &question, const QString &informative) override;
    void makeOkDefault() override {}
    bool isShown() const override { return shown; }
    void showModal() override;
    void closePrompt() override;
    void clickOk();
    void clickExit();

    QStringList shownQuestions;
    QString question;
    QString informative;
    QString title;
    QString okText, exitText;
    bool shown = false;
    int closes = 0;
    std::function<void(ScriptedWaitPrompt *)> onShow;
    std::function<void(ScriptedWaitPrompt *)> onRefresh;
};
