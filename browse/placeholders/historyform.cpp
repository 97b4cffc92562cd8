#include "placeholders/historyform.h"

#include "menus/historymenu.h"

HistoryForm::HistoryForm(HistoryMenu *menu, QWidget *parent)
    : PlaceholderPage(menu, tr("The session history page (data changes of this session)"), parent)
{
}

#include "moc_historyform.cpp"
