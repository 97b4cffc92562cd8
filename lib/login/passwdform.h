#pragma once

#include "net/passwordrules.h"
#include "ui_passwdform.h"

#include <QDialog>
#include <QPointer>

class DB;
class ZTeventLoop;

// The modal change-password dialog: checks the new password against the server's
// rules while the user types, sends the change and waits for the server.
class PasswdForm : public QDialog, public Ui::PasswdForm
{
    Q_OBJECT

public:
    PasswdForm(DB *db, QWidget *parent, QString titlePrefix);
    ~PasswdForm() override;

    void setInfoText(const QString &text);
    QString newPassword() const;
    bool event(QEvent *event) override;

signals:
    void RequestProcessed(int code);

public slots:
    void slotOK();
    void slotCancel();
    void slotEnableOK(const QString &c);
    bool slotCheckPassword(const QString &pwd);

private:
    void showMessage(const QString &text);
    void enableOk(const QString &changed);

    QPointer<DB> m_db;
    ZTeventLoop *m_loop = nullptr;
    PasswordRules m_rules;
};
