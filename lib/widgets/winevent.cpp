#include "widgets/winevent.h"

#include <QCoreApplication>
#include <QTimer>

WinEvent::WinEvent(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer)
{
    connect(m_timer, &QTimer::timeout, this, &WinEvent::processEvents);
}

WinEvent::~WinEvent()
{
    m_timer->stop();
    // The events pumped by the timer's own slot may delete this object's owner,
    // and with it this object: the timer is then still inside its signal and
    // goes only once that has returned.
    m_timer->deleteLater();
}

void WinEvent::start(int milliseconds)
{
    m_timer->start(milliseconds);
}

void WinEvent::stop()
{
    m_timer->stop();
}

bool WinEvent::isRunning() const
{
    return m_timer->isActive();
}

void WinEvent::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

#include "moc_winevent.cpp"
