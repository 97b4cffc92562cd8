#include "widgets/inputform.h"

#include "base/processstate.h"
#include "net/db.h"
#include "ui_inputform.h"
#include "widgets/capslockteller.h"
#include "widgets/itemglyphs.h"
#include "widgets/loginbuttonfaces.h"
#include "widgets/loginconfirmer.h"

#include <QCloseEvent>
#include <QPainter>

namespace {

// One flag for the whole program: the session was opened by single sign-on.
bool singleSignOn = false;

const char *const ssoButtonStyle =
        "QPushButton#evilButton { foreground-color:white; } QPushButton:focus { border: none; outline: none; }";

} // namespace

InputForm::InputForm(QWidget *parent, bool signature)
    : QDialog(parent), ui(std::make_unique<Ui::InputForm>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    singleSignOn = false;
    ui->echoCk->setChecked(false);
    ui->echoCk->hide();
    ui->inputVal->setEchoMode(QLineEdit::Password);

    QPalette red = ui->mesgLbl->palette();
    red.setColor(QPalette::WindowText, QColor(230, 0, 0));
    ui->mesgLbl->setPalette(red);
    // Messages are this dialog's own texts only.
    ui->mesgLbl->setTextFormat(Qt::PlainText);
    setButtonHeights(24);

    new CapsLockTeller(ui->inputVal, this);

    connect(ui->okBtn, &QPushButton::clicked, this, &InputForm::slotOK);
    connect(ui->signBtn, &QPushButton::clicked, this, &InputForm::slotSign);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &InputForm::slotCancel);
    connect(ui->echoCk, &QCheckBox::toggled, this, &InputForm::slotEchoMode);
    connect(ui->inputVal, &QLineEdit::textChanged, this, &InputForm::slotEnableOK);
    connect(ui->nameVal, &QLineEdit::textChanged, this, &InputForm::slotEnableOK);

    ui->mesgLbl->clear();
    setSignatureMode(signature);
    ui->iconLb->hide();
    ui->spLb->hide();

    ui->okBtn->installEventFilter(this);
    ui->signBtn->installEventFilter(this);
    ui->cancelBtn->installEventFilter(this);
}

InputForm::~InputForm() = default;

bool InputForm::isSsoMode() const
{
    return singleSignOn;
}

LoginConfirmer *InputForm::confirmer() const
{
    return dynamic_cast<LoginConfirmer *>(m_login.data());
}

void InputForm::setButtonHeights(int height)
{
    ui->okBtn->setFixedHeight(height);
    ui->signBtn->setFixedHeight(height);
    ui->cancelBtn->setFixedHeight(height);
}

void InputForm::setLoginForm(QObject *loginWindow)
{
    m_login = loginWindow;
    if (LoginConfirmer *login = confirmer())
        ui->inputVal->setMaxLength(login->passwordMaxLength());
}

void InputForm::setSession(DB *session)
{
    m_session = session;
    singleSignOn = session && session->isSsoSignedIn();
    if (singleSignOn) {
        ui->inputFm->hide();
        setButtonHeights(26);
        ui->signBtn->setMinimumWidth(180);
        for (QPushButton *button : {ui->okBtn, ui->signBtn, ui->cancelBtn})
            button->setStyleSheet(QLatin1String(ssoButtonStyle));
        ui->signBtn->setText(tr("Sign with Microsoft"));
    } else {
        setButtonHeights(24);
        ui->signBtn->setMinimumWidth(90);
        for (QPushButton *button : {ui->okBtn, ui->signBtn, ui->cancelBtn})
            button->setStyleSheet(QString());
        setSignatureMode(ui->okBtn->isVisibleTo(this));
    }
}

void InputForm::setSignatureMode(bool on)
{
    ui->okBtn->setVisible(on);
    if (!singleSignOn)
        ui->signBtn->setText(on ? tr("Sign") : tr("&OK"));
}

void InputForm::prepare(const QString &prompt, bool signature, bool resetPassword, int attemptLimit)
{
    setSignatureMode(signature);
    QString text = prompt;
    if (text.isEmpty()) {
        if (singleSignOn)
            text = tr("Click Sign with Microsoft and continue.");
        else if (signature)
            text = tr("Enter username and password.");
        else
            text = tr("Enter password.");
    } else if (m_askUser) {
        text.replace(tr("Enter password"), tr("Enter username and password"));
    }
    ui->infoLbl->setText(text);
    m_attemptLimit = attemptLimit;
    m_resetPassword = resetPassword;
}

void InputForm::setIcon(const QPixmap &pixmap)
{
    if (pixmap.isNull()) {
        ui->iconLb->clear();
        ui->iconLb->hide();
        ui->spLb->hide();
    } else {
        ui->iconLb->setPixmap(pixmap);
        ui->iconLb->show();
        ui->spLb->show();
    }
}

int InputForm::exec()
{
    m_failedAttempts = 0;
    m_result = -1;
    ui->mesgLbl->clear();
    if (singleSignOn) {
        ui->signBtn->setEnabled(true);
        ui->signBtn->setFocus();
        m_cancelFace = FaceState();
        return QDialog::exec();
    }
    ui->signBtn->setEnabled(false);
    ui->okBtn->setEnabled(true);
    ui->nameLbl->setVisible(m_askUser);
    ui->nameVal->setVisible(m_askUser);
    if (m_resetPassword) {
        ui->passLbl->hide();
        ui->inputVal->clear();
        ui->inputVal->setFocus();
    }
    if (m_askUser) {
        ui->passLbl->show();
        ui->nameVal->clear();
        ui->nameVal->setFocus();
    }
    ui->inputFm->show();
    return QDialog::exec();
}

