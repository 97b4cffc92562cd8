// What the window tells about the connection (security summary, certificate, who is
// logged in, explanations of its messages), and the program language.
#include "login/loginform.h"

#include "base/processstarter.h"
#include "net/db.h"
#include "net/zteventloop.h"
#include "widgets/aboutdialog.h"
#include "widgets/busyform.h"
#include "widgets/mesgform.h"
#include "widgets/nfdialog.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {

enum class CertificateState { Good, Warning, Bad };

// Whole days from now to the certificate's expiry, and whether it is still ahead.
qint64 daysToExpiry(const QSslCertificate &certificate, bool *stillValid)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime expiry = certificate.expiryDate();
    const qint64 days = now.daysTo(expiry);
    *stillValid = days > 0 || (days == 0 && expiry >= now);
    return days;
}

QImage certificateIcon(CertificateState state)
{
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF r = image.rect();
    QPainterPath square;
    square.addRoundedRect(r, 24, 24);
    const QColor fill = state == CertificateState::Good ? QColor(0, 204, 0)
        : state == CertificateState::Bad                ? QColor(255, 0, 0)
                                                        : QColor(7, 69, 142);
    painter.fillPath(square, fill);
    painter.setPen(QPen(QColor(250, 250, 250), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QRectF e(r.x() + r.width() / 4 + 12, r.y() + 20, r.width() / 2 - 26, r.height() / 2 - 26);
    painter.drawEllipse(e);
    if (state == CertificateState::Good) {
        painter.drawPolyline(QPolygonF({QPointF(e.x() + 8, e.y() + e.height() / 2),
                                        QPointF(e.x() + e.width() / 2 - 4, e.y() + e.height() - 8),
                                        QPointF(e.x() + e.width() - 10, e.y() + 10)}));
    } else if (state == CertificateState::Bad) {
        painter.drawLine(QPointF(e.x() + 10, e.y() + 10), QPointF(e.right() - 10, e.bottom() - 10));
        painter.drawLine(QPointF(e.x() + 10, e.bottom() - 10), QPointF(e.right() - 10, e.y() + 10));
    } else {
        painter.drawLine(QPointF(e.x() + 8, e.center().y()), QPointF(e.right() - 8, e.center().y()));
    }
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 2 + 12);
    painter.setFont(font);
    painter.drawText(QRectF(r.x(), r.y() + r.height() / 2, r.width(), r.height() / 2 - 10), Qt::AlignCenter,
                     QStringLiteral("SSL"));
    return image;
}

void placePopup(NFdialog *popup, QWidget *pw, bool alignRight)
{
    if (!pw)
        return;
    popup->adjustSize();
    const int x = alignRight ? pw->width() - popup->width() : 0;
    popup->move(pw->mapToGlobal(QPoint(x, pw->height())));
}

} // namespace

// ---- security summary and pop-ups -------------------------------------------------------

void LoginForm::updateSecurityInfo()
{
    if (!m_session)
        return;
    certificateValid = false;
    const QSslCertificate certificate = m_session->getPeerCertificate();
    bool stillValid = false;
    daysToExpiry(certificate, &stillValid);
    // Secure means verified: a certificate let through after a warning is not.
    certificateValid = !certificate.isNull() && stillValid && !m_session->isCertificateAcceptedAfterWarning()
        && m_session->getCertificateErrors().isEmpty();
    signatureAlgorithm = tr("Industry-standard technology");
    for (const QString &line : certificate.toText().split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("Signature Algorithm"))) {
            signatureAlgorithm = line.section(QLatin1Char(':'), 1).trimmed();
            break;
        }
    }
    sessionCipher = m_session->getCipherName();
    sessionProtocol = m_session->getCipherProtocol();
    loginFm->update();
}

void LoginForm::slotEncryptInfo(QWidget *pw)
{
    slotEncryptInfo(pw, true);
}

