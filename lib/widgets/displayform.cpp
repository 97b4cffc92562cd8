#include "widgets/displayform.h"

#include "base/processstate.h"
#include "ui_displayform.h"
#include "widgets/filedialogs.h"
#include "widgets/mesgform.h"
#include "widgets/toolbaricons.h"
#include "widgets/winevent.h"
#include "widgets/ztsavepage.h"
#include "widgets/ztwebpage.h"
#include "widgets/ztwebview.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>

namespace {

// Text zoom is measured from the application font's size at the last construction.
int basePointSize = 10;

// One printer for the whole run, so that the choices made in the print dialog
// carry over to the next print.
QPrinter *sharedPrinter()
{
    static QPrinter *printer = new QPrinter(QPrinter::HighResolution);
    return printer;
}

QToolButton *newZoomButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(22, 22);
    return button;
}

} // namespace

DisplayForm::DisplayForm(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::DisplayForm>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    basePointSize = QApplication::font().pointSize();

    ui->webFm->hide();
    auto *webLayout = new QVBoxLayout(ui->webFm);
    webLayout->setContentsMargins(0, 0, 0, 0);
    webLayout->setSpacing(0);
    m_web = new ZTWebView(ui->webFm);
    m_web->setMouseTracking(true);
    m_web->setFocusPolicy(Qt::WheelFocus);
    m_web->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_web->setContextMenuPolicy(Qt::NoContextMenu);
    webLayout->addWidget(m_web);
    m_page = m_web->page();

    auto *zoomLayout = new QHBoxLayout(ui->zoomFm);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    zoomLayout->setSpacing(2);
    m_zoomOut = newZoomButton(ui->zoomFm, "zoomOut");
    m_zoomActual = newZoomButton(ui->zoomFm, "zoomActual");
    m_zoomIn = newZoomButton(ui->zoomFm, "zoomIn");
    zoomLayout->addWidget(m_zoomOut);
    zoomLayout->addWidget(m_zoomActual);
    zoomLayout->addWidget(m_zoomIn);
    m_zoomActual->setEnabled(false);

    connect(m_zoomOut, &QToolButton::clicked, this, &DisplayForm::slotZoomOut);
    connect(m_zoomActual, &QToolButton::clicked, this, &DisplayForm::slotZoomActual);
    connect(m_zoomIn, &QToolButton::clicked, this, &DisplayForm::slotZoomIn);
    connect(ui->okBtn, &QPushButton::clicked, this, &DisplayForm::slotOk);
    connect(ui->saveBtn, &QPushButton::clicked, this, &DisplayForm::slotSave);
    connect(ui->save2Btn, &QPushButton::clicked, this, &DisplayForm::DoSave2);
    connect(ui->printBtn, &QPushButton::clicked, this, &DisplayForm::slotPrint);
    connect(ui->dispText, &QTextBrowser::textChanged, this, &DisplayForm::slotEnablePrint);
    // Page text saved later by the web engine reports its own failure.
    connect(m_web->webPage(), &ZTWebPage::SaveFinished, this, [this](int code) {
        if (code != 0)
            reportUnwritable(m_savePath);
    });

    ui->dispText->setOpenExternalLinks(!isWebMode());
    ui->dispText->setLineWrapMode(QTextEdit::NoWrap);
    ui->dispText->clear();
    ui->saveBtn->hide();
    ui->save2Btn->hide();
    ui->printBtn->hide();
    ui->landscapeCk->hide();

    for (QObject *watched : {static_cast<QObject *>(ui->dispText), static_cast<QObject *>(m_zoomOut),
                             static_cast<QObject *>(m_zoomActual), static_cast<QObject *>(m_zoomIn),
                             static_cast<QObject *>(this), static_cast<QObject *>(m_web.data())})
        watched->installEventFilter(this);
}

DisplayForm::~DisplayForm() = default;

ZTWebView *DisplayForm::webView() const
{
    return m_web;
}

