#include "placeholders/batcheditform.h"

#include "menus/batchmenu.h"

BatchEditForm::BatchEditForm(BatchMenu *menu, QWidget *parent)
    : PlaceholderPage(menu, tr("The batch edits page (batch edit-check runs and their logs)"), parent)
{
}

#include "moc_batcheditform.cpp"
