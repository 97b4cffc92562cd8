#include "placeholders/faxform.h"

#include "menus/faxmenu.h"

FaxForm::FaxForm(FaxMenu *menu, MediaManager *, QWidget *parent)
    : PlaceholderPage(menu, tr("The incoming-image page (review of received page images)"), parent)
{
}

#include "moc_faxform.cpp"
