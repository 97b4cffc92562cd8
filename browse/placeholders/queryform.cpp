#include "placeholders/queryform.h"

#include "menus/querymenu.h"

QueryForm::QueryForm(QueryMenu *menu, QWidget *parent)
    : PlaceholderPage(menu, tr("The queries page (queries by site and subject)"), parent)
{
}

#include "moc_queryform.cpp"
