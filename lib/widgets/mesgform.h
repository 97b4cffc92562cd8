#pragma once

#include "widgets/messagedialog.h"

#include <memory>

class QPushButton;

namespace Ui {
class MesgForm;
}

// The modal message with one "&OK" button and an icon by type.
class MesgForm : public MessageDialog
{
    Q_OBJECT

public:
    explicit MesgForm(QWidget *parent = nullptr);
    ~MesgForm() override;

    // A valid size fixes the icon label at it and scales the icon into it.
    void setIconSize(const QSize &size);
    // The message is shown as the label decides (plain or rich text); links
    // in it are never opened by the label.
    virtual void setMessage(const QString &text, bool wordWrap = true);
    void setButtonText(const QString &text);
    void setButtonEnabled(bool enabled);

public slots:
    void slotOk();

protected:
    enum class OwnForm { Yes };
    // For a subclass that builds its own form and then calls initForm.
    MesgForm(QWidget *parent, OwnForm);
    void initForm(QLabel *iconLbl, QLabel *mesgLbl, QPushButton *okBtn);
    QLabel *messageLabel() const { return m_mesgLbl; }

private:
    std::unique_ptr<Ui::MesgForm> ui;
    QLabel *m_mesgLbl = nullptr;
    QPushButton *m_okBtn = nullptr;
};

// Build, run and release a message in one call; an empty button text keeps "&OK".
void showInformation(QWidget *parent, const QString &title, const QString &text,
                     const QString &buttonText = QString());
void showWarning(QWidget *parent, const QString &title, const QString &text, const QString &buttonText = QString());
void showCritical(QWidget *parent, const QString &title, const QString &text, const QString &buttonText = QString());