void LoginForm::slotEncryptInfo(QWidget *pw, bool align_right)
{
    if (sessionCipher.isEmpty() || sessionProtocol.isEmpty())
        return;
    auto *popup = new NFdialog(nullptr, true);
    popup->setTitle(certificateValid ? tr("Secure Connection") : tr("Not Secure Connection"));
    QString text = QStringLiteral("<p align=center><table border=0>\n");
    text += QStringLiteral("<tr><td>%1:&nbsp;</td><td>%2</td></tr><tr><td>%3:&nbsp;</td><td>%4</td></tr>")
                .arg(tr("Protocol"), sessionProtocol.toHtmlEscaped(), tr("Cipher"), sessionCipher.toHtmlEscaped());
    if (!signatureAlgorithm.isEmpty())
        text += QStringLiteral("<tr><td> &nbsp;</td><td>%1</td></tr>")
                    .arg(QStringLiteral("<a href=\"CertInfo\">") + tr("Certificate Info"));
    text += QStringLiteral("</table></p>");
    popup->setMessage(text, Qt::Alignment(164));
    placePopup(popup, pw, align_right);
    connect(popup, &NFdialog::LinkClicked, this, &LoginForm::slotShowLink);
    activateWindow();
    popup->show();
}

void LoginForm::slotShowLink(QString link)
{
    if (link == QLatin1String("CertInfo"))
        slotShowCertificateInfo();
}

void LoginForm::slotShowCertificateInfo()
{
    const QSslCertificate certificate = m_session ? m_session->getPeerCertificate() : QSslCertificate();
    const QStringList errors = m_session ? m_session->getCertificateErrors() : QStringList();
    const auto names = [](const QStringList &parts) {
        return DB::decodeCertificateText(parts.join(QLatin1Char(' '))).toHtmlEscaped();
    };
    QString text = tr("<table cellspacing=border=0><tr><td colspan=2><b>%1</b></td></tr><tr><td>Issued by:</td>"
                      "<td>%2</td></tr><tr><td></td><td>SSL %3</td></tr><tr><td>Expires:</td><td>%4</td></tr></table>")
                       .arg(names(certificate.subjectInfo(QSslCertificate::CommonName)),
                            names(certificate.issuerInfo(QSslCertificate::Organization)),
                            signatureAlgorithm.toHtmlEscaped(),
                            certificate.expiryDate().toString().toHtmlEscaped());
    CertificateState state = CertificateState::Good;
    bool stillValid = false;
    const qint64 days = daysToExpiry(certificate, &stillValid);
    if (certificate.isNull() || !errors.isEmpty() || (m_session && m_session->isCertificateAcceptedAfterWarning())) {
        text += QStringLiteral("<font size=+1><ul>");
        for (const QString &error : errors)
            text += QStringLiteral("<li>") + error.toHtmlEscaped() + QStringLiteral("</li>");
        text += QStringLiteral("<ul></font>");
        state = CertificateState::Bad;
    } else if (!stillValid) {
        text += QStringLiteral("<br><font size=+1>") + tr("This certificate has expired.") + QStringLiteral("</font>");
        state = CertificateState::Bad;
    } else if (days == 0) {
        text += QStringLiteral("<br><font size=+1>") + tr("Warning: This certificate expires today.");
        state = CertificateState::Warning;
    } else if (days <= 15) {
        text += QStringLiteral("<br><font size=+1>") + tr("Warning: This certificate expires in %1 days.").arg(days)
            + QStringLiteral("</font>");
        state = CertificateState::Warning;
    } else {
        text += QStringLiteral("<font size=+1>") + tr("This certificate is valid.") + QStringLiteral("</font>");
    }
    MesgForm dialog(QApplication::activeWindow());
    dialog.setWindowTitle(m_titleName + tr(" - Certificate Info"));
    dialog.setMessage(text, true);
    dialog.setIconSize(QSize(64, 64));
    dialog.setPixmap(QPixmap::fromImage(certificateIcon(state)));
    dialog.resize(dialog.sizeHint());
    dialog.exec();
}

void LoginForm::slotLoginInfo(QWidget *pw)
{
    slotLoginInfo(pw, true);
}

