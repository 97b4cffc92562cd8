#pragma once

#include "placeholders/placeholderpage.h"

class MediaManager;
class ListMenu;

// Tab page placeholder until the page itself is built.
class ListForm : public PlaceholderPage
{
    Q_OBJECT

public:
    ListForm(ListMenu *menu, MediaManager *media, QWidget *parent = nullptr);
};
