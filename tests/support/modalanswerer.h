#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

#include <functional>

// Answers modal dialogs the way a user at the screen would: the action runs
// on the next modal dialog that is shown (looked for every 10 ms for up to 10
// seconds), so a test can drive a dialog that a function under test runs with
// exec(). Each answerer answers once; count() tells how many it saw.
class ModalAnswerer : public QObject
{
public:
    using Action = std::function<void(QDialog *)>;

    explicit ModalAnswerer(Action action, QObject *parent = nullptr)
        : QObject(parent), m_action(std::move(action)), m_deadline(10000)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible() && dialog != m_skip && (!m_wanted || m_wanted(dialog))) {
                m_timer.stop();
                ++m_count;
                m_action(dialog);
            } else if (m_deadline.hasExpired()) {
                m_timer.stop();
            }
        });
        m_timer.start();
    }

    // A dialog already open when the answerer is made is not the one it waits for.
    void skip(QDialog *dialog) { m_skip = dialog; }
    // Waits only for dialogs that pass the test (for example, of one class).
    void onlyWhen(std::function<bool(QDialog *)> wanted) { m_wanted = std::move(wanted); }
    int count() const { return m_count; }

private:
    Action m_action;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    QDialog *m_skip = nullptr;
    std::function<bool(QDialog *)> m_wanted;
    int m_count = 0;
};
