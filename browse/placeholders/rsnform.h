#pragma once

#include "placeholders/placeholderpage.h"

class RsnMenu;

// Tab page placeholder until the page itself is built.
class RsnForm : public PlaceholderPage
{
    Q_OBJECT

public:
    RsnForm(RsnMenu *menu, QWidget *parent = nullptr);
};
