#pragma once

#include "net/waitprompt.h"

class AskForm;

// The prompt of a long server wait on the confirmation dialog: "&OK" keeps
// waiting, "E&xit" leaves the program. Showing it returns at once and the
// answer arrives as okChosen() or exitChosen(), so the wait loop's timer never
// runs a nested loop in which the loop itself could be deleted.
class AskFormWaitPrompt : public WaitPrompt
{
    Q_OBJECT

public:
    explicit AskFormWaitPrompt(QObject *parent = nullptr);
    ~AskFormWaitPrompt() override;

    void setButtonTexts(const QString &okText, const QString &exitText) override;
    void setMessage(const QString &title, const QString &question, const QString &informative) override;
    void makeOkDefault() override;
    bool isShown() const override;
    void showModal() override;
    void closePrompt() override;

    AskForm *dialog() const { return m_dialog; }

private:
    AskForm *m_dialog;
};
