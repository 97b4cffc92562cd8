#include "widgets/zteditmenu.h"

#include "widgets/typedtextchecks.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextEdit>

namespace {

QString clipboardText(QClipboard::Mode mode = QClipboard::Clipboard)
{
    return QApplication::clipboard()->text(mode);
}

// The multi-line editor pastes from the clipboard's data.
QString clipboardDataText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data ? data->text() : QString();
}

} // namespace

ZTeditMenu::ZTeditMenu(QWidget *parent, bool noPipes, bool plainText)
    : QMenu(parent), m_menu(new QMenu(this)), m_noPipes(noPipes), m_plainText(plainText)
{
    m_undo = addEntry(tr("&Undo"), "Ctrl+Z", &ZTeditMenu::slotUndo);
    m_redo = addEntry(tr("&Redo"), "Ctrl+Y", &ZTeditMenu::slotRedo);
    m_menu->addSeparator();
    m_cut = addEntry(tr("Cu&t"), "Ctrl+X", &ZTeditMenu::slotCut);
    m_copy = addEntry(tr("&Copy"), "Ctrl+C", &ZTeditMenu::slotCopy);
    m_paste = addEntry(tr("&Paste"), "Ctrl+V", &ZTeditMenu::slotPaste);
    m_clear = addEntry(tr("Clear"), nullptr, &ZTeditMenu::slotClear);
    m_menu->addSeparator();
    m_selectAll = addEntry(tr("Select All"), "Ctrl+A", &ZTeditMenu::slotSelectAll);
    connect(m_menu, &QMenu::aboutToShow, this, &ZTeditMenu::slotAboutToShow);
}

ZTeditMenu::~ZTeditMenu() = default;

QAction *ZTeditMenu::addEntry(const QString &text, const char *keys, void (ZTeditMenu::*slot)())
{
    // The keys are written after a tab for the user to read; the entries carry
    // no shortcut of their own, the editor handles the keys.
    QString label = text;
    if (keys)
        label += QLatin1Char('\t') + QKeySequence(QLatin1String(keys)).toString(QKeySequence::NativeText);
    QAction *action = m_menu->addAction(label);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void ZTeditMenu::setEditor(QWidget *editor)
{
    m_editor = editor;
    if (!editor)
        return;
    editor->installEventFilter(this);
    if (auto *text = qobject_cast<QTextEdit *>(editor))
        text->viewport()->installEventFilter(this);
}

QLineEdit *ZTeditMenu::lineEdit() const
{
    return qobject_cast<QLineEdit *>(m_editor.data());
}

QTextEdit *ZTeditMenu::textEdit() const
{
    return qobject_cast<QTextEdit *>(m_editor.data());
}

bool ZTeditMenu::isReadOnly() const
{
    if (QLineEdit *line = lineEdit())
        return line->isReadOnly();
    if (QTextEdit *text = textEdit())
        return text->isReadOnly();
    return true;
}

void ZTeditMenu::slotAboutToShow()
{
    for (QAction *action : {m_undo, m_redo, m_cut, m_copy, m_paste, m_clear, m_selectAll})
        action->setEnabled(false);
    if (!m_editor || !m_editor->isVisible())
        return;
    const bool writable = !isReadOnly();
    if (QLineEdit *line = lineEdit()) {
        m_undo->setEnabled(line->isUndoAvailable());
        m_redo->setEnabled(line->isRedoAvailable());
        m_cut->setEnabled(writable && line->hasSelectedText());
        m_copy->setEnabled(line->hasSelectedText());
        m_paste->setEnabled(writable && !clipboardText().isEmpty());
        m_clear->setEnabled(writable && !line->text().isEmpty());
        m_selectAll->setEnabled(!line->text().isEmpty() && line->selectedText() != line->text());
    } else if (QTextEdit *text = textEdit()) {
        const bool selection = text->textCursor().hasSelection();
        m_undo->setEnabled(text->document()->isUndoAvailable());
        m_redo->setEnabled(text->document()->isRedoAvailable());
        m_cut->setEnabled(writable && selection);
        m_copy->setEnabled(selection);
        m_paste->setEnabled(writable && !clipboardDataText().isEmpty());
        m_clear->setEnabled(writable && selection);
        m_selectAll->setEnabled(!text->document()->isEmpty());
    }
}

void ZTeditMenu::slotUndo()
{
    if (isReadOnly())
        return;
    if (QLineEdit *line = lineEdit())
        line->undo();
    else if (QTextEdit *text = textEdit())
        text->undo();
}

void ZTeditMenu::slotRedo()
{
    if (isReadOnly())
        return;
    if (QLineEdit *line = lineEdit())
        line->redo();
    else if (QTextEdit *text = textEdit())
        text->redo();
}

void ZTeditMenu::slotCut()
{
    if (isReadOnly())
        return;
    if (QLineEdit *line = lineEdit())
        line->cut();
    else if (QTextEdit *text = textEdit())
        text->cut();
}

void ZTeditMenu::slotCopy()
{
    if (QLineEdit *line = lineEdit())
        line->copy();
    else if (QTextEdit *text = textEdit())
        text->copy();
}

void ZTeditMenu::slotClear()
{
    if (isReadOnly())
        return;
    if (QLineEdit *line = lineEdit())
        line->clear();
    else if (QTextEdit *text = textEdit())
        text->clear();
}

void ZTeditMenu::slotSelectAll()
{
    if (QLineEdit *line = lineEdit())
        line->selectAll();
    else if (QTextEdit *text = textEdit())
        text->selectAll();
}

bool ZTeditMenu::refusesPaste(const QString &text) const
{
    return m_plainText ? !isAcceptableText(text, m_noPipes, true) : !rejectPipeText(text, m_noPipes);
}

void ZTeditMenu::slotPaste()
{
    if (!lineEdit() && !textEdit())
        return;
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    const QString text = textEdit() ? clipboardDataText() : clipboardText();
    if (text.isEmpty()) {
        if (QLineEdit *line = lineEdit())
            line->paste();
        else
            textEdit()->paste();
        return;
    }
    if (refusesPaste(text))
        return; // the check has beeped
    if (QLineEdit *line = lineEdit())
        line->insert(text);
    else
        textEdit()->paste();
}

bool ZTeditMenu::eventFilter(QObject *watched, QEvent *event)
{
    const bool ours = m_editor && (watched == m_editor || (textEdit() && watched == textEdit()->viewport()));
    if (!ours)
        return QMenu::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (m_noPipes && key->text() == QLatin1String("|")) {
            QApplication::beep();
            return true;
        }
        const bool pasteKeys = (key->key() == Qt::Key_V && (key->modifiers() & Qt::ControlModifier))
            || (key->key() == Qt::Key_Insert && (key->modifiers() & Qt::ShiftModifier));
        if (pasteKeys) {
            if (isReadOnly()) {
                QApplication::beep();
                return true;
            }
            const QString text = textEdit() ? clipboardDataText() : clipboardText();
            if (m_noPipes && text.contains(QLatin1Char('|'))) {
                QApplication::beep();
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonRelease && m_noPipes
               && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton
               && QApplication::clipboard()->supportsSelection()
               && clipboardText(QClipboard::Selection).contains(QLatin1Char('|'))) {
        return true;
    }
    return QMenu::eventFilter(watched, event);
}

#include "moc_zteditmenu.cpp"
