#pragma once

#include "placeholders/placeholderpage.h"

class PatientMenu;

// Tab page placeholder until the page itself is built.
class PatientForm : public PlaceholderPage
{
    Q_OBJECT

public:
    PatientForm(PatientMenu *menu, QWidget *parent = nullptr);
};
