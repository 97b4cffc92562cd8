#pragma once

#include "login/ssorequest.h"
#include "ui_ssoform.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QSslCertificate>
#include <QVariant>

class QWebEnginePage;
class QWebEngineView;

// The modal single sign-on dialog: the identity provider's pages in an embedded
// browser, which signs the user in (mode 0), out (mode 1) or in again to confirm an
// action (mode 2), and hands the identity token or the error on by signals.
class SsoForm : public QDialog, public Ui::SsoForm
{
    Q_OBJECT

public:
    explicit SsoForm(QWidget *parent = nullptr);
    ~SsoForm() override;

    QString loginHint;
    QString tenant;
    QString clientId;

    void setRedirectUri(const QString &address);
    void setDefaultRedirect(const QString &server);
    void signIn(int mode);
    void signOut();
    void setMode(int mode);
    int mode() const { return m_mode; }
    bool checkToken();
    QString errorText() const { return m_error; }
    QByteArray tokenText() const { return m_token; }
    const SsoRequest &request() const { return m_request; }
    QWebEngineView *webView() const { return m_web; }
    // Certificates the program's own connection to the server already trusts; the
    // embedded browser lets the same certificate through for the same host, and
    // refuses every other certificate it cannot verify.
    void setTrustedCertificate(const QString &host, const QSslCertificate &certificate);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void GetJsValue(const QVariant &v);
    void TokenError(const QString &err);
    void TokenAvail(const QByteArray &id_token);
    void CheckError(const QString &err);
    void CheckPass(const QByteArray &id_token);

public slots:
    void accept() override;
    void reject() override;
    void slotLoadFinished(bool ok);
    void slotGetJsValue(const QVariant &v);

private:
    void blankPage();
    void fail(const QString &error);
    void paintCloseButton();
    void paintTitle();
    void paintBorder();

    SsoRequest m_request;
    QString m_title;
    QString m_error;
    QByteArray m_token;
    int m_mode = 0;
    bool m_closeHover = false;
    QString m_trustedHost;
    QSslCertificate m_trustedCertificate;
    QWebEngineView *m_web = nullptr;
    QWebEnginePage *m_page = nullptr;
};
