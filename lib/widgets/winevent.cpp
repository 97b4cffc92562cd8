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
    if (m_timer->isActive())
        m_timer->stop();
    delete m_timer;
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
