#include "fields/choicegroup.h"

#include "fields/ztcheckwidget.h"

bool ChoiceGroup::hasFocus() const
{
    for (const ZTcheckWidget *box : boxes) {
        if (box->hasFocus())
            return true;
    }
    return false;
}
