#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QLineEdit;

// Warns "Caps Lock is On" in a tool tip under the cursor while the user types
// letters into a password field with caps lock on. Never consumes a key.
class CapsLockTeller : public QObject
{
    Q_OBJECT

public:
    CapsLockTeller(QLineEdit *edit, QObject *parent = nullptr);

    // Where the caps-lock state comes from; an empty reader restores the
    // keyboard LEDs the system shows.
    using Reader = std::function<bool()>;
    static void setCapsLockReader(Reader reader);
    static bool isCapsLockOn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLineEdit> m_edit;
    int m_asteriskWidth = 0;
};
