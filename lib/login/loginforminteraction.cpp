// The hands-on behaviour of the login window: its pages, the widgets of the logged-in
// and logged-out states, the home page, input checks, keys and clicks, and the
// painting of its tab labels, links, marks and buttons.
#include "login/loginform.h"

#include "base/processstate.h"
#include "login/resetpassform.h"
#include "login/studylist.h"
#include "login/studymodel.h"
#include "login/studytable.h"
#include "login/studyview.h"
#include "net/db.h"
#include "widgets/aboutdialog.h"
#include "widgets/buttonfaces.h"
#include "widgets/itemglyphs.h"
#include "widgets/loginbuttonfaces.h"
#include "widgets/toolbaricons.h"
#include "widgets/ztwebview.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

const char kProductSite[] = "https://www.quorvane.example";

QString builtInHomePage()
{
    return QStringLiteral("<!DOCTYPE html><html><head><style>body { background-color: #ffffff; }</style></head>"
                          "<body><p align=center><font size=-1><a href=\"%1\">%1</a></font></p></body></html>")
        .arg(QLatin1String(kProductSite));
}

} // namespace

// ---- small members --------------------------------------------------------------------

QString LoginForm::serverText() const
{
    return serverBox->currentText().trimmed();
}

QString LoginForm::userText() const
{
    return nameVal->text().trimmed();
}

bool LoginForm::hasPassword() const
{
    return !passVal->text().trimmed().isEmpty();
}

int LoginForm::passwordMaxLength() const
{
    return passVal->maxLength();
}

// ---- pages ------------------------------------------------------------------------------

void LoginForm::slotShowHtml()
{
    svrLb->setText(tr("Quorvane Server"));
    loginStack->setCurrentIndex(0);
    for (QLabel *label : {LH, PX, ST, AB})
        label->update();
}

void LoginForm::slotShowPass()
{
    svrLb->setText(tr("Quorvane Server"));
    loginStack->setCurrentIndex(1);
    passVal->clear();
    m_errorKey.clear();
    loginFm->update();
    showStandingMessage();
    for (QLabel *label : {LH, PX, AB})
        label->update();
}

void LoginForm::slotShowProxyTab()
{
    svrLb->setText(tr("Quorvane Server"));
    loginStack->setCurrentIndex(2);
    for (QLabel *label : {LH, PX, AB})
        label->update();
}

void LoginForm::slotShowStudyBox()
{
    svrLb->setText(tr("Quorvane Server"));
    loginStack->setCurrentIndex(3);
    IR->setVisible(m_routerUser);
    for (QLabel *label : {LH, ST})
        label->update();
}

void LoginForm::slotShowAboutTab()
{
    svrLb->setText(tr("Quorvane Server"));
    loginStack->setCurrentIndex(4);
    if (m_session)
        m_aboutDialog->setConnectionInfo(m_session->getCipherName(), m_session->getCipherProtocol());
    for (QLabel *label : {LH, PX, ST, AB})
        label->update();
}

void LoginForm::slotShowProxBox()
{
    PX->update();
    proxLb->update();
}

// The language menu is offered while logged out by the program that has translations.
void LoginForm::applyPageRules()
{
    spT2->update();
    if (loggedIn) {
        LA->hide();
        PX->hide();
        ST->show();
        IR->setVisible(m_routerUser);
        loginBtn->hide();
        logoutBtn->show();
        if (m_showStudies && !isProgram("ZTVERIFY"))
            slotShowStudyBox();
        passVal->setEnabled(false);
        if (m_session && !m_session->getLastLoginTime().isEmpty())
            infoLbl->setText(tr("Last login: %1").arg(m_session->getLastLoginTime()));
    } else {
        LA->setVisible(isProgram("ZTbrowse") && !isWebMode());
        PX->setVisible(!isWebMode());
        ST->hide();
        IR->hide();
        logoutBtn->setEnabled(false);
        logoutBtn->hide();
        loginBtn->show();
        slotShowHtml();
        passVal->setEnabled(true);
        infoLbl->clear();
        if (m_selectionLabel)
            m_selectionLabel->clear();
    }
    loginFm->update();
}

void LoginForm::applyUserLabelRule(bool ssoOnly)
{
    if (isProgram("ZTVERIFY"))
        return;
    setUpdatesEnabled(false);
    usrLb->setText(ssoOnly ? QString() : tr("Username"));
    for (QWidget *widget : {static_cast<QWidget *>(nameVal), static_cast<QWidget *>(pwdLb2),
                            static_cast<QWidget *>(passVal), static_cast<QWidget *>(pwdLb)})
        widget->setVisible(!ssoOnly);
    setUpdatesEnabled(true);
    if (ssoOnly)
        loginSso->setFocus();
}

