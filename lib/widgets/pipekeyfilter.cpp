#include "widgets/pipekeyfilter.h"

#include "widgets/typedtextchecks.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

PipeKeyFilter::PipeKeyFilter(QObject *parent)
    : QObject(parent)
{
}

bool PipeKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const bool forbidden = !widgetAllowsPipe(watched);
    if (event->type() == QEvent::KeyPress)
        return !filterPastedPipe(static_cast<QKeyEvent *>(event), forbidden);
    if (event->type() == QEvent::InputMethod)
        return !rejectPipeText(static_cast<QInputMethodEvent *>(event)->commitString(), forbidden);
    return QObject::eventFilter(watched, event);
}

#include "moc_pipekeyfilter.cpp"
