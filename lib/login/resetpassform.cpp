#include "login/resetpassform.h"

#include "login/loginform.h"
#include "widgets/loginbuttonfaces.h"

#include <QPainter>

namespace {

constexpr int kEmailLength = 254;

} // namespace

ResetPassForm::ResetPassForm(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    emailVal->setMaxLength(kEmailLength);
    okBtn->setFixedSize(100, 26);
    okBtn->setEnabled(false);
    cancelBtn->setFixedSize(100, 26);
    okBtn->setStyleSheet(LoginForm::buttonStyleSheet());
    cancelBtn->setStyleSheet(LoginForm::buttonStyleSheet());
    connect(emailVal, &QLineEdit::textChanged, this, &ResetPassForm::slotEnableReset);
    connect(okBtn, &QPushButton::clicked, this, &ResetPassForm::slotResetPassword);
    connect(cancelBtn, &QPushButton::clicked, this, &ResetPassForm::ResetCanceled);
    installEventFilter(this);
    okBtn->installEventFilter(this);
    cancelBtn->installEventFilter(this);
}

void ResetPassForm::setMessage(int status, const QString &text)
{
    QPalette palette = mesgLbl->palette();
    palette.setColor(QPalette::WindowText, status == 200 ? Qt::black : Qt::red);
    mesgLbl->setPalette(palette);
    mesgLbl->setText(text);
}

void ResetPassForm::slotEnableReset()
{
    mesgLbl->clear();
    okBtn->setEnabled(false);
    if (!m_login)
        return;
    const QString email = emailVal->text().trimmed();
    if (email.isEmpty())
        return;
    if (m_login->serverText().isEmpty())
        emit ResetError(tr("Quorvane Server is required."));
    else if (m_login->userText().isEmpty())
        emit ResetError(tr("Username is required."));
    else if (LoginForm::isPlainToken(email))
        okBtn->setEnabled(true);
    else
        setMessage(400, tr("Email contains invalid character."));
}

void ResetPassForm::slotResetPassword()
{
    mesgLbl->clear();
    if (!m_login)
        return;
    const QString server = m_login->serverText();
    const QString user = m_login->userText();
    const QString email = emailVal->text().trimmed();
    if (server.isEmpty())
        emit ResetError(tr("Quorvane Server is required."));
    else if (!LoginForm::isPlainToken(server))
        emit ResetError(tr("Quorvane Server is invalid."));
    else if (user.isEmpty())
        emit ResetError(tr("Username is required."));
    else if (!LoginForm::isPlainToken(user))
        emit ResetError(tr("Username contains invalid character."));
    else if (user == QLatin1String("nimbrel"))
        emit ResetError(tr("Cannot reset nimbrel password."));
    else if (!LoginForm::isPlainToken(email))
        setMessage(400, tr("Email contains invalid character."));
    else {
        emailVal->setFocus();
        okBtn->setEnabled(false);
        emit ResetPassword(email);
    }
}

bool ResetPassForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::Show) {
            emailVal->clear();
            emailVal->setFocus();
        }
        return QWidget::eventFilter(watched, event);
    }
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button)
        return QWidget::eventFilter(watched, event);
    const bool primary = button == okBtn;
    const bool active = primary ? button->isEnabled() : true;
    Face &face = primary ? m_ok : m_cancel;
    switch (event->type()) {
    case QEvent::Enter:
        face.hover = active;
        button->update();
        break;
    case QEvent::Leave:
        face.hover = false;
        button->update();
        break;
    case QEvent::MouseButtonPress:
        face.hover = false;
        face.pressed = active;
        button->update();
        break;
    case QEvent::MouseButtonRelease:
        face.hover = true;
        face.pressed = false;
        button->update();
        break;
    case QEvent::Paint: {
        QPainter painter(button);
        if (primary)
            paintPrimaryButton(button, &painter, false, face.pressed, face.hover);
        else
            paintSecondaryButton(button, &painter, face.pressed, face.hover);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_resetpassform.cpp"