void LoginForm::showHomePage()
{
    m_homePageView->setHtml(m_homePageOverride.isEmpty() ? builtInHomePage() : m_homePageOverride, QUrl());
}

void LoginForm::setLogos(const QImage &wideLogo, const QImage &smallIcon)
{
    m_wideLogo = wideLogo;
    m_smallIcon = smallIcon;
    m_extraLogo = QImage(QStringLiteral(":/login/logo.png"));
    logoLbl->setPixmap(QPixmap::fromImage(smallIcon));
    appLbl->setPixmap(QPixmap::fromImage(wideLogo));
    m_aboutDialog->setPictures(QPixmap::fromImage(smallIcon), QPixmap::fromImage(wideLogo));
    if (!m_extraLogo.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        m_extraLogo.save(&buffer, "PNG");
        m_homePageOverride = QStringLiteral("<br><p align=center>\n<a href=\"%1\">").arg(QLatin1String(kProductSite))
            + QStringLiteral("<img src=\"data:image/png;base64,%1\"\nwidth=320\n</img></a></p>")
                  .arg(QString::fromLatin1(png.toBase64()));
    }
    showHomePage();
}

// ---- input -------------------------------------------------------------------------------

void LoginForm::slotEnableLogin()
{
    loginBtn->setEnabled(canLogin());
    if (loginStack->currentIndex() == 1)
        m_resetForm->slotEnableReset();
    pwdLb->setEnabled(!serverBox->currentText().isEmpty() && !userText().isEmpty());
}

bool LoginForm::checkInputCharacters()
{
    m_errorKey.clear();
    loginFm->update();
    showStandingMessage();
    QString message;
    QWidget *field = nullptr;
    if (!serverText().isEmpty() && !isPlainToken(serverText())) {
        message = tr("Quorvane Server is invalid.");
        field = serverBox;
    } else if (!userText().isEmpty() && !isPlainToken(userText())) {
        message = tr("Username contains invalid character.");
        field = nameVal;
    } else if (hasPassword() && !isPlainToken(passVal->text().trimmed())) {
        message = tr("Password contains invalid character.");
        field = passVal;
    }
    if (!field)
        return true;
    field->setFocus();
    slotShowError(message);
    findErrorHelp();
    return false;
}

// ---- the chooser ---------------------------------------------------------------------------

void LoginForm::showStudies(const QStringList &lines)
{
    if (!m_studyModel)
        return;
    m_studyModel->setStudies(lines);
    if (m_studyTable->studyCount() > 0) {
        m_studyTable->selectRow(0);
        m_openButton->setEnabled(true);
    }
    if (!lines.isEmpty() && m_logosWanted)
        m_logoTimer.start(2000);
    m_studyTable->fitRows();
    m_studyList->refresh();
}

void LoginForm::slotStudySelected(StudyItem *item)
{
    m_openButton->setEnabled(item != nullptr);
    m_errorKey.clear();
    showStandingMessage();
    loginFm->update();
}

void LoginForm::slotResetCanceled()
{
    slotShowHtml();
    showStandingMessage();
    if (userText().isEmpty())
        nameVal->setFocus();
    else
        passVal->setFocus();
}

void LoginForm::slotLoadStarted()
{
    if (!loggedIn)
        infoLbl->setText(tr("Loading..."));
}

void LoginForm::slotLoginHtmlLoaded(bool b)
{
    infoLbl->clear();
    if (b)
        m_homePageView->setZoomFactor(1);
    if (loggedIn && m_session && !m_session->getLastLoginTime().isEmpty())
        infoLbl->setText(tr("Last login: %1").arg(m_session->getLastLoginTime()));
    const QString address = m_homePageView->url().toString();
    m_loadedPageAddress = address.startsWith(QLatin1String("http")) ? address : QString();
    loginFm->update();
}

// ---- help and about --------------------------------------------------------------------------

void LoginForm::slotHelpAbout()
{
    AboutDialog dialog(QApplication::activeWindow(), m_smallIcon, m_wideLogo, QStringLiteral("5.11.2"));
    if (m_session)
        dialog.setConnectionInfo(m_session->getCipherName(), m_session->getCipherProtocol());
    dialog.exec();
}

// The base window has no help pages of its own; the programs' windows open theirs.
void LoginForm::slotHelpContents(QString)
{
}

