#include "placeholders/listform.h"

#include "menus/listmenu.h"

ListForm::ListForm(ListMenu *menu, MediaManager *, QWidget *parent)
    : PlaceholderPage(menu, tr("The list page (record lists and views)"), parent)
{
}

#include "moc_listform.cpp"
