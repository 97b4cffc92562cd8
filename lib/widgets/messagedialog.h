#pragma once

#include <QDialog>
#include <QPixmap>

class QCheckBox;
class QLabel;

// The style's message-box icon: 1 information, 2 warning, 3 critical, any
// other value the question icon; a null pixmap when the style has none.
QPixmap messageIconPixmap(int type);

// The shared base of the message, confirmation and question dialogs: modal,
// never ending the program when closed, with an icon label and, for the
// questions, an option check box.
class MessageDialog : public QDialog
{
    Q_OBJECT

public:
    ~MessageDialog() override;

    void setIconType(int type);
    void setPixmap(const QPixmap &pixmap);

protected:
    explicit MessageDialog(QWidget *parent);

    void setFormWidgets(QLabel *iconLabel, QCheckBox *optionBox);
    void showOption(bool visible, const QString &text);
    bool optionTicked() const;
    QLabel *iconLabel() const { return m_iconLabel; }
    QCheckBox *optionBox() const { return m_optionBox; }

private:
    QLabel *m_iconLabel = nullptr;
    QCheckBox *m_optionBox = nullptr;
};
