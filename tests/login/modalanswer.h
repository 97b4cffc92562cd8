#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Answers the next modal dialog (or window of a given class) once it is on screen:
// a modal dialog runs its own event loop, so a test hands its answer over in advance.
// answered() tells whether the dialog came.
class ModalAnswer : public QObject
{
public:
    using Action = std::function<void(QWidget *)>;

    // The first visible top-level widget that `match` accepts gets `action`.
    ModalAnswer(std::function<bool(QWidget *)> match, Action action, int timeoutMs = 30000)
        : m_match(std::move(match))
        , m_action(std::move(action))
    {
        m_clock.start();
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this, timeoutMs] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && m_match(widget)) {
                    m_timer.stop();
                    m_answered = true;
                    m_widget = widget;
                    m_action(widget);
                    return;
                }
            }
            if (m_clock.elapsed() > timeoutMs)
                m_timer.stop();
        });
        m_timer.start();
    }

    template <typename T>
    static std::unique_ptr<ModalAnswer> to(Action action, int timeoutMs = 30000)
    {
        return std::make_unique<ModalAnswer>([](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
                                             std::move(action), timeoutMs);
    }

    bool answered() const { return m_answered; }
    QWidget *widget() const { return m_widget; }

private:
    std::function<bool(QWidget *)> m_match;
    Action m_action;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_answered = false;
    QPointer<QWidget> m_widget;
};
