#include "widgets/nfdialog.h"

#include "ui_nfdialog.h"
#include "widgets/glyphpen.h"
#include "widgets/ztwebview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

NFdialog::NFdialog(QWidget *parent, bool closeOnClick)
    : QDialog(parent, Qt::FramelessWindowHint), ui(std::make_unique<Ui::NFdialog>()), m_closeOnClick(closeOnClick)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    ui->editText->hide();
    ui->mesgLbl->setOpenExternalLinks(false);
    connect(ui->mesgLbl, &QLabel::linkActivated, this, &NFdialog::LinkClicked);
    installEventFilter(this);
    ui->mesgLbl->installEventFilter(this);
    ui->titleLbl->installEventFilter(this);
    ui->closeBtn->installEventFilter(this);
}

NFdialog::~NFdialog() = default;

ZTWebView *NFdialog::webView() const
{
    return m_web;
}

void NFdialog::setTitle(const QString &text)
{
    ui->titleLbl->setText(text);
}

void NFdialog::setMessage(const QString &text, Qt::Alignment alignment)
{
    ui->editText->hide();
    ui->mesgLbl->setAlignment(alignment);
    ui->mesgLbl->setText(text);
    resize(sizeHint());
}

void NFdialog::setHtml(const QString &html)
{
    ui->mesgLbl->hide();
    ui->editText->hide();
    if (!m_web) {
        m_web = new ZTWebView(this);
        m_web->setObjectName(QStringLiteral("m_web"));
        m_web->setContextMenuPolicy(Qt::NoContextMenu);
        ui->verticalLayout->insertWidget(1, m_web);
    }
    m_web->setHtml(html, QUrl());
    resize(620, 400);
}

void NFdialog::paintCloseGlyph()
{
    QPainter painter(ui->closeBtn);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = QRectF(ui->closeBtn->rect()).adjusted(2, 2, -2, -2);
    painter.setPen(glyphPen(Qt::white, 2));
    painter.setBrush(m_hover ? QColor(115, 115, 115) : QColor(143, 143, 143));
    painter.drawEllipse(r);
    painter.drawLine(QPointF(r.left() + 7, r.top() + 7), QPointF(r.right() - 7, r.bottom() - 7));
    painter.drawLine(QPointF(r.left() + 7, r.bottom() - 7), QPointF(r.right() - 7, r.top() + 7));
}

void NFdialog::paintFrame()
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(glyphPen(QColor(143, 143, 143), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect());
}

bool NFdialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        accept();
        return true;
    }
    // Closing deletes the dialog later, so the event still reaches its widget:
    // a click on a link in a pop-up reports the link as it closes.
    if (watched == ui->closeBtn) {
        if (type == QEvent::MouseButtonRelease)
            accept();
        if (type == QEvent::Enter || type == QEvent::Leave) {
            m_hover = type == QEvent::Enter;
            ui->closeBtn->update();
        }
    }
    if (m_closeOnClick && (watched == this || watched == ui->mesgLbl || watched == ui->titleLbl)
        && (type == QEvent::MouseButtonRelease || type == QEvent::KeyPress || type == QEvent::FocusOut
            || type == QEvent::WindowDeactivate)) {
        accept();
    }
    if (type == QEvent::Paint) {
        if (watched == ui->closeBtn)
            paintCloseGlyph();
        else if (watched == this)
            paintFrame();
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_nfdialog.cpp"
