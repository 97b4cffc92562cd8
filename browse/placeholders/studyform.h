#pragma once

#include "placeholders/placeholderpage.h"

class StudyMenu;

// Tab page placeholder until the page itself is built.
class StudyForm : public PlaceholderPage
{
    Q_OBJECT

public:
    StudyForm(StudyMenu *menu, QWidget *parent = nullptr);
};
