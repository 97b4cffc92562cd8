#include "login/ssoform.h"

#include "widgets/itemglyphs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

SsoForm::SsoForm(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setupUi(this);
    m_title = tr("Login with Microsoft");

    // The provider's pages run with the web engine's default settings: no plug-ins,
    // no windows or clipboard for scripts, no local content reaching other addresses.
    m_web = new QWebEngineView(this);
    m_web->setObjectName(QStringLiteral("m_web"));
    m_page = new QWebEnginePage(m_web);
    m_web->setPage(m_page);
    m_web->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_web->settings()->setAttribute(QWebEngineSettings::LinksIncludedInFocusChain, false);
    m_web->settings()->setFontFamily(QWebEngineSettings::StandardFont, QApplication::font().family());
    mainLyt->addWidget(m_web);
    connect(m_web, &QWebEngineView::loadFinished, this, &SsoForm::slotLoadFinished);
    connect(this, &SsoForm::GetJsValue, this, &SsoForm::slotGetJsValue);
    connect(m_page, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError &error) {
        QWebEngineCertificateError decision = error;
        const QList<QSslCertificate> chain = error.certificateChain();
        const QString host = error.url().host() + QLatin1Char(':') + QString::number(error.url().port(443));
        if (!m_trustedCertificate.isNull() && !chain.isEmpty() && chain.first() == m_trustedCertificate
            && (host == m_trustedHost || host == m_trustedHost + QStringLiteral(":443")))
            decision.acceptCertificate();
        else
            decision.rejectCertificate();
    });

    for (QLabel *label : {titleLb, closeBtn}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, QColor(0, 93, 166));
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        label->setAutoFillBackground(true);
    }
    installEventFilter(this);
    titleLb->installEventFilter(this);
    closeBtn->installEventFilter(this);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

SsoForm::~SsoForm() = default;

void SsoForm::setRedirectUri(const QString &address)
{
    m_request.setRedirectUri(address);
}

void SsoForm::setDefaultRedirect(const QString &server)
{
    m_request.setDefaultRedirect(server);
}

void SsoForm::setTrustedCertificate(const QString &host, const QSslCertificate &certificate)
{
    m_trustedHost = host;
    m_trustedCertificate = certificate;
}

void SsoForm::setMode(int mode)
{
    m_mode = mode;
    m_title = mode == 1 ? tr("Sign out Microsoft") : mode == 2 ? tr("Sign with Microsoft") : tr("Login with Microsoft");
    // The label keeps the title as its text (the mark is placed by it); the window paints it.
    titleLb->setText(m_title);
}

void SsoForm::signIn(int mode)
{
    m_request.tenant = tenant;
    m_request.clientId = clientId;
    m_request.loginHint = loginHint;
    if (!m_request.isComplete())
        return;
    setMode(mode);
    m_error.clear();
    m_token.clear();
    m_web->load(m_request.signInAddress());
}

void SsoForm::signOut()
{
    m_request.tenant = tenant;
    setMode(1);
    m_web->load(m_request.signOutAddress());
}

void SsoForm::slotLoadFinished(bool ok)
{
    if (!ok)
        return;
    QString answer;
    if (m_request.readAddress(m_web->url(), &answer) != SsoRequest::Answer::None)
        emit GetJsValue(answer);
}

void SsoForm::fail(const QString &error)
{
    m_error = error;
    reject();
    if (m_mode == 2)
        emit CheckError(m_error);
    else
        emit TokenError(m_error);
}

void SsoForm::slotGetJsValue(const QVariant &v)
{
    m_web->stop();
    const QString result = v.toString();
    if (result == QLatin1String("logoutsession")) {
        accept();
        return;
    }
    if (result.startsWith(QLatin1String("Error:"))) {
        const QString description = result.mid(result.indexOf(QLatin1Char(':')) + 1).trimmed();
        fail(description.section(QLatin1Char('\n'), 0, 0).trimmed());
        return;
    }
    m_token = result.toUtf8();
    if (!checkToken()) {
        fail(m_error);
        return;
    }
    accept();
    if (m_mode == 2)
        emit CheckPass(m_token);
    else
        emit TokenAvail(m_token);
}

bool SsoForm::checkToken()
{
    return m_request.checkToken(m_token, &m_error);
}

void SsoForm::blankPage()
{
    m_web->setHtml(QStringLiteral("<html></html>"), QUrl());
}

void SsoForm::accept()
{
    blankPage();
    QDialog::accept();
}

void SsoForm::reject()
{
    blankPage();
    QDialog::reject();
}

void SsoForm::paintCloseButton()
{
    QPainter painter(closeBtn);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect r = closeBtn->rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_closeHover ? QColor(213, 50, 48) : QColor(0, 93, 166));
    painter.drawEllipse(r.adjusted(3, 3, -3, -3));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(QPoint(r.x() + 8, r.y() + 8), QPoint(r.x() + r.width() - 8, r.y() + r.height() - 8));
    painter.drawLine(QPoint(r.x() + 8, r.y() + r.height() - 8), QPoint(r.x() + r.width() - 8, r.y() + 8));
}

void SsoForm::paintTitle()
{
    QPainter painter(titleLb);
    painter.fillRect(titleLb->rect(), titleLb->palette().color(QPalette::Window));
    painter.setPen(Qt::white);
    painter.drawText(titleLb->rect(), Qt::AlignCenter, m_title);
    paintLabelMark(&painter, titleLb);
}

void SsoForm::paintBorder()
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(143, 143, 143), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

bool SsoForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && (watched == this || watched == titleLb || watched == closeBtn)) {
        reject();
        return true;
    }
    if (watched == closeBtn) {
        switch (type) {
        case QEvent::MouseButtonRelease:
            reject();
            return true;
        case QEvent::Enter:
        case QEvent::Leave:
            m_closeHover = type == QEvent::Enter;
            closeBtn->update();
            break;
        case QEvent::Paint:
            paintCloseButton();
            break;
        default:
            break;
        }
    } else if (watched == titleLb && type == QEvent::Paint) {
        paintTitle();
        return true;
    } else if (watched == this && type == QEvent::Paint) {
        paintBorder();
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_ssoform.cpp"
