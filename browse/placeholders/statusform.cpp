#include "placeholders/statusform.h"

#include "menus/statusmenu.h"

StatusForm::StatusForm(StatusMenu *menu, QWidget *parent)
    : PlaceholderPage(menu, tr("The status page and dashboard (database status and dashboard reports)"), parent)
{
}

#include "moc_statusform.cpp"