void LoginForm::slotHelpContents()
{
    slotHelpContents(QString());
}

// ---- the look ---------------------------------------------------------------------------------

void LoginForm::applyPalette()
{
    const bool dark = isDarkPalette();
    QMap<QWidget *, QPalette> &cache = dark ? m_darkPalettes : m_lightPalettes;
    if (cache.isEmpty()) {
        const QPalette base = QApplication::palette();
        if (dark) {
            for (QWidget *widget : {static_cast<QWidget *>(this), static_cast<QWidget *>(loginFm),
                                    static_cast<QWidget *>(proxLb), static_cast<QWidget *>(proxFm),
                                    static_cast<QWidget *>(proxBoxGrp)})
                cache.insert(widget, base);
        } else {
            QPalette window = base;
            window.setColor(QPalette::Window, Qt::white);
            window.setColor(QPalette::Base, Qt::white);
            window.setColor(QPalette::Button, QColor(250, 250, 250));
            cache.insert(this, window);
            QPalette column = window;
            column.setColor(QPalette::Window, QColor(233, 233, 226));
            cache.insert(loginFm, column);
            QPalette proxy = window;
            proxy.setColor(QPalette::Window, Qt::white);
            for (QWidget *widget : {static_cast<QWidget *>(proxFm), static_cast<QWidget *>(proxLb),
                                    static_cast<QWidget *>(proxBoxGrp)})
                cache.insert(widget, proxy);
        }
    }
    for (auto it = cache.cbegin(); it != cache.cend(); ++it)
        it.key()->setPalette(it.value());
}

void LoginForm::slotCheckScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    if (screen->logicalDotsPerInchX() == m_dpiX && screen->logicalDotsPerInchY() == m_dpiY)
        return;
    m_dpiX = screen->logicalDotsPerInchX();
    m_dpiY = screen->logicalDotsPerInchY();
    QFont font = QApplication::font();
    int size = 0;
    for (int points = 18; points >= 6; --points) {
        QFont candidate(font.family());
        candidate.setPointSize(points);
        if (QFontMetricsF(candidate).height() <= 16) {
            size = points;
            break;
        }
    }
    if (size > font.pointSize()) {
        font.setPointSize(size);
        QApplication::setFont(font);
    }
}

// ---- the event filter ------------------------------------------------------------------------------

namespace {

// A link text painted right-aligned in a label, underlined while hovered, with a
// dotted frame while the label has the focus.
void paintLink(QLabel *label, const QString &text, bool hovered, int linkWidth)
{
    QPainter painter(label);
    QFont font = label->font();
    font.setUnderline(hovered && label->isEnabled());
    painter.setFont(font);
    painter.setPen(label->isEnabled() ? label->palette().color(QPalette::WindowText) : QColor(127, 127, 127));
    const QRect area = label->rect().adjusted(0, 0, -12, 0);
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, text);
    if (label->hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(label->palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRoundedRect(QRect(area.x() + area.width() - linkWidth + 6, area.y(), linkWidth, area.height()), 3, 3);
    }
}

bool isSpaceRelease(QEvent *event)
{
    return event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
}

} // namespace