void LoginForm::slotLoginInfo(QWidget *pw, bool align_right)
{
    if (!m_session || !m_session->isConnected())
        return;
    auto *popup = new NFdialog(nullptr, true);
    const QString text = QStringLiteral("<p align=center><table border=0>\n")
        + QStringLiteral("<tr><td>%1:&nbsp;</td><td>%2</td></tr><tr><td>%3:&nbsp;</td><td>%4</td></tr>"
                         "<tr><td>%5:&nbsp;</td><td>%6</td></tr></table></p>")
              .arg(tr("User"), m_session->getUserName().toHtmlEscaped(), tr("Email"),
                   m_session->getUserEmail().toHtmlEscaped(), tr("Server Time"),
                   m_session->getServerTime().toHtmlEscaped());
    popup->setTitle(m_session->isSsoSignedIn() ? tr("Logged-in with Microsoft") : tr("Login Info"));
    popup->setMessage(text, Qt::Alignment(164));
    placePopup(popup, pw, align_right);
    connect(popup, &NFdialog::LinkClicked, this, &LoginForm::slotShowLink);
    activateWindow();
    popup->show();
}

// ---- explanations and errors -----------------------------------------------------------------

void LoginForm::findErrorHelp()
{
    const QString text = mesgLbl->text();
    m_errorKey.clear();
    for (auto it = m_errorHelp.cbegin(); it != m_errorHelp.cend(); ++it) {
        if (text.contains(it.key(), Qt::CaseInsensitive) || text.contains(it.key().toHtmlEscaped(), Qt::CaseInsensitive)) {
            m_errorKey = it.key();
            break;
        }
    }
    loginFm->update();
}

void LoginForm::slotErrorInfo(QString key)
{
    if (!m_errorHelp.contains(key))
        return;
    auto *popup = new NFdialog(nullptr, false);
    popup->setHtml(m_errorHelp.value(key));
    popup->resize(372, 220);
    popup->move(QCursor::pos() + QPoint(-10, 48));
    popup->exec();
}

// Messages are plain text: a server's words in them are shown, never interpreted.
void LoginForm::slotShowError(QString msg)
{
    QPalette palette = mesgLbl->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    mesgLbl->setPalette(palette);
    if (msg.isEmpty())
        showStandingMessage();
    else
        mesgLbl->setText(msg.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")));
}

// ---- the certificate decision ------------------------------------------------------------------

void LoginForm::slotWaitForConfirm(bool waiting)
{
    if (waiting) {
        raise();
        activateWindow();
    }
    m_waitingForConfirmation = waiting;
    m_checkServerAgain = waiting;
    stopTimers();
}

void LoginForm::slotServerValidationFailed()
{
    m_waitLoop->slotQuit(1);
    if (nameVal->isEnabled())
        nameVal->setFocus();
    else if (passVal->isEnabled())
        passVal->setFocus();
    else
        serverBox->setFocus();
    m_errorKey.clear();
    loginFm->update();
    showStandingMessage();
    m_authorizeRequestId = 0;
    m_checkServerAgain = true;
    m_validationFailed = true;
}

// ---- the program language -------------------------------------------------------------------------

void LoginForm::checkLanguageAction(QAction *act)
{
    if (!act)
        return;
    for (QAction *action : std::as_const(m_languageActions))
        action->setChecked(action == act);
    LA->setText(act->text());
}

void LoginForm::slotShowLanguage()
{
    m_languageMenu->resize(m_languageMenu->sizeHint());
    m_languageMenu->exec(LA->mapToGlobal(QPoint(LA->width() - m_languageMenu->width(), LA->height())));
    LA->update();
}

QStringList LoginForm::keptArguments(const QStringList &arguments)
{
    QStringList kept;
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QLatin1String("-start=")))
            kept << argument;
    }
    return kept;
}

void LoginForm::slotChangeLanguage(QAction *act)
{
    checkLanguageAction(act);
    const qsizetype at = m_languageActions.indexOf(act);
    const QString code = at < 0 ? currentLanguage : m_languageCodes.value(at);
    if (code == currentLanguage)
        return;
    currentLanguage = code;
    saveLoginSettings();
    // The new process reads the language from the settings; it keeps the arguments
    // the program was started with, but not the reason of an earlier relaunch.
    ProcessStarter::current().startDetached(QCoreApplication::applicationFilePath(),
                                            keptArguments(QCoreApplication::arguments().mid(1)), QByteArray());
    QCoreApplication::quit();
}
