#include "widgets/busyform.h"

#include "ui_busyform.h"
#include "widgets/glyphpen.h"

#include <QApplication>
#include <QConicalGradient>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

BusyForm::BusyForm(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui::BusyForm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_QuitOnClose, false);
    m_timer.setInterval(15);
    connect(&m_timer, &QTimer::timeout, this, &BusyForm::slotUpdate);
    installEventFilter(this);
    ui->titleLb->installEventFilter(this);
    ui->busyFm->installEventFilter(this);
}

BusyForm::~BusyForm() = default;

void BusyForm::setTitle(const QString &text)
{
    ui->titleLb->setText(text);
}

void BusyForm::setCancelable(bool on)
{
    m_cancelable = on;
    ui->titleLb->setVisible(on);
}

void BusyForm::setKey(const QString &key)
{
    m_key = key;
}

void BusyForm::startTurning()
{
    if (const QWidget *active = QApplication::activeWindow(); active && active != this) {
        const QRect area = active->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    m_angle = 360;
    m_timer.start();
}

int BusyForm::exec()
{
    startTurning();
    return QDialog::exec();
}

void BusyForm::show()
{
    startTurning();
    QDialog::show();
}

bool BusyForm::close()
{
    m_timer.stop();
    return QDialog::close();
}

void BusyForm::slotUpdate()
{
    m_angle -= 1;
    if (m_angle <= 0)
        m_angle = 360;
    ui->busyFm->update();
}

void BusyForm::slotClose(const QString &key)
{
    if (key == m_key)
        close();
}

void BusyForm::slotClose()
{
    close();
    emit Canceled();
}

void BusyForm::paintTitleBar(QPainter *painter) const
{
    const QRect r = ui->titleLb->rect();
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(glyphPen(QColor(252, 252, 252), 2));

    QPainterPath bar;
    bar.addRoundedRect(r, 10, 10);
    QPainterPath lowerHalf;
    lowerHalf.addRect(x, y + h / 2, w, h / 2);
    QColor window = palette().color(QPalette::Window);
    window.setAlpha(179);
    painter->fillPath(bar.united(lowerHalf), window);

    QPainterPath glyph;
    glyph.addEllipse(QRectF(x + w - h + 2, y + 2, h - 4, h - 4));
    painter->fillPath(glyph, m_hover ? QColor(115, 115, 115) : QColor(143, 143, 143));
    const int g = x + w - h;
    painter->drawLine(g + 6, y + 6, g + h - 6, y + h - 6);
    painter->drawLine(g + 6, y + h - 6, g + h - 6, y + 6);
}

void BusyForm::paintRing(QPainter *painter) const
{
    const QRect r = ui->busyFm->rect();
    const int s = qMin(r.width(), r.height()) - 20;
    const int left = r.x() + (r.width() - s) / 2;
    const int top = r.y() + 10;
    QPainterPath outer;
    outer.addEllipse(QRectF(left, top, s, s));
    QPainterPath inner;
    inner.addEllipse(QRectF(left + 10, top + 10, s - 20, s - 20));
    QConicalGradient gradient(left + s / 2, top + s / 2, m_angle);
    gradient.setColorAt(0, QColor(91, 151, 210));
    gradient.setColorAt(0.8, QColor(215, 242, 250));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(outer.subtracted(inner), gradient);
}

bool BusyForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->titleLb) {
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(ui->titleLb);
            paintTitleBar(&painter);
            break; // the label writes its title over the bar
        }
        case QEvent::MouseButtonPress:
            slotClose();
            return true;
        case QEvent::Enter:
        case QEvent::Leave:
            m_hover = event->type() == QEvent::Enter;
            ui->titleLb->update();
            break;
        default:
            break;
        }
    } else if (watched == ui->busyFm && event->type() == QEvent::Paint) {
        QPainter painter(ui->busyFm);
        paintRing(&painter);
        return true;
    } else if (watched == this) {
        switch (event->type()) {
        case QEvent::Paint:
            if (m_cancelable) {
                QPainter painter(this);
                painter.setRenderHint(QPainter::Antialiasing, true);
                QPainterPath panel;
                panel.addRoundedRect(rect(), 10, 10);
                QColor window = palette().color(QPalette::Window);
                window.setAlpha(128);
                painter.fillPath(panel, window);
            }
            break;
        case QEvent::Enter:
            if (const QCursor *cursor = QGuiApplication::overrideCursor(); cursor && cursor->shape() == Qt::WaitCursor)
                QGuiApplication::restoreOverrideCursor();
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                // Escape never closes a wait that cannot be cancelled.
                if (m_cancelable)
                    slotClose();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_busyform.cpp"
