#include "login/passwdform.h"

#include "net/db.h"
#include "net/dbevent.h"
#include "net/zteventloop.h"
#include "widgets/capslockteller.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

constexpr int kMaxPasswordLength = 64;

} // namespace

PasswdForm::PasswdForm(DB *db, QWidget *parent, QString titlePrefix)
    : QDialog(parent)
    , m_db(db)
{
    setupUi(this);
    setModal(true);
    setAttribute(Qt::WA_QuitOnClose, false);
    if (titlePrefix.isEmpty())
        titlePrefix = QCoreApplication::applicationName();
    setWindowTitle(titlePrefix + tr(" - Change Password"));
    newpass->setMaxLength(kMaxPasswordLength);
    confirm->setMaxLength(kMaxPasswordLength);
    new CapsLockTeller(newpass, this);
    new CapsLockTeller(confirm, this);
    if (m_db)
        m_rules.parse(m_db->getPasswordRules());
    infoLbl->clear();
    newpass->clear();
    confirm->clear();
    mesgLbl->clear();
    QPushButton *ok = buttonBox->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    ok->setText(tr("&OK"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    resize(320, 250);

    m_loop = new ZTeventLoop(this);
    m_loop->setDB(m_db);
    connect(this, &PasswdForm::RequestProcessed, m_loop, &ZTeventLoop::slotQuit);
    connect(ok, &QPushButton::clicked, this, &PasswdForm::slotOK);
    connect(buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &PasswdForm::slotCancel);
    connect(confirm, &QLineEdit::textChanged, this, &PasswdForm::slotEnableOK);
    connect(newpass, &QLineEdit::textChanged, this, &PasswdForm::slotEnableOK);
    connect(newpass, &QLineEdit::textChanged, this, &PasswdForm::slotCheckPassword);
    newpass->setFocus();
}

PasswdForm::~PasswdForm()
{
    delete m_loop;
    m_db = nullptr;
}

void PasswdForm::setInfoText(const QString &text)
{
    infoLbl->setText(text);
}

QString PasswdForm::newPassword() const
{
    return newpass->text();
}

void PasswdForm::showMessage(const QString &text)
{
    QPalette palette = mesgLbl->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    mesgLbl->setPalette(palette);
    mesgLbl->setTextFormat(Qt::PlainText);
    mesgLbl->setText(text);
}

void PasswdForm::enableOk(const QString &changed)
{
    const QString wanted = newpass->text().simplified();
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!wanted.isEmpty() && changed.size() == wanted.size());
}

void PasswdForm::slotEnableOK(const QString &c)
{
    enableOk(c);
    mesgLbl->clear();
}

bool PasswdForm::slotCheckPassword(const QString &pwd)
{
    if (!m_db || !m_db->isConnected()) {
        showMessage(tr("The connection to the server was closed. Please re-login."));
        return false;
    }
    QString message;
    bool ok = m_rules.check(pwd, message);
    if (ok && pwd.toLower() == m_db->getUserName().toLower()) {
        message = tr("The Password and Username must not be the same.");
        ok = false;
    }
    if (!ok) {
        showMessage(message);
        QPalette red = newpass->palette();
        red.setColor(QPalette::Window, Qt::yellow);
        red.setColor(QPalette::Base, Qt::red);
        newpass->setPalette(red);
        return false;
    }
    mesgLbl->clear();
    newpass->setPalette(QPalette());
    if (sender() == newpass)
        enableOk(confirm->text());
    return true;
}

void PasswdForm::slotOK()
{
    if (!m_db)
        return;
    if (!slotCheckPassword(newpass->text())) {
        newpass->setFocus();
        newpass->selectAll();
        return;
    }
    if (confirm->text() != newpass->text()) {
        showMessage(tr("Password mismatch."));
        newpass->setFocus();
        newpass->selectAll();
        return;
    }
    mesgLbl->setPalette(palette());
    mesgLbl->setText(tr("Please wait..."));
    m_db->changePassword(this, m_db->getUserName(), newpass->text(), -1);
    if (m_loop->exec(QEventLoop::ExcludeUserInputEvents, true) == 200)
        accept();
}

void PasswdForm::slotCancel()
{
    reject();
}

bool PasswdForm::event(QEvent *event)
{
    if (event->type() != DBEvent::EventType)
        return QDialog::event(event);
    auto *reply = static_cast<DBEvent *>(event);
    if (reply->kind.isEmpty() && reply->status != 200) {
        showMessage(tr("Error: %1").arg(reply->text));
        emit RequestProcessed(reply->status);
    } else if (reply->kind == QLatin1String("nimbrel/password-changed")) {
        if (reply->status != 200)
            showMessage(tr("Error: %1").arg(reply->text));
        emit RequestProcessed(reply->status);
    }
    return true;
}

#include "moc_passwdform.cpp"
