#pragma once

#include <QMenu>
#include <QPointer>

class QAction;
class QLineEdit;
class QTextEdit;

// The context menu of the text editors that hold user text: Undo, Redo, Cut,
// Copy, Paste, Clear and Select All, enabled by the editor's state. On
// request it keeps "|" out of the editor (typed or pasted), and a paste
// through the menu can be limited to plain printable ASCII.
class ZTeditMenu : public QMenu
{
    Q_OBJECT

public:
    ZTeditMenu(QWidget *parent = nullptr, bool noPipes = false, bool plainText = false);
    ~ZTeditMenu() override;

    // A QLineEdit or QTextEdit; any other widget leaves every entry inert.
    void setEditor(QWidget *editor);
    // The menu the owner shows at the cursor.
    QMenu *menu() const { return m_menu; }

public slots:
    void slotUndo();
    void slotRedo();
    void slotCut();
    void slotCopy();
    void slotPaste();
    void slotClear();
    void slotSelectAll();
    void slotAboutToShow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addEntry(const QString &text, const char *keys, void (ZTeditMenu::*slot)());
    QLineEdit *lineEdit() const;
    QTextEdit *textEdit() const;
    bool isReadOnly() const;
    bool refusesPaste(const QString &text) const;

    QMenu *m_menu;
    QPointer<QWidget> m_editor;
    bool m_noPipes;
    bool m_plainText;
    QAction *m_undo, *m_redo, *m_cut, *m_copy, *m_paste, *m_clear, *m_selectAll;
};
