#pragma once

#include "placeholders/placeholderpage.h"

class BatchMenu;

// Tab page placeholder until the page itself is built.
class BatchEditForm : public PlaceholderPage
{
    Q_OBJECT

public:
    BatchEditForm(BatchMenu *menu, QWidget *parent = nullptr);

    // Nothing unsaved can be kept here yet: the page may always close.
    bool mayClose() const { return true; }
};
