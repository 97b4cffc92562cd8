#pragma once

#include "placeholders/placeholderpage.h"

class HistoryMenu;

// Tab page placeholder until the page itself is built.
class HistoryForm : public PlaceholderPage
{
    Q_OBJECT

public:
    HistoryForm(HistoryMenu *menu, QWidget *parent = nullptr);
};
