#include "widgets/ztprogress.h"

#include <QProgressBar>
#include <QTimer>

ZTprogress::ZTprogress(QWidget *parent, Qt::WindowFlags flags)
    : QProgressDialog(parent, flags), m_timer(new QTimer(this)), m_bar(new QProgressBar(this))
{
    setBar(m_bar);
    connect(m_timer, &QTimer::timeout, this, &ZTprogress::slotUpdateValue);
    // The cancel button and Escape reach the base class's own cancel slot.
    connect(this, &QProgressDialog::canceled, this, &ZTprogress::stopUpdates);
}

ZTprogress::~ZTprogress()
{
    stopUpdates();
}

void ZTprogress::setLimit(int limit)
{
    m_limit = limit;
}

void ZTprogress::startUpdates(int milliseconds)
{
    stopUpdates();
    m_timer->setInterval(milliseconds);
    m_timer->start();
}

void ZTprogress::stopUpdates()
{
    if (m_timer->isActive())
        m_timer->stop();
}

bool ZTprogress::isUpdating() const
{
    return m_timer->isActive();
}

void ZTprogress::slotUpdateValue()
{
    const int current = value();
    if (m_limit > 0 && current > m_limit)
        return;
    if (current + 1 >= maximum())
        return;
    m_bar->setValue(current + 1);
}

void ZTprogress::accept()
{
    stopUpdates();
    QProgressDialog::accept();
}

void ZTprogress::reject()
{
    stopUpdates();
    QProgressDialog::reject();
}

void ZTprogress::cancel()
{
    stopUpdates();
    QProgressDialog::cancel();
}

#include "moc_ztprogress.cpp"
