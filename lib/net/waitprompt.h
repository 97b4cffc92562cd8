#pragma once

#include <QObject>
#include <functional>

// The prompt a long server wait shows: a message with an "OK" button (go on
// waiting) and an "Exit" button (quit the program). The common dialogs
// implement it with their confirmation dialog; tests drive it themselves.
class WaitPrompt : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<WaitPrompt *()>;

    explicit WaitPrompt(QObject *parent = nullptr);
    ~WaitPrompt() override;

    virtual void setButtonTexts(const QString &okText, const QString &exitText) = 0;
    virtual void setMessage(const QString &title, const QString &question,
                            const QString &informative) = 0;
    virtual void makeOkDefault() = 0;
    virtual bool isShown() const = 0;
    // Shows the prompt modally; may run its own nested event loop.
    virtual void showModal() = 0;
    // Closes the prompt; counts as "OK" and emits okChosen().
    virtual void closePrompt() = 0;

    // Makes the prompts of wait loops created from now on (null: no prompt).
    static void setFactory(Factory factory);
    static WaitPrompt *create();

signals:
    void okChosen();
    void exitChosen();
};
