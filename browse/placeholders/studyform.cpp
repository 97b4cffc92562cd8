#include "placeholders/studyform.h"

#include "menus/studymenu.h"

StudyForm::StudyForm(StudyMenu *menu, QWidget *parent)
    : PlaceholderPage(menu, tr("The study home page (study information and notices)"), parent)
{
}

#include "moc_studyform.cpp"