bool LoginForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();

    if (watched == this && type == QEvent::ApplicationPaletteChange)
        applyPalette();

    if ((watched == m_studyList || watched == m_studyTable) && type == QEvent::Paint) {
        auto *view = static_cast<QWidget *>(watched);
        QPainter painter(view);
        paintFocusFrame(view, &painter, 4);
        return true;
    }

    if (watched == pwdLb && !loggedIn && !isProgram("ZTVERIFY")) {
        if (m_forgotLinkWidth == 0)
            m_forgotLinkWidth = QFontMetrics(pwdLb->font()).horizontalAdvance(tr("Forgot Password?")) + 20;
        if (type == QEvent::MouseButtonRelease && pwdLb->isEnabled()) {
            if (!m_forgotLinkRect.isValid())
                m_forgotLinkRect = QRect(pwdLb->width() - 12 - m_forgotLinkWidth, 0, m_forgotLinkWidth, pwdLb->height());
            if (m_forgotLinkRect.contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
                slotShowPass();
        } else if (isSpaceRelease(event) && pwdLb->hasFocus()) {
            slotShowPass();
        } else if (type == QEvent::FocusIn || type == QEvent::Enter || type == QEvent::Leave) {
            m_forgotHover = type == QEvent::Enter;
            pwdLb->update();
        } else if (type == QEvent::Paint) {
            paintLink(pwdLb, tr("Forgot Password?"), m_forgotHover, m_forgotLinkWidth);
        }
        return QWidget::eventFilter(watched, event);
    }

    if (watched == resendCodeLb && !loggedIn) {
        if (m_resendLinkWidth == 0)
            m_resendLinkWidth = QFontMetrics(resendCodeLb->font()).horizontalAdvance(tr("Send New Code")) + 20;
        if (type == QEvent::MouseButtonRelease || (isSpaceRelease(event) && resendCodeLb->hasFocus())) {
            m_newCodeRequested = true;
            slotLogin();
            m_newCodeRequested = false;
        } else if (type == QEvent::FocusIn || type == QEvent::Enter || type == QEvent::Leave) {
            m_resendHover = type == QEvent::Enter;
            resendCodeLb->update();
        } else if (type == QEvent::Paint) {
            paintLink(resendCodeLb, tr("Send New Code"), m_resendHover, m_resendLinkWidth);
        }
        return QWidget::eventFilter(watched, event);
    }

    if (watched == appLbl && type == QEvent::Paint) {
        QPainter painter(appLbl);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = painter.font();
        font.setPointSize(qMax(1, font.pointSize() - 1));
        painter.setFont(font);
        painter.setPen(QPen(QColor(12, 73, 145), 1));
        painter.drawText(appLbl->rect(), Qt::AlignRight | Qt::AlignBottom, m_versionText);
        return QWidget::eventFilter(watched, event);
    }

    if (watched == loginFm) {
        const bool showIcon = loggedIn || !m_loginPageText.isEmpty();
        if (type == QEvent::MouseButtonRelease) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (showIcon && m_infoIconRect.contains(at))
                slotEncryptInfo(serverBox, false);
            else if (!m_errorKey.isEmpty() && m_explanationRect.contains(at))
                slotErrorInfo(m_errorKey);
        } else if (type == QEvent::Paint) {
            QPainter painter(loginFm);
            painter.setRenderHint(QPainter::Antialiasing);
            if (showIcon) {
                painter.save();
                painter.translate(1, 6);
                painter.scale(0.9, 0.9);
                if (certificateValid)
                    paintPadlock(&painter, m_infoIconRect, QColor(51, 163, 51), true);
                else
                    paintInfoBadge(&painter, m_infoIconRect, QColor(79, 79, 79));
                painter.restore();
            }
            if (!m_errorKey.isEmpty()) {
                painter.save();
                painter.translate(1, 14);
                painter.scale(0.95, 0.95);
                QFont font = painter.font();
                font.setPointSize(qMax(1, font.pointSize() - 1));
                painter.setFont(font);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(179, 179, 179));
                painter.drawEllipse(m_explanationRect);
                painter.setPen(Qt::white);
                painter.drawText(m_explanationRect, Qt::AlignCenter, QStringLiteral("?"));
                painter.restore();
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    if (watched == proxLb) {
        if (type == QEvent::Enter || type == QEvent::Leave) {
            m_proxyLabelHover = type == QEvent::Enter;
            QFont font = proxLb->font();
            font.setUnderline(m_proxyLabelHover);
            proxLb->setFont(font);
        } else if (type == QEvent::MouseButtonPress && !m_studyOpening) {
            m_proxyLabelFolded = !m_proxyLabelFolded;
            PX->update();
            proxLb->update();
        } else if (type == QEvent::Paint) {
            QPainter painter(proxLb);
            const bool dark = isDarkPalette();
            const QColor blue(7, 69, 142);
            const QRect r = proxLb->rect();
            paintArrowIcon(&painter, QRectF(r.x() - 4, r.y(), r.height() + 2, r.height() + 2), dark ? Qt::white : blue,
                           m_proxyLabelFolded);
            paintGearIcon(&painter, QRectF(r.x() + 100, r.y() + 2, r.height() - 4, r.height() - 4),
                          dark ? blue : QColor(Qt::white), dark ? QColor(Qt::white) : blue, proxBox->isChecked(), 84, -1);
        }
        return QWidget::eventFilter(watched, event);
    }

    auto *tab = qobject_cast<QLabel *>(watched);
    const bool isTab = tab && (tab == LH || tab == PX || tab == ST || tab == IR || tab == TP || tab == AB);
    if (isTab) {
        const bool activate = (type == QEvent::MouseButtonPress)
            || (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space);
        if (activate && !m_studyOpening) {
            showStandingMessage();
            if (tab == LH)
                slotShowHtml();
            else if (tab == PX)
                slotShowProxyTab();
            else if (tab == ST)
                slotShowStudyBox();
            else if (tab == IR)
                slotLaunchRouter();
            else if (tab == TP)
                slotHelpContents(QString());
            else if (tab == AB)
                slotShowAboutTab();
        } else if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
            tab->update();
        } else if (type == QEvent::Paint) {
            QPainter painter(tab);
            const QRect r = tab->rect();
            const int page = tab == LH ? 0 : tab == PX ? 2 : tab == ST ? 3 : tab == AB ? 4 : -1;
            if (tab != AB)
                painter.fillRect(QRect(r.x() + r.width() - 2, r.y() + 4, 1, r.height() - 8), QColor(153, 153, 153));
            if (page >= 0 && loginStack->currentIndex() == page)
                painter.fillRect(QRect(r.x() + 4, r.y() + r.height() - 3, r.width() - 8, 3), QColor(7, 69, 142));
            if (tab->hasFocus()) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(tab->palette().color(QPalette::WindowText), 1, Qt::DotLine));
                painter.drawRoundedRect(QRect(r.x() + 4, r.y() + 3, r.width() - 8, r.height() - 7), 2, 2);
            }
            if (tab == PX) {
                painter.setPen(tab->palette().color(QPalette::WindowText));
                painter.drawText(r.adjusted(0, 0, -44, 0), Qt::AlignCenter, PX->text());
                paintGearIcon(&painter, QRectF(r.x() + r.width() - 20, r.y() + (r.height() - 20) / 2.0, 20, 20),
                              Qt::white, QColor(7, 69, 142), proxBox->isChecked(), -28, 0);
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    if (watched == LA) {
        if (type == QEvent::Enter || type == QEvent::Leave) {
            m_languageHover = type == QEvent::Enter;
            LA->update();
        } else if (type == QEvent::MouseButtonPress && !m_studyOpening) {
            m_languageHover = false;
            slotShowLanguage();
        } else if (type == QEvent::MouseButtonRelease) {
            m_languageHover = false;
        } else if (type == QEvent::Paint) {
            QPainter painter(LA);
            const QRect r = LA->rect();
            const int grey = m_languageHover ? 255 : 220;
            paintChevron(&painter, QRectF(r.x() + r.width() - r.height() + 4, r.y() + 1, r.height(), r.height()),
                         QColor(grey, grey, grey), true);
        }
        return QWidget::eventFilter(watched, event);
    }

    auto *button = qobject_cast<QPushButton *>(watched);
    if (button && (button == loginSso || button == loginBtn || button == logoutBtn)) {
        bool &hover = button == loginSso ? m_ssoHover : button == loginBtn ? m_loginHover : m_logoutHover;
        bool &pressed = button == loginSso ? m_ssoPressed : button == loginBtn ? m_loginPressed : m_logoutPressed;
        const bool active = button == logoutBtn ? true : button->isEnabled();
        switch (type) {
        case QEvent::Enter:
            hover = active;
            button->update();
            break;
        case QEvent::Leave:
            hover = false;
            button->update();
            break;
        case QEvent::MouseButtonPress:
            hover = false;
            pressed = active;
            button->update();
            break;
        case QEvent::MouseButtonRelease:
            hover = true;
            pressed = false;
            button->update();
            break;
        case QEvent::FocusIn:
            if (button == loginSso) {
                button->update();
                return true;
            }
            break;
        case QEvent::Paint: {
            QPainter painter(button);
            const bool mark = button == loginSso || (button == logoutBtn && m_ssoUser);
            paintPrimaryButton(button, &painter, mark, pressed, hover);
            if (mark)
                paintButtonMark(&painter, button);
            return true;
        }
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    if (type == QEvent::FocusIn && !m_loginPageFetched) {
        if (watched == nameVal) {
            m_focusUserAfterPage = true;
            requestStudyLogos(true);
            QMetaObject::invokeMethod(this, &LoginForm::slotReqLoginHtml, Qt::QueuedConnection);
        } else if (watched == passVal) {
            QMetaObject::invokeMethod(this, &LoginForm::slotReqLoginHtml, Qt::QueuedConnection);
        }
    }
    if (type == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && ((watched == passVal && passVal->isEnabled() && hasPassword())
                      || (watched == codeVal && codeVal->isVisible() && !codeVal->text().trimmed().isEmpty())))
            slotLogin();
    }
    return QWidget::eventFilter(watched, event);
}
