#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class DB;
class LoginConfirmer;
class QPushButton;

namespace Ui {
class InputForm;
}

// The modal dialog in which the signed-in user proves again who they are: to
// sign records, or before a protected action. A server from 5.3 on confirms
// the password (or the single sign-on); an older one is checked against the
// digest of the login password. The result: -1 cancelled, 0 failed, 1 accepted
// without signature, 2 signed or confirmed.
class InputForm : public QDialog
{
    Q_OBJECT

public:
    explicit InputForm(QWidget *parent = nullptr, bool signature = false);
    ~InputForm() override;

    // The login window (a LoginConfirmer) that confirms passwords and sign-ons.
    void setLoginForm(QObject *loginWindow);
    void setSession(DB *session);
    void setSignatureMode(bool on);
    void prepare(const QString &prompt, bool signature, bool resetPassword, int attemptLimit);
    void setIcon(const QPixmap &pixmap);
    int signatureResult() const { return m_result; }
    // Failures after which an older server's check gives up (3 unless set).
    void setLockoutLimit(int limit) { m_lockoutLimit = limit; }
    // Asks the user name again at the next run, as for a new session.
    void setAskUserName(bool on) { m_askUser = on; }
    bool asksUserName() const { return m_askUser; }
    bool isSsoMode() const;

signals:
    void PasswordFailure();

public slots:
    int exec() override;
    void slotOK();
    void slotSign();
    void slotCancel();
    void slotEchoMode();
    void slotEnableOK();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct FaceState
    {
        bool hover = false;
        bool pressed = false;
    };

    LoginConfirmer *confirmer() const;
    void check(bool signing);
    void checkAgainstLogin(bool signing);
    void checkWithServer();
    void countFailure(bool lockOut);
    QString refusalText() const;
    void setButtonHeights(int height);
    FaceState *faceOf(QObject *button);

    std::unique_ptr<Ui::InputForm> ui;
    QPointer<DB> m_session;
    QPointer<QObject> m_login;
    int m_attemptLimit = 0;
    int m_failedAttempts = 0;
    int m_lockoutLimit = 3;
    bool m_askUser = true;
    bool m_resetPassword = true;
    bool m_signing = false;
    int m_result = -1;
    FaceState m_okFace, m_signFace, m_cancelFace;
};
