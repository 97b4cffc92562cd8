#pragma once

#include "placeholders/placeholderpage.h"

class MediaManager;
class FaxMenu;

// Tab page placeholder until the page itself is built.
class FaxForm : public PlaceholderPage
{
    Q_OBJECT

public:
    FaxForm(FaxMenu *menu, MediaManager *media, QWidget *parent = nullptr);

    // Nothing unsaved can be kept here yet: the page may always close.
    bool mayClose() const { return true; }
};