void InputForm::slotOK()
{
    check(false);
}

void InputForm::slotSign()
{
    check(true);
}

void InputForm::check(bool signing)
{
    m_signing = signing;
    ui->mesgLbl->clear();
    if (!m_session || isVersionBelow5_3(m_session->getServerVersion())) {
        checkAgainstLogin(signing);
    } else if (!signing) {
        m_result = 1;
        accept();
    } else {
        checkWithServer();
    }
}

QString InputForm::refusalText() const
{
    return m_askUser ? tr("Error: Username or Password is incorrect.") : tr("Error: Password is incorrect.");
}

// An older server cannot confirm passwords: the typed password is compared with
// the digest of the login password, the user name with the login's.
void InputForm::checkAgainstLogin(bool signing)
{
    const LoginConfirmer *login = confirmer();
    const bool matches = login && login->loginPasswordDigest().matches(ui->inputVal->text())
        && (!m_askUser || ui->nameVal->text() == login->userText());
    if (matches) {
        m_result = signing ? 2 : 1;
        m_askUser = false;
        accept();
        return;
    }
    ui->mesgLbl->setText(refusalText());
    ui->okBtn->setEnabled(false);
    ui->signBtn->setEnabled(false);
    countFailure(true);
}

void InputForm::countFailure(bool lockOut)
{
    ++m_failedAttempts;
    if (m_attemptLimit > 0 && m_failedAttempts >= m_attemptLimit) {
        m_result = 0;
        reject();
    } else if (lockOut && m_attemptLimit <= 0 && m_failedAttempts >= m_lockoutLimit) {
        m_result = 0;
        reject();
        emit PasswordFailure();
    }
}

void InputForm::checkWithServer()
{
    LoginConfirmer *login = confirmer();
    if (!login) {
        ui->mesgLbl->setText(tr("Error: The password could not be checked by the server."));
        return;
    }
    // A wrong user name fails like a wrong password: nothing is sent for it.
    const bool sameUser = !m_askUser || ui->nameVal->text().trimmed() == login->userText();
    const QString password = sameUser ? ui->inputVal->text().trimmed() : QString();

    // Both wait for the server in a nested loop; this dialog may go meanwhile.
    const QPointer<InputForm> self(this);
    const int answer = singleSignOn ? login->checkSso() : login->checkPassword(password);
    if (!self)
        return;
    switch (answer) {
    case 3:
        m_result = 2;
        m_askUser = false;
        accept();
        break;
    case 2:
        if (singleSignOn) {
            ui->mesgLbl->setText(tr("Error: Signing with Microsoft could not be completed."));
        } else {
            ui->mesgLbl->setText(refusalText());
            ui->signBtn->setEnabled(false);
        }
        countFailure(false);
        break;
    case 1:
        m_result = 0;
        reject();
        emit PasswordFailure();
        break;
    default:
        // No usable answer: say so and let the user try again.
        ui->mesgLbl->setText(tr("Error: The password could not be checked by the server."));
        break;
    }
}

void InputForm::slotEnableOK()
{
    if (!singleSignOn) {
        const bool complete = m_login && !ui->inputVal->text().isEmpty()
            && (!m_askUser || !ui->nameVal->text().isEmpty());
        ui->signBtn->setEnabled(complete);
        // A refusal disabled both buttons until the answer is typed again.
        ui->okBtn->setEnabled(true);
        if (ui->signBtn->isVisibleTo(this)) {
            ui->signBtn->setDefault(complete);
            ui->okBtn->setDefault(!complete);
        }
    }
    ui->mesgLbl->clear();
}

void InputForm::slotEchoMode()
{
    ui->inputVal->setEchoMode(ui->echoCk->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
    ui->mesgLbl->clear();
}

void InputForm::slotCancel()
{
    m_result = -1;
    m_signing = false;
    reject();
}

void InputForm::closeEvent(QCloseEvent *event)
{
    ui->infoLbl->clear();
    ui->mesgLbl->clear();
    resize(minimumSize());
    QDialog::closeEvent(event);
}

InputForm::FaceState *InputForm::faceOf(QObject *button)
{
    if (button == ui->okBtn)
        return &m_okFace;
    if (button == ui->signBtn)
        return &m_signFace;
    if (button == ui->cancelBtn)
        return &m_cancelFace;
    return nullptr;
}

bool InputForm::eventFilter(QObject *watched, QEvent *event)
{
    FaceState *face = singleSignOn ? faceOf(watched) : nullptr;
    if (!face)
        return QDialog::eventFilter(watched, event);
    auto *button = static_cast<QPushButton *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        return true;
    case QEvent::Enter:
        face->hover = button->isEnabled();
        button->update();
        break;
    case QEvent::Leave:
        face->hover = false;
        button->update();
        break;
    case QEvent::MouseButtonPress:
        face->hover = false;
        face->pressed = button->isEnabled();
        button->update();
        break;
    case QEvent::MouseButtonRelease:
        face->hover = true;
        face->pressed = false;
        button->update();
        break;
    case QEvent::Paint: {
        QPainter painter(button);
        const bool mark = button == ui->signBtn;
        paintPrimaryButton(button, &painter, mark, face->pressed, face->hover);
        if (mark)
            paintButtonMark(&painter, button);
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_inputform.cpp"