void DisplayForm::setContent(const QString &text, bool plain, bool wrap)
{
    clear();
    m_webContent = false;
    ui->printBtn->setEnabled(!text.isEmpty());
    ui->saveBtn->setEnabled(!text.isEmpty());
    if (text.isEmpty())
        plain = true;

    if (!plain && !isWebMode()) {
        ui->dispText->hide();
        ui->webFm->show();
        m_web->setHtml(text, QUrl());
        m_webContent = true;
        return;
    }
    ui->webFm->hide();
    ui->dispText->show();
    ui->dispText->setLineWrapMode(plain && !wrap ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    if (plain) {
        ui->dispText->setOpenExternalLinks(false);
        ui->dispText->setPlainText(text);
        m_hasPageBreaks = text.contains(QChar(12));
    } else {
        ui->dispText->setOpenExternalLinks(true);
        ui->dispText->setHtml(text);
        m_hasPageBreaks = false;
    }
}

void DisplayForm::clear()
{
    ui->dispText->clear();
    ui->dispText->textCursor().clearSelection();
    if (m_webContent && m_web) {
        m_web->stop();
        m_web->setHtml(QStringLiteral("<HTML><BODY></BODY></HTML>"), QUrl());
        m_web->history()->clear();
        slotZoomActual();
    }
}

void DisplayForm::reset()
{
    clear();
    ui->saveBtn->hide();
    ui->save2Btn->hide();
    ui->printBtn->hide();
    ui->landscapeCk->hide();
}

void DisplayForm::setOutputButtons(bool show, bool landscape)
{
    if (show) {
        ui->printBtn->setText(isWebMode() ? tr("&Email") : tr("&Print"));
        ui->printBtn->show();
        ui->landscapeCk->setVisible(landscape);
    } else {
        ui->printBtn->hide();
        ui->landscapeCk->hide();
    }
}

void DisplayForm::setSaveButton(bool show, const QString &text)
{
    if (!text.isEmpty())
        ui->saveBtn->setText(text);
    ui->saveBtn->setVisible(show && !isWebMode());
}

void DisplayForm::setSave2Button(bool show, const QString &text)
{
    if (!text.isEmpty())
        ui->save2Btn->setText(text);
    ui->save2Btn->setVisible(show && !isWebMode());
}

void DisplayForm::setTextFont(const QFont &font)
{
    ui->dispText->setFont(font);
}

void DisplayForm::slotEnablePrint()
{
    if (isWebMode())
        return;
    const bool content = m_webContent || !ui->dispText->toPlainText().isEmpty();
    ui->printBtn->setEnabled(content);
    ui->saveBtn->setEnabled(content);
}

void DisplayForm::slotOk()
{
    accept();
}

void DisplayForm::zoom(int step)
{
    if (ui->webFm->isVisibleTo(this) && m_web) {
        const qreal factor = m_web->zoomFactor();
        if (step > 0 && factor < 2.0)
            m_web->setZoomFactor(factor + 0.1);
        else if (step < 0 && factor > 0.5)
            m_web->setZoomFactor(factor - 0.1);
        else if (step == 0 && factor != 1.0)
            m_web->setZoomFactor(1.0);
    } else if (ui->dispText->isVisibleTo(this)) {
        QFont font = ui->dispText->font();
        const int size = font.pointSize();
        int wanted = size;
        if (step > 0 && size + 1 <= basePointSize + 5)
            wanted = size + 1;
        else if (step < 0 && size - 1 >= basePointSize - 5)
            wanted = size - 1;
        else if (step == 0)
            wanted = basePointSize;
        if (wanted != size) {
            font.setPointSize(wanted);
            ui->dispText->setFont(font);
        }
    }
    updateZoomButtons();
}

void DisplayForm::updateZoomButtons()
{
    if (ui->webFm->isVisibleTo(this) && m_web) {
        const qreal factor = m_web->zoomFactor();
        m_zoomIn->setEnabled(factor < 2.0);
        m_zoomOut->setEnabled(factor > 0.5);
        m_zoomActual->setEnabled(int((factor + 0.001) * 100) != 100);
    } else if (ui->dispText->isVisibleTo(this)) {
        const int size = ui->dispText->font().pointSize();
        m_zoomIn->setEnabled(size < basePointSize + 5);
        m_zoomOut->setEnabled(size > basePointSize - 5);
        m_zoomActual->setEnabled(size != basePointSize);
    }
    m_zoomIn->update();
    m_zoomOut->update();
    m_zoomActual->update();
}

void DisplayForm::slotZoomIn()
{
    zoom(1);
}

void DisplayForm::slotZoomOut()
{
    zoom(-1);
}

void DisplayForm::slotZoomActual()
{
    zoom(0);
}

bool DisplayForm::isLandscape() const
{
    return ui->landscapeCk->isVisibleTo(this) && ui->landscapeCk->isChecked();
}

void DisplayForm::sendEmail(bool landscape)
{
    Q_UNUSED(landscape)
}

void DisplayForm::slotPrint()
{
    if (isWebMode()) {
        sendEmail(isLandscape());
        return;
    }
    QPrinter *printer = sharedPrinter();
    printer->setPageOrientation(isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setFullPage(false);

    // The dialog keeps events flowing; this window may be closed meanwhile.
    const QPointer<DisplayForm> self(this);
    const QPointer<QPrintDialog> dialog = new QPrintDialog(printer, this);
    WinEvent pump;
    pump.start(5000);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    pump.stop();
    if (!self)
        return;
    delete dialog;
    if (!accepted)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    printContent(printer);
    QGuiApplication::restoreOverrideCursor();
}

void DisplayForm::printContent(QPrinter *printer)
{
    if (m_webContent && m_web) {
        m_web->print(printer);
        return;
    }
    if (m_hasPageBreaks) {
        printPagedText(printer);
        return;
    }
    QTextDocument *document = ui->dispText->document();
    const QFont font = document->defaultFont();
    const QTextOption option = document->defaultTextOption();
    QFont small = font;
    small.setPointSize(9);
    QTextOption wrapping = option;
    wrapping.setWrapMode(QTextOption::WordWrap);
    document->setDefaultFont(small);
    document->setDefaultTextOption(wrapping);
    document->print(printer);
    document->setDefaultFont(font);
    document->setDefaultTextOption(option);
}

void DisplayForm::printPagedText(QPrinter *printer)
{
    QPainter painter(printer);
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    // The layout is given in points on the paper; the painter counts device pixels.
    const qreal point = printer->resolution() / 72.0;
    const qreal lineHeight = painter.boundingRect(QRectF(), Qt::AlignLeft, QStringLiteral("P")).height();
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    const qreal left = 50 * point;
    const qreal width = paper.width() - 100 * point;
    const qreal top = 40 * point;
    const qreal bottom = paper.height() - 40 * point;
    qreal y = top;
    const auto newPage = [&] {
        printer->newPage();
        y = top;
    };
    for (QTextBlock block = ui->dispText->document()->begin(); block.isValid(); block = block.next()) {
        // A form feed starts a new page; text beside it on the same line is
        // printed too, before and after the break, not dropped.
        const QStringList parts = block.text().split(QChar(12));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                newPage();
            const QString &line = parts.at(i);
            if (line.isEmpty() && (y == top || parts.size() > 1))
                continue;
            QRectF drawn;
            painter.drawText(QRectF(left, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                             line, &drawn);
            y += drawn.height();
            if (y + lineHeight > bottom)
                newPage();
        }
    }
}

void DisplayForm::reportUnwritable(const QString &path)
{
    MesgForm message(this);
    message.setWindowTitle(windowTitle() + tr(" - Save as Text"));
    message.setIconType(3);
    message.setMessage(tr("Unable to write to file:<br>") + path.toHtmlEscaped(), true);
    message.setMinimumSize(message.sizeHint() + QSize(20, 20));
    message.exec();
}

void DisplayForm::slotSave()
{
    const QPointer<DisplayForm> self(this);
    const QString path = askSaveFileName(this, windowTitle() + tr(" - Save as Text"), QString(),
                                         tr("Text Files (*.txt);;All Files (*)"));
    if (!self || path.isEmpty())
        return;
    m_savePath = path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reportUnwritable(path);
        return;
    }
    if (m_webContent && m_page) {
        file.close();
        savePageText(m_page, path);
        return;
    }
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    stream << ui->dispText->document()->toPlainText();
    stream.flush();
    const bool written = stream.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        reportUnwritable(path);
}

bool DisplayForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        const bool zoomTarget = watched == m_web || watched == this || watched == ui->dispText;
        if (type == QEvent::KeyPress && zoomTarget && (key->modifiers() & Qt::ControlModifier)) {
            if (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal) {
                slotZoomIn();
                return true;
            }
            if (key->key() == Qt::Key_Minus) {
                slotZoomOut();
                return true;
            }
            if (key->key() == Qt::Key_0) {
                slotZoomActual();
                return true;
            }
        }
    }
    if (type == QEvent::Paint && (watched == m_zoomIn || watched == m_zoomOut || watched == m_zoomActual)) {
        auto *button = static_cast<QToolButton *>(watched);
        QPainter painter(button);
        if (button == m_zoomIn)
            paintZoomInIcon(&painter, button->rect(), button->isEnabled(), true);
        else if (button == m_zoomOut)
            paintZoomOutIcon(&painter, button->rect(), button->isEnabled(), true);
        else
            paintZoomActualIcon(&painter, button->rect(), button->isEnabled(), true);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_displayform.cpp"
