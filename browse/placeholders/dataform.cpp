#include "placeholders/dataform.h"

#include "menus/datamenu.h"
#include "fields/fieldwidgetstate.h"

#include <QCoreApplication>

DataForm::DataForm(DataMenu *menu, MediaManager *, QWidget *parent)
    : PlaceholderPage(menu, tr("The data page (record tree, record view and data-entry fields)"), parent)
{
}

void DataForm::slotFileExit()
{
    if (isEcSuspended())
        return;
    emit QuitTool();
    QCoreApplication::quit();
}

void DataForm::slotSwitchToScheduleView()
{
    emit GotoEdcTab(1);
}

#include "moc_dataform.cpp"
