#pragma once

#include "ui_resetpassform.h"

#include <QWidget>

class LoginForm;

// The login window's page on which a user who forgot the password asks for reset
// instructions by e-mail; the server and user name are those of the login window.
class ResetPassForm : public QWidget, public Ui::ResetPassForm
{
    Q_OBJECT

public:
    explicit ResetPassForm(QWidget *parent = nullptr);

    void setLoginForm(LoginForm *login) { m_login = login; }
    // Black for status 200, red otherwise; the text is the login window's own.
    void setMessage(int status, const QString &text);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void ResetError(const QString &msg);
    void ResetPassword(const QString &email);
    void ResetCanceled();

public slots:
    void slotEnableReset();
    void slotResetPassword();

private:
    struct Face
    {
        bool hover = false;
        bool pressed = false;
    };
    LoginForm *m_login = nullptr;
    Face m_ok;
    Face m_cancel;
};
