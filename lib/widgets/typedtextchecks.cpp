#include "widgets/typedtextchecks.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QVariant>

namespace {

const char kAllowPipeProperty[] = "ZT_allow_pipe";

void beep()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

} // namespace

bool isAcceptableText(const QString &text, bool pipeForbidden, bool controlCharsForbidden)
{
    for (const QChar c : text) {
        const uchar latin1 = uchar(c.toLatin1());
        bool refused = c.unicode() > 127 || latin1 < 1 || latin1 > 127;
        if (controlCharsForbidden && (latin1 < 32 || c.category() == QChar::Separator_Paragraph
                                      || c.category() == QChar::Other_PrivateUse))
            refused = true;
        if (pipeForbidden && c == QLatin1Char('|'))
            refused = true;
        if (refused) {
            beep();
            return false;
        }
    }
    return true;
}

bool rejectPipeText(const QString &text, bool pipeForbidden)
{
    if (pipeForbidden && text.contains(QLatin1Char('|'))) {
        beep();
        return false;
    }
    return true;
}

bool filterPastedPipe(QKeyEvent *event, bool pipeForbidden)
{
    if (!event)
        return true;
    if (pipeForbidden && event->text().contains(QLatin1Char('|'))) {
        beep();
        return false;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool paste = (event->key() == Qt::Key_V && (mods & (Qt::ControlModifier | Qt::MetaModifier)))
        || (event->key() == Qt::Key_Insert && (mods & Qt::ShiftModifier));
    if (!paste)
        return true;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return true;
    const QString plain = clipboard->text();
    if (pipeForbidden && plain.contains(QLatin1Char('|'))) {
        beep();
        return false;
    }
    // Other formats (rich text, images) could carry a bar past this check.
    clipboard->setText(plain);
    return true;
}

bool widgetAllowsPipe(const QObject *object)
{
    return object && object->property(kAllowPipeProperty).toBool();
}

void setAllowPipe(QObject *object, bool allow)
{
    if (object && widgetAllowsPipe(object) != allow)
        object->setProperty(kAllowPipeProperty, allow);
}
