#pragma once

#include "net/dbhandler.h"
#include "ui_contactinfoform.h"

#include <QDialog>
#include <QFont>
#include <QPointer>

#include <memory>

class DB;
class DBEvent;
class ZTuser;

// The user profile: the account's name, full name and e-mail address, and the
// contact details the user may change, with a way to the password change.
class ContactInfoForm : public QDialog, public Ui::ContactInfoForm
{
    Q_OBJECT

public:
    ContactInfoForm(DB *db, QWidget *parent, QString titlePrefix);
    ~ContactInfoForm() override;

    // Asks for the profile again (the dialog shows itself when it arrives).
    void refresh();
    const ZTuser *user() const { return m_user.get(); }

signals:
    void ChangePasswordRequest(QString msg, bool stay_conn_on_cancel);

public slots:
    void slotResponseSuccess(DB_REQ req_type, DBEvent *dbe);
    void slotResponseError(DB_REQ req_type, DBEvent *dbe);
    void slotTextEdited(const QString &text);
    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showUser();
    QList<QLineEdit *> editableFields() const;
    QStringList recordValues() const;

    QPointer<DB> m_db;
    std::unique_ptr<ZTuser> m_user;
    DBhandler *m_handler = nullptr;
    bool m_changed = false;
    QFont m_normalFont;
    QFont m_boldFont;
};
