#include "widgets/capslockteller.h"

#include "records/clientconstants.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace {

CapsLockTeller::Reader &reader()
{
    static CapsLockTeller::Reader instance;
    return instance;
}

// The caps-lock LEDs of the keyboards, as the kernel shows them.
bool keyboardLedsSayCapsLock()
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    for (const QString &name : leds.entryList({QStringLiteral("*capslock*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}

} // namespace

CapsLockTeller::CapsLockTeller(QLineEdit *edit, QObject *parent)
    : QObject(parent), m_edit(edit)
{
    if (!edit)
        return;
    m_asteriskWidth = edit->fontMetrics().horizontalAdvance(QLatin1Char('*'));
    edit->installEventFilter(this);
}

void CapsLockTeller::setCapsLockReader(Reader newReader)
{
    reader() = std::move(newReader);
}

bool CapsLockTeller::isCapsLockOn()
{
    return reader() ? reader()() : keyboardLedsSayCapsLock();
}

bool CapsLockTeller::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return false;
    const QPoint at(qMin(m_asteriskWidth * m_edit->cursorPosition(), m_edit->width()), m_edit->height() - 15);
    const QPoint global = m_edit->mapToGlobal(at);
    if (isCapsLockOn())
        QToolTip::showText(global, ClientConstants::capsLockWarning(), m_edit, m_edit->rect(), 1000);
    else
        QToolTip::showText(global, QString());
    return false;
}

#include "moc_capslockteller.cpp"
