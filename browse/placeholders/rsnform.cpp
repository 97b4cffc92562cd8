#include "placeholders/rsnform.h"

#include "menus/rsnmenu.h"

RsnForm::RsnForm(RsnMenu *menu, QWidget *parent)
    : PlaceholderPage(menu, tr("The reasons page (reasons for data changes)"), parent)
{
}

#include "moc_rsnform.cpp"
