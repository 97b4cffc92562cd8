#include "placeholders/patientform.h"

#include "menus/patientmenu.h"

PatientForm::PatientForm(PatientMenu *menu, QWidget *parent)
    : PlaceholderPage(menu, tr("The subject schedule page (visits and pages of each subject)"), parent)
{
}

#include "moc_patientform.cpp"
