#include "placeholders/reportform.h"

#include "menus/reportmenu.h"

ReportForm::ReportForm(ReportMenu *menu, QWidget *parent)
    : PlaceholderPage(menu, tr("The reports page (report lists and report runs)"), parent)
{
}

#include "moc_reportform.cpp"
